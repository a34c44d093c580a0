// Writes of the back office on a record another workstation (a connection of its own) changed
// between this one's reading and its write: a payable's instalment, a payable, a royalty
// entry, an employee payment line, a production batch, a service order. The write lands only
// on the record as it was read, still there, not deleted and paid or open as read; otherwise
// it is refused with what happened, and nothing is written (no register movement, no stock,
// no audit row, no recycle-bin mark, no points).

#include "Clock.h"
#include "ConclusaoProducao.h"
#include "Dialogs.h"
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

const QDate Hoje(2025, 3, 10);
const QString Forn = QStringLiteral("11.222.333/0001-81");
const QString Ana = QStringLiteral("111.444.777-35");

Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }

using Escrever = std::function<void()>;

// One door as a screen reaches it.
struct Caso {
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

void executarEm(Database& db, const QString& sql, int chave)
{
    Sql q(sql, db);
    if (sql.contains(QLatin1String(":K")))
        q.bind(QStringLiteral("K"), chave);
    if (sql.contains(QLatin1String(":HOJE")))
        q.bind(QStringLiteral("HOJE"), Hoje);
    q.exec();
}

int inserir(const QString& sql, const QString& chave)
{
    Sql q(sql + QStringLiteral(" RETURNING ") + chave);
    {
        Transaction tx;
        q.exec();
        tx.commit();
    }
    q.next();
    return q.integer(0);
}

// ---- the records

// A supplier, and a payable of 900,00 in three unpaid instalments.
int conta()
{
    executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, TIPO_PESSOA, PAGAR_ROY) VALUES (:K, 'MADEIRAS SUL', 'J', 'S')",
             {{"K", Forn}});
    executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO, SITUACAO) "
             "VALUES (1, 'MADEIRA', 900, :F, 'N', 'V')",
             {{"F", Forn}});
    for (int i = 0; i < 3; ++i)
        executar("INSERT INTO PAGAR_DETALHE (ID_PAGAR, VALOR, DATA_VENC) VALUES (1, 300, :V)", {{"V", Hoje.addMonths(i)}});
    return 1;
}

// The list's row of the payable, as the list read it.
int parcelasPagasNaLista(int id)
{
    const ListQuery l = Pagar::lista();
    Sql q(l.select + QStringLiteral(" AND P.ID_PAGAR = :ESTA"));
    if (l.bind)
        l.bind(q);
    q.bind(QStringLiteral("ESTA"), id).exec();
    return q.next() ? q.integer(QStringLiteral("PARCELAS_PAGAS")) : -1;
}

const QString PagarPrimeira = QStringLiteral(
    "UPDATE PAGAR_DETALHE SET DATA_PAG = :HOJE, FORMA_PAG = 'Dinheiro' WHERE ID_PAGAR_DETALHE = "
    "(SELECT MIN(ID_PAGAR_DETALHE) FROM PAGAR_DETALHE WHERE ID_PAGAR = :K)");
const QString CaixaPagaPrimeira = QStringLiteral("UPDATE CAIXA SET ATUAL = ATUAL - 300 WHERE DATA_FECHA IS NULL");

int royalty()
{
    executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, TIPO_PESSOA, PAGAR_ROY) VALUES (:K, 'MADEIRAS SUL', 'J', 'S')",
             {{"K", Forn}});
    return inserir("INSERT INTO ROYAULTS_PAGAMENTO (ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR) "
                   "VALUES ('11.222.333/0001-81', '2025-03-01', '+', 'DIREITOS', 100)",
                   "COD_GERAL_ROY_P");
}

bool royaltyPagaNaLista(int k)
{
    const ListQuery l = Royalties::lista();
    Sql q(l.select + QStringLiteral(" AND RP.COD_GERAL_ROY_P = :ESTA"));
    if (l.bind)
        l.bind(q);
    q.bind(QStringLiteral("ESTA"), k).exec();
    return q.next() && !q.isNull(QStringLiteral("DATA_PAG"));
}

int linhaFuncionario(bool paga)
{
    executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, RG, SALARIO_BASE, INSS, COMISSAO, REPRESENTANTE, DEMITIDO, "
             "COD_FUNCIONARIO, SOLICITA_PONTO) VALUES (:K, 'ANA', '1', 1000, 0, 0, 'N', 'N', '0001', 'N')",
             {{"K", Ana}});
    const int k = inserir("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR) "
                          "VALUES ('111.444.777-35', '2025-03-05', '+', 'VALE', 100)",
                          "COD_GERAL_F_P");
    if (paga)
        executar("UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = '2025-03-06' WHERE COD_GERAL_F_P = :K", {{"K", k}});
    return k;
}

