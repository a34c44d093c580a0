// Two workstations on one sale at the same instant, on a Firebird server of the test's own
// (the engine's own deadlock detection left at its default). Each round the test makes a
// sale and hands both workstations, at one agreed instant, an operation on it:
// - the credit desk's "Cancelar Venda" against the sales list's "Excluir";
// - the desk's refinancing of the sale's first instalment against "Excluir";
// - "Cancelar Venda" at two desks;
// - the register's reversal of a cash sale's payment against "Excluir";
// - the cash desk's "Baixa de Crediário" of a request on the sale's first instalment, read
//   before the instant as the cashier's screen shows it, against "Excluir";
// - the credit desk's request of an amount over several instalments against "Excluir";
// - the cheque list's clearing, and its pass-on, of the store-credit cheque given for the
//   sale's first instalment against "Excluir";
// - the credit desk's correction of a request on the sale's first instalment against "Excluir".
// Every one of them takes the sale before the register, as the deletion does.
// Wanted each round: the second waits for the first and then runs against what the first
// left (it is refused, or does what is still to do), nobody is told that another computer is
// changing the data, and nothing is done twice: the stock comes back once, the register gives
// the cash back once, the recycle bin holds the sale once at most. The settlement and the
// request never lose in silence: done, or told the sale was deleted or the request or the
// instalments changed; and the deleted sale leaves the customer owing nothing of it. The
// second of these pairs starts its workstations some milliseconds apart, a different gap
// each round, so the two meet at every step of each other. The time each workstation
// took is written out per round with the pair's summary (median and slowest); a round as slow
// as the engine's deadlock detection (ten seconds by default) is the fault this test exists
// for, and fails it.
//
// The same executable is a workstation when ORV_CARGA_PAPEL is "estacao": it reads one
// operation a line from its standard input ("<instante> <operação> <pedido> <parcela> <conta>
// <cheque>") and writes one line "RESULTADO <ms> <text>".
// Rounds per pair: ORVALITH_CARGA_RODADAS (8 by default).

#include "Caixa.h"
#include "Cheques.h"
#include "Clock.h"
#include "CrediarioOperacoes.h"
#include "Crediario.h"
#include "DatabaseCreator.h"
#include "Dependencia.h"
#include "Dialogs.h"
#include "ItensPedido.h"
#include "Parametros.h"
#include "Processos.h"
#include "Pedidos.h"
#include "Receber.h"
#include "ServidorTeste.h"
#include "Sessao.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cstdio>

namespace {

const QString kCliente = QStringLiteral("111.111.111-11");
const QString kConsumidor = QStringLiteral("000.000.000-00");
// The customer of the settlement and request pairs: only the round's sale open.
const QString kClienteDaMesa = QStringLiteral("222.222.222-22");
const int kEstoque = 3000;

Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }


int rodadas()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ORVALITH_CARGA_RODADAS", &ok);
    return ok && n > 0 ? n : 8;
}

// ---------------------------------------------------------------- a workstation

