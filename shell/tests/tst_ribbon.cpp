// The main window's commands: the ribbon with every tab, group and button, screens opened by
// name (disabled until registered), the production, fiscal and support-login variations, the
// hover captions, the web links, the alerts summary and tree, the support SQL console and
// the FTP gauge.

#include "Alertas.h"
#include "ArvoreAlertas.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Externos.h"
#include "Ribbon.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasShell.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"

#include <QDateEdit>
#include <QDialog>
#include <QEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

namespace {

// The fixed "today" for every test. init sets the clock to it at ten in the morning, and the
// fixtures place their due, delivery and purchase dates before, on and after it.
const QDate kHoje(2026, 3, 10);

// A stand-in for a screen of a later subsystem: an empty dialog named after its class.
void registrarFalsa(const QString& nome)
{
    // Registration is skipped when the name is already known, so several tests in one run can ask
    // for the same screen and the first factory stays.
    if (telaRegistrada(nome))
        return;
    // Each open builds a bare dialog parented to p whose objectName is the screen's name, which is
    // what Abertas records.
    registrarTela(nome, [nome](QWidget* p) {
        auto* d = new QDialog(p);
        d->setObjectName(nome);
        return d;
    });
}

// Records the screens opened (by objectName, or class name when it has none).
struct Abertas {
    // Screen names in the order the window asked to show them.
    QStringList nomes;
    Abertas()
    {
        // Replaces the modal opener so no dialog blocks the test. Each request is recorded and
        // answered as Rejected, as if the user closed it at once.
        setModalOpener([this](QDialog* d) {
            // Dialogs with no objectName are recorded by their class name from the meta-object.
            nomes << (d->objectName().isEmpty() ? QString(d->metaObject()->className()) : d->objectName());
            return int(QDialog::Rejected);
        });
    }
    // Removes the opener on destruction, because the lambda captures this and would otherwise
    // write into a dead object.
    ~Abertas() { setModalOpener({}); }
};

// Sets one column on every PARAMETROS row, since the UPDATE has no WHERE clause. It then reloads
// tParametros so the window and the alerts read the new value.
void parametro(const char* coluna, const QVariant& valor)
{
    // identifiers from the test's own list
    Sql q(comNomes("UPDATE PARAMETROS SET %1 = :V", {QString::fromLatin1(coluna)}));
    // Only an Int QVariant is bound as a number. For example, the string "S" for a yes/no flag is
    // bound as text.
    if (valor.typeId() == QMetaType::Int)
        q.bind("V", valor.toInt());
    else
        q.bind("V", valor.toString());
    q.exec();
    // Without this reload the cached parameters would keep the old value even though the table has
    // changed.
    tParametros().carregar();
}

// Inserts one mark into ANULACAO under the named key column, which is how the fixtures hide a row
// without its own deleted flag.
void anular(const char* coluna, const QVariant& chave)
{
    // identifiers from the test's own list
    Sql q(comNomes("INSERT INTO ANULACAO (%1) VALUES (:K)", {QString::fromLatin1(coluna)}));
    // A QString key is bound as text, as customer ids are; every other key is bound as an integer.
    if (chave.typeId() == QMetaType::QString)
        q.bind("K", chave.toString());
    else
        q.bind("K", chave.toInt());
    q.exec();
}

// Looks up a ribbon button by objectName and fails the test naming the button, so callers never
// have to check for null.
QToolButton* botao(TFrmQEV& f, const char* nome)
{
    QToolButton* b = f.Ribbon1->botao(QString::fromLatin1(nome));
    if (!b)
        falharTeste(QString::asprintf("button %s not found", nome));
    return b;
}

// ---- alerts fixture (explicit keys; dates around kHoje)

void cliente(const QString& id, const QString& nome, const QString& excluido = "N")
{
    // EXCLUIDO defaults to "N"; passing "S" makes a deleted customer for the cases where a deleted
    // row must not appear.
    Sql("INSERT INTO CLIENTE (ID_CLIENTE, NOME, EXCLUIDO) VALUES (:I, :N, :E)").bind("I", id).bind("N", nome).bind("E", excluido).exec();
}

// Without entregue the ENTREGUE column is bound as NULL rather than as an empty string, which
// stands for an order not yet delivered.
void pedido(int id, const QDate& data, const QDate& entrega, const QString& entregue = {})
{
    Sql q("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, DATA_ENTREGA, ENTREGUE) VALUES (:I, :D, :E, :EN)");
    q.bind("I", id).bind("D", data).bind("E", entrega);
    if (entregue.isEmpty())
        q.bindNull("EN");
    else
        q.bind("EN", entregue);
    q.exec();
}

// A receivable with a fixed description and zero value. It only ties a customer to an order, and
// the alert queries are expected to follow that link to find who bought what.
void receber(int id, const QString& cliente, int pedido, const QString& excluido = "N")
{
    Sql("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, EXCLUIDO) VALUES (:I, 'VENDA', 0, :C, :P, :E)")
        .bind("I", id).bind("C", cliente).bind("P", pedido).bind("E", excluido).exec();
}

// The amount is written as "1.000,00" and parsed by Money::parse, whose result is dereferenced, so
// only valid amounts may be passed. COMPUTAR defaults to "S" and the settlement date to an invalid
// QDate, meaning still open.
void parcela(int receber, const QString& valor, const QDate& venc, const QString& computar = "S", const QDate& baixa = {})
{
    Sql("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, COMPUTAR, DATA_BAIXA) VALUES (:R, :V, :D, :C, :B)")
        .bind("R", receber).bind("V", *Money::parse(valor)).bind("D", venc).bind("C", computar).bind("B", baixa).exec();
}

// Writes the payable header and one detail line of the same value, both under the same supplier
// id. Callers must have inserted that supplier, since the alert lines show its name.
void pagar(int id, const QString& valor, const QDate& venc, const QString& excluido = "N", const QDate& pago = {})
{
    Sql("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO) VALUES (:I, 'CONTA', :V, '11.111.111/0001-11', :E)")
        .bind("I", id).bind("V", *Money::parse(valor)).bind("E", excluido).exec();
    Sql("INSERT INTO PAGAR_DETALHE (ID_PAGAR, VALOR, DATA_VENC, DATA_PAG) VALUES (:I, :V, :D, :P)")
        .bind("I", id).bind("V", *Money::parse(valor)).bind("D", venc).bind("P", pago).exec();
}

// Stock quantity and warning level are decimal strings. In the fixture, stock 2,5 under a level of
// 5 alerts, while 10 over 5 does not.
void materia(int id, const QString& descricao, const QString& qtd, const QString& avisar)
{
    Sql("INSERT INTO MATERIA (ID_MATERIA, DESCRICAO, QTD_ESTOQUE, UN_MEDIDA, AVISAR) VALUES (:I, :D, :Q, 'UN', :A)")
        .bind("I", id).bind("D", descricao).bind("Q", *Money::parse(qtd)).bind("A", *Money::parse(avisar)).exec();
}

// The cheque's issue date is set 30 days before predatado. Account, bank and value are fixed, so
// the alert line differs only by number, date and situation.
void cheque(int cod, int numero, const QString& situacao, const QDate& predatado, const QString& excluido = "N")
{
    Sql("INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, VALOR, DATA_EMISSAO, PREDATADO, SITUACAO, EXCLUIDO) "
        "VALUES (:C, '1234-5', :N, 'ITAU', 300, :E, :P, :S, :X)")
        .bind("C", cod).bind("N", numero).bind("E", predatado.addDays(-30)).bind("P", predatado).bind("S", situacao)
        .bind("X", excluido).exec();
}

// An order of service in cell celula; concluido and excluido are "S"/"N" flags.
void os(int id, int celula, const QDate& data, const QString& concluido, const QString& excluido = "N")
{
    Sql("INSERT INTO OS (ID_OS, DATA, ID_CELULA, CONCLUIDO, EXCLUIDO) VALUES (:I, :D, :C, :CO, :E)")
        .bind("I", id).bind("D", data).bind("C", celula).bind("CO", concluido).bind("E", excluido).exec();
}

// A production transfer that is never marked as passed on; only CONCLUIDO varies.
void repasse(int id, const QDate& data, const QString& concluido)
{
    Sql("INSERT INTO REPASSE (ID_REPASSE, DATA, REPASSADO, CONCLUIDO) VALUES (:I, :D, 'N', :C)")
        .bind("I", id).bind("D", data).bind("C", concluido).exec();
}

// A salary payment to the single employee id. pedido 0 means it belongs to no order, and an
// invalid pago means unpaid.
void pagamento(int cod, const QString& valor, const QDate& venc, int pedido = 0, const QDate& pago = {})
{
    Sql("INSERT INTO FUNCIONARIO_PAGAMENTO (COD_GERAL_F_P, ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR, "
        "DATA_PAG, ID_PEDIDO) VALUES (:C, '555.555.555-55', :V, '+', 'SALARIO', :VA, :P, :PE)")
        .bind("C", cod).bind("V", venc).bind("VA", *Money::parse(valor)).bind("P", pago).bind("PE", pedido).exec();
}

// A royalty to the fixture's supplier, always with order 0 and no payment date.
void royalty(int cod, const QString& valor, const QDate& venc)
{
    Sql("INSERT INTO ROYAULTS_PAGAMENTO (COD_GERAL_ROY_P, ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR, ID_PEDIDO) "
        "VALUES (:C, '11.111.111/0001-11', :V, '+', 'ROYALTY', :VA, 0)")
        .bind("C", cod).bind("V", venc).bind("VA", *Money::parse(valor)).exec();
}

// Something in every section of the tree, next to rows that must not show: not due yet,
// settled or paid, deleted by a flag or by a mark in ANULACAO.
void fixtureAlertas()
{
    // Customers count as without purchases after 30 days, which gives the section its title.
    parametro("AVISO_CLIENTES", 30);
    cliente("111.111.111-11", "ANA");
    cliente("222.222.222-22", "BETO", "S");
    cliente("333.333.333-33", "CAIO");
    Sql("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME) VALUES ('11.111.111/0001-11', 'MADEIREIRA')").exec();
    Sql("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, DEMITIDO) VALUES ('555.555.555-55', 'JOÃO', 'N')").exec();

    // Orders 2 and 3 lose their receivable (one deleted, one annulled), and order 6 is annulled.
    // The first customer's latest real purchase is therefore order 1, far over 30 days back.
    pedido(1, QDate(2026, 1, 5), QDate(2026, 1, 20), "S");  // ANA's last real purchase
    pedido(2, QDate(2026, 2, 1), QDate(2026, 2, 5));         // its receivable is deleted
    pedido(3, QDate(2026, 2, 10), QDate(2026, 2, 15), "S");
    // The only undelivered order past its delivery date with a live receivable and no annulment;
    // order 2 is past due too but its receivable is deleted.
    pedido(4, QDate(2026, 3, 1), QDate(2026, 3, 8));         // CAIO: delivery overdue
    pedido(5, QDate(2025, 6, 1), QDate(2025, 6, 10), "S");   // BETO, a deleted customer
    pedido(6, QDate(2026, 3, 9), QDate(2026, 3, 9));         // ANA, a deleted order
    pedido(7, QDate(2026, 2, 20), QDate(2026, 3, 25));       // delivery still ahead
    anular("ID_PEDIDO", 6);

    // The first receivable gives one alerting instalment, due five days ago. The others are not
    // yet due, settled, or marked not to count.
    receber(1, "111.111.111-11", 1);
    parcela(1, "150,50", QDate(2026, 3, 5));
    parcela(1, "150,50", QDate(2026, 3, 20));                           // not due
    parcela(1, "150,50", QDate(2026, 3, 1), "S", QDate(2026, 3, 2));    // settled
    parcela(1, "150,50", QDate(2026, 3, 2), "N");                       // doesn't count
    receber(2, "333.333.333-33", 2, "S");
    parcela(2, "99,00", QDate(2026, 3, 1));
    receber(3, "333.333.333-33", 3);
    parcela(3, "77,00", QDate(2026, 3, 1));
    anular("ID_RECEBER", 3);
    // Two open instalments on one receivable, due today and yesterday, both alert. Together with
    // the instalment above that makes the section count of 3, expected in order of due date.
    receber(4, "333.333.333-33", 4);
    parcela(4, "1.000,00", kHoje);
    parcela(4, "10,00", kHoje.addDays(-1));                             // two of one receivable
    // An instalment whose receivable 40 does not exist must not appear.
    parcela(40, "20,00", kHoje.addDays(-1));                            // of no receivable
    receber(5, "222.222.222-22", 5);
    receber(6, "111.111.111-11", 6);
    receber(7, "333.333.333-33", 7);

    // Only the first payable alerts. The others are deleted, paid on their due day, or annulled,
    // which leaves the count at 1.
    pagar(1, "80,00", QDate(2026, 3, 9));
    pagar(2, "90,00", QDate(2026, 3, 1), "S");
    pagar(3, "70,00", QDate(2026, 3, 1), "N", QDate(2026, 3, 1));
    pagar(4, "60,00", QDate(2026, 3, 1));
    anular("ID_PAGAR", 4);

    // Only the first material alerts; the third is also under its level but is annulled.
    materia(1, "ESPUMA D33", "2,5", "5");
    materia(2, "TECIDO", "10", "5");
    materia(3, "COLA", "1", "2");
    anular("ID_MATERIA", 3);

    // Only the first cheque alerts. The second is deleted and the third has another situation.
    cheque(1, 850, "A", QDate(2026, 3, 1));
    cheque(2, 851, "A", QDate(2026, 3, 1), "S");
    cheque(3, 852, "V", QDate(2026, 3, 1));

    // Only the first order of service alerts. The second is concluded and the third deleted.
    os(1, 2, QDate(2026, 3, 2), "N");
    os(2, 2, QDate(2026, 3, 2), "S");
    os(3, 2, QDate(2026, 3, 2), "N", "S");

    // Only the first transfer alerts. The second is concluded and the third annulled.
    repasse(1, QDate(2026, 3, 3), "N");
    repasse(2, QDate(2026, 3, 3), "S");
    repasse(3, QDate(2026, 3, 4), "N");
    anular("ID_REPASSE", 3);

    // Only the first salary alerts. Of the rest, one is paid, one annulled, one due 20 days ahead,
    // and one belongs to the annulled order 6.
    pagamento(1, "1.200,00", QDate(2026, 3, 5));
    pagamento(2, "100,00", QDate(2026, 3, 5), 0, QDate(2026, 3, 6));
    pagamento(3, "200,00", QDate(2026, 3, 5));
    anular("COD_GERAL_F_P", 3);
    pagamento(4, "300,00", QDate(2026, 3, 30));
    pagamento(5, "40,00", QDate(2026, 3, 9), 6);  // commission of the deleted order

    // Both royalties are due today, but the second is annulled, so one line remains.
    royalty(1, "45,90", kHoje);
    royalty(2, "10,00", kHoje);
    anular("COD_GERAL_ROY_P", 2);
}

// Section titles in tree order, used to compare which sections were built and in what sequence.
QStringList secoes(const ArvoreAlertas::Arvore& a)
{
    QStringList l;
    for (const ArvoreAlertas::Secao& s : a.secoes)
        l << s.titulo;
    return l;
}

} // namespace

