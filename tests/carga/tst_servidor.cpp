// Eight workstations on one Firebird server. The test starts a server of its own (the
// installed engine with its own settings, security database and SYSDBA password, on
// 127.0.0.1 and a free port, in a temporary folder; never the machine's service), creates the
// store's database there and runs, at once, eight processes that each make sales in cash,
// card, cheque and store credit (settling a payment request of every store-credit sale at
// the cash desk), one that receives the stock-exchange file over and over and one that
// makes backups. Each sale runs as the order form runs it: its commission, royalty and stock
// step inside the transaction that confirms its payment; half the workstations withdraw card
// receipts at once (RETIRADA_AUTO), and card sales go by Visa, Mastercard and Hipercard.
// Afterwards no key is lost or taken twice, every sale has its item, its receivable and its
// lines, the stock is the initial stock less what was sold, the open register's balances are
// the sums of its movements, no engine text reached a dialog; and, counted in the database
// rather than from what the workstations report: no order has two receivables, no receivable
// lacks lines, no line lacks its receivable, no placeholder is left, each customer's
// store-credit history holds exactly its sales and settlements with a running balance that
// adds up, each cheque sale has exactly its cheque, and every generator stands at or above its
// table's highest key. Each backup made under load is restored into a new database, opened,
// and found whole by the same structural checks. Two sales workstations, drawn at random
// (ORVALITH_CARGA_SEMENTE repeats a draw), are killed with SIGKILL at a random moment while
// the others go on, and started again: what each left of the sale it had under way is found
// in the database (its order, its receivable's key row and the lines it had paid into the
// register) and nothing else is; every check above holds with that money counted.
//
// The same executable is the worker: ORV_CARGA_PAPEL names its role ("vendas", "troca",
// "backup"). Sales per workstation: ORVALITH_CARGA_VENDAS (24 by default; 200 for the full run).

#include "Backup.h"
#include "Processos.h"
#include "CadReceber.h"
#include "Cheques.h"
#include "Caixa.h"
#include "Clock.h"
#include "Crediario.h"
#include "DatabaseCreator.h"
#include "Dialogs.h"
#include "FirebirdEnv.h"
#include "ItensPedido.h"
#include "PagamentoVenda.h"
#include "Parametros.h"
#include "Pedidos.h"
#include "Receber.h"
#include "Sessao.h"
#include "ServidorTeste.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "TrocaEstoque.h"
#include "VendasInacabadas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const QString kConsumidor = QStringLiteral("000.000.000-00");
const int kProdutos = 6;
const int kClientes = 4;
const int kEstoqueInicial = 50000; // the exchange file holds five digits
const int kEstacoes = 8;

int vendasPorEstacao()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ORVALITH_CARGA_VENDAS", &ok);
    return ok && n > 0 ? n : 24;
}


// Texts that only the engine or the driver would write.
bool textoDoMotor(const QString& t)
{
    static const QStringList marcas = {QStringLiteral("SQL"),       QStringLiteral("isc_"),
                                       QStringLiteral("Firebird"),  QStringLiteral("deadlock"),
                                       QStringLiteral("conflict"),  QStringLiteral("violation"),
                                       QStringLiteral("Dynamic"),   QStringLiteral("lock time-out"),
                                       QStringLiteral("transaction"), QStringLiteral("QIBASE")};
    for (const QString& m : marcas)
        if (t.contains(m, Qt::CaseInsensitive))
            return true;
    return false;
}

QList<int> chaves(const QString& sql)
{
    QList<int> out;
    Sql q(sql);
    q.exec();
    while (q.next())
        out << q.integer(0);
    return out;
}

QStringList textos(const QString& sql)
{
    QStringList out;
    Sql q(sql);
    q.exec();
    while (q.next())
        out << q.text(0);
    return out;
}

QString ordenados(const QSet<int>& s)
{
    QList<int> l(s.cbegin(), s.cend());
    std::sort(l.begin(), l.end());
    QStringList t;
    for (int k : l)
        t << QString::number(k);
    return t.join(u',');
}

// ---------------------------------------------------------------- the workers

struct Conexao {
    Database db{QStringLiteral("Conexao")};
    ScriptedDialogs dialogos;
    bool abrir()
    {
        if (!abrirEstacao(db))
            return false;
        todosOsDireitos();
        tParametros().carregar();
        return true;
    }
    // Every text the process was shown, for the parent to judge.
    void relatar()
    {
        for (const QString& t : dialogos.texts())
            saida(QStringLiteral("DIALOGO ") + QString(t).replace(u'\n', u' '));
    }
};

const QStringList& cartoes()
{
    static const QStringList c{Receber::CartaoVisa, Receber::CartaoMastercard, Receber::CartaoHipercard};
    return c;
}

// The workstations that withdraw card receipts at once.
bool retiradaAutomatica(int estacao) { return estacao % 2 == 1; }

int numeroCheque(int estacao, int k) { return estacao * 100000 + k + 1; }

