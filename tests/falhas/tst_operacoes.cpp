// A program killed in the middle of an operation: the sale confirmed at the desk, money into
// and out of the register, the settlement of store-credit requests, the pick-up of a pre-sale,
// a purchase, the conclusion of a production batch, the payment of an employee's month and
// the import of another installation's sales.
//
// Each operation runs in a child process (this program again, in a role) on a copy of one
// small database. The child kills itself at a chosen point of the SQL layer (after a
// statement, or just before a commit: ORVALITH_FALHA_NO_COMANDO, see FalhaInjetada.h), or the
// parent kills it after a random moment. Afterwards the parent reads every table: the
// database must hold the operation whole or not at all — exactly the rows of a clean run
// stopped before it, or of a clean run that finished it, or of one stopped where the program
// waits for the user. Then the program starts on that database (the session start, a login)
// and runs the same operation again, to the end.
//
// Each run kills the sale and the pre-sale at every point, and every other operation at its
// first and last points and a seeded sample between them; ORVALITH_FALHAS_TODOS=1 kills every
// operation at every point, after more random moments, and starts the program again after
// each kill (ORVALITH_FALHAS_SEMENTE picks the sample).

#include "AberturaCaixa.h"
#include "Acesso.h"
#include "CadReceber.h"
#include "Caixa.h"
#include "Clock.h"
#include "Compras.h"
#include "ConclusaoProducao.h"
#include "Crediario.h"
#include "CupomFiscal.h"
#include "Dialogs.h"
#include "FalhaInjetada.h"
#include "ImpressoraFiscal.h"
#include "InicioSessao.h"
#include "ItensPedido.h"
#include "PagFuncionarios.h"
#include "PagamentoVenda.h"
#include "Pagar.h"
#include "Pedidos.h"
#include "Receber.h"
#include "Sessao.h"
#include "StartUp.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UniaoBD.h"
#include "UnitDM.h"
#include "Processos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <functional>

namespace {

const QDate Hoje(2026, 3, 20);
const QString Cliente = QStringLiteral("111.111.111-11");
const QString Consumidor = QStringLiteral("000.000.000-00");
const QString Fornecedor = QStringLiteral("11.222.333/0001-81");
const QString Ana = QStringLiteral("529.982.247-25");
const QString Bruno = QStringLiteral("111.444.777-35");

Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }

// ---------------------------------------------------------------- the child

// What one operation keeps between its steps.
struct Contexto {
    int pedido = 0;
    int preVenda = 0;       // the pre-sale's own order, for a pick-up
    int idPrevenda = 0;
    int compra = 0;
    QString arquivo;        // the union file
    Pedidos::DadosPedido dados;
    Pedidos::Totais totais;
    PagamentoVenda venda;
    std::optional<CadReceber::Lancamento> receber;
    std::optional<Pagar::Lancamento> pagar;
    std::optional<UniaoBD::Conteudo> conteudo;
};

// One step of an operation. `espera`: after it the program stands waiting for the user (a
// screen open), so a program that dies there may leave what the step wrote.
struct Passo {
    bool espera = false;
    std::function<void(Contexto&)> fazer;
};

struct Operacao {
    std::function<void(Contexto&)> preparar;   // what the clerk did before (not killed)
    QList<Passo> passos;
};

[[noreturn]] void falhar(const QString& porque)
{
    std::fprintf(stderr, "falhou: %s\n", qPrintable(porque));
    std::fflush(stderr);
    std::exit(3);
}

void exigir(bool condicao, const char* oque)
{
    if (!condicao)
        falhar(QString::fromUtf8(oque));
}

// The order form's confirmation of a sale by Ana, who earns 5 % on it.
void confirmarPedido(Contexto& c)
{
    c.dados.talao = c.pedido;
    c.dados.data = Hoje;
    c.dados.entrega = Hoje;
    c.dados.idFuncionario = Ana;
    c.dados.comissao = m("5,00");
    c.totais = Pedidos::calcular(ItensPedido::listar(c.pedido), c.dados.comissao, std::nullopt);
    exigir(Pedidos::confirmar(c.pedido, c.dados, false) == Pedidos::Confirmacao::Feita, "venda confirmada");
}

