// Writes of the back office on a record another workstation (a connection of its own) changed
// between this one's reading and its write: a payable's instalment, a payable, a royalty
// entry, an employee payment line, a production batch, a service order. The write lands only
// on the record as it was read, still there, not deleted and paid or open as read; otherwise
// it is refused with what happened, and nothing is written (no register movement, no stock,
// no audit row, no recycle-bin mark, no points).

#include "Clock.h"
#include "ConclusaoProducao.h"
#include "Dialogs.h"
#include "Dito.h"
#include "OrdensServico.h"
#include "OutraEstacao.h"
#include "PagFuncionarios.h"
#include "Pagar.h"
#include "Repasses.h"
#include "Royalties.h"
#include "SessaoTeste.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QTest>

#include <functional>

namespace {

// The fixed day every case runs on: init() sets the clock to it at 09:30, executarEm binds it as
// :HOJE, and the payable's instalments fall due on it and the next two months (10 Mar, 10 Apr and
// 10 May 2025).
const QDate Hoje(2025, 3, 10);
// The supplier key; royalty() writes the same text as a literal inside its insert rather than
// binding this constant, so a change here has to be made there too.
const QString Forn = QStringLiteral("11.222.333/0001-81");
// The employee key; linhaFuncionario() also repeats it as a literal in the payment line's insert.
const QString Ana = QStringLiteral("111.444.777-35");

// Parses one of the cases' fixed amounts ("600", "120") into Money and dereferences the result
// without checking it.
Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }

using Escrever = std::function<void()>;

// One door as a screen reaches it.
struct Caso {
    // Names the test row; escrita_data makes two rows from it, the second with " (sem outra
    // estação)" added.
    QString nome;
    // Writes the record (and what it needs) and gives its key.
    std::function<int()> criar;
    // Reads the record as the screen does (the list's row, the editor's opening) and gives
    // the write the screen then makes.
    std::function<Escrever(int chave)> abrir;
    // The other workstation's change, the key bound as :K, statement after statement.
    QStringList laFora;
    // The refusal: a second deletion is told so.
    QString recusa = RegistroAusente::Texto;
};

// Binds :K and :HOJE only when the statement names them, so the register updates, which have no
// placeholders, run with nothing bound.
void executarEm(Database& db, const QString& sql, int chave)
{
    // Opened on the other workstation's connection, not the test session's.
    Sql q(sql, db);
    if (sql.contains(QLatin1String(":K")))
        q.bind(QStringLiteral("K"), chave);
    if (sql.contains(QLatin1String(":HOJE")))
        q.bind(QStringLiteral("HOJE"), Hoje);
    q.exec();
}

// Appends RETURNING with the key column, runs the insert in its own committed transaction, then
// reads the returned row's first column; royalty() gets COD_GERAL_ROY_P this way and repasse()
// gets ID_MATERIA and ID_PRODUTO.
int inserir(const QString& sql, const QString& chave)
{
    Sql q(sql + QStringLiteral(" RETURNING ") + chave);
    {
        Transaction tx;
        q.exec();
        tx.commit();
    }
    // The returned row is read only after the commit.
    q.next();
    return q.integer(0);
}

// ---- the records

// A supplier, and a payable of 900,00 in three unpaid instalments.
int conta()
{
    // PAGAR_ROY 'S' is the same supplier row royalty() writes.
    executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, TIPO_PESSOA, PAGAR_ROY) VALUES (:K, 'MADEIRAS SUL', 'J', 'S')",
             {{"K", Forn}});
    // Key 1 is written explicitly, which is why conta() can return 1 without reading it back; 900
    // equals the three instalments of 300.
    executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO, SITUACAO) "
             "VALUES (1, 'MADEIRA', 900, :F, 'N', 'V')",
             {{"F", Forn}});
    // i = 0, 1, 2 gives due dates of Hoje, one month later and two months later.
    for (int i = 0; i < 3; ++i)
        executar("INSERT INTO PAGAR_DETALHE (ID_PAGAR, VALOR, DATA_VENC) VALUES (1, 300, :V)", {{"V", Hoje.addMonths(i)}});
    return 1;
}

// The record's row as its list reads it (before next()).
Sql naLista(const ListQuery& l, const QString& coluna, int k)
{
    // Extends the list's own select with " AND column = :ESTA", so that select has to end in a
    // condition. The list's own binds run first, then the record's key.
    Sql q(l.select + QStringLiteral(" AND ") + coluna + QStringLiteral(" = :ESTA"));
    if (l.bind)
        l.bind(q);
    // Executed but not advanced; each caller decides what a missing row means.
    q.bind(QStringLiteral("ESTA"), k).exec();
    return q;
}