class TstRibbon : public QObject {
    Q_OBJECT

private slots:
    // Registers the shell's screens once, before any window is built, so their buttons come up
    // enabled.
    void initTestCase() { registrarTelasShell(); }

    // Each test starts from a cleared session logged in as ADMIN, the fixed clock and empty
    // session hooks, so nothing set by an earlier test leaks in.
    void init()
    {
        Sessao::atual().limpar();
        Sessao::atual().usuario = "ADMIN";
        Clock::setFixed(QDateTime(kHoje, QTime(10, 0)));
        // TelasSessao holds the per-session command hooks (backup, cash box, data transfer).
        // Resetting it here leaves those buttons disabled unless a test sets them.
        TFrmQEV::telas() = TelasSessao{};
    }
    // Undoes every injectable hook, even after a failed test: the clock, session hooks, the modal
    // opener, the URL opener and the program starter.
    void cleanup()
    {
        Clock::reset();
        TFrmQEV::telas() = TelasSessao{};
        setModalOpener({});
        setAbridorEndereco({});
        setIniciadorPrograma({});
    }

    // ---------------------------------------------------------------- tabs, groups, buttons

    void abasEmOrdem()
    {
        TestDatabase t;
        // Parameters are loaded before the window is built, since the ribbon reads them while it
        // is being constructed.
        tParametros().carregar();
        TFrmQEV f;
        // Tab captions carry the > and < marks, and the list fixes their left-to-right order.
        QCOMPARE(f.Ribbon1->textosAbas(),
                 (QStringList{">Cadastros<", ">Financeiro<", ">Fiscalização<", ">Produção<", ">Relatórios<", ">Gráficos<",
                              ">Utilitários<", ">Configurações<", ">Informações<", ">Sites Úteis<", ">Integração<"}));
        QCOMPARE(f.Ribbon1->legenda()->text(),
                 QString(">>> Orvalith 4               -               Sistema de Controle Empresarial Automatizado"
                         "               -               Orvalith 4 <<<"));
        QCOMPARE(f.Ribbon1->menuAplicacao()->text(), QString("--  Orvalith 4  --  "));
    }