// "<instante ms> <operação> <pedido> <parcela> <conta>": waits for the instant, runs the
// operation as its screen runs it, and says what the user would have been told.
QString operar(const QString& op, int pedido, int parcela, int conta, int cheque, const QList<Crediario::Pendente>& lidas,
               ScriptedDialogs& dialogos)
{
    const QDate hoje = Clock::today();
    dialogos.clear();
    if (op == QLatin1String("cancelar")) {
        const QString r = Crediario::cancelarVenda(kCliente, pedido, hoje);
        return r.isEmpty() ? QStringLiteral("FEITO") : r;
    }
    if (op == QLatin1String("excluir")) {
        switch (Pedidos::excluir(pedido)) {
        case Pedidos::Exclusao::Feita:
            return QStringLiteral("FEITO");
        case Pedidos::Exclusao::JaExcluida:
            return Crediario::VendaJaExcluida;
        case Pedidos::Exclusao::Recusada:
            return dialogos.last();
        }
    }
    if (op == QLatin1String("refinanciar")) {
        Crediario::ConclusaoRefinanciamento c;
        c.idCliente = kCliente;
        c.saldoDevedor = false;
        c.idDetalhe = parcela;
        c.idReceber = conta;
        c.dados.valor = m("100,00");
        c.dados.taxa = tParametros().money(QStringLiteral("TAXA_JUROS"));
        c.dados.parcelas = 2;
        c.dados.primeira = hoje.addMonths(1);
        c.dados.desde = hoje.addMonths(1);
        const QString r = Crediario::concluirRefinanciamento(c, hoje).recusa;
        return r.isEmpty() ? QStringLiteral("FEITO") : r;
    }
    if (op == QLatin1String("estornar")) {
        switch (Caixa::estornarEntrada(QStringLiteral("(V)"), parcela)) {
        case Caixa::Estorno::Feito:
            return QStringLiteral("FEITO");
        case Caixa::Estorno::NaoEncontrado:
            return QStringLiteral("NAO_ENCONTRADO");
        default:
            return QStringLiteral("RECUSADO ") + dialogos.texts().join(u' ');
        }
    }
    if (op == QLatin1String("baixar")) {
        // As the cash desk's F4 settles the request its list showed.
        int baixadas = 0;
        QString aviso;
        const Crediario::ResultadoBaixa r = Crediario::baixar(lidas, &baixadas, &aviso);
        if (r != Crediario::ResultadoBaixa::Baixada)
            return Crediario::mensagemBaixa(r);
        if (baixadas == int(lidas.size()) && baixadas > 0)
            return QStringLiteral("FEITO");
        return aviso.isEmpty() ? QStringLiteral("NADA DITO") : aviso;
    }
    if (op == QLatin1String("solicitar")) {
        const Crediario::ResultadoVarias r =
            Crediario::solicitarVarias({kClienteDaMesa, m("150,00"), QString::number(pedido), Receber::Dinheiro});
        if (!r.recusa.isEmpty())
            return r.recusa;
        return r.solicitadas > 0 ? QStringLiteral("FEITO") : QStringLiteral("NADA DITO");
    }
    if (op == QLatin1String("compensar") || op == QLatin1String("repassar")) {
        // As the cheque list's buttons do: the last thing said is the outcome.
        const bool feito = op == QLatin1String("compensar") ? Cheques::compensar(cheque)
                                                            : Cheques::repassar(cheque, QStringLiteral("FORNECEDOR"));
        return feito ? QStringLiteral("FEITO") : dialogos.last();
    }
    if (op == QLatin1String("corrigir")) {
        const QString r = Crediario::corrigirSolicitacao(parcela);
        return r.isEmpty() ? QStringLiteral("FEITO") : r;
    }
    return QStringLiteral("OPERACAO DESCONHECIDA");
}

int estacao()
{
    Database db(QStringLiteral("Conexao"));
    ScriptedDialogs dialogos;
    if (!abrirEstacao(db))
        return 2;
    todosOsDireitos();
    Sessao::atual().ACESSO_TOTAL = true;
    Sessao::atual().usuario = qEnvironmentVariable("ORV_CARGA_ESTACAO");
    Sessao::atual().auxTipoPC = QStringLiteral("NORMA");
    tParametros().carregar();
    saida(QStringLiteral("PRONTA"));
    QTextStream entrada(stdin);
    for (;;) {
        const QString linha = entrada.readLine();
        if (linha.isNull() || linha == QLatin1String("FIM"))
            return 0;
        const QStringList p = linha.split(u' ');
        if (p.size() < 5) {
            saida(QStringLiteral("RESULTADO 0 LINHA INVÁLIDA"));
            continue;
        }
        // The cash desk's list, read before the instant (the sale's booklet is its key).
        QList<Crediario::Pendente> lidas;
        QString r;
        try {
            if (p[1] == QLatin1String("baixar"))
                lidas = Crediario::pendentes(kClienteDaMesa, p[2].toInt());
        } catch (const SqlError& e) {
            r = QStringLiteral("ERRO ") + e.message();
        }
        const qint64 espera = p[0].toLongLong() - QDateTime::currentMSecsSinceEpoch();
        if (espera > 0)
            QThread::msleep(ulong(espera));
        QElapsedTimer relogio;
        relogio.start();
        try {
            if (r.isEmpty()) {
                tParametros().carregar();
                r = operar(p[1], p[2].toInt(), p[3].toInt(), p[4].toInt(), p.value(5).toInt(), lidas, dialogos);
            }
        } catch (const SqlError& e) {
            r = QStringLiteral("ERRO ") + e.message();
        }
        saida(QStringLiteral("RESULTADO %1 %2").arg(relogio.elapsed()).arg(QString(r).replace(u'\n', u' ')));
    }
}