// Whether the list shows the record paid.
bool pagaNaLista(const ListQuery& l, const QString& coluna, int k)
{
    Sql q = naLista(l, coluna, k);
    // A record the list doesn't show reads as unpaid, just like one with a null DATA_PAG.
    return q.next() && !q.isNull(QStringLiteral("DATA_PAG"));
}

int parcelasPagasNaLista(int id)
{
    Sql q = naLista(Pagar::lista(), QStringLiteral("P.ID_PAGAR"), id);
    // Gives -1 when the list doesn't show the payable, and otherwise the paid count the list
    // itself computes.
    return q.next() ? q.integer(QStringLiteral("PARCELAS_PAGAS")) : -1;
}

int royalty()
{
    executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, TIPO_PESSOA, PAGAR_ROY) VALUES (:K, 'MADEIRAS SUL', 'J', 'S')",
             {{"K", Forn}});
    // The key comes from the generator through RETURNING, unlike conta(), which fixes it.
    return inserir("INSERT INTO ROYAULTS_PAGAMENTO (ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR) "
                   "VALUES ('11.222.333/0001-81', '2025-03-01', '+', 'DIREITOS', 100)",
                   "COD_GERAL_ROY_P");
}

bool royaltyPagaNaLista(int k) { return pagaNaLista(Royalties::lista(), QStringLiteral("RP.COD_GERAL_ROY_P"), k); }

int linhaFuncionario(bool paga)
{
    // Makes the employee the payment line is written against.
    executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, RG, SALARIO_BASE, INSS, COMISSAO, REPRESENTANTE, DEMITIDO, "
             "COD_FUNCIONARIO, SOLICITA_PONTO) VALUES (:K, 'ANA', '1', 1000, 0, 0, 'N', 'N', '0001', 'N')",
             {{"K", Ana}});
    const int k = inserir("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR) "
                          "VALUES ('111.444.777-35', '2025-03-05', '+', 'VALE', 100)",
                          "COD_GERAL_F_P");
    // The paid variant is paid before anything is read, so the screen opens on a line already
    // paid.
    if (paga)
        executar("UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = '2025-03-06' WHERE COD_GERAL_F_P = :K", {{"K", k}});
    return k;
}

bool linhaPagaNaLista(int k) { return pagaNaLista(PagFuncionarios::lista(), QStringLiteral("FP.COD_GERAL_F_P"), k); }

// A batch of three tables whose recipe takes 2 of a raw material each.
int repasse()
{
    // 100 in stock, so the batch's consumption can be seen in MATERIA and ESTOQUE, both of which
    // retrato() covers.
    const int materia = inserir("INSERT INTO MATERIA (DESCRICAO, QTD_ESTOQUE, UN_MEDIDA, AVISAR) VALUES ('MADEIRA', 100, 'UN', 0)",
                                "ID_MATERIA");
    const int produto = inserir("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, EXCLUIDO) VALUES ('MESA', 100, 'N')", "ID_PRODUTO");
    executar("INSERT INTO MATERIA_PRODUTO (ID_PRODUTO, ID_MATERIA, DURACAO) VALUES (:P, :M, 2)", {{"P", produto}, {"M", materia}});
    // The batch is neither concluded nor passed on, with explicit key 1.
    executar("INSERT INTO REPASSE (ID_REPASSE, DATA, CONCLUIDO, REPASSADO) VALUES (1, :D, 'N', 'N')", {{"D", Hoje}});
    // Three of the product, with order, set, colour and upholstery all 0.
    executar("INSERT INTO REPASSE_PEDIDO (ID_REPASSE, ID_PEDIDO, ID_PRODUTO, ID_CONJUNTO, QTD, ID_COR, ID_ESTOFADO) "
             "VALUES (1, 0, :P, 0, 3, 0, 0)",
             {{"P", produto}});
    return 1;
}

// A service order of two chairs for cell 1, concluded or not.
int ordem(bool concluida)
{
    // Cell 1's employee is a placeholder key, and no FUNCIONARIO row is written for it.
    const int produto = inserir("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, EXCLUIDO) VALUES ('CADEIRA', 50, 'N')", "ID_PRODUTO");
    executar("INSERT INTO CELULA (ID_CELULA, ID_FUNCIONARIO) VALUES (1, '000.000.000-00')", {});
    executar("INSERT INTO OS (ID_OS, DATA, ID_CELULA, CONCLUIDO) VALUES (1, :D, 1, 'N')", {{"D", Hoje}});
    executar("INSERT INTO OS_ITEM (ID_OS, ID_PRODUTO, QTD, VALOR) VALUES (1, :P, 2, 50)", {{"P", produto}});
    // A concluded order goes through the real conclusion, so whatever that writes is already in
    // place before the screen reads the order.
    if (concluida)
        OrdensServico::concluir(1, Hoje);
    return 1;
}