// One sale of `qtd` units of the product, paid by kind: 0 cash, 1 card (Visa, Mastercard and
// Hipercard in turn), 2 cheque, 3 store credit (whose first instalment is then requested and
// settled at the cash desk), through the paths of the order form and the receivable entry
// form: the sale's commission, royalty and stock go in the payment's own transaction.
void umaVenda(int estacao, int k, int prod, const QString& cliente)
{
    const QDate hoje = Clock::today();
    const int tipo = k % 4;
    const int cartao = (k / 4) % 3;
    const int qtd = 1 + k % 3;
    // Each key is announced before it is taken and once it is known: a workstation killed
    // while the database commits the key row never learns its number.
    saida(QStringLiteral("RESERVANDO"));
    const int n = Pedidos::reservarNumero();
    saida(QStringLiteral("PEDIDO %1").arg(n));
    ItensPedido::adicionar(n, CodigoItem{TipoItem::Produto, prod}, qtd, Money::fromCents(1000 + 37 * estacao + k),
                           1, 1);
    const Pedidos::Totais t = Pedidos::calcular(ItensPedido::listar(n), std::nullopt, std::nullopt);
    Pedidos::DadosPedido d;
    d.talao = 0;
    d.data = hoje;
    d.entrega = hoje;
    d.crediario = tipo == 3;
    Pedidos::confirmar(n, d, false);

    // What this sale is, before anything is paid: a workstation killed from here on leaves
    // the parent this line to judge what the sale left.
    const QString campos = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                               .arg(n)
                               .arg(tipo)
                               .arg(prod)
                               .arg(qtd)
                               .arg(t.total.units())
                               .arg(tipo == 1 ? cartao : -1)
                               .arg(retiradaAutomatica(estacao) ? 1 : 0)
                               .arg(tipo == 2 ? numeroCheque(estacao, k) : 0)
                               .arg(tipo == 3 ? cliente : kConsumidor);
    saida(QStringLiteral("INICIO ") + campos);

    PagamentoVenda venda;
    venda.idPedido = n;
    venda.total = t.total;
    venda.crediario = tipo == 3;
    venda.idCliente = tipo == 3 ? cliente : kConsumidor;
    venda.concluirVenda = [n, d, t] { Pedidos::concluirVendaPaga(n, d, t, false); };
    saida(QStringLiteral("LANCANDO %1").arg(n));
    CadReceber::Lancamento lanc =
        CadReceber::Lancamento::novo(tipo == 3 ? CadReceber::ModoCrediario : CadReceber::ModoNovo, &venda);
    saida(QStringLiteral("RECEBER %1 %2").arg(n).arg(lanc.idReceber()));
    QList<int> linhas;
    const QString desc = QStringLiteral("(VENDA)");
    // The payment as the entry form makes it: when the register stays busy past the retries
    // the user is told so and the form's Cancel takes back what this opening wrote.
    QElapsedTimer relogio;
    relogio.start();
    try {
    if (tipo == 0)
        linhas << lanc.adicionarLinhaPaga({t.total, hoje, std::nullopt}, Receber::Dinheiro, kConsumidor, desc);
    else if (tipo == 1)
        linhas << lanc.adicionarLinhaPaga({t.total, hoje, std::nullopt}, cartoes()[cartao], kConsumidor, desc);
    else if (tipo == 2)
        linhas << lanc.adicionarLinha({t.total, hoje,
                                       CadReceber::Cheque{QString::number(numeroCheque(estacao, k)),
                                                          QStringLiteral("4321"), QStringLiteral("001"),
                                                          QStringLiteral("TITULAR DA CARGA")}},
                                      kConsumidor, desc);
    else {
        const CadReceber::Plano p = CadReceber::calcularPlano(t.total, Money(), 3, hoje.addMonths(1), hoje);
        QList<CadReceber::NovaLinha> novas;
        for (const auto& parc : p.parcelas)
            novas << CadReceber::NovaLinha{parc.valor, parc.vencimento, std::nullopt};
        linhas = lanc.adicionarLinhas(novas, cliente, desc);
    }
    lanc.confirmarNovo({desc, t.total, Money(), venda.idCliente});
    } catch (const SqlError& e) {
        if (!e.isConflict())
            throw;
        lanc.cancelar();
        saida(QStringLiteral("RECUSADA %1 tipo %2 após %3 ms: %4").arg(n).arg(tipo).arg(relogio.elapsed()).arg(e.message()));
        return;
    }

    Money baixado;
    if (tipo == 3) {
        Sql v("SELECT VALOR FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :D");
        v.bind("D", linhas.value(0)).exec();
        v.next();
        const Money parcela = v.money(0);
        const QString talao = QString::number(estacao * 100000 + k + 1);
        const QString recusa = Crediario::solicitar({linhas.value(0), cliente, talao, Receber::Dinheiro, Money(),
                                                     Money(), parcela, hoje});
        if (!recusa.isEmpty())
            throw CadReceber::Recusa{QStringLiteral("solicitação recusada: ") + recusa};
        // The cashier tries again when told the register is busy (nothing was written).
        int baixadas = 0;
        auto r = Crediario::ResultadoBaixa::Baixada;
        for (int tentativa = 0;; ++tentativa) {
            try {
                r = Crediario::baixar(Crediario::pendentes(cliente, talao.toInt()), &baixadas);
                break;
            } catch (const SqlError& e) {
                if (!e.isConflict() || tentativa == 4)
                    throw;
                saida(QStringLiteral("OCUPADO ") + e.message());
            }
        }
        if (r != Crediario::ResultadoBaixa::Baixada || baixadas != 1)
            throw CadReceber::Recusa{QStringLiteral("baixa não feita: ") + Crediario::mensagemBaixa(r)};
        baixado = parcela;
    }
    saida(QStringLiteral("VENDA %1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11")
              .arg(n)
              .arg(lanc.idReceber())
              .arg(tipo)
              .arg(prod)
              .arg(qtd)
              .arg(t.total.units())
              .arg(baixado.units())
              .arg(tipo == 1 ? cartao : -1)
              .arg(retiradaAutomatica(estacao) ? 1 : 0)
              .arg(tipo == 2 ? numeroCheque(estacao, k) : 0)
              .arg(tipo == 3 ? cliente : kConsumidor));
}

int trabalharVendas()
{
    Conexao c;
    if (!c.abrir())
        return 2;
    const int estacao = qEnvironmentVariableIntValue("ORV_CARGA_INDICE");
    // This workstation's own setting (the parameters row as it loaded them).
    tParametros().set(QStringLiteral("RETIRADA_AUTO"), retiradaAutomatica(estacao) ? QStringLiteral("S") : QStringLiteral("N"));
    const QList<int> produtos = chaves(QStringLiteral("SELECT ID_PRODUTO FROM PRODUTO WHERE DESCRICAO STARTING WITH 'CARGA' "
                                                      "ORDER BY ID_PRODUTO"));
    const QStringList clientes = textos(QStringLiteral("SELECT ID_CLIENTE FROM CLIENTE WHERE NOME STARTING WITH 'CARGA' "
                                                       "ORDER BY ID_CLIENTE"));
    // A workstation started again after it was killed goes on with numbers of its own.
    const int primeira = qEnvironmentVariableIntValue("ORV_CARGA_PRIMEIRA");
    const int total = primeira + vendasPorEstacao();
    for (int k = primeira; k < total; ++k) {
        try {
            umaVenda(estacao, k, produtos.value((estacao + k) % produtos.size()),
                     clientes.value((estacao + k / 4) % clientes.size()));
        } catch (const SqlError& e) {
            saida(QStringLiteral("FALHA venda %1: %2 | %3").arg(k).arg(e.message(), e.databaseText()));
        } catch (const CadReceber::Recusa& r) {
            saida(QStringLiteral("FALHA venda %1: %2").arg(k).arg(r.mensagem));
        }
    }
    c.relatar();
    return 0;
}

int trabalharTroca()
{
    Conexao c;
    if (!c.abrir())
        return 2;
    StockExchange troca;
    const auto propria = troca.empresaPropria();
    if (!propria) {
        saida(QStringLiteral("FALHA troca: sem loja própria"));
        return 0;
    }
    for (int i = 0; i < 6; ++i) {
        QString erro;
        const auto arquivo = troca.montarArquivo(&erro);
        if (!arquivo) {
            saida(QStringLiteral("FALHA troca: ") + erro);
            continue;
        }
        const auto r = troca.importar(*arquivo, *propria);
        if (r.situacao != StockExchange::Importacao::Feita)
            saida(QStringLiteral("FALHA troca: ") + r.mensagem);
        else
            saida(QStringLiteral("TROCA %1 %2").arg(r.produtos).arg(r.estoques));
        QThread::msleep(300);
    }
    c.relatar();
    return 0;
}