// A counter sale of one unit of the fixture's product, as the order form and the payment form
// make it: the order confirmed, the receivable's key row, the cash line paid into the
// register, and the confirmation that completes the sale.
QList<Passo> passosDaVenda()
{
    return {
        {true, [](Contexto& c) {
             confirmarPedido(c);
         }},
        {true, [](Contexto& c) {
             c.venda.idPedido = c.pedido;
             c.venda.idPrevenda = c.idPrevenda;
             c.venda.total = c.totais.total;
             c.receber = CadReceber::Lancamento::novo(CadReceber::ModoNovo, &c.venda);
         }},
        {true, [](Contexto& c) {
             c.receber->adicionarLinhaPaga({c.totais.total, Hoje, std::nullopt}, Receber::Dinheiro, Consumidor, "(VENDA)");
         }},
        {false, [](Contexto& c) {
             c.venda.concluirVenda = [&c] { Pedidos::concluirVendaPaga(c.pedido, c.dados, c.totais, false); };
             c.receber->confirmarNovo({"(VENDA)", c.totais.total, Money(), Consumidor});
             exigir(c.venda.pago, "venda paga");
         }},
    };
}

int produtoDoEstoque()
{
    return contar("SELECT MIN(ID_PRODUTO) FROM PRODUTO WHERE DESCRICAO = 'SOFA RETRATIL'");
}

QMap<QString, Operacao> operacoes()
{
    QMap<QString, Operacao> ops;

    ops["venda"] = {[](Contexto& c) {
                        c.pedido = Pedidos::reservarNumero();
                        ItensPedido::adicionar(c.pedido, CodigoItem{TipoItem::Produto, produtoDoEstoque()}, 1, m("100,00"), 1, 1);
                    },
                    passosDaVenda()};

    ops["prevenda"] = {[](Contexto& c) {
                           // The oldest pre-sale whose items are still waiting at the desk.
                           Sql q("SELECT FIRST 1 PR.ID_PREVENDA, PR.ID_VENDA FROM PREVENDA PR WHERE EXISTS (SELECT 1 FROM "
                                 "PRODUTO_CONJUNTO_PEDIDO I WHERE I.ID_PEDIDO = PR.ID_VENDA) ORDER BY PR.ID_PREVENDA");
                           q.exec();
                           exigir(q.next(), "pré-venda à espera");
                           c.idPrevenda = q.integer("ID_PREVENDA");
                           c.preVenda = q.integer("ID_VENDA");
                           c.pedido = Pedidos::reservarNumero();
                       },
                       {}};
    ops["prevenda"].passos << Passo{true, [](Contexto& c) { exigir(ItensPedido::transferir(c.preVenda, c.pedido) > 0, "itens trazidos"); }};
    ops["prevenda"].passos << passosDaVenda();

    // A sale of the fiscal workstation: the coupon printed (on the built-in simulated printer)
    // and recorded with the sale's stock and commission.
    ops["cupom"] = {[](Contexto& c) {
                        c.pedido = Pedidos::reservarNumero();
                        ItensPedido::adicionar(c.pedido, CodigoItem{TipoItem::Produto, produtoDoEstoque()}, 1, m("100,00"), 1, 1);
                    },
                    {{true, [](Contexto& c) { confirmarPedido(c); }},
                     {false, [](Contexto& c) {
                          static QTemporaryDir diario;
                          ImpressoraSimulada impressora(diario.path());
                          CupomFiscal::Dados d;
                          d.idPedido = c.pedido;
                          d.total = c.totais.total;
                          d.totalTexto = c.totais.total.format();
                          d.concluirVenda = [&c] { Pedidos::concluirVendaPaga(c.pedido, c.dados, c.totais, true); };
                          exigir(CupomFiscal::emitir(impressora, d, [](int) {}).emitido, "cupom emitido");
                      }}}};

    ops["linha"] = {[](Contexto& c) { c.receber = CadReceber::Lancamento::novo(CadReceber::ModoNovo, nullptr); },
                    {{false, [](Contexto& c) {
                          c.receber->adicionarLinhaPaga({m("50,00"), Hoje, std::nullopt}, Receber::Dinheiro, Consumidor, "RECEBIMENTO");
                      }}}};

    ops["retirada"] = {{}, {{false, [](Contexto&) {
                                 exigir(Caixa::executar(Caixa::Operacao::RetirarDinheiro, m("10,00"), "TROCO", std::nullopt).feita,
                                        "retirada feita");
                             }}}};

    ops["adicao"] = {{}, {{false, [](Contexto&) {
                               exigir(Caixa::executar(Caixa::Operacao::Adicionar, m("25,00"), "REFORÇO", std::nullopt).feita,
                                      "adição feita");
                           }}}};

    ops["baixa"] = {{}, {{false, [](Contexto&) {
                              Sql g = Crediario::gruposPendentes();
                              exigir(g.next(), "solicitação pendente");
                              const QList<Crediario::Pendente> ps =
                                  Crediario::pendentes(g.text("ID_CLIENTE"), g.integer("TALAO"));
                              int feitas = 0;
                              exigir(Crediario::baixar(ps, &feitas) == Crediario::ResultadoBaixa::Baixada && feitas > 0,
                                     "baixa feita");
                          }}}};

    ops["compra"] = {[](Contexto& c) {
                         c.compra = Compras::reservarCodigo(Compras::Tipo::Produto);
                         Compras::adicionarLinha(Compras::Tipo::Produto, c.compra, produtoDoEstoque(), m("5"), m("40,00"));
                         c.pagar = Pagar::Lancamento::novo();
                         c.pagar->adicionar({m("200,00"), Hoje.addDays(30), std::nullopt});
                     },
                     {{false, [](Contexto& c) {
                           Transaction tx;
                           const int idPagar = c.pagar->confirmar({Compras::descricaoPagar(Compras::Tipo::Produto), m("200,00"), Fornecedor});
                           Compras::gravarNova(Compras::Tipo::Produto, c.compra, {Hoje, Money(), Money(), 123}, idPagar, m("200,00"),
                                               Database::session());
                           tx.commit();
                       }}}};

    ops["producao"] = {{}, {{false, [](Contexto&) {
                                 const int repasse = contar("SELECT MIN(ID_REPASSE) FROM REPASSE WHERE CONCLUIDO = 'N'");
                                 exigir(repasse > 0, "lote aberto");
                                 exigir(ConclusaoProducao::concluir(repasse) == ConclusaoProducao::Resultado::Concluida,
                                        "lote concluído");
                             }}}};

    ops["folha"] = {{}, {{false, [](Contexto&) {
                              for (const QString& f : {Ana, Bruno}) {
                                  if (PagFuncionarios::totaisMes(f, 3).aPagar.isZero())
                                      continue;
                                  exigir(!PagFuncionarios::pagarMes(f, "FUNCIONARIO", 3).isZero(), "mês pago");
                                  return;
                              }
                              falhar("nenhum mês a pagar");
                          }}}};

    ops["uniao"] = {[](Contexto& c) {
                        QFile f(qEnvironmentVariable("ORV_FALHAS_ARQUIVO"));
                        exigir(f.open(QIODevice::ReadOnly), "arquivo da união");
                        QString erro;
                        c.conteudo = UniaoBD::lerArquivo(f.readAll(), &erro);
                        exigir(c.conteudo.has_value(), "arquivo lido");
                        exigir(UniaoBD::faltantes(*c.conteudo).isEmpty(), "cadastros presentes");
                    },
                    {{false, [](Contexto& c) {
                          const UniaoBD::ResultadoImportacao r = UniaoBD::gravar(*c.conteudo);
                          exigir(r.pedidos > 0 && r.receber > 0, "pedidos importados");
                      }}}};
    return ops;
}