// ---- what the screens do with what they read

// The payable's editor opened on it, one change made on screen, then "Confirmar".
Escrever noEditorDaConta(int k, const std::function<void(Pagar::Lancamento&)>& mudar, const char* total)
{
    // Reads the payable now, before the other workstation acts, and holds it in a shared_ptr so
    // the returned write confirms the same edited object later.
    auto l = std::make_shared<Pagar::Lancamento>(Pagar::Lancamento::existente(k));
    // The on-screen change is made at read time. Only "Confirmar" is deferred.
    mudar(*l);
    // The total the screen would show after the change: removing one 300 instalment of 900 leaves
    // "600", paying leaves "900", and adding 100 gives "1000".
    const Money t = m(total);
    return [l, t] { l->confirmar({"MADEIRA", t, Forn}); };
}

Escrever excluirContaDaLista(int k)
{
    // The paid count is taken from the list row at read time (-1 if it's absent) and handed to the
    // deletion as what the screen saw.
    const int pagas = parcelasPagasNaLista(k);
    return [k, pagas] { Pagar::excluir(k, pagas); };
}

Escrever excluirRoyaltyDaLista(int k)
{
    // Paid state as the list showed it when it was read.
    const bool paga = royaltyPagaNaLista(k);
    return [k, paga] { Royalties::excluir(k, paga); };
}

Escrever alterarRoyalty(int k)
{
    // Paid state from the record read at opening, dereferenced on the assumption that the royalty
    // exists at that moment; the write later changes the value to 120.
    const bool paga = Royalties::ler(k)->paga();
    return [k, paga] { Royalties::alterar(k, {Forn, QDate(2025, 3, 1), "DIREITOS", m("120")}, paga); };
}

Escrever excluirLinhaDaLista(int k)
{
    const bool paga = linhaPagaNaLista(k);
    return [k, paga] { PagFuncionarios::excluir(k, paga); };
}

Escrever alterarLinha(int k)
{
    // Keeps a copy of the line as read. The write sends both the changed copy (value 120) and this
    // copy, so alterar receives what the screen started from.
    const PagFuncionarios::Linha lida = *PagFuncionarios::ler(k);
    return [k, lida] {
        PagFuncionarios::Linha l = lida;
        l.valor = m("120");
        PagFuncionarios::alterar(k, l, lida);
    };
}

Escrever alterarOrdem(int k)
{
    // Nothing is read at opening: the write carries only the key, the next day, cell 1 and no
    // items.
    return [k] { OrdensServico::confirmar("A", k, Hoje.addDays(1), 1, {}); };
}

// ---- the other workstation

const QString PagarParcela = QStringLiteral(
    "UPDATE PAGAR_DETALHE SET DATA_PAG = :HOJE, FORMA_PAG = 'Dinheiro' WHERE ID_PAGAR_DETALHE = "
    "(SELECT MIN(ID_PAGAR_DETALHE) FROM PAGAR_DETALHE WHERE ID_PAGAR = :K)");
// Pays the instalment with the lowest ID and takes its 300 from the open register (DATA_FECHA
// null), leaving 700 of the 1000 that escrita() opens with.
const QStringList PagaParcela = {PagarParcela, "UPDATE CAIXA SET ATUAL = ATUAL - 300 WHERE DATA_FECHA IS NULL"};
// Deletes that same lowest-ID instalment outright instead of paying it.
const QStringList RemoveParcela = {
    "DELETE FROM PAGAR_DETALHE WHERE ID_PAGAR_DETALHE = (SELECT MIN(ID_PAGAR_DETALHE) FROM PAGAR_DETALHE WHERE ID_PAGAR = :K)"};
// A payable is deleted through its EXCLUIDO flag, while royalties, payment lines and batches are
// deleted through an ANULACAO mark.
const QStringList ExcluiConta = {"UPDATE PAGAR SET EXCLUIDO = 'S' WHERE ID_PAGAR = :K"};
const QStringList PagaRoyalty = {"UPDATE ROYAULTS_PAGAMENTO SET DATA_PAG = :HOJE WHERE COD_GERAL_ROY_P = :K",
                                 "UPDATE CAIXA SET ATUAL = ATUAL - 100 WHERE DATA_FECHA IS NULL"};