int trabalharBackup()
{
    ScriptedDialogs dialogos;
    const QString pasta = qEnvironmentVariable("ORV_CARGA_PASTA");
    // Two backups while the sales go on (their file names carry the second they started).
    for (int i = 0; i < 2; ++i) {
        QThread::msleep(2000);
        DatabaseBackup b(qEnvironmentVariable("ORV_CARGA_BANCO"), QString());
        const auto r = b.backup(pasta, QStringLiteral("LOJA"));
        saida(r.ok ? QStringLiteral("BACKUP ok") : QStringLiteral("FALHA backup"));
    }
    for (const QString& t : dialogos.texts())
        saida(QStringLiteral("DIALOGO ") + t);
    return 0;
}

struct Venda {
    int pedido = 0, receber = 0, tipo = 0, produto = 0, qtd = 0;
    Money total, baixado;
    int cartao = -1;        // 0 Visa, 1 Mastercard, 2 Hipercard; -1 not a card sale
    bool automatica = false; // its workstation withdraws card receipts at once
    int cheque = 0;         // the cheque's number (a cheque sale)
    QString cliente;
};

// What the database itself must show whatever the workstations reported, on the live
// database (viva) or on one restored from a backup made while they worked (a moment of it:
// a sale under way may have its key rows only). Each problem found, with its keys.
// A sale a killed workstation left unfinished keeps its order and receivable keys
// (pedidosInacabados, receberesInacabados): their placeholders are what it left, not faults.
QStringList problemasEstruturais(Database& db, bool viva, const QSet<int>& pedidosInacabados = {},
                                 const QSet<int>& receberesInacabados = {})
{
    QStringList out;
    auto achar = [&](const QString& oque, const QString& sql, const QSet<int>& deixados = {}) {
        Sql q(sql, db);
        q.exec();
        QStringList chaves;
        while (q.next())
            if (!deixados.contains(q.integer(0)))
                chaves << q.text(0);
        if (!chaves.isEmpty())
            out << oque + QStringLiteral(": ") + chaves.mid(0, 10).join(QStringLiteral(", "));
    };
    achar(QStringLiteral("order with more than one receivable"),
          QStringLiteral("SELECT ID_PEDIDO FROM RECEBER WHERE ID_PEDIDO IS NOT NULL GROUP BY ID_PEDIDO HAVING COUNT(*) > 1"));
    achar(QStringLiteral("line without its receivable"),
          QStringLiteral("SELECT D.ID_RECEBER_DETALHE FROM RECEBER_DETALHE D WHERE NOT EXISTS "
                         "(SELECT 1 FROM RECEBER R WHERE R.ID_RECEBER = D.ID_RECEBER)"));
    achar(QStringLiteral("confirmed receivable without lines"),
          QStringLiteral("SELECT R.ID_RECEBER FROM RECEBER R WHERE R.DESCRICAO IS NOT NULL AND NOT EXISTS "
                         "(SELECT 1 FROM RECEBER_DETALHE D WHERE D.ID_RECEBER = R.ID_RECEBER)"));
    achar(QStringLiteral("receivable whose lines don't add up to it"),
          QStringLiteral("SELECT R.ID_RECEBER FROM RECEBER R WHERE R.DESCRICAO IS NOT NULL AND R.VALOR <> "
                         "(SELECT SUM(D.VALOR) FROM RECEBER_DETALHE D WHERE D.ID_RECEBER = R.ID_RECEBER)"));
    achar(QStringLiteral("confirmed receivable of no order"),
          QStringLiteral("SELECT R.ID_RECEBER FROM RECEBER R WHERE R.DESCRICAO IS NOT NULL AND NOT EXISTS "
                         "(SELECT 1 FROM PEDIDO P WHERE P.ID_PEDIDO = R.ID_PEDIDO)"));
    achar(QStringLiteral("payment line whose cheque is missing"),
          QStringLiteral("SELECT D.ID_RECEBER_DETALHE FROM RECEBER_DETALHE D WHERE D.COD_GERAL_CHEQUE IS NOT NULL AND NOT EXISTS "
                         "(SELECT 1 FROM CHEQUE C WHERE C.COD_GERAL_CHEQUE = D.COD_GERAL_CHEQUE)"));
    achar(QStringLiteral("received cheque on no line, or on more than one"),
          QStringLiteral("SELECT C.COD_GERAL_CHEQUE FROM CHEQUE C WHERE C.TIPO_CHEQUE = 'R' AND "
                         "(SELECT COUNT(*) FROM RECEBER_DETALHE D WHERE D.COD_GERAL_CHEQUE = C.COD_GERAL_CHEQUE) <> 1"));
    achar(QStringLiteral("sale item twice"),
          QStringLiteral("SELECT ID_PEDIDO FROM PRODUTO_CONJUNTO_PEDIDO GROUP BY ID_PEDIDO HAVING COUNT(*) > 1"));
    if (viva) {
        achar(QStringLiteral("receivable placeholder left behind"),
              QStringLiteral("SELECT ID_RECEBER FROM RECEBER WHERE DESCRICAO IS NULL OR ID_PEDIDO IS NULL"), receberesInacabados);
        achar(QStringLiteral("receivable without lines"),
              QStringLiteral("SELECT R.ID_RECEBER FROM RECEBER R WHERE NOT EXISTS "
                             "(SELECT 1 FROM RECEBER_DETALHE D WHERE D.ID_RECEBER = R.ID_RECEBER)"),
              receberesInacabados);
        achar(QStringLiteral("order placeholder left behind"), QStringLiteral("SELECT ID_PEDIDO FROM PEDIDO WHERE DATA_PEDIDO IS NULL"),
              pedidosInacabados);
    }

    // The store-credit history: each customer's running balance adds up, row after row.
    {
        Sql h(QStringLiteral("SELECT ID_CLIENTE, ID_HISTORICO, TIPO, VALOR, SALDO FROM HISTORICO_CREDIARIO "
                             "ORDER BY ID_CLIENTE, ID_HISTORICO"),
              db);
        h.exec();
        QString cliente;
        Money saldo;
        while (h.next()) {
            if (h.text(0) != cliente) {
                cliente = h.text(0);
                saldo = Money();
            }
            const QString tipo = h.text(2).trimmed();
            saldo = tipo == QLatin1String("-") ? saldo - h.money(3) : saldo + h.money(3);
            if (h.money(4) != saldo) {
                out << QStringLiteral("store-credit history of %1: row %2 holds %3, the rows add up to %4")
                           .arg(cliente, h.text(1), h.money(4).format(), saldo.format());
                saldo = h.money(4);
            }
        }
    }

    // Every generator at or above its table's highest key (the table whose one-column
    // primary key the generator is named after).
    {
        Sql g(QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                             "ORDER BY 1"),
              db);
        g.exec();
        QStringList geradores;
        while (g.next())
            geradores << g.text(0);
        QStringList conferidos;
        for (const QString& gerador : std::as_const(geradores)) {
            const QString coluna = gerador.mid(4);
            Sql t(QStringLiteral("SELECT TRIM(RC.RDB$RELATION_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
                                 "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                                 "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND TRIM(S.RDB$FIELD_NAME) = :C "
                                 "AND (SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS S2 WHERE S2.RDB$INDEX_NAME = RC.RDB$INDEX_NAME) = 1"),
                  db);
            t.bind(QStringLiteral("C"), coluna).exec();
            QStringList tabelas;
            while (t.next())
                tabelas << t.text(0);
            for (const QString& tabela : std::as_const(tabelas)) {
                // Names read from the database's own catalogue, quoted as identifiers.
                Sql v(QStringLiteral("SELECT GEN_ID(\"%1\", 0), (SELECT MAX(\"%2\") FROM \"%3\") FROM RDB$DATABASE")
                          .arg(gerador, coluna, tabela),
                      db);
                v.exec();
                v.next();
                const qint64 atual = v.value(0).toLongLong();
                const qint64 maior = v.isNull(1) ? 0 : v.value(1).toLongLong();
                if (atual < maior)
                    out << QStringLiteral("generator %1 stands at %2, below %3.%4 %5").arg(gerador).arg(atual).arg(tabela, coluna).arg(maior);
                conferidos << gerador;
            }
        }
        for (const char* preciso : {"GEN_ID_PEDIDO", "GEN_ID_RECEBER", "GEN_ID_RECEBER_DETALHE", "GEN_ID_HISTORICO",
                                    "GEN_ID_RET_CAIXA", "GEN_COD_GERAL_CHEQUE", "GEN_ID_LOG", "GEN_COD_GERAL_P_C_P",
                                    "GEN_ID_PRODUTO", "GEN_ID_CAIXA", "GEN_ID_EMPRESA"})
            if (!conferidos.contains(QLatin1String(preciso)))
                out << QStringLiteral("generator %1 not matched to its table").arg(QLatin1String(preciso));
    }
    return out;
}

} // namespace