bool linhaPagaNaLista(int k)
{
    const ListQuery l = PagFuncionarios::lista();
    Sql q(l.select + QStringLiteral(" AND FP.COD_GERAL_F_P = :ESTA"));
    if (l.bind)
        l.bind(q);
    q.bind(QStringLiteral("ESTA"), k).exec();
    return q.next() && !q.isNull(QStringLiteral("DATA_PAG"));
}

// A batch of three tables whose recipe takes 2 of a raw material each.
int repasse()
{
    const int materia = inserir("INSERT INTO MATERIA (DESCRICAO, QTD_ESTOQUE, UN_MEDIDA, AVISAR) VALUES ('MADEIRA', 100, 'UN', 0)",
                                "ID_MATERIA");
    const int produto = inserir("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, EXCLUIDO) VALUES ('MESA', 100, 'N')", "ID_PRODUTO");
    executar("INSERT INTO MATERIA_PRODUTO (ID_PRODUTO, ID_MATERIA, DURACAO) VALUES (:P, :M, 2)", {{"P", produto}, {"M", materia}});
    executar("INSERT INTO REPASSE (ID_REPASSE, DATA, CONCLUIDO, REPASSADO) VALUES (1, :D, 'N', 'N')", {{"D", Hoje}});
    executar("INSERT INTO REPASSE_PEDIDO (ID_REPASSE, ID_PEDIDO, ID_PRODUTO, ID_CONJUNTO, QTD, ID_COR, ID_ESTOFADO) "
             "VALUES (1, 0, :P, 0, 3, 0, 0)",
             {{"P", produto}});
    return 1;
}

// A service order of two chairs for cell 1, concluded or not.
int ordem(bool concluida)
{
    const int produto = inserir("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, EXCLUIDO) VALUES ('CADEIRA', 50, 'N')", "ID_PRODUTO");
    executar("INSERT INTO CELULA (ID_CELULA, ID_FUNCIONARIO) VALUES (1, '000.000.000-00')", {});
    executar("INSERT INTO OS (ID_OS, DATA, ID_CELULA, CONCLUIDO) VALUES (1, :D, 1, 'N')", {{"D", Hoje}});
    executar("INSERT INTO OS_ITEM (ID_OS, ID_PRODUTO, QTD, VALOR) VALUES (1, :P, 2, 50)", {{"P", produto}});
    if (concluida)
        OrdensServico::concluir(1, Hoje);
    return 1;
}