// ---------------------------------------------------------------- the sales of each round

struct Venda {
    int pedido = 0;
    int conta = 0;
    int primeira = 0;   // the first instalment, or the cash line
};

int produtoDoTeste()
{
    return contar("SELECT MIN(ID_PRODUTO) FROM PRODUTO WHERE DESCRICAO = 'SOFA DISPUTADO'");
}

Venda novaVenda(bool crediario, const QString& cliente = kCliente)
{
    Venda v;
    v.pedido = Pedidos::reservarNumero();
    ItensPedido::adicionar(v.pedido, CodigoItem{TipoItem::Produto, produtoDoTeste()}, 1,
                           crediario ? m("300,00") : m("100,00"), 1, 1);
    Pedidos::DadosPedido d;
    d.talao = v.pedido;
    d.data = Clock::today();
    d.entrega = Clock::today();
    d.crediario = crediario;
    Pedidos::confirmar(v.pedido, d, false);
    v.conta = Receber::novoReceber();
    executar("UPDATE RECEBER SET ID_PEDIDO = :P, CREDIARIO = :CR, ID_CLIENTE = :C, DESCRICAO = :D, VALOR = :V, "
             "EXCLUIDO = 'N' WHERE ID_RECEBER = :R",
             {{"P", v.pedido},
              {"CR", crediario ? "S" : "N"},
              {"C", crediario ? cliente : kConsumidor},
              {"D", crediario ? "VENDA A PRAZO" : "(VENDA)"},
              {"V", crediario ? 300 : 100},
              {"R", v.conta}});
    if (crediario) {
        for (int i = 1; i <= 3; ++i)
            executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, CREDIARIO, COMPUTAR) VALUES (:R, 100, :D, 'S', 'S')",
                     {{"R", v.conta}, {"D", Clock::today().addMonths(i)}});
        Receber::lancarHistorico(cliente, v.pedido, u'-', m("300,00"), QStringLiteral("VENDA A PRAZO"), Clock::today());
    } else {
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, FORMA_PAG, CREDIARIO, COMPUTAR) "
                 "VALUES (:R, 100, :D, :D, :D, 'Dinheiro', 'N', 'S')",
                 {{"R", v.conta}, {"D", Clock::today()}});
        executar("UPDATE CAIXA SET ATUAL = ATUAL + 100 WHERE DATA_FECHA IS NULL", {});
    }
    v.primeira = contar("SELECT MIN(ID_RECEBER_DETALHE) FROM RECEBER_DETALHE WHERE ID_RECEBER = :R", {{"R", v.conta}});
    Receber::vendaConcluida(v.pedido);
    executar("UPDATE ESTOQUE SET ESTOQUE = ESTOQUE - 1 WHERE ID_PRODUTO = :P", {{"P", produtoDoTeste()}});
    return v;
}

int estoque() { return contar("SELECT ESTOQUE FROM ESTOQUE WHERE ID_PRODUTO = :P", {{"P", produtoDoTeste()}}); }