class TstServidor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/sbin/firebird")))
            QSKIP("firebird3.0-server is not installed (scripts/install-deps.sh installs it)");
        QString erro;
        QVERIFY2(m_servidor.iniciar(&erro), qPrintable(erro));
        const QProcessEnvironment env = m_servidor.ambiente();
        for (const QString& k : {QStringLiteral("FIREBIRD"), QStringLiteral("FIREBIRD_LOCK"), QStringLiteral("FIREBIRD_TMP"),
                                 QStringLiteral("ORVALITH_DB_USER"), QStringLiteral("ORVALITH_DB_PASSWORD")})
            qputenv(qPrintable(k), env.value(k).toUtf8());
        m_banco = m_servidor.banco(QStringLiteral("loja.fdb"));
        const ConnectionSettings s = ConnectionSettings::load(QString(), m_banco);
        QVERIFY2(DatabaseCreator::create(s, QStringLiteral("ADMIN-CARGA"), &erro), qPrintable(erro));
        QVERIFY2(m_db.open(s, &erro), qPrintable(erro));
        Database::setSession(&m_db);
        todosOsDireitos();
    }

    void cleanupTestCase()
    {
        if (Database::hasSession())
            Database::setSession(nullptr);
        m_db.close();
        m_servidor.parar();
    }

    void oitoEstacoesNumServidor()
    {
        // The store: products with stock, store-credit customers, the open register at zero,
        // this store's own company row for the exchange.
        for (int i = 0; i < kProdutos; ++i) {
            Sql q("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO) VALUES (:D, 10, 10) RETURNING ID_PRODUTO");
            Transaction tx;
            q.bind("D", QStringLiteral("CARGA %1").arg(i)).exec();
            q.next();
            const int id = q.integer(0);
            tx.commit();
            executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
                     "VALUES (:P, 0, 1, 1, :E, :E)",
                     {{"P", id}, {"E", kEstoqueInicial}});
        }
        for (int i = 0; i < kClientes; ++i)
            executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA, LIMITE) "
                     "VALUES (:K, :N, :C, 'N', 'N', 'O', 'F', 0)",
                     {{"K", QStringLiteral("111.222.333-%1").arg(i, 2, 10, QChar(u'0'))},
                      {"N", QStringLiteral("CARGA CLIENTE %1").arg(i)},
                      {"C", QStringLiteral("9%1").arg(i, 3, 10, QChar(u'0'))}});
        executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, "
                 "ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 1, 'ADMIN', 0, 0, 0, 0, 0, 0)",
                 {{"D", Clock::today()}});
        executar("INSERT INTO EMPRESA (NOME, IDENTIFICACAO, PROPRIA, MATRIZ) VALUES ('LOJA', 'loja', 'S', 'S')", {});
        executar("UPDATE PARAMETROS SET RETIRADA_AUTO = 'N', PRECOS_MATRIZ = 'N'", {});

        // Ten processes at once; two of the sales workstations are killed (SIGKILL) at a random
        // moment while the others go on, and each is started again after it, as a cashier
        // would start the program again, to make a few more sales.
        const int porEstacao = vendasPorEstacao();
        // The draw: which two, after how many of their sales, and a delay (the moment itself
        // also depends on how the workstations interleave).
        const quint32 semente = qEnvironmentVariableIsSet("ORVALITH_CARGA_SEMENTE")
                                    ? qEnvironmentVariable("ORVALITH_CARGA_SEMENTE").toUInt()
                                    : QRandomGenerator::global()->generate();
        QRandomGenerator sorte(semente);
        qInfo("kills drawn with ORVALITH_CARGA_SEMENTE=%u", semente);
        struct Processo {
            std::shared_ptr<QProcess> p;
            QString papel;
            int estacao = 0;
            int matarApos = -1;    // killed a random moment after starting this many sales; -1 never
            qint64 matarEm = -1;   // that moment, ms after the start, once armed
            bool morto = false;
            int quantas = 0;
            QByteArray saida;
        };
        QList<Processo> processos;
        QElapsedTimer relogio;
        relogio.start();
        auto iniciar = [&](const QString& papel, int indice, int primeira, int quantas) {
            Processo pr;
            pr.p = std::make_shared<QProcess>();
            pr.papel = papel;
            pr.estacao = indice;
            pr.quantas = quantas;
            QProcessEnvironment env = m_servidor.ambiente();
            env.insert(QStringLiteral("ORV_CARGA_PAPEL"), papel);
            env.insert(QStringLiteral("ORV_CARGA_INDICE"), QString::number(indice));
            env.insert(QStringLiteral("ORV_CARGA_BANCO"), m_banco);
            env.insert(QStringLiteral("ORV_CARGA_PASTA"), QDir(m_servidor.pasta()).filePath(QStringLiteral("backups")));
            env.insert(QStringLiteral("ORVALITH_CARGA_VENDAS"), QString::number(quantas));
            env.insert(QStringLiteral("ORV_CARGA_PRIMEIRA"), QString::number(primeira));
            pr.p->setProcessEnvironment(env);
            pr.p->setProcessChannelMode(QProcess::SeparateChannels);
            pr.p->start(QCoreApplication::applicationFilePath(), {});
            processos << pr;
        };
        for (int i = 0; i < kEstacoes; ++i)
            iniciar(QStringLiteral("vendas"), i, 0, porEstacao);
        iniciar(QStringLiteral("troca"), 0, 0, 0);
        iniciar(QStringLiteral("backup"), 0, 0, 0);
        const int primeiraMorta = int(sorte.bounded(kEstacoes));
        const int segundaMorta = (primeiraMorta + 1 + int(sorte.bounded(kEstacoes - 1))) % kEstacoes;
        for (Processo& pr : processos)
            if (pr.papel == QLatin1String("vendas") && (pr.estacao == primeiraMorta || pr.estacao == segundaMorta))
                pr.matarApos = 2 + int(sorte.bounded(std::max(1, porEstacao - 6)));
        const int vendasDaRetomada = 4;

        for (Processo& pr : processos)
            QVERIFY(pr.p->waitForStarted());
        // Bounded: every workstation's own limit is the test's.
        for (bool algum = true; algum;) {
            QVERIFY2(relogio.elapsed() < 1400000, "a workstation did not finish");
            algum = false;
            for (int i = 0; i < processos.size(); ++i) {
                Processo& pr = processos[i];
                if (pr.p->state() == QProcess::NotRunning)
                    continue;
                algum = true;
                pr.p->waitForFinished(5);
                pr.saida += pr.p->readAllStandardOutput();
                if (pr.matarApos >= 0 && pr.matarEm < 0 && pr.saida.count("PEDIDO ") >= pr.matarApos)
                    pr.matarEm = relogio.elapsed() + qint64(sorte.bounded(300));
                if (pr.matarEm >= 0 && !pr.morto && relogio.elapsed() >= pr.matarEm
                    && pr.p->state() != QProcess::NotRunning) {
                    matarEEsperar(*pr.p); // SIGKILL: no handler, no cleanup, as a power cut
                    pr.saida += pr.p->readAllStandardOutput();
                    pr.morto = true;
                    const int estacao = pr.estacao;
                    qInfo("workstation %d killed %lld ms after the start", estacao, relogio.elapsed());
                    iniciar(QStringLiteral("vendas"), estacao, 1000, vendasDaRetomada);
                    QVERIFY(processos.last().p->waitForStarted());
                }
            }
        }

        QList<Venda> vendas;
        QStringList falhas, dialogos;
        QList<int> recusadas; // sales refused because the register stayed busy past the retries
        int trocas = 0, backups = 0, mortos = 0, retomadas = 0;
        // What each killed workstation was doing: the sale announced and not reported done.
        struct EmCurso {
            Venda v;                  // pedido 0: killed while its order number was being taken
            int estacao = 0;
            bool lancando = false;    // killed while its receivable's number was being taken
        };
        QList<EmCurso> emCurso;
        auto lerVenda = [](const QStringList& c, int de) {
            // n tipo prod qtd total cartao auto cheque cliente, from field `de`
            Venda v;
            v.pedido = c.value(de).toInt();
            v.tipo = c.value(de + 1).toInt();
            v.produto = c.value(de + 2).toInt();
            v.qtd = c.value(de + 3).toInt();
            v.total = Money::fromUnits(c.value(de + 4).toLongLong());
            v.cartao = c.value(de + 5).toInt();
            v.automatica = c.value(de + 6) == QLatin1String("1");
            v.cheque = c.value(de + 7).toInt();
            v.cliente = c.value(de + 8);
            return v;
        };
        for (Processo& pr : processos) {
            const QString err = QString::fromUtf8(pr.p->readAllStandardError());
            pr.saida += pr.p->readAllStandardOutput();
            if (pr.morto) {
                ++mortos;
            } else if (pr.p->exitStatus() != QProcess::NormalExit || pr.p->exitCode() != 0) {
                falhas << QStringLiteral("process ended with %1: %2").arg(pr.p->exitCode()).arg(err);
            }
            QString texto = QString::fromUtf8(pr.saida);
            if (pr.morto && !texto.endsWith(u'\n'))
                texto = texto.left(texto.lastIndexOf(u'\n') + 1); // a line cut by the kill
            const QStringList linhas = texto.split(u'\n', Qt::SkipEmptyParts);
            std::optional<Venda> anunciada;
            bool lancando = false;
            int feitas = 0;
            for (const QString& l : linhas) {
                const QStringList c = l.split(u' ');
                if (l == QLatin1String("RESERVANDO")) {
                    anunciada = Venda{};
                    anunciada->tipo = -1;
                    lancando = false;
                } else if (l.startsWith(QStringLiteral("LANCANDO "))) {
                    lancando = true;
                } else if (l.startsWith(QStringLiteral("PEDIDO "))) {
                    anunciada = Venda{};
                    anunciada->pedido = c.value(1).toInt();
                    anunciada->tipo = -1; // not paid yet: its kind comes with INICIO
                } else if (l.startsWith(QStringLiteral("INICIO "))) {
                    anunciada = lerVenda(c, 1);
                } else if (l.startsWith(QStringLiteral("RECEBER "))) {
                    lancando = false;
                    if (anunciada && anunciada->pedido == c.value(1).toInt())
                        anunciada->receber = c.value(2).toInt();
                } else if (l.startsWith(QStringLiteral("VENDA "))) {
                    Venda v = lerVenda(QStringList{c[0], c[1], c[3], c[4], c[5], c[6], c[8], c[9], c[10], c.value(11)}, 1);
                    v.receber = c[2].toInt();
                    v.baixado = Money::fromUnits(c[7].toLongLong());
                    vendas << v;
                    anunciada.reset();
                    ++feitas;
                } else if (l.startsWith(QStringLiteral("RECUSADA "))) {
                    recusadas << l.section(u' ', 1, 1).toInt();
                    dialogos << l.section(u' ', 2);
                    anunciada.reset();
                    ++feitas;
                } else if (l.startsWith(QStringLiteral("OCUPADO "))) {
                    dialogos << l.mid(8);
                } else if (l.startsWith(QStringLiteral("FALHA"))) {
                    falhas << l;
                } else if (l.startsWith(QStringLiteral("DIALOGO "))) {
                    dialogos << l.mid(8);
                } else if (l.startsWith(QStringLiteral("TROCA "))) {
                    ++trocas;
                } else if (l.startsWith(QStringLiteral("BACKUP ok"))) {
                    ++backups;
                }
            }
            if (pr.morto && anunciada)
                emCurso << EmCurso{*anunciada, pr.estacao, lancando};
            if (pr.papel == QLatin1String("vendas") && !pr.morto) {
                // A workstation that was not killed made every sale it was given.
                if (feitas != pr.quantas)
                    falhas << QStringLiteral("workstation %1 reported %2 sales of %3").arg(pr.estacao).arg(feitas).arg(pr.quantas);
                retomadas += pr.quantas == vendasDaRetomada;
            }
        }
        QCOMPARE(mortos, 2);
        QCOMPARE(retomadas, 2);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.mid(0, 20).join(u'\n')));
        QStringList doMotor;
        for (const QString& t : dialogos)
            if (textoDoMotor(t))
                doMotor << t;
        QVERIFY2(doMotor.isEmpty(), qPrintable(doMotor.join(u'\n')));
        // A killed workstation's sale under way was finished when its payment was confirmed
        // (a store-credit one perhaps with its instalment not yet settled): it counts as made.
        // Otherwise what it left is unfinished: found below in the database.
        for (const EmCurso& e : std::as_const(emCurso)) {
            if (e.v.receber == 0
                || contar("SELECT COUNT(*) FROM RECEBER WHERE ID_RECEBER = :R AND DESCRICAO IS NOT NULL", {{"R", e.v.receber}}) == 0)
                continue;
            Venda v = e.v;
            Sql b("SELECT SUM(VALOR) FROM RECEBER_DETALHE WHERE ID_RECEBER = :R AND DATA_BAIXA IS NOT NULL");
            b.bind("R", v.receber).exec();
            b.next();
            v.baixado = v.tipo == 3 ? b.money(0) : Money();
            qInfo("workstation %d was killed after sale %d was paid", e.estacao, v.pedido);
            vendas << v;
        }
        qInfo("%d sales made, %d refused as busy", int(vendas.size()), int(recusadas.size()));
        for (const QString& t : std::as_const(dialogos))
            qInfo("%s", qPrintable(t));
        // A refused sale left nothing: no receivable, no lines; its stock and money are not in
        // the totals below, which must still match.
        for (int n : std::as_const(recusadas))
            QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE ID_PEDIDO = :P", {{"P", n}}), 0);
        QVERIFY(trocas > 0);
        QCOMPARE(backups, 2);
        QCOMPARE(QDir(QDir(m_servidor.pasta()).filePath(QStringLiteral("backups")))
                     .entryList({QStringLiteral("*.gbk")}, QDir::Files)
                     .size(),
                 2);

        // No key lost or taken twice.
        QSet<int> pedidos, receberes;
        for (const Venda& v : vendas) {
            pedidos << v.pedido;
            receberes << v.receber;
        }
        QCOMPARE(pedidos.size(), vendas.size());
        QCOMPARE(receberes.size(), vendas.size());
        QCOMPARE(contar("SELECT COUNT(*) FROM PEDIDO WHERE ID_PEDIDO IN (SELECT ID_PEDIDO FROM RECEBER)"),
                 int(vendas.size()));

        QHash<int, int> vendidos;
        Money dinheiro, cheque;
        Money inacabado;        // what unfinished sales' lines put into the register
        Money cartao[3];        // what each card's balance keeps
        Money retiradoAuto[3];  // what each card's automatic withdrawals took
        int retiradasAuto[3] = {0, 0, 0};
        int linhasEsperadas = 0;
        // What the killed workstations left unfinished, found in the database: orders and
        // receivables that are no sale reported (at most one of each a kill), never a confirmed
        // receivable. The money their lines already put into the register is theirs.
        QSet<int> pedidosFeitos, receberesFeitos;
        for (const Venda& v : vendas) {
            pedidosFeitos << v.pedido;
            receberesFeitos << v.receber;
        }
        for (int n : std::as_const(recusadas))
            pedidosFeitos << n;
        QSet<int> pedidosInacabados, receberesInacabados;
        for (int n : chaves(QStringLiteral("SELECT ID_PEDIDO FROM PEDIDO")))
            if (!pedidosFeitos.contains(n))
                pedidosInacabados << n;
        for (int r : chaves(QStringLiteral("SELECT ID_RECEBER FROM RECEBER")))
            if (!receberesFeitos.contains(r))
                receberesInacabados << r;
        // Each one is the sale a killed workstation had under way when it was killed; a key it
        // was killed taking (committed, never learnt) is a bare key row, one at most per such kill.
        QSet<int> pedidosEmCurso, receberesEmCurso;
        int tomandoPedido = 0, tomandoReceber = 0;
        for (const EmCurso& e : std::as_const(emCurso)) {
            if (e.v.pedido > 0)
                pedidosEmCurso << e.v.pedido;
            else
                ++tomandoPedido;
            if (e.v.receber > 0)
                receberesEmCurso << e.v.receber;
            else if (e.lancando)
                ++tomandoReceber;
        }
        const QSet<int> pedidosSemDono = QSet<int>(pedidosInacabados).subtract(pedidosEmCurso);
        const QSet<int> receberesSemDono = QSet<int>(receberesInacabados).subtract(receberesEmCurso);
        QVERIFY2(pedidosSemDono.size() <= tomandoPedido && receberesSemDono.size() <= tomandoReceber,
                 qPrintable(QStringLiteral("unfinished orders %1 and receivables %2; the killed workstations had %3 and %4 "
                                           "under way, %5 and %6 being taken")
                                .arg(ordenados(pedidosInacabados), ordenados(receberesInacabados),
                                     ordenados(pedidosEmCurso), ordenados(receberesEmCurso))
                                .arg(tomandoPedido)
                                .arg(tomandoReceber)));
        for (int n : pedidosSemDono)
            QCOMPARE(contar("SELECT COUNT(*) FROM PEDIDO P WHERE P.ID_PEDIDO = :P AND P.DATA_PEDIDO IS NULL AND NOT EXISTS "
                            "(SELECT 1 FROM PRODUTO_CONJUNTO_PEDIDO I WHERE I.ID_PEDIDO = P.ID_PEDIDO)",
                            {{"P", n}}),
                     1);
        for (int r : receberesSemDono)
            QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER R WHERE R.ID_RECEBER = :R AND R.DESCRICAO IS NULL AND NOT EXISTS "
                            "(SELECT 1 FROM RECEBER_DETALHE D WHERE D.ID_RECEBER = R.ID_RECEBER)",
                            {{"R", r}}),
                     1);
        int linhasInacabadas = 0, chequesInacabados = 0, itensInacabados = 0;
        for (int n : std::as_const(pedidosInacabados))
            itensInacabados += contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", n}});
        for (int r : std::as_const(receberesInacabados)) {
            QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE ID_RECEBER = :R AND DESCRICAO IS NULL AND ID_PEDIDO IS NULL",
                            {{"R", r}}),
                     1);
            const EmCurso* dono = nullptr;
            for (const EmCurso& e : std::as_const(emCurso))
                if (e.v.receber == r)
                    dono = &e;
            Sql l("SELECT VALOR, FORMA_PAG, DATA_PAG, COD_GERAL_CHEQUE FROM RECEBER_DETALHE WHERE ID_RECEBER = :R");
            l.bind("R", r).exec();
            while (l.next()) {
                ++linhasInacabadas;
                QVERIFY2(dono, qPrintable(QStringLiteral("receivable %1 has lines no workstation announced").arg(r)));
                const Money valor = l.money(0);
                const QString forma = l.text(1);
                if (!l.isNull(3)) {
                    ++chequesInacabados;
                    cheque += valor;
                } else if (l.isNull(2)) {
                    continue; // a store-credit instalment: no money yet
                } else if (forma == Receber::Dinheiro) {
                    dinheiro += valor;
                } else {
                    const int i = int(cartoes().indexOf(forma));
                    QVERIFY2(i >= 0, qPrintable(forma));
                    if (dono->v.automatica) {
                        retiradoAuto[i] += valor;
                        ++retiradasAuto[i];
                    } else {
                        cartao[i] += valor;
                    }
                }
                inacabado += valor;
            }
        }
        if (!pedidosInacabados.isEmpty() || !receberesInacabados.isEmpty())
            qInfo("left unfinished by the kills: orders %s, receivables %s, %d lines worth %s",
                  qPrintable(ordenados(pedidosInacabados)), qPrintable(ordenados(receberesInacabados)), linhasInacabadas,
                  qPrintable(inacabado.format()));

        // Counted in the database: the receivables, lines, orders and items are exactly those
        // of the sales reported (a refused sale keeps only its confirmed order and its item)
        // and those the kills left unfinished.
        const QStringList estruturais = problemasEstruturais(m_db, true, pedidosInacabados, receberesInacabados);
        QVERIFY2(estruturais.isEmpty(), qPrintable(estruturais.join(u'\n')));

        // What the next start shows the user as unfinished is exactly what the kills left (and
        // the sales refused as busy, confirmed and then left unpaid): every confirmed order no
        // sale completed, every receivable of a sale under way, nothing else.
        {
            QSet<int> mostrados;
            QHash<int, int> receberMostrado;
            for (const VendasInacabadas::Venda& v : VendasInacabadas::listar(m_db)) {
                mostrados << v.idPedido;
                if (v.idReceber > 0)
                    receberMostrado.insert(v.idReceber, v.idPedido);
            }
            QSet<int> esperados;
            // The union kept in a set of its own: unite() hands back a reference to the set it
            // was called on, which a temporary would not outlive in the loop.
            QSet<int> deixados(pedidosInacabados);
            deixados.unite(QSet<int>(recusadas.cbegin(), recusadas.cend()));
            for (int n : std::as_const(deixados))
                if (contar("SELECT COUNT(*) FROM PEDIDO WHERE ID_PEDIDO = :P AND DATA_PEDIDO IS NOT NULL", {{"P", n}}) == 1)
                    esperados << n;
            qInfo("shown as unfinished at the next start: %s", qPrintable(ordenados(mostrados)));
            QVERIFY2(mostrados == esperados,
                     qPrintable(QStringLiteral("shown as unfinished %1; left unfinished %2")
                                    .arg(ordenados(mostrados), ordenados(esperados))));
            // Every receivable a kill left, with lines or without, is shown with its sale: the
            // key row and its sale's link to it are written together.
            for (int r : std::as_const(receberesInacabados))
                QVERIFY2(receberMostrado.contains(r),
                         qPrintable(QStringLiteral("receivable %1 left by a kill is not shown with an unfinished sale").arg(r)));
        }
        // Every sale with its item, its receivable and its lines; settled requests settled.
        for (const Venda& v : vendas) {
            const QString item = linhasDe("SELECT ID_PRODUTO, QTD FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P",
                                          {{"P", v.pedido}})
                                     .join(u';');
            QCOMPARE(item, QStringLiteral("%1|%2").arg(v.produto).arg(v.qtd));
            QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE ID_RECEBER = :R AND ID_PEDIDO = :P",
                            {{"R", v.receber}, {"P", v.pedido}}),
                     1);
            Sql l("SELECT COUNT(*), SUM(VALOR), COUNT(DATA_BAIXA) FROM RECEBER_DETALHE WHERE ID_RECEBER = :R");
            l.bind("R", v.receber).exec();
            QVERIFY(l.next());
            QCOMPARE(l.integer(0), v.tipo == 3 ? 3 : 1);
            QCOMPARE(l.money(1), v.total);
            if (v.tipo == 3)
                QCOMPARE(l.integer(2), v.baixado.isZero() ? 0 : 1);
            vendidos[v.produto] += v.qtd;
            linhasEsperadas += v.tipo == 3 ? 3 : 1;
            if (v.tipo == 0)
                dinheiro += v.total;
            else if (v.tipo == 1 && v.automatica) {
                retiradoAuto[v.cartao] += v.total;
                ++retiradasAuto[v.cartao];
            } else if (v.tipo == 1)
                cartao[v.cartao] += v.total;
            else if (v.tipo == 2)
                cheque += v.total;
            else
                dinheiro += v.baixado;
        }

        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER"), int(vendas.size() + receberesInacabados.size()));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), linhasEsperadas + linhasInacabadas);
        QCOMPARE(contar("SELECT COUNT(*) FROM PEDIDO"), int(vendas.size() + recusadas.size() + pedidosInacabados.size()));
        QCOMPARE(contar("SELECT COUNT(*) FROM PEDIDO P WHERE NOT EXISTS (SELECT 1 FROM RECEBER R WHERE R.ID_PEDIDO = P.ID_PEDIDO)"),
                 int(recusadas.size() + pedidosInacabados.size()));
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO"), int(vendas.size() + recusadas.size()) + itensInacabados);
        QVERIFY(itensInacabados <= pedidosInacabados.size());

        // The store-credit history: per customer, one debt row of each store-credit sale under
        // its order and one payment row of each settlement, the last balance their difference.
        QHash<QString, QStringList> debitos, pagamentos;
        QHash<QString, Money> saldoFinal;
        for (const Venda& v : vendas) {
            if (v.tipo != 3)
                continue;
            debitos[v.cliente] << QStringLiteral("%1|%2").arg(v.pedido).arg(v.total.format());
            if (!v.baixado.isZero())
                pagamentos[v.cliente] << v.baixado.format();
            saldoFinal[v.cliente] += v.baixado - v.total;
        }
        QStringList clientesComHistorico = textos(QStringLiteral("SELECT DISTINCT ID_CLIENTE FROM HISTORICO_CREDIARIO ORDER BY 1"));
        QStringList clientesEsperados = debitos.keys();
        clientesEsperados.sort();
        QCOMPARE(clientesComHistorico, clientesEsperados);
        for (auto it = debitos.cbegin(); it != debitos.cend(); ++it) {
            QStringList deb, pag;
            Sql h("SELECT TIPO, ID_PEDIDO, VALOR, SALDO FROM HISTORICO_CREDIARIO WHERE ID_CLIENTE = :C ORDER BY ID_HISTORICO");
            h.bind("C", it.key()).exec();
            Money ultimo;
            while (h.next()) {
                if (h.text(0).trimmed() == QLatin1String("-"))
                    deb << QStringLiteral("%1|%2").arg(h.integer(1)).arg(h.money(2).format());
                else
                    pag << h.money(2).format();
                ultimo = h.money(3);
            }
            QStringList debEsperados = it.value(), pagEsperados = pagamentos.value(it.key());
            deb.sort();
            pag.sort();
            debEsperados.sort();
            pagEsperados.sort();
            QCOMPARE(deb, debEsperados);
            QCOMPARE(pag, pagEsperados);
            QCOMPARE(ultimo.format(), saldoFinal.value(it.key()).format());
        }

        // Cheques: each cheque sale has exactly its own cheque, and there are no others.
        int vendasCheque = 0;
        for (const Venda& v : vendas) {
            if (v.tipo != 2)
                continue;
            ++vendasCheque;
            Sql ch("SELECT C.ID_CHEQUE, C.ID_CONTA, C.VALOR, C.TIPO_CHEQUE FROM RECEBER_DETALHE D "
                   "JOIN CHEQUE C ON C.COD_GERAL_CHEQUE = D.COD_GERAL_CHEQUE WHERE D.ID_RECEBER = :R");
            ch.bind("R", v.receber).exec();
            QStringList seus;
            while (ch.next())
                seus << QStringLiteral("%1|%2|%3|%4").arg(ch.integer(0)).arg(ch.text(1), ch.money(2).format(), ch.text(3));
            QCOMPARE(seus, QStringList{QStringLiteral("%1|4321|%2|R").arg(v.cheque).arg(v.total.format())});
            QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE WHERE ID_CHEQUE = :N", {{"N", v.cheque}}), 1);
        }
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), vendasCheque + chequesInacabados);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE COD_GERAL_CHEQUE IS NOT NULL"), vendasCheque + chequesInacabados);

        // The automatic withdrawals: one of each card sale of those workstations, of its card.
        for (int i = 0; i < 3; ++i) {
            Sql r("SELECT COUNT(*), SUM(VALOR) FROM RET_CAIXA WHERE TIPO = :T AND DESCRICAO = :D");
            r.bind("T", cartoes()[i]).bind("D", Receber::RetiradaAutomatica).exec();
            QVERIFY(r.next());
            QCOMPARE(r.integer(0), retiradasAuto[i]);
            QCOMPARE(r.money(1).format(), retiradoAuto[i].format());
        }
        QVERIFY2(retiradasAuto[0] > 0 && retiradasAuto[2] > 0 && cartao[0] > Money() && cartao[2] > Money(),
                 "every card kind sold, with and without the automatic withdrawal");
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), retiradasAuto[0] + retiradasAuto[1] + retiradasAuto[2]);

        // Stock: the initial stock less what was sold.
        for (auto it = vendidos.cbegin(); it != vendidos.cend(); ++it)
            QCOMPARE(contar("SELECT ESTOQUE FROM ESTOQUE WHERE ID_PRODUTO = :P", {{"P", it.key()}}),
                     kEstoqueInicial - it.value());

        // The register: each balance is what was paid in of its kind, and the sum of its movements.
        Sql c("SELECT ID_CAIXA, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE FROM CAIXA "
              "WHERE DATA_FECHA IS NULL");
        c.exec();
        QVERIFY(c.next());
        const int idCaixa = c.integer(0);
        QCOMPARE(c.money(1).format(), dinheiro.format());
        QCOMPARE(c.money(2).format(), cartao[0].format());
        QCOMPARE(c.money(3).format(), cartao[1].format());
        QCOMPARE(c.money(4).format(), cartao[2].format());
        QCOMPARE(c.money(5).format(), cheque.format());
        const auto extrato = Caixa::extrato(idCaixa);
        QVERIFY(extrato);
        QCOMPARE((extrato->totalEntradas - extrato->totalSaidas).format(),
                 (dinheiro + cartao[0] + cartao[1] + cartao[2] + cheque).format());
        QHash<QString, Money> porForma;
        for (const auto& m : extrato->listaEntradas)
            porForma[m.formaPag] += m.valor;
        for (const auto& m : extrato->listaSaidas)
            porForma[m.formaPag] -= m.valor;
        QCOMPARE(porForma.value(Receber::Dinheiro).format(), dinheiro.format());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(porForma.value(cartoes()[i]).format(), cartao[i].format());
        QCOMPARE(porForma.value(Receber::Cheque).format(), cheque.format());

        // Each backup made under load restores into a new database, which opens whole.
        const QDir pastaBackups(QDir(m_servidor.pasta()).filePath(QStringLiteral("backups")));
        int restaurados = 0;
        for (const QString& arquivo : pastaBackups.entryList({QStringLiteral("*.gbk")}, QDir::Files, QDir::Name)) {
            const QString destino = QStringLiteral("restaurado%1.fdb").arg(++restaurados);
            ConnectionSettings s = ConnectionSettings::load(QString(), m_servidor.banco(destino));
            QString erro;
            QVERIFY2(DatabaseCreator::createEmpty(s, &erro), qPrintable(erro));
            DatabaseBackup b(m_servidor.banco(destino), QString());
            DatabaseBackup::RestoreHooks ganchos;
            ganchos.closeConnections = [] {};
            ganchos.reopenConnections = [](QString*) { return true; };
            const DatabaseBackup::Result r = b.restore(pastaBackups.filePath(arquivo), ganchos);
            QVERIFY2(r.ok && r.replaced, qPrintable(arquivo + QStringLiteral(": ") + r.error));
            Database restaurado(QStringLiteral("Restaurado"));
            QVERIFY2(restaurado.open(s, &erro), qPrintable(erro));
            QCOMPARE(contar("SELECT COUNT(*) FROM PARAMETROS", restaurado), 1);
            QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO WHERE DESCRICAO STARTING WITH 'CARGA'", restaurado), kProdutos);
            const QStringList p = problemasEstruturais(restaurado, false);
            QVERIFY2(p.isEmpty(), qPrintable(arquivo + QStringLiteral(": ") + p.join(u'\n')));
            qInfo("%s restored: %d sales, %d receivables", qPrintable(arquivo),
                  contar("SELECT COUNT(*) FROM PEDIDO WHERE DATA_PEDIDO IS NOT NULL", restaurado),
                  contar("SELECT COUNT(*) FROM RECEBER WHERE DESCRICAO IS NOT NULL", restaurado));
            restaurado.close();
        }
        QCOMPARE(restaurados, 2);
    }

private:
    Servidor m_servidor;
    Database m_db{QStringLiteral("Conexao")};
    QString m_banco;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString papel = qEnvironmentVariable("ORV_CARGA_PAPEL");
    if (papel == QLatin1String("vendas"))
        return trabalharVendas();
    if (papel == QLatin1String("troca"))
        return trabalharTroca();
    if (papel == QLatin1String("backup"))
        return trabalharBackup();
    // The full run (200 sales a workstation) takes minutes: the test's own limit is ctest's
    // (which sets it through orv_long_test; the same figure when run by hand).
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "1800000");
    TesteProtegido<TstServidor> t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_servidor.moc"