const QList<Caso>& casos()
{
    static const QList<Caso> c = {
        // -- the payable's editor
        {"parcela paga lá e removida aqui", conta,
         [](int k) -> Escrever {
             auto l = std::make_shared<Pagar::Lancamento>(Pagar::Lancamento::existente(k));
             l->remover(0);
             return [l] { l->confirmar({"MADEIRA", m("600"), Forn}); };
         },
         {PagarPrimeira, CaixaPagaPrimeira}},
        {"parcela paga lá e paga aqui", conta,
         [](int k) -> Escrever {
             auto l = std::make_shared<Pagar::Lancamento>(Pagar::Lancamento::existente(k));
             l->pagar(0);
             return [l] { l->confirmar({"MADEIRA", m("900"), Forn}); };
         },
         {PagarPrimeira, CaixaPagaPrimeira}},
        {"parcela removida lá e paga aqui", conta,
         [](int k) -> Escrever {
             auto l = std::make_shared<Pagar::Lancamento>(Pagar::Lancamento::existente(k));
             l->pagar(0);
             return [l] { l->confirmar({"MADEIRA", m("900"), Forn}); };
         },
         {"DELETE FROM PAGAR_DETALHE WHERE ID_PAGAR_DETALHE = (SELECT MIN(ID_PAGAR_DETALHE) FROM PAGAR_DETALHE WHERE ID_PAGAR = :K)"}},
        {"conta excluída lá e alterada aqui", conta,
         [](int k) -> Escrever {
             auto l = std::make_shared<Pagar::Lancamento>(Pagar::Lancamento::existente(k));
             l->adicionar({m("100"), Hoje, std::nullopt});
             return [l] { l->confirmar({"MADEIRA", m("1000"), Forn}); };
         },
         {"UPDATE PAGAR SET EXCLUIDO = 'S' WHERE ID_PAGAR = :K"}},
        // -- the payables list
        {"conta paga lá e excluída da lista", conta,
         [](int k) -> Escrever {
             const int pagas = parcelasPagasNaLista(k);
             return [k, pagas] { Pagar::excluir(k, pagas); };
         },
         {PagarPrimeira, CaixaPagaPrimeira}},
        {"conta excluída lá e excluída da lista", conta,
         [](int k) -> Escrever {
             const int pagas = parcelasPagasNaLista(k);
             return [k, pagas] { Pagar::excluir(k, pagas); };
         },
         {"UPDATE PAGAR SET EXCLUIDO = 'S' WHERE ID_PAGAR = :K"}, RegistroJaExcluido::Texto},
        // -- royalties
        {"royalty paga lá e excluída da lista", royalty,
         [](int k) -> Escrever {
             const bool paga = royaltyPagaNaLista(k);
             return [k, paga] { Royalties::excluir(k, paga); };
         },
         {"UPDATE ROYAULTS_PAGAMENTO SET DATA_PAG = :HOJE WHERE COD_GERAL_ROY_P = :K",
          "UPDATE CAIXA SET ATUAL = ATUAL - 100 WHERE DATA_FECHA IS NULL"}},
        {"royalty excluída lá e excluída da lista", royalty,
         [](int k) -> Escrever {
             const bool paga = royaltyPagaNaLista(k);
             return [k, paga] { Royalties::excluir(k, paga); };
         },
         {"INSERT INTO ANULACAO (COD_GERAL_ROY_P) VALUES (:K)"}, RegistroJaExcluido::Texto},
        {"royalty paga lá e alterada aqui", royalty,
         [](int k) -> Escrever {
             const bool paga = Royalties::ler(k)->paga();
             return [k, paga] { Royalties::alterar(k, {Forn, QDate(2025, 3, 1), "DIREITOS", m("120")}, paga); };
         },
         {"UPDATE ROYAULTS_PAGAMENTO SET DATA_PAG = :HOJE WHERE COD_GERAL_ROY_P = :K",
          "UPDATE CAIXA SET ATUAL = ATUAL - 100 WHERE DATA_FECHA IS NULL"}},
        {"royalty excluída lá e alterada aqui", royalty,
         [](int k) -> Escrever {
             const bool paga = Royalties::ler(k)->paga();
             return [k, paga] { Royalties::alterar(k, {Forn, QDate(2025, 3, 1), "DIREITOS", m("120")}, paga); };
         },
         {"INSERT INTO ANULACAO (COD_GERAL_ROY_P) VALUES (:K)"}},
        // -- employee payments
        {"pagamento de funcionário pago lá e excluído da lista", [] { return linhaFuncionario(false); },
         [](int k) -> Escrever {
             const bool paga = linhaPagaNaLista(k);
             return [k, paga] { PagFuncionarios::excluir(k, paga); };
         },
         {"UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = :HOJE WHERE COD_GERAL_F_P = :K",
          "UPDATE CAIXA SET ATUAL = ATUAL - 100 WHERE DATA_FECHA IS NULL"}},
        {"pagamento de funcionário excluído lá e excluído da lista", [] { return linhaFuncionario(false); },
         [](int k) -> Escrever {
             const bool paga = linhaPagaNaLista(k);
             return [k, paga] { PagFuncionarios::excluir(k, paga); };
         },
         {"INSERT INTO ANULACAO (COD_GERAL_F_P) VALUES (:K)"}, RegistroJaExcluido::Texto},
        {"pagamento de funcionário pago excluído lá e alterado aqui", [] { return linhaFuncionario(true); },
         [](int k) -> Escrever {
             const PagFuncionarios::Linha lida = *PagFuncionarios::ler(k);
             return [k, lida] {
                 PagFuncionarios::Linha l = lida;
                 l.valor = m("120");
                 PagFuncionarios::alterar(k, l, lida);
             };
         },
         {"INSERT INTO ANULACAO (COD_GERAL_F_P) VALUES (:K)"}},
        {"pagamento de funcionário em aberto excluído lá e alterado aqui", [] { return linhaFuncionario(false); },
         [](int k) -> Escrever {
             const PagFuncionarios::Linha lida = *PagFuncionarios::ler(k);
             return [k, lida] {
                 PagFuncionarios::Linha l = lida;
                 l.valor = m("120");
                 PagFuncionarios::alterar(k, l, lida);
             };
         },
         {"INSERT INTO ANULACAO (COD_GERAL_F_P) VALUES (:K)"}},
        {"pagamento de funcionário pago lá e alterado aqui", [] { return linhaFuncionario(false); },
         [](int k) -> Escrever {
             const PagFuncionarios::Linha lida = *PagFuncionarios::ler(k);
             return [k, lida] {
                 PagFuncionarios::Linha l = lida;
                 l.valor = m("120");
                 PagFuncionarios::alterar(k, l, lida);
             };
         },
         {"UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = :HOJE WHERE COD_GERAL_F_P = :K",
          "UPDATE CAIXA SET ATUAL = ATUAL - 100 WHERE DATA_FECHA IS NULL"}},
        // -- production batches
        {"repasse excluído lá e concluído aqui", repasse,
         [](int k) -> Escrever { return [k] { ConclusaoProducao::concluir(k); }; },
         {"INSERT INTO ANULACAO (ID_REPASSE) VALUES (:K)"}},
        {"repasse excluído lá e alterado aqui", repasse,
         [](int k) -> Escrever { return [k] { Repasses::confirmarAlteracao(k, {}); }; },
         {"INSERT INTO ANULACAO (ID_REPASSE) VALUES (:K)"}},
        {"repasse excluído lá e excluído aqui", repasse,
         [](int k) -> Escrever { return [k] { Repasses::excluir(k, Hoje); }; },
         {"INSERT INTO ANULACAO (ID_REPASSE) VALUES (:K)"}, RegistroJaExcluido::Texto},
        // -- service orders
        {"OS excluída lá e excluída aqui", [] { return ordem(false); },
         [](int k) -> Escrever { return [k] { OrdensServico::excluir(k); }; },
         {"UPDATE OS SET EXCLUIDO = 'S' WHERE ID_OS = :K"}, RegistroJaExcluido::Texto},
        {"OS excluída lá e alterada aqui", [] { return ordem(false); },
         [](int k) -> Escrever { return [k] { OrdensServico::confirmar("A", k, Hoje.addDays(1), 1, {}); }; },
         {"UPDATE OS SET EXCLUIDO = 'S' WHERE ID_OS = :K"}},
        {"OS concluída excluída lá e alterada aqui", [] { return ordem(true); },
         [](int k) -> Escrever { return [k] { OrdensServico::confirmar("A", k, Hoje.addDays(1), 1, {}); }; },
         {"UPDATE OS SET EXCLUIDO = 'S' WHERE ID_OS = :K"}},
        {"OS excluída lá e concluída aqui", [] { return ordem(false); },
         [](int k) -> Escrever { return [k] { OrdensServico::concluir(k, Hoje); }; },
         {"UPDATE OS SET EXCLUIDO = 'S' WHERE ID_OS = :K"}},
        {"OS excluída lá e conclusão cancelada aqui", [] { return ordem(true); },
         [](int k) -> Escrever { return [k] { OrdensServico::cancelarConclusao(k); }; },
         {"UPDATE OS SET EXCLUIDO = 'S' WHERE ID_OS = :K"}},
    };
    return c;
}