// What the customer of the desk's pairs still owes or has requested, as one text: open
// instalments of live receivables, their history's balance, and requests left behind by lines
// that are gone. "0|0|0" once every round's sale is deleted.
QString restoDaMesa()
{
    const int abertas = contar("SELECT COUNT(*) FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                               "WHERE R.ID_CLIENTE = :C AND R.EXCLUIDO = 'N' AND D.DATA_BAIXA IS NULL",
                               {{"C", kClienteDaMesa}});
    const QStringList saldo = linhasDe("SELECT CAST(COALESCE(SUM(CASE WHEN TIPO = '+' THEN VALOR ELSE -VALOR END), 0) AS INTEGER) "
                                       "FROM HISTORICO_CREDIARIO WHERE ID_CLIENTE = :C",
                                       {{"C", kClienteDaMesa}});
    const int orfas = contar("SELECT COUNT(*) FROM SOLICITACAO_BAIXA S WHERE NOT EXISTS "
                             "(SELECT 1 FROM RECEBER_DETALHE D WHERE D.ID_RECEBER_DETALHE = S.ID_RECEBER_DETALHE)");
    return QStringLiteral("%1|%2|%3").arg(abertas).arg(saldo.value(0)).arg(orfas);
}
int caixa() { return contar("SELECT CAST(ATUAL AS INTEGER) FROM CAIXA WHERE DATA_FECHA IS NULL"); }
int saldoCheques() { return contar("SELECT CAST(ATUAL_CHEQUE AS INTEGER) FROM CAIXA WHERE DATA_FECHA IS NULL"); }

// The customer's cheque in hand for the sale's first instalment (not settled by it yet): its
// clearing or pass-on settles the instalment. Returns the cheque's key.
int chequeDaParcela(const Venda& v)
{
    executar("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, ID_FORNECEDOR_CLIENTE, VALOR, DATA_EMISSAO, HISTORICO, "
             "TITULAR, TIPO_CHEQUE) VALUES ('777', :N, 'BANCO DISPUTADO', :C, 100, :D, 'CREDIARIO', 'FULANO', 'R')",
             {{"N", v.pedido}, {"C", kCliente}, {"D", Clock::today()}});
    const int cheque = contar("SELECT COD_GERAL_CHEQUE FROM CHEQUE WHERE ID_CONTA = '777' AND ID_CHEQUE = :N", {{"N", v.pedido}});
    executar("UPDATE RECEBER_DETALHE SET COD_GERAL_CHEQUE = :K WHERE ID_RECEBER_DETALHE = :D",
             {{"K", cheque}, {"D", v.primeira}});
    return cheque;
}

} // namespace