// The session start of the main window, on the program's own folder: the engine settings,
// the database opened and brought up to date, the login, the parameters, the overdue marks.
bool iniciaSessao(const QString& banco, TDM& dm, const QString& pasta)
{
    {
        QFile ini(QDir(pasta).filePath("Param.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        ini.write((banco + "\r\nCAIXA\r\nESTACAO\r\n").toUtf8());
    }
    StartUp s(pasta);
    s.carregaParamIni();
    if (!s.iniciaBancoDeDados(dm))
        return false;
    Sessao::atual().limpar();
    if (!Acesso::Entrar("ADMIN", TestDatabase::adminPassword(), Sessao::atual()))
        falhar("login recusado");
    tParametros().carregar();
    InicioSessao::marcaAtrasados(Clock::today(), tParametros().text(QStringLiteral("CLIENTE_ATRASO")));
    return true;
}

// The child: prepares the operation, arms the fault, runs its steps (all of them, or the
// first ORV_FALHAS_ATE), and prints how many points the operation went through.
int filho(const QString& papel)
{
    Clock::setFixed(QDateTime(Hoje, QTime(10, 30)));
    ScriptedDialogs dialogos;
    dialogos.setDefaultAnswer(true);
    Dialogs::install(&dialogos);
    const QString banco = qEnvironmentVariable("ORV_FALHAS_BANCO");
    QTemporaryDir pasta;
    TDM dm;
    if (!iniciaSessao(banco, dm, pasta.path()))
        falhar("o programa não iniciou: " + dialogos.texts().join(" / "));

    const QMap<QString, Operacao> ops = operacoes();
    const Operacao op = ops.value(papel);
    bool ok = false;
    int ate = qEnvironmentVariableIntValue("ORV_FALHAS_ATE", &ok);
    if (!ok || ate < 0)
        ate = op.passos.size();
    try {
        Contexto c;
        if (op.preparar)
            op.preparar(c);
        qputenv("ORVALITH_FALHA_NO_COMANDO", qgetenv("ORV_FALHAS_MATAR"));
        FalhaInjetada::recomecar();
        std::fputs("armado\n", stdout);
        std::fflush(stdout);
        for (int i = 0; i < ate && i < op.passos.size(); ++i)
            op.passos[i].fazer(c);
    } catch (const SqlError& e) {
        falhar("SqlError: " + e.message());
    } catch (const CadReceber::Recusa& r) {
        falhar("Recusa: " + r.mensagem);
    } catch (const Pagar::Recusa& r) {
        falhar("Recusa: " + r.mensagem);
    } catch (const PagFuncionarios::Recusa&) {
        falhar("o caixa recusou: " + dialogos.texts().join(" / "));
    }
    std::printf("pontos %d\n", FalhaInjetada::pontos());
    std::fflush(stdout);
    Dialogs::install(nullptr);
    return 0;
}

// ---------------------------------------------------------------- the parent

// Every user table of the database, each as its rows (every column, as text) sorted.
using Foto = QMap<QString, QStringList>;

Foto fotografar(const QString& banco)
{
    Foto foto;
    Database db(QStringLiteral("falhas-foto"));
    QString erro;
    if (!db.open(ConnectionSettings::load(QString(), banco), &erro))
        falharTeste(QString::asprintf("the database does not open after the kill: %s", qPrintable(erro)));
    Sql t("SELECT TRIM(RDB$RELATION_NAME) AS NOME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
          "AND RDB$VIEW_BLR IS NULL ORDER BY 1",
          db);
    t.exec();
    QStringList tabelas;
    while (t.next())
        tabelas << t.text("NOME");
    for (const QString& tabela : tabelas) {
        // Names read from the catalogue of a database this test made: a bare name only.
        Sql q(comNomes("SELECT * FROM %1", {tabela}), db);
        q.exec();
        QStringList linhas;
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.columns().size(); ++i) {
                const QVariant x = q.value(i);
                v << (x.isNull() ? QStringLiteral("null")
                                 : x.typeId() == QMetaType::QByteArray ? QString::fromLatin1(x.toByteArray().toHex())
                                                                        : x.toString());
            }
            linhas << v.join(u'|');
        }
        linhas.sort();
        foto.insert(tabela, linhas);
    }
    return foto;
}