// The recycle-bin mark that counts as the royalty's deletion.
const QStringList ExcluiRoyalty = {"INSERT INTO ANULACAO (COD_GERAL_ROY_P) VALUES (:K)"};
const QStringList PagaLinha = {"UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = :HOJE WHERE COD_GERAL_F_P = :K",
                               "UPDATE CAIXA SET ATUAL = ATUAL - 100 WHERE DATA_FECHA IS NULL"};
const QStringList ExcluiLinha = {"INSERT INTO ANULACAO (COD_GERAL_F_P) VALUES (:K)"};
const QStringList ExcluiRepasse = {"INSERT INTO ANULACAO (ID_REPASSE) VALUES (:K)"};
// A service order's deletion also goes through its EXCLUIDO flag.
const QStringList ExcluiOrdem = {"UPDATE OS SET EXCLUIDO = 'S' WHERE ID_OS = :K"};

const QList<Caso>& casos()
{
    // Both editor changes act on instalment index 0 of the payable as it was read.
    const auto removerPrimeira = [](Pagar::Lancamento& l) { l.remover(0); };
    const auto pagarPrimeira = [](Pagar::Lancamento& l) { l.pagar(0); };
    const auto aberta = [] { return linhaFuncionario(false); };
    const auto paga = [] { return linhaFuncionario(true); };
    const auto ordemAberta = [] { return ordem(false); };
    const auto ordemConcluida = [] { return ordem(true); };
    // Used only where both workstations delete. Every other case keeps the default
    // RegistroAusente::Texto.
    const QString jaExcluido = RegistroJaExcluido::Texto;
    // Built once on the first call; the lambdas copy the helpers above, so the list outlives this
    // call.
    static const QList<Caso> c = {
        // -- the payable's editor
        {"parcela paga lá e removida aqui", conta, [=](int k) { return noEditorDaConta(k, removerPrimeira, "600"); }, PagaParcela},
        {"parcela paga lá e paga aqui", conta, [=](int k) { return noEditorDaConta(k, pagarPrimeira, "900"); }, PagaParcela},
        {"parcela removida lá e paga aqui", conta, [=](int k) { return noEditorDaConta(k, pagarPrimeira, "900"); }, RemoveParcela},
        {"conta excluída lá e alterada aqui", conta,
         [](int k) {
             return noEditorDaConta(k, [](Pagar::Lancamento& l) { l.adicionar({m("100"), Hoje, std::nullopt}); }, "1000");
         },
         ExcluiConta},
        // -- the payables list
        {"conta paga lá e excluída da lista", conta, excluirContaDaLista, PagaParcela},
        {"conta excluída lá e excluída da lista", conta, excluirContaDaLista, ExcluiConta, jaExcluido},
        // -- royalties
        {"royalty paga lá e excluída da lista", royalty, excluirRoyaltyDaLista, PagaRoyalty},
        {"royalty excluída lá e excluída da lista", royalty, excluirRoyaltyDaLista, ExcluiRoyalty, jaExcluido},
        {"royalty paga lá e alterada aqui", royalty, alterarRoyalty, PagaRoyalty},
        {"royalty excluída lá e alterada aqui", royalty, alterarRoyalty, ExcluiRoyalty},
        // -- employee payments
        {"pagamento de funcionário pago lá e excluído da lista", aberta, excluirLinhaDaLista, PagaLinha},
        {"pagamento de funcionário excluído lá e excluído da lista", aberta, excluirLinhaDaLista, ExcluiLinha, jaExcluido},
        {"pagamento de funcionário pago excluído lá e alterado aqui", paga, alterarLinha, ExcluiLinha},
        {"pagamento de funcionário em aberto excluído lá e alterado aqui", aberta, alterarLinha, ExcluiLinha},
        {"pagamento de funcionário pago lá e alterado aqui", aberta, alterarLinha, PagaLinha},
        // -- production batches
        {"repasse excluído lá e concluído aqui", repasse,
         [](int k) -> Escrever { return [k] { ConclusaoProducao::concluir(k); }; }, ExcluiRepasse},
        {"repasse excluído lá e alterado aqui", repasse,
         [](int k) -> Escrever { return [k] { Repasses::confirmarAlteracao(k, {}); }; }, ExcluiRepasse},
        {"repasse excluído lá e excluído aqui", repasse,
         [](int k) -> Escrever { return [k] { Repasses::excluir(k, Hoje); }; }, ExcluiRepasse, jaExcluido},
        // -- service orders
        {"OS excluída lá e excluída aqui", ordemAberta,
         [](int k) -> Escrever { return [k] { OrdensServico::excluir(k); }; }, ExcluiOrdem, jaExcluido},
        {"OS excluída lá e alterada aqui", ordemAberta, alterarOrdem, ExcluiOrdem},
        {"OS concluída excluída lá e alterada aqui", ordemConcluida, alterarOrdem, ExcluiOrdem},
        {"OS excluída lá e concluída aqui", ordemAberta,
         [](int k) -> Escrever { return [k] { OrdensServico::concluir(k, Hoje); }; }, ExcluiOrdem},
        {"OS excluída lá e conclusão cancelada aqui", ordemConcluida,
         [](int k) -> Escrever { return [k] { OrdensServico::cancelarConclusao(k); }; }, ExcluiOrdem},
    };
    return c;
}