class TstDisputaServidor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/sbin/firebird")))
            ORV_SKIP_MISSING("firebird3.0-server (scripts/install-deps.sh installs it)");
        QString erro;
        QVERIFY2(m_servidor.iniciar(&erro), qPrintable(erro));
        const QProcessEnvironment env = m_servidor.ambiente();
        for (const QString& k : env.keys())
            if (k.startsWith(QLatin1String("FIREBIRD")) || k.startsWith(QLatin1String("ORVALITH_DB")))
                qputenv(qPrintable(k), env.value(k).toUtf8());
        m_banco = m_servidor.banco(QStringLiteral("loja.fdb"));
        ConnectionSettings admin = ConnectionSettings::load(QString(), m_banco);
        admin.user = QStringLiteral("SYSDBA");
        admin.password = senhaServidor();
        QVERIFY2(DatabaseCreator::create(admin, QStringLiteral("ADMIN-CARGA"), &erro), qPrintable(erro));
        QVERIFY2(m_dono.open(admin, &erro), qPrintable(erro));
        Database::setSession(&m_dono);
        todosOsDireitos();
        Sessao::atual().ACESSO_TOTAL = true;
        tParametros().carregar();
        executar("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO) VALUES ('SOFA DISPUTADO', 100, 100)", {});
        executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, 1, 1, :E, :E)",
                 {{"P", produtoDoTeste()}, {"E", kEstoque}});
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, RESTANTE, SITUACAO) "
                 "VALUES (:C, 'FULANO', '0001', 'N', 0, 'V')",
                 {{"C", kCliente}});
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, RESTANTE, SITUACAO) "
                 "VALUES (:C, 'BELTRANO', '0002', 'N', 0, 'V')",
                 {{"C", kClienteDaMesa}});
        executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
                 "ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 1, 'ADMIN', 0, 1000, 0, 0, 0, 0)",
                 {{"D", Clock::today()}});
        executar("UPDATE PARAMETROS SET RETIRADA_AUTO = 'N'", {});
        tParametros().carregar();

        for (int i = 0; i < 2; ++i) {
            QProcessEnvironment e = env;
            e.insert(QStringLiteral("ORV_CARGA_PAPEL"), QStringLiteral("estacao"));
            e.insert(QStringLiteral("ORV_CARGA_BANCO"), m_banco);
            e.insert(QStringLiteral("ORV_CARGA_ESTACAO"), i == 0 ? QStringLiteral("ESTACAO_A") : QStringLiteral("ESTACAO_B"));
            m_estacoes[i].setProcessEnvironment(e);
            m_estacoes[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_estacoes[i].start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(m_estacoes[i].waitForStarted());
            QVERIFY2(linha(i).startsWith("PRONTA"), "a estação não abriu o banco");
        }
    }

    void cleanupTestCase()
    {
        for (QProcess& p : m_estacoes) {
            if (p.state() == QProcess::NotRunning)
                continue;
            p.write("FIM\n");
            if (!p.waitForFinished(10000))
                matarEEsperar(p);
        }
        Database::setSession(nullptr);
        m_dono.close();
        m_servidor.parar();
    }

    void duasEstacoesNaMesmaVenda_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("Cancelar Venda x Excluir") << "cancelar" << "excluir";
        QTest::newRow("refinanciamento x Excluir") << "refinanciar" << "excluir";
        QTest::newRow("Cancelar Venda em duas mesas") << "cancelar" << "cancelar";
        QTest::newRow("estorno no caixa x Excluir") << "estornar" << "excluir";
        QTest::newRow("Baixa de Crediário x Excluir") << "baixar" << "excluir";
        QTest::newRow("solicitação de várias parcelas x Excluir") << "solicitar" << "excluir";
        QTest::newRow("compensação de cheque x Excluir") << "compensar" << "excluir";
        QTest::newRow("repasse de cheque x Excluir") << "repassar" << "excluir";
        QTest::newRow("correção da solicitação x Excluir") << "corrigir" << "excluir";
    }
    void duasEstacoesNaMesmaVenda()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        const bool aVista = a == QLatin1String("estornar");
        // The desk's pairs: the deletion always ends done (after the other, it takes back what
        // that one did); the other is done or told why not.
        const bool daMesa = a == QLatin1String("baixar") || a == QLatin1String("solicitar") || a == QLatin1String("corrigir");
        // The cheque list's pairs: the one that comes first wins; the other is told.
        const bool doCheque = a == QLatin1String("compensar") || a == QLatin1String("repassar");
        QList<qint64> tempos;
        QMap<QString, int> ditosDaMesa;   // what the desk's operation ended with, and how often
        for (int r = 0; r < rodadas(); ++r) {
            const Venda v = novaVenda(!aVista, daMesa ? kClienteDaMesa : kCliente);
            const int cheque = doCheque ? chequeDaParcela(v) : 0;
            if (a == QLatin1String("baixar") || a == QLatin1String("corrigir")) {
                const QString recusa = Crediario::solicitar({v.primeira, kClienteDaMesa, QString::number(v.pedido),
                                                             Receber::Dinheiro, Money(), Money(), m("100,00"),
                                                             Clock::today()});
                QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
            }
            const int estoqueAntes = estoque();
            const int caixaAntes = caixa();
            const int chequesAntes = saldoCheques();
            // The two operations swap workstations every other round.
            const QString ops[2] = {r % 2 == 0 ? a : b, r % 2 == 0 ? b : a};
            const qint64 instante = QDateTime::currentMSecsSinceEpoch() + 400;
            // The request pair sweeps the gap between the two starts, 0 to 135 ms either way, so
            // that the request ends somewhere inside the deletion in one round or another.
            const qint64 defasagem = a == QLatin1String("solicitar") ? (r / 2 % 10) * 15 : 0;
            for (int i = 0; i < 2; ++i)
                m_estacoes[i].write(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                                        .arg(instante + (i == 1 ? defasagem : 0))
                                        .arg(ops[i])
                                        .arg(v.pedido)
                                        .arg(v.primeira)
                                        .arg(v.conta)
                                        .arg(cheque)
                                        .toUtf8());
            // Both lines reach their workstations now, well before the instant.
            for (QProcess& p : m_estacoes)
                QVERIFY(p.waitForBytesWritten(5000));
            QString ditos[2];
            qint64 ms[2] = {0, 0};
            for (int i = 0; i < 2; ++i) {
                const QString l = linha(i, 60000);
                QVERIFY2(l.startsWith("RESULTADO "), qPrintable(QStringLiteral("estação %1: %2").arg(i).arg(l)));
                ms[i] = l.section(u' ', 1, 1).toLongLong();
                ditos[i] = l.section(u' ', 2);
            }
            const QString rodada = QStringLiteral("rodada %1: %2 -> %3 (%4 ms) | %5 -> %6 (%7 ms)")
                                       .arg(r)
                                       .arg(ops[0], ditos[0])
                                       .arg(ms[0])
                                       .arg(ops[1], ditos[1])
                                       .arg(ms[1]);
            std::fputs(qPrintable(QStringLiteral("    ") + rodada + u'\n'), stdout);
            tempos << std::max(ms[0], ms[1]);

            // Nobody was told to try again, nor shown the engine's words.
            for (const QString& d : ditos)
                QVERIFY2(!d.startsWith(QLatin1String("ERRO")) && !d.contains(QLatin1String("outro computador")), qPrintable(rodada));
            // One of them did it; the other found it done (or, after a refinancing, refused).
            const int feitos = int(ditos[0] == QLatin1String("FEITO")) + int(ditos[1] == QLatin1String("FEITO"));
            QVERIFY2(feitos >= 1, qPrintable(rodada));
            if (daMesa) {
                const QString& exclusao = ditos[ops[0] == QLatin1String("excluir") ? 0 : 1];
                const QString& mesa = ditos[ops[0] == QLatin1String("excluir") ? 1 : 0];
                QVERIFY2(exclusao == QLatin1String("FEITO"), qPrintable(rodada));
                // Never silence: done, or told the sale went or the request or instalments changed.
                QVERIFY2(mesa == QLatin1String("FEITO") || mesa == Crediario::VendaJaExcluida
                             || mesa == Crediario::SolicitacaoSumiu || mesa == Crediario::ParcelasMudaram
                             || mesa == QStringLiteral("Esta Parcela não Possui Solicitação em Aberto! Nada foi Alterado."),
                         qPrintable(rodada));
                ++ditosDaMesa[mesa];
                QVERIFY2(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", v.pedido}}) == 1, qPrintable(rodada));
                QVERIFY2(estoque() == estoqueAntes + 1, qPrintable(rodada));
                // A settlement's cash went back out with the sale.
                QVERIFY2(caixa() == caixaAntes, qPrintable(rodada));
                // Nothing of the sale is owed or requested any more, nor its history's debt.
                QVERIFY2(restoDaMesa() == QLatin1String("0|0|0"), qPrintable(rodada + u' ' + restoDaMesa()));
                continue;
            }
            if (doCheque) {
                const QString& exclusao = ditos[ops[0] == QLatin1String("excluir") ? 0 : 1];
                const QString& lista = ditos[ops[0] == QLatin1String("excluir") ? 1 : 0];
                QVERIFY2(feitos == 1, qPrintable(rodada));
                const bool excluida = contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", v.pedido}}) == 1;
                if (exclusao == QLatin1String("FEITO")) {
                    // The deletion first: the cheque went with the sale, the list told so.
                    QVERIFY2(lista == Cheques::ChequeNaoEncontrado, qPrintable(rodada));
                    QVERIFY2(excluida && estoque() == estoqueAntes + 1, qPrintable(rodada));
                    QVERIFY2(contar("SELECT COUNT(*) FROM CHEQUE WHERE COD_GERAL_CHEQUE = :K", {{"K", cheque}}) == 0,
                             qPrintable(rodada));
                    QVERIFY2(caixa() == caixaAntes, qPrintable(rodada));
                } else {
                    // The cheque first: it paid the instalment, and the sale stays, its deletion told why.
                    QVERIFY2(exclusao.contains(QStringLiteral("A Venda não foi Excluída.")), qPrintable(rodada));
                    QVERIFY2(!excluida && estoque() == estoqueAntes, qPrintable(rodada));
                    QVERIFY2(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :D "
                                    "AND DATA_BAIXA IS NOT NULL AND FORMA_PAG = 'Cheque' AND ID_CAIXA IS NOT NULL",
                                    {{"D", v.primeira}})
                                 == 1,
                             qPrintable(rodada));
                    // Cleared: its money into cash once; passed on: in and out of the cheque balance.
                    QVERIFY2(caixa() == caixaAntes + (a == QLatin1String("compensar") ? 100 : 0), qPrintable(rodada));
                }
                QVERIFY2(saldoCheques() == chequesAntes, qPrintable(rodada));
                continue;
            }
            const bool refinanciada = a == QLatin1String("refinanciar")
                                      && ditos[ops[0] == QLatin1String("refinanciar") ? 0 : 1] == QLatin1String("FEITO");
            const int desfeita = contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", v.pedido}})
                                 + (contar("SELECT COUNT(*) FROM PEDIDO WHERE ID_PEDIDO = :P", {{"P", v.pedido}}) == 0 ? 1 : 0);
            QVERIFY2(desfeita == (refinanciada ? 0 : 1), qPrintable(rodada));
            QVERIFY2(feitos == 1, qPrintable(rodada));
            // Nothing twice: the stock back once, the cash out once.
            QVERIFY2(estoque() == estoqueAntes + (refinanciada ? 0 : 1), qPrintable(rodada));
            QVERIFY2(caixa() == caixaAntes - (aVista ? 100 : 0), qPrintable(rodada));
        }
        std::sort(tempos.begin(), tempos.end());
        const qint64 mediana = tempos[tempos.size() / 2];
        std::fputs(qPrintable(QStringLiteral("MEDIDA %1: %2 rodadas, a mais lenta das duas estações: mediana %3 ms, máxima %4 ms\n")
                                  .arg(QString::fromUtf8(QTest::currentDataTag()))
                                  .arg(tempos.size())
                                  .arg(mediana)
                                  .arg(tempos.last())),
                   stdout);
        for (auto d = ditosDaMesa.cbegin(); d != ditosDaMesa.cend(); ++d)
            std::fputs(qPrintable(QStringLiteral("MEDIDA %1: %2 rodadas terminaram com \"%3\"\n")
                                      .arg(QString::fromUtf8(QTest::currentDataTag()))
                                      .arg(d.value())
                                      .arg(d.key())),
                       stdout);
        // Ten seconds is the engine's deadlock detection: the two met halfway. The desk's pairs
        // wait for one operation at most.
        QVERIFY2(tempos.last() < 9000, "duas estações esperaram uma pela outra até o banco desistir de uma");
        if (daMesa || doCheque)
            QVERIFY2(tempos.last() < 5000, "a estação que perdeu esperou mais que alguns segundos");
    }

private:
    // The next line a workstation writes.
    QString linha(int i, int ms = 60000)
    {
        QProcess& p = m_estacoes[i];
        QElapsedTimer relogio;
        relogio.start();
        while (!p.canReadLine() && relogio.elapsed() < ms && p.state() != QProcess::NotRunning)
            p.waitForReadyRead(100);
        return p.canReadLine() ? QString::fromUtf8(p.readLine()).trimmed() : QStringLiteral("(nada)");
    }

    Servidor m_servidor;
    QString m_banco;
    Database m_dono{QStringLiteral("Dono")};
    QProcess m_estacoes[2];
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariable("ORV_CARGA_PAPEL") == QLatin1String("estacao"))
        return estacao();
    TstDisputaServidor t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_disputa.moc"