// Keys a generator hands out through a table's insert trigger: the generator must stand at or
// above every key of its table, or the next insert would take a key already used. Gives the
// tables where it doesn't.
QStringList chavesAtrasadas(const QString& banco)
{
    Database db(QStringLiteral("falhas-chaves"));
    QString erro;
    if (!db.open(ConnectionSettings::load(QString(), banco), &erro))
        falharTeste(QString::asprintf("the database does not open after the kill: %s", qPrintable(erro)));
    Sql t("SELECT DISTINCT TRIM(T.RDB$RELATION_NAME) AS TABELA, TRIM(D.RDB$DEPENDED_ON_NAME) AS GERADOR, "
          "TRIM(S.RDB$FIELD_NAME) AS CHAVE, T.RDB$TRIGGER_SOURCE AS FONTE "
          "FROM RDB$TRIGGERS T "
          "JOIN RDB$DEPENDENCIES D ON D.RDB$DEPENDENT_NAME = T.RDB$TRIGGER_NAME AND D.RDB$DEPENDED_ON_TYPE = 14 "
          "JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$RELATION_NAME = T.RDB$RELATION_NAME "
          "AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
          "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
          "JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = T.RDB$RELATION_NAME AND RF.RDB$FIELD_NAME = S.RDB$FIELD_NAME "
          "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
          "WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0 AND F.RDB$FIELD_TYPE IN (7, 8, 16) AND COALESCE(F.RDB$FIELD_SCALE, 0) = 0 "
          "AND (SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS S2 WHERE S2.RDB$INDEX_NAME = C.RDB$INDEX_NAME) = 1",
          db);
    t.exec();
    QStringList atrasadas;
    while (t.next()) {
        const QString tabela = t.text("TABELA"), gerador = t.text("GERADOR"), chave = t.text("CHAVE");
        // Only a trigger that writes the key itself hands it out.
        if (!t.text("FONTE").contains(QStringLiteral("NEW.") + chave, Qt::CaseInsensitive))
            continue;
        Sql q(comNomes("SELECT COALESCE(MAX(%1), 0) AS MAIOR, GEN_ID(%2, 0) AS GERADO FROM %3", {chave, gerador, tabela}), db);
        q.exec();
        q.next();
        if (q.int64("GERADO") < q.int64("MAIOR"))
            atrasadas << QStringLiteral("%1.%2 reaches %3, %4 stands at %5")
                             .arg(tabela, chave).arg(q.int64("MAIOR")).arg(gerador).arg(q.int64("GERADO"));
    }
    return atrasadas;
}