    void botoes_data()
    {
        QTest::addColumn<QString>("aba");
        QTest::addColumn<QString>("grupo");
        // Each entry is objectName=caption, so a renamed button and a changed caption both show up
        // as a difference.
        QTest::addColumn<QStringList>("botoes"); // objectName=caption, in order
        QTest::newRow("Cadastros") << ">Cadastros<" << "Central de Cadastros"
                                   << QStringList{"btnPonto=Livro de Ponto", "btnClientes=Clientes", "btnFornecedores=Fornecedores",
                                                  "btnFuncionarios=Funcionários", "btnMateria=Matéria-Prima", "btnProdutos=Produtos",
                                                  "btnConjuntos=Conjuntos", "btnCores=Cores de Produtos",
                                                  "btnEstofados=Cores de Estofados", "btnCrediario=Crediário",
                                                  "btnEntregaProdutos=Entrega de Produtos"};
        // Two buttons, btnPedidos and btnNovoPedidos, share the caption Vendas, so the objectName
        // is what tells them apart.
        QTest::newRow("Finanças") << ">Financeiro<" << "Central de Finanças"
                                  << QStringList{"btnCompras=Compras", "btnPedidos=Vendas", "btnNovoPedidos=Vendas", "btnCheques=Cheques",
                                                 "btnPagar=Contas a Pagar", "btnReceber=Contas a Receber", "btnCaixa=Caixa",
                                                 "btnPagFuncionarios=Pagamento de Funcionários",
                                                 "btnPagRoyalties=Pagamento de Royalties", "btnSolCompra=Solicitação de Compra",
                                                 "btnMovimentoFinanceiro=Movimento Financeiro"};
        QTest::newRow("Fiscalização") << ">Fiscalização<" << "Central de Fiscalização" << QStringList{"btnRotinasFiscais=Rotinas Fiscais"};
        QTest::newRow("Produção") << ">Produção<" << "Central de Produção"
                                  << QStringList{"btnRepasse=Repasse para Produção", "btnCelulas=Células", "btnOS=Ordem de Serviço",
                                                 "btnDesempenhoCelulas=Controle de Desempenho de Células",
                                                 "btnCalculoCustos=Cálculo de Custos de Produção"};
        QTest::newRow("Gerenciais") << ">Relatórios<" << "Gerenciais"
                                    << QStringList{"btnRelLog=Log de Registro", "btnRelProdutos=Produtos", "btnRelProducao=Produção",
                                                   "btnRelDesempenho=Desempenho", "btnRelClientes=Clientes",
                                                   "btnRelMateria=Matéria-Prima", "btnRelConjuntos=Conjuntos",
                                                   "btnRelPonto=Livro de Ponto", "btnRelFuncionarios=Funcionários",
                                                   "btnRelOsMaisMais=Os Mais Mais", "btnRelFornecedores=Fornecedores",
                                                   "btnRelDescontos=Descontos Crediário"};
        QTest::newRow("Financeiros") << ">Relatórios<" << "Financeiros"
                                     << QStringList{"btnRelPagar=Contas a Pagar", "btnRelReceber=Contas a Receber",
                                                    "btnRelCheques=Cheques", "btnRelPedidos=Vendas",
                                                    "btnRelPagarFuncionarios=Pag. de Funcionários",
                                                    "btnRelMovFinanceiro=Movimento Financeiro"};
        QTest::newRow("Extratos") << ">Relatórios<" << "Extratos"
                                  << QStringList{"btnRelNotaPedido=Nota de Venda", "btnRelFolhaPagamento=Folha de Pagamento",
                                                 "btnRelRepasseProducao=Repasse de Produção"};
        QTest::newRow("Gráficos") << ">Gráficos<" << "Central de Gráficos"
                                  << QStringList{"btnGrafVendas=Gráfico de Vendas",
                                                 "btnGrafDesempenho=Gráfico de Desempenho de Células"};
        QTest::newRow("Utilitários") << ">Utilitários<" << "Utilitários"
                                     << QStringList{"btnCalculadora=Calculadora", "btnBackup=Backup (Cópia de Segurança)",
                                                    "btnSuporte=Suporte", "btnAnulacoes=Restaurar Anulações",
                                                    "btnLogOff=Executar LogOff...", "btnSair=Sair do Orvalith 3",
                                                    "btnUniaoBD=União de Bancos de Dados"};
        QTest::newRow("Configurações") << ">Configurações<" << "Configurações"
                                       << QStringList{"btnParametros=Parâmetros", "btnUsuarios=Usuários e Permissões"};
        QTest::newRow("Informações") << ">Informações<" << "Informações"
                                     << QStringList{"btnAvisoPendencias=Aviso de Pendências", "btnTotalDeReg=Total de Registros",
                                                    "btnLog=Log de Registro", "btnChat=Histórico do Chat",
                                                    "btnVerificarAtualizacoes=Verificar Atualizações",
                                                    "btnSobre=Sobre o Orvalith 4"};
        QTest::newRow("Sites") << ">Sites Úteis<" << "Sites"
                               << QStringList{"btnConsultaCNPJ=Consulta CNPJ - Receita Federal",
                                              "btnConsultaCPF=Consulta CPF - Receita Federal",
                                              "btnConsultaSPC=Consulta SPC Brasil", "btnConsultaCheckCheck=Consulta Check Check"};
        QTest::newRow("Integração Cadastros") << ">Integração<" << "Cadastros" << QStringList{"btnEmpresas=Empresas"};
        QTest::newRow("Integração Consultas") << ">Integração<" << "Consultas"
                                              << QStringList{"btnConsultaEstoque=Consulta de Estoque na Rede"};
        QTest::newRow("Integração Atualizar") << ">Integração<" << "Atualizar"
                                              << QStringList{"btnEnviarDados=Enviar Dados", "btnReceberDados=Receber Dados"};
        QTest::newRow("Integração Transferências") << ">Integração<" << "Transferências"
                                                   << QStringList{"btnEnviarNotaTransferencia=Enviar Nota de Transferência",
                                                                  "btnReceberNotaTransferencia=Receber Nota de Transferência"};
    }
    void botoes()
    {
        QFETCH(QString, aba);
        QFETCH(QString, grupo);
        QFETCH(QStringList, botoes);
        TestDatabase t;
        tParametros().carregar();
        TFrmQEV f;
        QTabWidget* abas = f.Ribbon1->abas();
        RibbonGrupo* g = nullptr;
        // Search stops at the first group whose original title matches on the named tab. The
        // original title is compared because hovering a button rewrites the visible one, as
        // legendaDoItem shows.
        for (int i = 0; i < abas->count() && !g; ++i)
            if (abas->tabText(i) == aba)
                for (RibbonGrupo* c : abas->widget(i)->findChildren<RibbonGrupo*>())
                    if (c->tituloOriginal() == grupo)
                        g = c;
        QVERIFY2(g, qPrintable(aba + " / " + grupo));
        // With no hover the visible title must equal the original.
        QCOMPARE(g->titulo(), grupo);
        QStringList achados;
        // The group's buttons come in their display order, which the expected list fixes.
        for (QToolButton* b : g->botoes())
            achados << b->objectName() + "=" + b->text();
        QCOMPARE(achados, botoes);
    }

    // ---------------------------------------------------------------- screen sizes