// Everything these doors could write: the records, the register and its movements, stock,
// points, the recycle bin and the audit trail.
QStringList retrato()
{
    // The tables any of these writes touches, including the register and its movements, stock,
    // points and the bin.
    static const QStringList tabelas = {"PAGAR",    "PAGAR_DETALHE", "CHEQUE",        "ROYAULTS_PAGAMENTO",
                                        "FUNCIONARIO_PAGAMENTO", "REPASSE", "REPASSE_PEDIDO", "OS",
                                        "OS_ITEM",  "PONTOS_CELULA", "ANULACAO",      "CAIXA",
                                        "ADIC_CAIXA", "RET_CAIXA",   "MATERIA",       "ESTOQUE"};
    QStringList r;
    for (const QString& t : tabelas)
        r << t + u':' << linhasDe(comNomes("SELECT * FROM %1 ORDER BY 1", {t}));
    // With the audit trail appended, two equal snapshots mean the write added, changed or removed
    // nothing.
    return r + logs();
}

} // namespace

class TstEscritaComoLida : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Runs before every row, so each row starts from the same session rights and the same
        // clock.
        todosOsDireitos();
        // Anything that reads Clock sees Hoje at 09:30.
        Clock::setFixed(QDateTime(Hoje, QTime(9, 30)));
    }

    void escrita_data()
    {
        // Each case gives two rows: one with the other workstation's change and one without it.
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("outraEstacao");
        for (int i = 0; i < casos().size(); ++i) {
            QTest::newRow(qPrintable(casos()[i].nome)) << i << true;
            QTest::newRow(qPrintable(casos()[i].nome + QStringLiteral(" (sem outra estação)"))) << i << false;
        }
    }
    void escrita()
    {
        QFETCH(int, caso);
        QFETCH(bool, outraEstacao);
        const Caso& c = casos()[caso];
        // A fresh database for each row; the other workstation opens the same one through
        // t.path().
        TestDatabase t;
        ScriptedDialogs d;
        // An open register holding 1000 in cash, which the pay statements reduce.
        executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, "
                 "ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 1, 'MARIA', 1000, 1000, 0, 0, 0, 0)",
                 {{"D", Hoje}});
        const int chave = c.criar();
        // The read happens before the other workstation acts; reading after it would see the
        // change and miss the race this test needs.
        const Escrever escrever = c.abrir(chave);
        if (outraEstacao) {
            const QStringList laFora = c.laFora;
            // A separate connection that runs every statement of the case in one transaction and
            // commits it.
            OutraEstacao b(t.path(), [&](Database& db) {
                Transaction tx(db);
                for (const QString& sql : laFora)
                    executarEm(db, sql, chave);
                tx.commit();
            });
            // Waits until the other workstation has finished; its error must be empty, otherwise
            // the race never took place.
            QVERIFY(b.terminar());
            QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
        }
        // Taken after the other workstation's commit, so the comparison at the end isolates this
        // workstation's write.
        const QStringList antes = retrato();
        const QStringList texto = dito(escrever, d);
        if (!outraEstacao) {
            // Alone, the same write is made: the guard refuses only what changed elsewhere.
            QVERIFY2(texto.isEmpty() || !texto.first().contains(QLatin1String("Nada foi Gravado")), qPrintable(texto.join(u'|')));
            // Without interference the write has to change something, which shows the refusal
            // below comes from the other workstation's change.
            QVERIFY(retrato() != antes);
            return;
        }
        // Exactly one text, the case's refusal, and nothing else shown.
        QCOMPARE(texto, QStringList{c.recusa});
        QCOMPARE(retrato(), antes);
    }
};

QTEST_MAIN(TstEscritaComoLida)
#include "tst_escritacomolida.moc"