// How two pictures differ, table by table (a few rows of each side).
QString diferenca(const Foto& a, const Foto& b)
{
    QStringList out;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const QStringList& outra = b.value(it.key());
        if (*it == outra)
            continue;
        QStringList so, falta;
        for (const QString& l : *it)
            if (!outra.contains(l))
                so << l;
        for (const QString& l : outra)
            if (!it->contains(l))
                falta << l;
        out << QStringLiteral("%1: +[%2] -[%3]").arg(it.key(), so.mid(0, 3).join(" ; "), falta.mid(0, 3).join(" ; "));
    }
    return out.join('\n');
}

struct Execucao {
    bool morto = false;     // ended by SIGKILL
    int codigo = 0;
    int pontos = -1;
    QString saida;
};

Execucao rodar(const QString& papel, const QString& banco, const QString& arquivo, int ate, int matar, int esperaMs = -1)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment(); // FIREBIRD: the tests' engine settings
    env.insert("ORV_FALHAS_PAPEL", papel);
    env.insert("ORV_FALHAS_BANCO", banco);
    env.insert("ORV_FALHAS_ARQUIVO", arquivo);
    env.insert("ORV_FALHAS_ATE", QString::number(ate));
    env.insert("ORV_FALHAS_MATAR", QString::number(matar));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("ORVALITH_FALHA_NO_COMANDO");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {});
    Execucao e;
    if (esperaMs >= 0) {
        // Killed from outside, a random moment after the operation began (however long the
        // child takes to get there on a loaded machine).
        QByteArray lido;
        while (!lido.contains("armado") && p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(1000);
            lido += p.readAllStandardOutput();
        }
        if (!p.waitForFinished(esperaMs))
            matarEEsperar(p);
        e.saida = QString::fromUtf8(lido);
    }
    // Whatever ended it, the child is gone before its database is read.
    esperarFim(p);
    e.morto = p.exitStatus() == QProcess::CrashExit;
    e.codigo = p.exitCode();
    e.saida += QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    const QRegularExpressionMatch mm = QRegularExpression("pontos (\\d+)").match(e.saida);
    if (mm.hasMatch())
        e.pontos = mm.captured(1).toInt();
    return e;
}