    // The screens the shops use: every tab shows in the tab row, every button of every tab
    // lies whole inside its page with no scroll bar, and the window, with every panel and
    // icon it can show and a long store name, asks for no more room than the screen has.
    void cabeNaTela_data()
    {
        QTest::addColumn<QSize>("tela");
        // When false, the tab row is allowed scroll arrows; only the current tab has to be fully
        // in view.
        QTest::addColumn<bool>("abasLadoALado"); // every tab in the row at once, no arrows
        QTest::newRow("1280x800") << QSize(1280, 800) << true;
        // Narrower: the tab row scrolls with its arrows, each tab coming into view when chosen.
        QTest::newRow("1024x768") << QSize(1024, 768) << false;
    }
    void cabeNaTela()
    {
        QFETCH(QSize, tela);
        QFETCH(bool, abasLadoALado);
        TestDatabase t;
        tParametros().carregar();
        // The support login shows buttons other users don't see, so the widest ribbon is the one
        // measured.
        Sessao::atual().usuario = "ZELADOR"; // the support login sees every button
        TFrmQEV f;
        f.AjustarRibbon();
        // Panels, gauge and icons that are normally hidden are shown, so the size hint counts
        // every one of them.
        for (QWidget* w : std::initializer_list<QWidget*>{f.Panel1, f.Panel4, f.Panel5, f.PanelSenhaFechar, f.Gauge1,
                                                          f.Image4, f.Image6, f.lblAguarde})
            w->show();
        // Fifty wide capital letters stand for the longest store name the label must hold.
        f.JvLabel4->setText(QString(50, QChar(u'M')));
        f.JvLabel5->setText("ADMINISTRA");
        // The window's minimum is the larger of its layout hint and any fixed minimum size, taken
        // per dimension. Both dimensions must fit the screen.
        const QSize minimo = f.minimumSizeHint().expandedTo(f.minimumSize());
        QVERIFY2(minimo.width() <= tela.width() && minimo.height() <= tela.height(),
                 qPrintable(QString("%1x%2").arg(minimo.width()).arg(minimo.height())));

        // Shown without running the event loop, where the session's start (the login) waits:
        // only the layout requests are delivered.
        f.resize(tela);
        f.show();
        // Only layout requests are delivered. Running the full event loop would start the
        // session's login, which waits for input.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(f.size(), tela);
        QTabWidget* abas = f.Ribbon1->abas();
        QTabBar* barra = abas->tabBar();
        int vistos = 0;
        // At the wide size every tab rectangle must already lie inside the bar, without any tab
        // being selected.
        if (abasLadoALado)
            for (int i = 0; i < abas->count(); ++i)
                QVERIFY2(barra->rect().contains(barra->tabRect(i)), qPrintable(abas->tabText(i)));
        for (int i = 0; i < abas->count(); ++i) {
            QVERIFY(abas->isTabVisible(i));
            abas->setCurrentIndex(i);
            // Selecting a tab may scroll the bar, so layout is delivered again before its
            // rectangle is checked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QVERIFY2(barra->rect().contains(barra->tabRect(i)), qPrintable(abas->tabText(i)));
            auto* rolagem = qobject_cast<QScrollArea*>(abas->widget(i));
            QVERIFY(rolagem);
            QVERIFY2(!rolagem->horizontalScrollBar()->isVisible(), qPrintable(abas->tabText(i)));
            const QRect vista = rolagem->viewport()->rect();
            for (QToolButton* b : rolagem->widget()->findChildren<QToolButton*>()) {
                // Buttons hidden by parameters or by the login are skipped, since they take no
                // room.
                if (!b->isVisibleTo(rolagem))
                    continue;
                ++vistos;
                // The button's origin is mapped into viewport coordinates, and the whole rectangle
                // must lie inside the visible area with no scrolling.
                const QRect r(b->mapTo(rolagem->viewport(), QPoint(0, 0)), b->size());
                QVERIFY2(vista.contains(r), qPrintable(b->objectName()));
                // Its whole caption is shown.
                QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()), qPrintable(b->objectName()));
            }
        }
        // Every button the ribbon shows was among them.
        int mostrados = 0;
        // Counts buttons not explicitly hidden. Matching the number checked on the pages shows
        // that every shown button sits inside one of the scroll pages.
        for (QToolButton* b : f.Ribbon1->botoes())
            mostrados += b->isHidden() ? 0 : 1;
        QCOMPARE(vistos, mostrados);
    }

    // ---------------------------------------------------------------- screens by name

    void registradasHabilitadasEAbrem()
    {
        TestDatabase t;
        tParametros().carregar();
        TFrmQEV f;
        // The shell's own screens are registered: their buttons work.
        for (const char* nome : {"btnUsuarios", "btnParametros", "btnAnulacoes", "btnLog", "btnRelLog", "btnSobre"})
            QVERIFY2(botao(f, nome)->isEnabled(), nome);
        // Screens of later subsystems not built yet: present and disabled; a click does nothing.
        for (const char* nome : {"btnFornecedores", "btnPedidos", "btnCaixa", "btnCrediario", "btnUniaoBD", "btnBackup",
                                 "btnEnviarDados", "btnReceberDados", "btnEnviarNotaTransferencia", "btnReceberNotaTransferencia"})
            QVERIFY2(!botao(f, nome)->isEnabled(), nome);
        // Installed after the window is built, so only opens caused by the clicks below are
        // recorded.
        Abertas abertas;
        // QAbstractButton::click does nothing on a disabled button, so no screen is opened and no
        // name recorded.
        botao(f, "btnFornecedores")->click();
        QVERIFY(abertas.nomes.isEmpty());

        botao(f, "btnSobre")->click();
        QCOMPARE(abertas.nomes, QStringList{"FrmSobre"}); // the about box, by its objectName

        // Registered later: enabled at the next tick, and opened by its name.
        registrarFalsa("TFrmFornecedores");
        // The tick is run by a direct call, so the test needs no running timer.
        f.Timer1Timer();
        QVERIFY(botao(f, "btnFornecedores")->isEnabled());
        botao(f, "btnFornecedores")->click();
        QCOMPARE(abertas.nomes.last(), QString("TFrmFornecedores"));
    }

    // A screen that refuses to open for the user's rights says only that: the main window
    // adds nothing of its own.
    void recusaSoDizQueRecusou_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("parâmetros") << "btnParametros" << "Usuário sem Permissão para Acessar Parâmetros!";
        QTest::newRow("usuários") << "btnUsuarios" << "Usuário sem Permissão para Acessar Usuários e Permissões!";
    }
    void recusaSoDizQueRecusou()
    {
        QFETCH(QString, nome);
        QFETCH(QString, mensagem);
        TestDatabase t;
        tParametros().carregar();
        TFrmQEV f;
        Abertas abertas;
        // ScriptedDialogs collects every message the window shows, so exactly one message is
        // expected: the screen's own refusal.
        ScriptedDialogs dlg;
        botao(f, qPrintable(nome))->click();
        QCOMPARE(dlg.messages(), QStringList{mensagem});
        QVERIFY(abertas.nomes.isEmpty());
    }

    void comandosDaSessao()
    {
        TestDatabase t;
        tParametros().carregar();
        int backup = 0, caixa = 0, enviar = 0, receber = 0;
        // Hooks are set after init's reset and before the window is built. They make these four
        // buttons enabled, although registradasHabilitadasEAbrem expects three of them disabled
        // without hooks.
        TFrmQEV::telas().backup = [&] { ++backup; };
        // The cash-box hook returns true, which the dispatch expects as its result.
        TFrmQEV::telas().despacho.caixa = [&] { ++caixa; return true; };
        TFrmQEV::telas().enviarDados = [&] { ++enviar; };
        TFrmQEV::telas().receberDados = [&] { ++receber; };
        TFrmQEV f;
        for (const char* nome : {"btnBackup", "btnCaixa", "btnEnviarDados", "btnReceberDados"}) {
            QVERIFY2(botao(f, nome)->isEnabled(), nome);
            botao(f, nome)->click();
        }
        // Each hook must have run once and only once per click.
        QCOMPARE(QList<int>({backup, caixa, enviar, receber}), QList<int>({1, 1, 1, 1}));
    }

    void clientesMostraAguarde()
    {
        TestDatabase t;
        tParametros().carregar();
        registrarFalsa("TFrmClientes");
        TFrmQEV f;
        bool aguardeDuranteAbertura = false;
        // The opener runs while the window is opening the screen, so it sees the waiting label as
        // it is at that moment. After the dialog returns, the label must be hidden again.
        setModalOpener([&](QDialog*) {
            aguardeDuranteAbertura = !f.lblAguarde->isHidden();
            return int(QDialog::Rejected);
        });
        botao(f, "btnClientes")->click();
        QVERIFY(aguardeDuranteAbertura);
        QVERIFY(f.lblAguarde->isHidden());
    }

    void movimentoFinanceiroDeHoje()
    {
        TestDatabase t;
        tParametros().carregar();
        // The report's two date editors start at an old date, so matching today in both shows the
        // window set each one before opening.
        registrarTela("TFrmRelMovFinanceiro", [](QWidget* p) {
            auto* d = new QDialog(p);
            for (const char* nome : {"edtData1", "edtData2"}) {
                auto* e = new QDateEdit(QDate(2000, 1, 1), d);
                e->setObjectName(nome);
            }
            return d;
        });
        TFrmQEV f;
        QList<QDate> datas;
        setModalOpener([&](QDialog* d) {
            datas << d->findChild<QDateEdit*>("edtData1")->date() << d->findChild<QDateEdit*>("edtData2")->date();
            return int(QDialog::Rejected);
        });
        botao(f, "btnRelMovFinanceiro")->click();
        QCOMPARE(datas, (QList<QDate>{kHoje, kHoje}));
    }

    // ---------------------------------------------------------------- parameters and login

    void producao_data()
    {
        QTest::addColumn<QString>("utilizar");
        // "S" is a factory using production, "N" a shop without it.
        QTest::newRow("fabrica") << "S";
        QTest::newRow("loja") << "N";
    }
    void producao()
    {
        QFETCH(QString, utilizar);
        const bool fabrica = utilizar == "S";
        TestDatabase t;
        // parametro writes and reloads, so the window built next reads the chosen value.
        parametro("UTILIZAR_PRODUCAO", utilizar);
        registrarFalsa("TFrmCompraMateria");
        registrarFalsa("TFrmCompraProduto");
        TFrmQEV f;
        f.AjustarRibbon();
        for (const char* nome : {"btnMateria", "btnConjuntos", "btnCores", "btnEstofados"})
            QCOMPARE(botao(f, nome)->isHidden(), !fabrica);
        QCOMPARE(botao(f, "btnEntregaProdutos")->isHidden(), fabrica);
        QCOMPARE(f.Ribbon1->abaVisivel(f.Ribbon1->aba("tabProducao")), fabrica);
        QCOMPARE(f.Ribbon1->textosAbas().contains(">Produção<"), fabrica);
        // The same report button keeps its name but changes its caption with the parameter.
        QCOMPARE(botao(f, "btnRelRepasseProducao")->text(), fabrica ? QString("Repasse de Produção") : QString("Entrega de Produtos"));
        // The production report buttons stay.
        QVERIFY(!botao(f, "btnRelMateria")->isHidden());

        Abertas abertas;
        botao(f, "btnCompras")->click();
        // Compras opens a different screen in a factory than in a shop, and nothing else.
        QCOMPARE(abertas.nomes, QStringList{fabrica ? "TFrmCompraMateria" : "TFrmCompraProduto"});
    }

    void rotinasFiscais()
    {
        TestDatabase t;
        parametro("UTILIZA_FISCAL", "N");
        registrarFalsa("TFrmRotinasFiscais");
        TFrmQEV f;
        Abertas abertas;
        // Even though the screen is registered, the fiscal parameter alone keeps the button
        // disabled, so a click opens nothing.
        QVERIFY(!botao(f, "btnRotinasFiscais")->isEnabled());
        botao(f, "btnRotinasFiscais")->click();
        QVERIFY(abertas.nomes.isEmpty());

        parametro("UTILIZA_FISCAL", "S");
        // AjustarRibbon on the existing window applies the reloaded parameter without building a
        // new one.
        f.AjustarRibbon();
        QVERIFY(botao(f, "btnRotinasFiscais")->isEnabled());
        botao(f, "btnRotinasFiscais")->click();
        QCOMPARE(abertas.nomes, QStringList{"TFrmRotinasFiscais"});
    }

    void loginDeSuporte_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("suporte");
        QTest::newRow("ADMIN") << "ADMIN" << false;
        // Only the exact upper-case login counts as support; the lower-case form is an ordinary
        // user.
        QTest::newRow("zelador minúsculo") << "zelador" << false;
        QTest::newRow("ZELADOR") << "ZELADOR" << true;
    }
    void loginDeSuporte()
    {
        QFETCH(QString, login);
        QFETCH(bool, suporte);
        TestDatabase t;
        tParametros().carregar();
        Sessao::atual().usuario = login;
        TFrmQEV f;
        f.AjustarRibbon();
        QCOMPARE(!botao(f, "btnEmpresas")->isHidden(), suporte);
        // The support button outside the ribbon follows the same login rule as btnEmpresas.
        QCOMPARE(!f.JvXPButton22->isHidden(), suporte);
    }

    // The console itself takes the UTILITARIOS right, whatever the login.
    void consoleSegueODireitoUtilitarios()
    {
        // Each pass gets a fresh database and window, so the second pass does not see state from
        // the first.
        for (const bool direito : {false, true}) {
            TestDatabase t;
            tParametros().carregar();
            Sessao::atual().usuario = "ADMIN";
            Sessao::atual().UTILITARIOS = direito;
            TFrmQEV f;
            f.AjustarRibbon();
            QCOMPARE(botao(f, "btnSuporte")->isEnabled(), direito);
            // Without the right the click is ignored, because the button is disabled, and the
            // console panel stays hidden.
            botao(f, "btnSuporte")->click();
            QCOMPARE(!f.Panel1->isHidden(), direito);
        }
        // The right is put back to false after the loop so later tests start without it.
        Sessao::atual().UTILITARIOS = false;
    }

    // ---------------------------------------------------------------- hover captions

    void legendaDoItem_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("grupo");
        // The group title expected while the pointer is over the button. For União and sem legenda
        // it is the group's own title, so those buttons leave it unchanged.
        QTest::addColumn<QString>("durante");
        QTest::newRow("Clientes") << "btnClientes" << "grpCentralCadastros" << "Item Selecionado: Clientes";
        QTest::newRow("Caixa") << "btnCaixa" << "grpCentralFinancas" << "Item Selecionado: Caixa";
        QTest::newRow("Rotinas") << "btnRotinasFiscais" << "grpCentralFiscalizacao" << "Item Selecionado: Rotinas Fiscais";
        QTest::newRow("Repasse") << "btnRepasse" << "grpCentralProducao" << "Item Selecionado: Repasse Para Produção";
        QTest::newRow("Gráfico") << "btnGrafVendas" << "grpCentralGraficos" << "Item Selecionado: Gráfico de Vendas";
        QTest::newRow("Sair") << "btnSair" << "grpUtilitarios" << "Item Selecionado: Sair do Orvalith 4";
        QTest::newRow("Suporte") << "btnSuporte" << "grpUtilitarios" << "Item Selecionado: Suporte Técnico";
        QTest::newRow("União") << "btnUniaoBD" << "grpUtilitarios" << "Utilitários";
        QTest::newRow("sem legenda") << "btnRelLog" << "grpGerenciais" << "Gerenciais";
    }
    void legendaDoItem()
    {
        QFETCH(QString, nome);
        QFETCH(QString, grupo);
        QFETCH(QString, durante);
        TestDatabase t;
        tParametros().carregar();
        TFrmQEV f;
        QToolButton* b = f.Ribbon1->botao(nome);
        RibbonGrupo* g = f.Ribbon1->grupo(grupo);
        QVERIFY(b && g);
        const QString antes = g->titulo();
        // Any point inside the button works. sendEvent delivers the event at once, so the title
        // can be read straight after.
        QEnterEvent entra(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(b, &entra);
        QCOMPARE(g->titulo(), durante);
        QEvent sai(QEvent::Leave);
        QCoreApplication::sendEvent(b, &sai);
        QCOMPARE(g->titulo(), antes);
    }

    // ---------------------------------------------------------------- links and programs

    void sitesECalculadora()
    {
        TestDatabase t;
        tParametros().carregar();
        TFrmQEV f;
        QList<QUrl> abertos;
        // The URL opener records the address and reports success instead of launching a browser.
        setAbridorEndereco([&](const QUrl& u) { abertos << u; return true; });
        QStringList programas;
        // The program starter records the path only; arguments are ignored.
        setIniciadorPrograma([&](const QString& p, const QStringList&) { programas << p; return true; });
        for (const char* nome : {"btnConsultaCNPJ", "btnConsultaCPF", "btnConsultaSPC", "btnConsultaCheckCheck"})
            botao(f, nome)->click();
        QCOMPARE(abertos.size(), 4);
        // Scheme and path are fixed per site, in click order. The host is only required to be
        // present.
        const QStringList esquemas{"http", "http", "https", "https"};
        const QStringList caminhos{"/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao.asp",
                                   "/Aplicacoes/ATCTA/CPF/ConsultaPublica.asp", "/spcfiles/login.html", "/consultas/default.asp"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(abertos[i].scheme(), esquemas[i]);
            QCOMPARE(abertos[i].path(), caminhos[i]);
            QVERIFY(!abertos[i].host().isEmpty());
        }
        // The calculator is the first installed one of the known list, started by its path.
        QTemporaryDir bin;
        // Two empty shell scripts, made executable by their owner, are enough to count as
        // installed calculators.
        for (const char* nome : {"xcalc", "galculator"}) {
            QFile exe(bin.filePath(nome));
            QVERIFY(exe.open(QIODevice::WriteOnly));
            exe.write("#!/bin/sh\n");
            exe.close();
            exe.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        // PATH is replaced by the temporary directory alone, so only the two scripts can be found.
        // The expected pick is the second file written, which shows the window's list ranks it
        // ahead of the first.
        qputenv("PATH", QFile::encodeName(bin.path()));
        // The guard restores PATH on every exit, including an early return from a failed QCOMPARE.
        const auto restaura = qScopeGuard([&] { qputenv("PATH", path); });
        ScriptedDialogs dlg;
        botao(f, "btnCalculadora")->click();
        QCOMPARE(programas, QStringList{bin.filePath("galculator")});
        QVERIFY(dlg.messages().isEmpty());
    }

    // A page, the calculator or the updater that can't be started is told, not kept silent.
    void externoQueNaoIniciaAvisa()
    {
        TestDatabase t;
        tParametros().carregar();
        TFrmQEV f;
        // The URL opener reports failure, so the site button must say so.
        setAbridorEndereco([](const QUrl&) { return false; });
        QStringList programas;
        setIniciadorPrograma([&](const QString& p, const QStringList&) { programas << p; return true; });
        QTemporaryDir vazia;
        const QByteArray path = qgetenv("PATH");
        const QByteArray home = qgetenv("ORVALITH_HOME");
        qputenv("PATH", QFile::encodeName(vazia.path()));
        // PATH and the home variable point at an empty directory, so neither a calculator nor the
        // updater can be found.
        qputenv("ORVALITH_HOME", QFile::encodeName(vazia.path()));
        const auto restaura = qScopeGuard([&] {
            qputenv("PATH", path);
            // A null QByteArray means the variable was unset before, so it is unset again rather
            // than set to empty.
            if (home.isNull())
                qunsetenv("ORVALITH_HOME");
            else
                qputenv("ORVALITH_HOME", home);
        });
        ScriptedDialogs dlg;
        botao(f, "btnConsultaSPC")->click();
        botao(f, "btnCalculadora")->click();
        botao(f, "btnVerificarAtualizacoes")->click();
        QVERIFY(programas.isEmpty()); // nothing found, nothing started
        const QStringList ditas = dlg.messages();
        // One message per click, in click order: the page, the calculator, the updater.
        QCOMPARE(ditas.size(), 3);
        QVERIFY2(ditas[0].startsWith("Não foi possível abrir a página https://"), qPrintable(ditas[0]));
        QVERIFY2(ditas[1].startsWith("Nenhuma calculadora foi encontrada neste computador."), qPrintable(ditas[1]));
        QVERIFY2(ditas[2].startsWith("O atualizador (Tervalume) não foi encontrado"), qPrintable(ditas[2]));

        // Found but failing to start: said too.
        dlg.clear();
        // An empty file with owner execute permission is found as a calculator. The starter then
        // reports failure, which must be said naming it.
        QFile exe(vazia.filePath("kcalc"));
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.close();
        exe.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        setIniciadorPrograma([](const QString&, const QStringList&) { return false; });
        botao(f, "btnCalculadora")->click();
        QCOMPARE(dlg.messages(), QStringList{"A calculadora (kcalc) não pôde ser iniciada."});
    }

    // ---------------------------------------------------------------- alerts summary

    void avisoDePendencias()
    {
        TestDatabase t;
        tParametros().carregar();
        // ScriptedDialogs is installed before the window, so every message it shows is captured
        // from the start.
        ScriptedDialogs dlg;
        TFrmQEV f;
        // Nothing pending: no message.
        botao(f, "btnAvisoPendencias")->click();
        // Counting finishes outside the click, so the test waits for it with QTRY_VERIFY. An empty
        // database shows no message.
        QTRY_VERIFY(!f.avisoEmAndamento());
        QVERIFY(dlg.messages().isEmpty());

        // Payables due today and three days ago count; the one two days ahead does not, giving 2.
        // One material is under its level and one transfer is not concluded.
        Sql("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME) VALUES ('11.111.111/0001-11', 'MADEIREIRA')").exec();
        pagar(1, "10,00", kHoje);
        pagar(2, "20,00", kHoje.addDays(-3));
        pagar(3, "30,00", kHoje.addDays(2));
        materia(1, "ESPUMA", "1", "2");
        repasse(1, kHoje, "N");
        // Counted away from the window (held here until the test lets it go): the window
        // answers meanwhile, and the notice shows when the counts arrive.
        QSemaphore liberar;
        // The hook runs before the counts and blocks on the semaphore for up to 30 seconds. The
        // guard releases it and clears the hook on every exit, so a failed test leaves no blocked
        // count behind.
        Alertas::antesDeContarAviso() = [&liberar] { liberar.tryAcquire(1, 30000); };
        auto semEspera = qScopeGuard([&] {
            liberar.release();
            Alertas::antesDeContarAviso() = {};
        });
        botao(f, "btnAvisoPendencias")->click();
        QVERIFY(f.avisoEmAndamento());
        QVERIFY(dlg.messages().isEmpty());
        // While the count is held, a timer tick still updates the status panel's date, so the
        // window is not waiting on it.
        f.Timer1Timer();
        QCOMPARE(f.painel(0), QString("10/03/2026"));
        liberar.release();
        QTRY_VERIFY(!f.avisoEmAndamento());
        QStringList esperadas;
        for (TipoAlerta tipo : Alertas::todos())
            if (const int n = Alertas::contarAlerta(tipo); n > 0)
                esperadas << Alertas::linhaAviso(tipo, n);
        QCOMPARE(esperadas, (QStringList{"AVISO --> Existe(m) (2) CONTAS A PAGAR para Hoje ou Atrasada(s)!",
                                         "AVISO --> Existe(m) (1) MATERIA(S)-PRIMA em Final de Estoque!",
                                         "AVISO --> Existe(m) (1) PRODUÇÃO(ÕES) em Andamento não Concluída(s)!"}));
        // One message with the lines joined by newlines, shown only after the counts arrive.
        QCOMPARE(dlg.messages(), QStringList{esperadas.join('\n')});
    }

    // ---------------------------------------------------------------- alerts tree

    void arvoreDeAlertas()
    {
        TestDatabase t;
        fixtureAlertas();
        const ArvoreAlertas::Arvore a = ArvoreAlertas::montar(tParametros(), kHoje);
        QCOMPARE(a.raiz, QString("------------------------- Alertas para Hoje (10/03/2026) -------------------------"));
        // alertas is true once any section has something to show.
        QVERIFY(a.alertas);
        // The customers section has no count in its title, since its quantity is only a yes/no
        // (see clientesSemComprarSoPerguntaSeHa).
        QCOMPARE(secoes(a), (QStringList{"Contas a Receber (3)", "Contas a Pagar (1)", "Clientes sem Comprar a mais de 30 dias",
                                        "Pedidos Pendentes de Entrega (1)", "Matéria-Prima em Final de Estoque (1)",
                                        "Cheques Atrasados (1)", "OS não Concluídas (1)", "Produções não Concluídas (1)",
                                        "Pagamentos de Funcionários (1)", "Pagamentos de Direitos (1)"}));
        // Expected lines per section, in the order of secoes. Receivables run by due date, and
        // material stock is shown with three decimals.
        const QList<QStringList> linhas{
            {"ANA -  (R$ 150,50 Desde: 05/03/2026)", "CAIO -  (R$ 10,00 Desde: 09/03/2026)",
             "CAIO -  (R$ 1.000,00 Desde: 10/03/2026)"},
            {"MADEIREIRA -  (R$ 80,00 Desde: 09/03/2026)"},
            {"ANA -  (Última compra: 05/01/2026)"},
            {"Venda N.º 4 (CAIO -  Entrega Pendente Desde: 08/03/2026)"},
            {"ESPUMA D33 (2,500)"},
            {"N.º 850/Conta: 1234-5/ITAU/R$ 300,00 (Desde: 01/03/2026)"},
            {"OS: 1 / Celula: 2 (Desde: 02/03/2026)"},
            {"Repasse: 1 (Desde: 03/03/2026)"},
            {"JOÃO (R$ 1.200,00 Desde: 05/03/2026)"},
            {"MADEIREIRA (R$ 45,90 Desde: 10/03/2026)"},
        };
        // Each section is counted; its lines are read on request and match the count.
        for (int i = 0; i < linhas.size(); ++i) {
            // The count stored in the tree must equal the number of lines read later.
            QCOMPARE(a.secoes[i].quantidade, linhas[i].size());
            QCOMPARE(ArvoreAlertas::linhas(a.secoes[i]), linhas[i]);
        }

        // A shop without production and with automatic delivery: those sections are gone.
        parametro("UTILIZAR_PRODUCAO", "N");
        parametro("ENTREGA_AUTO", "S");
        // Together the two parameters drop four sections: pending deliveries, material stock,
        // orders of service and productions.
        QCOMPARE(secoes(ArvoreAlertas::montar(tParametros(), kHoje)),
                 (QStringList{"Contas a Receber (3)", "Contas a Pagar (1)", "Clientes sem Comprar a mais de 30 dias",
                              "Cheques Atrasados (1)", "Pagamentos de Funcionários (1)", "Pagamentos de Direitos (1)"}));
    }

    void arvoreVaziaSemAlerta()
    {
        TestDatabase t;
        tParametros().carregar();
        const ArvoreAlertas::Arvore a = ArvoreAlertas::montar(tParametros(), kHoje);
        // An empty database raises no alert, and no section counts or lists anything.
        QVERIFY(!a.alertas);
        for (const ArvoreAlertas::Secao& s : a.secoes) {
            QCOMPARE(s.quantidade, 0);
            QVERIFY2(ArvoreAlertas::linhas(s).isEmpty(), qPrintable(s.titulo));
        }
        // A customer whose purchases are recent doesn't alert either.
        parametro("AVISO_CLIENTES", 30);
        cliente("111.111.111-11", "ANA");
        // A purchase 29 days old is inside the 30-day limit, and a delivery five days ahead raises
        // no delivery alert, so the tree stays without alerts.
        pedido(1, kHoje.addDays(-29), kHoje.addDays(5));
        receber(1, "111.111.111-11", 1);
        QVERIFY(!ArvoreAlertas::montar(tParametros(), kHoje).alertas);
    }

    // The customers-without-purchases node asks only whether there is a name to list: the
    // answer must be what reading its lines gives, across the ways a name is kept out.
    void clientesSemComprarSoPerguntaSeHa()
    {
        // velho is 40 days back, limite exactly 30 and recente 5, measured against today's fixed
        // date.
        const QDate velho = kHoje.addDays(-40), limite = kHoje.addDays(-30), recente = kHoje.addDays(-5);
        const QDate entrega = kHoje.addDays(10);   // no delivery alert
        struct Caso {
            const char* nome;
            std::function<void()> montar;
            int linhas;
        };
        // Each case builds its own rows and gives the number of customer lines expected.
        const QList<Caso> casos{
            {"nenhuma compra", [] { cliente("111.111.111-11", "ANA"); }, 0},
            {"dois antigos", [&] {
                 cliente("111.111.111-11", "ANA");
                 cliente("222.222.222-22", "BIA");
                 pedido(1, velho, entrega);
                 receber(1, "111.111.111-11", 1);
                 pedido(2, velho.addDays(-3), entrega);
                 receber(2, "222.222.222-22", 2);
             }, 2},
            {"no limite", [&] {
                 cliente("111.111.111-11", "ANA");
                 // An order exactly 30 days old already counts, so the boundary day is included.
                 pedido(1, limite, entrega);
                 receber(1, "111.111.111-11", 1);
             }, 1},
            {"mesmo nome, um recente", [&] {
                 cliente("111.111.111-11", "ANA");
                 // Two customers with the same name count as one: the recent purchase by either
                 // keeps the name off the list.
                 cliente("222.222.222-22", "ANA");
                 pedido(1, velho, entrega);
                 receber(1, "111.111.111-11", 1);
                 pedido(2, recente, entrega);
                 receber(2, "222.222.222-22", 2);
             }, 0},
            {"sem nome, um recente", [&] {
                 // Nameless customers are likewise taken together, so one recent purchase keeps
                 // both off.
                 Sql("INSERT INTO CLIENTE (ID_CLIENTE, EXCLUIDO) VALUES ('111.111.111-11', 'N')").exec();
                 Sql("INSERT INTO CLIENTE (ID_CLIENTE, EXCLUIDO) VALUES ('222.222.222-22', 'N')").exec();
                 pedido(1, velho, entrega);
                 receber(1, "111.111.111-11", 1);
                 pedido(2, recente, entrega);
                 receber(2, "222.222.222-22", 2);
             }, 0},
            {"sem nome, antigo", [&] {
                 Sql("INSERT INTO CLIENTE (ID_CLIENTE, EXCLUIDO) VALUES ('111.111.111-11', 'N')").exec();
                 pedido(1, velho, entrega);
                 receber(1, "111.111.111-11", 1);
             }, 1},
            {"compra recente anulada", [&] {
                 cliente("111.111.111-11", "ANA");
                 pedido(1, velho, entrega);
                 receber(1, "111.111.111-11", 1);
                 pedido(2, recente, entrega);
                 receber(2, "111.111.111-11", 2);
                 // An annulled recent order is no purchase, so the old one decides and the
                 // customer is listed.
                 anular("ID_PEDIDO", 2);
             }, 1},
            {"conta recente excluída", [&] {
                 cliente("111.111.111-11", "ANA");
                 pedido(1, velho, entrega);
                 receber(1, "111.111.111-11", 1);
                 pedido(2, recente, entrega);
                 receber(2, "111.111.111-11", 2, "S");
             }, 1},
            {"homônimo excluído com compra recente", [&] {
                 cliente("111.111.111-11", "ANA");
                 // A deleted customer sharing the name does not lend its recent purchase to the
                 // live one.
                 cliente("222.222.222-22", "ANA", "S");
                 pedido(1, velho, entrega);
                 receber(1, "111.111.111-11", 1);
                 pedido(2, recente, entrega);
                 receber(2, "222.222.222-22", 2);
             }, 1},
            {"cliente anulado", [&] {
                 cliente("111.111.111-11", "ANA");
                 pedido(1, velho, entrega);
                 receber(1, "111.111.111-11", 1);
                 // An annulled customer is not listed at all.
                 anular("ID_CLIENTE", QString("111.111.111-11"));
             }, 0},
            {"pedido sem data e um antigo", [&] {
                 cliente("111.111.111-11", "ANA");
                 pedido(1, velho, entrega);
                 receber(1, "111.111.111-11", 1);
                 // An order with no date is ignored, leaving the old one to decide. With only an
                 // undated order there is nothing to list.
                 Sql("INSERT INTO PEDIDO (ID_PEDIDO) VALUES (2)").exec();
                 receber(2, "111.111.111-11", 2);
             }, 1},
            {"só pedido sem data", [&] {
                 cliente("111.111.111-11", "ANA");
                 Sql("INSERT INTO PEDIDO (ID_PEDIDO) VALUES (2)").exec();
                 receber(2, "111.111.111-11", 2);
             }, 0},
        };
        for (const Caso& caso : casos) {
            TestDatabase t;
            tParametros().carregar();
            parametro("AVISO_CLIENTES", 30);
            caso.montar();
            const ArvoreAlertas::Arvore a = ArvoreAlertas::montar(tParametros(), kHoje);
            // Index 2 is this section in tree order, which the title check confirms.
            const ArvoreAlertas::Secao& s = a.secoes.at(2);
            QCOMPARE(s.titulo, QString("Clientes sem Comprar a mais de 30 dias"));
            QCOMPARE(ArvoreAlertas::linhas(s).size(), caso.linhas);
            // quantidade is 1 when there is at least one line and 0 otherwise, not the number of
            // names.
            QVERIFY2(s.quantidade == (caso.linhas > 0 ? 1 : 0), caso.nome);
            QVERIFY2(a.alertas == (caso.linhas > 0), caso.nome);
        }
    }

    void arvoreNaJanela()
    {
        TestDatabase t;
        fixtureAlertas();
        ScriptedDialogs dlg;
        TFrmQEV f;
        // Rebuilding runs outside the call, so the test waits for it to finish.
        f.ControleMouse(); // rebuilds the tree
        QTRY_VERIFY(!f.alertasEmAndamento());
        QVERIFY(Sessao::atual().Alertas);
        QVERIFY(!f.Image4->isHidden());
        // The root line plus the ten sections of the fixture.
        QCOMPARE(f.TreeView1->topLevelItemCount(), 11);
        QTreeWidgetItem* receber = f.TreeView1->topLevelItem(1);
        QCOMPARE(receber->text(0), QString("Contas a Receber (3)"));
        // The lines are read when the node opens: a line added meanwhile is there too.
        QCOMPARE(receber->childCount(), 0);
        QCOMPARE(receber->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        // An instalment 20 days overdue, added after the tree was built, must appear when the node
        // opens. The total becomes four, and the line due today is still last.
        parcela(1, "5,00", kHoje.addDays(-20));
        receber->setExpanded(true);
        QCOMPARE(receber->childCount(), 4);
        QCOMPARE(receber->child(3)->text(0), QString("CAIO -  (R$ 1.000,00 Desde: 10/03/2026)"));
        // Opened again: read once, not doubled.
        receber->setExpanded(false);
        receber->setExpanded(true);
        QCOMPARE(receber->childCount(), 4);

        // The icon shows the tree and puts the flag down; "Esconder" hides it and rebuilds.
        f.Image4Click();
        QVERIFY(!f.Panel4->isHidden());
        QVERIFY(!Sessao::atual().Alertas);
        f.Timer1Timer();
        QVERIFY(f.Image4->isHidden());
        // Esconder hides the panel and starts a new build, which sets the flag and shows the icon
        // again.
        f.Button1->click();
        QVERIFY(f.Panel4->isHidden());
        QTRY_VERIFY(!f.alertasEmAndamento());
        QVERIFY(Sessao::atual().Alertas);
        QVERIFY(!f.Image4->isHidden());
        QVERIFY(dlg.messages().isEmpty());
    }

    // The counts take their time in a big store: the window answers the user while they run on
    // a connection of their own (here held until the test lets them go), and the tree they
    // bring is the one counted on the session's own connection.
    void alertasNaoPrendemAJanela()
    {
        TestDatabase t;
        fixtureAlertas();
        ScriptedDialogs dlg;
        QSemaphore liberar;
        // The tree build blocks on the semaphore for up to 30 seconds before counting. The guard
        // releases it and clears the hook on every exit.
        ArvoreAlertas::Montador::antesDeContar() = [&liberar] { liberar.tryAcquire(1, 30000); };
        auto semEspera = qScopeGuard([&] {
            liberar.release();
            ArvoreAlertas::Montador::antesDeContar() = {};
        });
        TFrmQEV f;
        QElapsedTimer relogio;
        relogio.start();
        f.ControleMouse();
        // The call must return well before the 30-second hold runs out, which shows it did not
        // wait for the counts.
        QVERIFY(relogio.elapsed() < 20000);
        QVERIFY(f.alertasEmAndamento());
        // While the build is held, the tree is empty and the icon hidden.
        QCOMPARE(f.TreeView1->topLevelItemCount(), 0);
        QVERIFY(f.Image4->isHidden());
        // Meanwhile the window opens its chat panel, takes what is typed there and its timer
        // keeps the clock.
        f.Image7Click();
        QVERIFY(!f.Panel5->isHidden());
        QTest::keyClicks(f.Memo2, "abc");
        QCOMPARE(f.Memo2->toPlainText(), QString("abc"));
        f.Timer1Timer();
        QCOMPARE(f.painel(0), QString("10/03/2026"));
        QVERIFY(f.alertasEmAndamento());

        liberar.release();
        QTRY_VERIFY(!f.alertasEmAndamento());
        // The reference tree is built on the test's connection. The window's tree must carry the
        // same root line and section titles in the same order.
        const ArvoreAlertas::Arvore aqui = ArvoreAlertas::montar(tParametros(), kHoje);
        // One extra top-level item holds the root line.
        QCOMPARE(f.TreeView1->topLevelItemCount(), aqui.secoes.size() + 1);
        QCOMPARE(f.TreeView1->topLevelItem(0)->text(0), aqui.raiz);
        for (int i = 0; i < aqui.secoes.size(); ++i)
            QCOMPARE(f.TreeView1->topLevelItem(i + 1)->text(0), aqui.secoes[i].titulo);
        QVERIFY(Sessao::atual().Alertas);
        QVERIFY(!f.Image4->isHidden());
    }

    // ---------------------------------------------------------------- support console

    void consoleRecusadoParaOutros()
    {
        TestDatabase t;
        tParametros().carregar();
        Sessao::atual().UTILITARIOS = false;
        ScriptedDialogs dlg;
        TFrmQEV f;
        // Called directly, without the button, by a user lacking the right: the console panel must
        // stay hidden.
        f.Suporte();
        QVERIFY(f.Panel1->isHidden());
        // Even reached without the button, the console runs nothing for another login.
        f.MemSuporte->setPlainText("UPDATE PARAMETROS SET NOME_FANTASIA = 'INVADIDO'");
        f.btnExecutarClick();
        QCOMPARE(dlg.messages(), QStringList{"Usuário sem Permissão para Executar Comandos de Suporte!"});
        Sql q("SELECT NOME_FANTASIA FROM PARAMETROS");
        q.exec();
        q.next();
        QCOMPARE(q.text("NOME_FANTASIA"), QString(""));
        QVERIFY(logs().isEmpty());
    }

    void consoleDoZelador()
    {
        TestDatabase t;
        tParametros().carregar();
        Sessao::atual().usuario = "ZELADOR";
        Sessao::atual().UTILITARIOS = true;
        ScriptedDialogs dlg;
        TFrmQEV f;
        f.AjustarRibbon();
        botao(f, "btnSuporte")->click();
        QVERIFY(!f.Panel1->isHidden());

        // A failing statement: its own words, the text stays for correction, nothing written.
        f.MemSuporte->setPlainText("UPDATE TABELA_QUE_NAO_EXISTE SET X = 1");
        f.btnExecutar->click();
        QCOMPARE(dlg.messages(), QStringList{"Erro ao Executar Comando!"});
        QCOMPARE(f.MemSuporte->toPlainText(), QString("UPDATE TABELA_QUE_NAO_EXISTE SET X = 1"));
        QVERIFY(!f.Panel1->isHidden());
        QVERIFY(logs().isEmpty());

        // Quotes, an escaped apostrophe and accents must reach the database unchanged. The log
        // records the exact command after a fixed prefix.
        const QString comando = "UPDATE PARAMETROS SET SLOGAN = 'Aberto das 08:00 às 18:00', NOME_FANTASIA = 'D''Ávila Móveis'";
        f.MemSuporte->setPlainText(comando);
        f.btnExecutar->click();
        QCOMPARE(dlg.messages().last(), QString("Comando Executado com Sucesso!"));
        // On success the text is cleared and the panel hidden.
        QVERIFY(f.MemSuporte->toPlainText().isEmpty());
        QVERIFY(f.Panel1->isHidden());
        Sql q("SELECT SLOGAN, NOME_FANTASIA FROM PARAMETROS");
        q.exec();
        q.next();
        QCOMPARE(q.text("SLOGAN"), QString("Aberto das 08:00 às 18:00"));
        QCOMPARE(q.text("NOME_FANTASIA"), QString("D'Ávila Móveis"));
        QCOMPARE(logs(), QStringList{"Executou comando de Suporte -> " + comando});

        // "Cancelar" empties and hides.
        botao(f, "btnSuporte")->click();
        f.MemSuporte->setPlainText("DELETE FROM LOG");
        // Cancelar clears and hides without running anything, so the DELETE never happens and the
        // log keeps its single row.
        f.btnCancelar->click();
        QVERIFY(f.Panel1->isHidden());
        QVERIFY(f.MemSuporte->toPlainText().isEmpty());
        QCOMPARE(logs().size(), 1);
    }

    // ---------------------------------------------------------------- FTP gauge

    void indicadorFTP()
    {
        TestDatabase t;
        tParametros().carregar();
        TFrmQEV f;
        QVERIFY(f.Gauge1->isHidden());
        // The free functions act on the window's gauge: start shows it with the given maximum at
        // zero, progress sets the value and the end hides it.
        ProgressoFTPInicio(1000);
        QVERIFY(!f.Gauge1->isHidden());
        QCOMPARE(f.Gauge1->maximum(), 1000);
        QCOMPARE(f.Gauge1->value(), 0);
        ProgressoFTP(400);
        QCOMPARE(f.Gauge1->value(), 400);
        ProgressoFTPFim();
        QVERIFY(f.Gauge1->isHidden());

        // A transfer that announces no size: the expected size set beforehand.
        f.bytesToTranfer = 5000;
        f.IdFTP1WorkBegin(0);
        QCOMPARE(f.Gauge1->maximum(), 5000);
        // Beyond what the gauge counts: kilobytes.
        f.IdFTP1WorkBegin(qint64(10) << 30);
        f.IdFTP1Work(qint64(5) << 30);
        QCOMPARE(f.Gauge1->value() * 2, f.Gauge1->maximum());
    }
};

// Widgets are built, so the test needs a full GUI application.
QTEST_MAIN(TstRibbon)
#include "tst_ribbon.moc"