// Everything these doors could write: the records, the register and its movements, stock,
// points, the recycle bin and the audit trail.
QStringList retrato()
{
    static const QStringList tabelas = {"PAGAR",    "PAGAR_DETALHE", "CHEQUE",        "ROYAULTS_PAGAMENTO",
                                        "FUNCIONARIO_PAGAMENTO", "REPASSE", "REPASSE_PEDIDO", "OS",
                                        "OS_ITEM",  "PONTOS_CELULA", "ANULACAO",      "CAIXA",
                                        "ADIC_CAIXA", "RET_CAIXA",   "MATERIA",       "ESTOQUE"};
    QStringList r;
    for (const QString& t : tabelas)
        r << t + u':' << linhasDe(comNomes("SELECT * FROM %1 ORDER BY 1", {t}));
    return r + logs();
}

// What this workstation's write left the user with: the refusal it threw, or the texts shown.
QStringList dito(const Escrever& op, ScriptedDialogs& d)
{
    d.clear();
    try {
        op();
    } catch (const SqlError& e) {
        return {e.message()};
    }
    return d.texts();
}

} // namespace

class TstEscritaComoLida : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        todosOsDireitos();
        Clock::setFixed(QDateTime(Hoje, QTime(9, 30)));
    }

    void escrita_data()
    {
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
        TestDatabase t;
        ScriptedDialogs d;
        executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, "
                 "ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 1, 'MARIA', 1000, 1000, 0, 0, 0, 0)",
                 {{"D", Hoje}});
        const int chave = c.criar();
        const Escrever escrever = c.abrir(chave);
        if (outraEstacao) {
            const QStringList laFora = c.laFora;
            OutraEstacao b(t.path(), [&](Database& db) {
                Transaction tx(db);
                for (const QString& sql : laFora)
                    executarEm(db, sql, chave);
                tx.commit();
            });
            QVERIFY(b.terminar());
            QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
        }
        const QStringList antes = retrato();
        const QStringList texto = dito(escrever, d);
        if (!outraEstacao) {
            // Alone, the same write is made: the guard refuses only what changed elsewhere.
            QVERIFY2(texto.isEmpty() || !texto.first().contains(QLatin1String("Nada foi Gravado")), qPrintable(texto.join(u'|')));
            QVERIFY(retrato() != antes);
            return;
        }
        QCOMPARE(texto, QStringList{c.recusa});
        QCOMPARE(retrato(), antes);
    }
};

QTEST_MAIN(TstEscritaComoLida)
#include "tst_escritacomolida.moc"