void copiar(const QString& de, const QString& para)
{
    QFile::remove(para);
    if (!QFile::copy(de, para))
        falharTeste(QString::asprintf("could not copy %s", qPrintable(de)));
    QFile::setPermissions(para, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

// ---- the fixture: one small store, every operation's needs

void registro(const QString& sql, Valores v = {})
{
    executar(sql, v);
}

void montarLoja(const QString& pastaArquivo, QString* arquivoUniao)
{
    Clock::setFixed(QDateTime(Hoje, QTime(9, 0)));
    Sessao::atual().limpar();
    todosOsDireitos();
    Sessao::atual().usuario = "ADMIN";
    tParametros().carregar();

    registro("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
             "ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 1, 'ADMIN', 1000, 1000, 0, 0, 0, 0)",
             {{"D", Hoje}});
    const int produto = inserir("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO) VALUES (:D, 100, 100) "
                                "RETURNING ID_PRODUTO",
                                "SOFA RETRATIL");
    registro("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, 1, 1, 50, 50)",
             {{"P", produto}});
    registro("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA, LIMITE, RESTANTE) "
             "VALUES (:K, 'MARIA DA SILVA', '0001', 'N', 'N', 'V', 'F', 0, 0)",
             {{"K", Cliente}});
    registro("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, NOME_FANTASIA, TIPO_PESSOA, PAGAR_ROY) "
             "VALUES (:K, 'MADEIRAS SUL', 'MADEIRAS SUL', 'J', 'N')",
             {{"K", Fornecedor}});

    // Two store-credit requests on two booklets: two settlements at the desk.
    const int receber = CadReceber::Lancamento::novo(CadReceber::ModoCrediario, nullptr).idReceber();
    registro("UPDATE RECEBER SET ID_CLIENTE = :K, CREDIARIO = 'S', EXCLUIDO = 'N', ID_PEDIDO = 0, DESCRICAO = '(CREDIÁRIO)', VALOR = 300 WHERE ID_RECEBER = :R",
             {{"K", Cliente}, {"R", receber}});
    for (int talao : {1, 2}) {
        Sql q("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, CREDIARIO, COMPUTAR, USUARIO) "
              "VALUES (:R, 150, :D, 'S', 'S', 'ADMIN') RETURNING ID_RECEBER_DETALHE");
        q.bind("R", receber).bind("D", Hoje.addDays(talao)).exec();
        q.next();
        Crediario::PedidoUma p;
        p.idDetalhe = q.integer("ID_RECEBER_DETALHE");
        p.idCliente = Cliente;
        p.talao = QString::number(talao);
        p.forma = Receber::Dinheiro;
        p.parcela = m("150,00");
        p.dataResta = Hoje.addMonths(1);
        if (!Crediario::solicitar(p).isEmpty())
            falharTeste(QStringLiteral("request refused"));
    }

    // Two production batches of the product, with a raw material in its recipe.
    const int materia = inserir("INSERT INTO MATERIA (DESCRICAO, QTD_ESTOQUE, UN_MEDIDA, AVISAR) VALUES (:D, 100, 'MT', 0) "
                                "RETURNING ID_MATERIA",
                                "ESPUMA D28");
    registro("INSERT INTO MATERIA_PRODUTO (ID_PRODUTO, ID_MATERIA, DURACAO) VALUES (:P, :M, 2)", {{"P", produto}, {"M", materia}});
    for (int i = 0; i < 2; ++i) {
        Sql r("INSERT INTO REPASSE (DATA, CONCLUIDO, REPASSADO) VALUES (:D, 'N', 'N') RETURNING ID_REPASSE");
        {
            Transaction tx;
            r.bind("D", Hoje).exec();
            tx.commit();
        }
        r.next();
        const int repasse = r.integer("ID_REPASSE");
        registro("INSERT INTO REPASSE_PEDIDO (ID_REPASSE, ID_PEDIDO, ID_PRODUTO, ID_CONJUNTO, QTD, ID_COR, ID_ESTOFADO) "
                 "VALUES (:R, 0, :P, 0, 3, 1, 1)",
                 {{"R", repasse}, {"P", produto}});
    }

    // Two employees with their month to pay.
    for (const QString& f : {Ana, Bruno}) {
        registro("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, RG, SALARIO_BASE, INSS, COMISSAO, REPRESENTANTE, DEMITIDO, "
                 "COD_FUNCIONARIO, SOLICITA_PONTO) VALUES (:K, :N, '1', 300, 0, 0, 'N', 'N', :C, 'N')",
                 {{"K", f}, {"N", f == Ana ? "ANA" : "BRUNO"}, {"C", f == Ana ? "0001" : "0002"}});
        for (const auto& [tipo, descricao, valor] :
             {std::tuple{"+", "FOLHA DE PAGAMENTO MENSAL", "300,00"}, std::tuple{"-", "VALE", "50,00"}})
            registro("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR) "
                     "VALUES (:F, :V, :T, :D, :VAL)",
                     {{"F", f}, {"V", QDate(2026, 3, 5)}, {"T", QString(tipo)}, {"D", QString(descricao)},
                      {"VAL", QVariant::fromValue(m(valor))}});
    }

    // Two pre-sales waiting at the desk, and one sale made (what the union file carries).
    for (int i = 0; i < 2; ++i) {
        const int n = Pedidos::reservarNumero();
        ItensPedido::adicionar(n, CodigoItem{TipoItem::Produto, produto}, 2, m("90,00"), 1, 1);
        Pedidos::DadosPedido d;
        d.data = Hoje;
        d.entrega = Hoje;
        Pedidos::confirmar(n, d, false);
        PreVendas::registrar(n, u'A', Money(), m("180,00"), "PRÉ-VENDA");
    }
    {
        Contexto c;
        c.pedido = Pedidos::reservarNumero();
        ItensPedido::adicionar(c.pedido, CodigoItem{TipoItem::Produto, produto}, 1, m("100,00"), 1, 1);
        for (const Passo& p : passosDaVenda())
            p.fazer(c);
    }
    const UniaoBD::ResultadoExportacao e = UniaoBD::exportar(pastaArquivo);
    if (!e.ok)
        falharTeste(QString::asprintf("export failed: %s", qPrintable(e.erro)));
    *arquivoUniao = e.arquivo;
    Sessao::atual().limpar();
    Clock::reset();
}

} // namespace

class TstFalhas : public QObject {
    Q_OBJECT

    QTemporaryDir m_pasta;
    QString m_loja;       // the fixture database, copied for every run
    QString m_arquivo;    // the union file

private slots:
    // The store is built once (making a database from the schema takes most of the time):
    // where ORV_FALHAS_LOJA names a folder, the first test of the run (falhas_loja, ORV_FALHAS_REFAZER)
    // builds it there and every operation's test copies it.
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        const QString pronta = qEnvironmentVariable("ORV_FALHAS_LOJA");
        const bool refazer = qEnvironmentVariableIntValue("ORV_FALHAS_REFAZER") > 0;
        const QString pasta = pronta.isEmpty() ? m_pasta.path() : pronta;
        m_loja = QDir(pasta).filePath("loja.fdb");
        const QStringList arquivos = QDir(pasta).entryList({"exportacaobd*.orvalith4"}, QDir::Files);
        if (!pronta.isEmpty() && !refazer && QFile::exists(m_loja) && arquivos.size() == 1) {
            m_arquivo = QDir(pasta).filePath(arquivos.first());
            return;
        }
        QVERIFY(QDir().mkpath(pasta));
        for (const QString& velho : arquivos)
            QFile::remove(QDir(pasta).filePath(velho));
        TestDatabase t;
        montarLoja(pasta, &m_arquivo);
        t.db().close();
        copiar(t.path(), m_loja);
    }

    void loja() { QVERIFY(QFile::exists(m_loja) && QFile::exists(m_arquivo)); }

    // Tags are the children's roles; CMake runs each row as a test of its own (falhas_<tag>).
    void inteiraOuNada_data()
    {
        QTest::addColumn<int>("passos");
        QTest::addColumn<QList<int>>("esperas");   // the steps after which the program may stand
        // Killed at every point in every run, not at a sample: the sale and the pre-sale, whose
        // payment begins with several writes that must land together.
        QTest::addColumn<bool>("todosOsPontos");
        QTest::newRow("venda") << 4 << QList<int>{1, 2, 3} << true;        // a counter sale confirmed and paid
        QTest::newRow("cupom") << 2 << QList<int>{1} << false;               // a fiscal coupon's sale
        QTest::newRow("prevenda") << 5 << QList<int>{1, 2, 3, 4} << true;  // a pre-sale picked up and paid at the desk
        QTest::newRow("linha") << 1 << QList<int>{} << false;              // a payment line paid into the register
        QTest::newRow("retirada") << 1 << QList<int>{} << false;           // a withdrawal
        QTest::newRow("adicao") << 1 << QList<int>{} << false;             // an addition
        QTest::newRow("baixa") << 1 << QList<int>{} << false;              // store-credit requests settled
        QTest::newRow("compra") << 1 << QList<int>{} << false;             // a purchase with its payable
        QTest::newRow("producao") << 1 << QList<int>{} << false;           // a production batch concluded
        QTest::newRow("folha") << 1 << QList<int>{} << false;              // an employee's month paid
        QTest::newRow("uniao") << 1 << QList<int>{} << false;              // another installation's sales imported
    }

    void inteiraOuNada()
    {
        const QString papel = QString::fromLatin1(QTest::currentDataTag());
        QFETCH(int, passos);
        QFETCH(QList<int>, esperas);
        QFETCH(bool, todosOsPontos);
        const QString banco = m_pasta.filePath(papel + ".fdb");
        const bool todos = qEnvironmentVariableIntValue("ORVALITH_FALHAS_TODOS") > 0;

        // Clean runs: stopped before the operation, where it waits for the user, and to its end.
        QList<Foto> permitidas;
        QStringList nomes;
        int n = 0;   // the points the whole operation goes through
        for (int ate : QList<int>{0} + esperas + QList<int>{passos}) {
            copiar(m_loja, banco);
            const Execucao e = rodar(papel, banco, m_arquivo, ate, 0);
            QVERIFY2(!e.morto && e.codigo == 0, qPrintable(e.saida));
            if (ate == passos)
                n = e.pontos;
            permitidas << fotografar(banco);
            const QStringList atrasadas = chavesAtrasadas(banco);
            QVERIFY2(atrasadas.isEmpty(), qPrintable(atrasadas.join('\n')));
            nomes << (ate == 0 ? QStringLiteral("nothing of it") : ate == passos ? QStringLiteral("all of it")
                                                                            : QStringLiteral("its first %1 step(s)").arg(ate));
        }
        QVERIFY2(permitidas.first() != permitidas.last(), "the operation wrote nothing");
        QVERIFY(n > 0);
        if (todos) {
            // A clean run is repeatable, so what a killed run left can be compared with it.
            copiar(m_loja, banco);
            QVERIFY(rodar(papel, banco, m_arquivo, passos, 0).codigo == 0);
            const Foto outra = fotografar(banco);
            QVERIFY2(outra == permitidas.last(), qPrintable(diferenca(outra, permitidas.last())));
        }

        // Where to kill: every point, or the first, the last (just before the final commit) and
        // a seeded one between them; and after random moments.
        bool temSemente = false;
        const quint32 semente = quint32(qEnvironmentVariableIntValue("ORVALITH_FALHAS_SEMENTE", &temSemente));
        QRandomGenerator sorte(temSemente ? semente : quint32(qHash(papel)));
        QList<int> pontos{1, n};
        if (todos || todosOsPontos)
            for (int k = 2; k < n; ++k)
                pontos << k;
        else if (n > 2)
            pontos << 2 + int(sorte.bounded(n - 2));
        std::sort(pontos.begin(), pontos.end());
        pontos.erase(std::unique(pontos.begin(), pontos.end()), pontos.end());
        QList<int> esperasMs{int(sorte.bounded(60))};
        if (todos)
            for (int i = 0; i < 8; ++i)
                esperasMs << int(sorte.bounded(300));

        QStringList falhas;
        QSet<int> retomadas;   // the states the program was started on again
        auto conferir = [&](const QString& como) {
            const Foto depois = fotografar(banco);
            int igual = -1;
            for (int i = 0; i < permitidas.size() && igual < 0; ++i)
                if (depois == permitidas[i])
                    igual = i;
            if (igual < 0) {
                falhas << QStringLiteral("%1: the database holds part of the operation; against all of it:\n%2")
                              .arg(como, diferenca(depois, permitidas.last()));
                return;
            }
            const QStringList atrasadas = chavesAtrasadas(banco);
            if (!atrasadas.isEmpty())
                falhas << QStringLiteral("%1: a generator fell behind its keys:\n%2").arg(como, atrasadas.join('\n'));
            // The program starts on what was left, and the operation runs again to its end
            // (once for each state a kill left; after every kill when all points are run).
            if (!todos && retomadas.contains(igual))
                return;
            retomadas.insert(igual);
            const Execucao de_novo = rodar(papel, banco, m_arquivo, passos, 0);
            if (de_novo.morto || de_novo.codigo != 0)
                falhas << QStringLiteral("%1 (left %2): the operation did not run again: %3").arg(como, nomes[igual], de_novo.saida);
        };
        for (int k : pontos) {
            copiar(m_loja, banco);
            const Execucao e = rodar(papel, banco, m_arquivo, passos, k);
            QVERIFY2(e.morto, qPrintable(QStringLiteral("point %1 of %2 did not kill: %3").arg(k).arg(n).arg(e.saida)));
            conferir(QStringLiteral("killed at point %1 of %2").arg(k).arg(n));
        }
        for (int ms : esperasMs) {
            copiar(m_loja, banco);
            const Execucao e = rodar(papel, banco, m_arquivo, passos, 0, ms);
            conferir(QStringLiteral("killed %1 ms after it began%2").arg(ms).arg(e.morto ? "" : " (it had ended)"));
        }
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join("\n\n")));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString papel = qEnvironmentVariable("ORV_FALHAS_PAPEL");
    if (!papel.isEmpty())
        return filho(papel);
    TesteProtegido<TstFalhas> t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_operacoes.moc"
