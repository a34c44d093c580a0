// The text searches of the catalogue's lists and report filters, side by side: each list
// holds the same names and must find the same ones.

#include "ConsultaEstoqueRede.h"
#include "Conjuntos.h"
#include "Cores.h"
#include "Empresas.h"
#include "Materia.h"
#include "OrdemTela.h"
#include "Produtos.h"
#include "RelatoriosCatalogo.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QTest>
#include <functional>

namespace {

// Every list receives these six names. Each pair differs only in a wildcard or escape character
// against a plain one ("100%" and "1000", "A_B" and "AXB", "C\\D" and "CD"). A search that let %,
// _ or backslash act as a pattern would return both names of a pair. The apostrophe checks that
// quotes reach the query intact.
const QStringList Nomes = {"D'AGUA 100%", "D'AGUA 1000", "A_B", "AXB", "C\\D", "CD"};

// A name exactly as wide as its column.
QString comprido(int largura) { return QString("COMPRIDO-").repeated(20).left(largura); }

// One searched list: its label for failure messages, the column width that sizes the long name, a
// callback that stores one name, and one that runs the list's own search and returns the names it
// finds.
struct Lista {
    QString nome;
    int largura; // the searched column's width
    std::function<void(const QString&)> incluir;
    std::function<QStringList(const QString&)> buscar;
};

QStringList nomesDe(Sql& q, const char* coluna)
{
    QStringList out;
    while (q.next())
        out << q.text(coluna);
    return out;
}

// An empty optional gives a one-element marker instead of an empty list. A case that expects no
// rows therefore still fails, and the failure message shows the marker.
QStringList nomesDe(std::optional<Sql> q, const char* coluna)
{
    if (!q)
        return {"(nada carregado)"};
    return nomesDe(*q, coluna);
}

// Built anew on each call. The three report entries store nothing: they search the rows written by
// the products, sets and raw-materials entries, whose widths they share, and they pass the text
// through FormataConsultaMutipla on DESCRICAO.
QList<Lista> listas()
{
    using namespace RegistroCores;
    // Products and sets are each stored with a stock row on colour 1 and fabric 1, using set 0 or
    // product 0 for the other side.
    auto produto = [](const QString& d) {
        Sql("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO) VALUES (:P, 0, 1, 1)")
            .bind("P", novoProduto(d)).exec();
    };
    auto conjunto = [](const QString& d) {
        const int id = inserir("INSERT INTO CONJUNTO (DESCRICAO) VALUES (:D) RETURNING ID_CONJUNTO", d);
        Sql("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO) VALUES (0, :C, 1, 1)").bind("C", id).exec();
    };
    auto relatorio = [](RelatoriosCatalogo::Tipo tipo, const QString& t) {
        QStringList out;
        for (const auto& l : RelatoriosCatalogo::listaSimples(tipo, std::nullopt, FormataConsultaMutipla(t, "DESCRICAO")))
            out << l.descricao;
        return out;
    };
    return {
        {"matérias", 90, [](const QString& d) { novaMateria(d); },
         [](const QString& t) { return nomesDe(Materias::pesquisar(Materias::Busca::Descricao, t), "DESCRICAO"); }},
        {"cores", 20, [](const QString& d) { novaCor(d); },
         [](const QString& t) {
             Sql q = pesquisar(Lado::Cor, Busca::Cor, t);
             return nomesDe(q, "COR");
         }},
        {"cores de estofado", 20, [](const QString& d) { novoEstofado(d); },
         [](const QString& t) {
             Sql q = pesquisar(Lado::Estofado, Busca::Cor, t);
             return nomesDe(q, "COR");
         }},
        {"produtos", 90, produto,
         [](const QString& t) {
             Produtos::FiltroLista f;
             f.texto = t;
             return nomesDe(Produtos::listar(f), "DESCRICAO");
         }},
        {"conjuntos", 90, conjunto,
         [](const QString& t) {
             return nomesDe(RegistroConjuntos::pesquisar(RegistroConjuntos::Busca::Descricao, t), "DESCRICAO");
         }},
        {"empresas", 50,
         [](const QString& d) {
             Sql("INSERT INTO EMPRESA (NOME, IDENTIFICACAO, PROPRIA, MATRIZ) VALUES (:N, 'x', 'N', 'N')").bind("N", d).exec();
         },
         [](const QString& t) {
             Sql q = Empresas::pesquisar(t);
             return nomesDe(q, "NOME");
         }},
        {"estoque de outra loja", 90,
         [](const QString& d) {
             // Static, so the key keeps rising across calls and data rows: each stored name gets a
             // new product key in shop 3 and a stock row under that key.
             static int id = 0;
             produtoDaLoja(3, ++id, d, "1,00", "1,00", "N");
             estoqueDaLoja(3, id, 1, 1, 1);
         },
         [](const QString& t) {
             QStringList out;
             // Searches shop 3, the same shop the storing callback writes to.
             for (const auto& l : RemoteStockQuery().porDescricao(3, t))
                 out << l.descricao;
             return out;
         }},
        {"relatório de produtos", 90, [](const QString&) {}, // the products above
         [relatorio](const QString& t) { return relatorio(RelatoriosCatalogo::Tipo::Produto, t); }},
        {"relatório de conjuntos", 90, [](const QString&) {},
         [relatorio](const QString& t) { return relatorio(RelatoriosCatalogo::Tipo::Conjunto, t); }},
        {"relatório de matérias", 90, [](const QString&) {},
         [](const QString& t) {
             Sql q = Materias::relatorio(std::nullopt, FormataConsultaMutipla(t, "DESCRICAO"));
             return nomesDe(q, "DESCRICAO");
         }},
    };
}

// Resets the session and sets the user before any insert. It then gives each list the six names
// plus the name exactly as wide as its column. The report entries ignore both, because their rows
// are already there.
void preencher()
{
    Sessao::atual() = Sessao{};
    Sessao::atual().usuario = "ADMIN";
    for (const Lista& l : listas()) {
        for (const QString& n : Nomes)
            l.incluir(n);
        l.incluir(comprido(l.largura));
    }
}

// Takes a copy and sorts it, because each list returns rows in its own order while the expected
// lists are written sorted ('%' sorts before '0', so "D'AGUA 100%" comes first).
QStringList ordenados(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

class TstPesquisas : public QObject {
    Q_OBJECT
private slots:
    // A lone % must find only the name that holds it, not every row. The lower-case rows show that
    // the search ignores case and keeps the apostrophe.
    void everyListFindsTheSame_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("percent") << "100%" << QStringList{"D'AGUA 100%"};
        QTest::newRow("lone percent") << "%" << QStringList{"D'AGUA 100%"};
        QTest::newRow("underscore") << "_" << QStringList{"A_B"};
        QTest::newRow("backslash") << "\\" << QStringList{"C\\D"};
        QTest::newRow("lower case") << "agua" << QStringList{"D'AGUA 100%", "D'AGUA 1000"};
        QTest::newRow("quote") << "d'agua 1000" << QStringList{"D'AGUA 1000"};
    }
    void everyListFindsTheSame()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        TestDatabase t;
        preencher();
        // On failure the message runs the search again to show that list's raw, unsorted result.
        for (const Lista& l : listas())
            QVERIFY2(ordenados(l.buscar(texto)) == esperado,
                     qPrintable(l.nome + ": " + l.buscar(texto).join(" | ")));
    }

    // A text as wide as the column finds its row; a wider one (a box longer than the column,
    // wildcards escaped to twice their length) finds nothing and raises nothing.
    void fullLengthTexts()
    {
        TestDatabase t;
        preencher();
        for (const Lista& l : listas()) {
            const QString nome = comprido(l.largura);
            QVERIFY2(l.buscar(nome.toLower()) == QStringList{nome}, qPrintable(l.nome));
            // No stored name is made of % or _ alone, so an empty result also shows that these
            // characters were matched literally.
            for (const QString& texto : {nome + "X", QString(l.largura, u'%'), QString(l.largura, u'_')})
                QVERIFY2(l.buscar(texto).isEmpty(), qPrintable(l.nome + ": " + texto));
        }
    }
};

QTEST_MAIN(TstPesquisas)
#include "tst_pesquisas.moc"
