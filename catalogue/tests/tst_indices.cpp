// Indexes: every recycle-bin column and the audit log's day and login are indexed, and the
// lists leave the deleted records out through the bin's indexes (read from the database's
// own plan of each statement), keeping exactly the records that are not deleted.

#include "Alertas.h"
#include "ComboBusca.h"
#include "Anulacoes.h"
#include "Conjuntos.h"
#include "Cores.h"
#include "ItensPedido.h"
#include "LogConsulta.h"
#include "Materia.h"
#include "PlanoConsulta.h"
#include "Produtos.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitProdutos.h"
#include "Usuarios.h"

#include <QtTest>

namespace {

// Columns that lead some index of the table.
QStringList colunasIndexadas(const QString& tabela)
{
    Sql q("SELECT TRIM(S.RDB$FIELD_NAME) AS COLUNA FROM RDB$INDICES I "
          "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
          "WHERE I.RDB$RELATION_NAME = :T AND S.RDB$FIELD_POSITION = 0");
    q.bind("T", tabela).exec();
    QStringList out;
    while (q.next())
        out << q.text("COLUNA");
    return out;
}

// The bin's probes of a plan: it must name the expected indexes and never read the bin whole.
void verificaPlano(const QString& sql, const QStringList& indices)
{
    const QString plano = planoDaConsulta(sql);
    QVERIFY2(!plano.contains("ANULACAO NATURAL") && !plano.contains("ANL NATURAL"), qPrintable(plano));
    for (const QString& ix : indices)
        QVERIFY2(plano.contains(ix + u')') || plano.contains(ix + u','), qPrintable(ix + " not in " + plano));
}

QList<int> chaves(Sql& q, const QString& coluna)
{
    QList<int> out;
    if (!q.first())
        return out;
    do
        out << q.integer(coluna);
    while (q.next());
    return out;
}

} // namespace

class TstIndices : public QObject {
    Q_OBJECT

private slots:
    void colunasDaLixeiraEDoLogTemIndice()
    {
        TestDatabase t;
        Sql cols("SELECT TRIM(RDB$FIELD_NAME) AS C FROM RDB$RELATION_FIELDS "
                 "WHERE RDB$RELATION_NAME = 'ANULACAO' AND RDB$FIELD_NAME <> 'ID_ANULACAO' "
                 "AND RDB$FIELD_NAME <> 'TIPO_ENTRADA'"); // the purchase kind goes with ID_ENTRADA
        cols.exec();
        const QStringList indexadas = colunasIndexadas("ANULACAO");
        int n = 0;
        while (cols.next()) {
            ++n;
            QVERIFY2(indexadas.contains(cols.text("C")), qPrintable(cols.text("C")));
        }
        QCOMPARE(n, 20);
        const QStringList log = colunasIndexadas("LOG");
        QVERIFY(log.contains("DATA"));
        QVERIFY(log.contains("USUARIO"));
    }

    // The lists' own statements, as the screens run them.
    void listasUsamOsIndicesDaLixeira()
    {
        TestDatabase t;
        const QString B = "IX_ANULACAO_";
        verificaPlano(Materias::listar().textOf(), {B + "ID_MATERIA"});
        // The "Produto:" filter's first page: read from the description index, no sort of the
        // catalogue.
        const QString filtro = ComboBusca::textoPrimeiraPagina(listaFiltroProdutos());
        verificaPlano(filtro, {B + "ID_PRODUTO", "IX_PRODUTO_DESCRICAO_ID"});
        QVERIFY2(!planoDaConsulta(filtro).contains("SORT"), qPrintable(planoDaConsulta(filtro)));
        verificaPlano(Produtos::coresFiltro().textOf(), {B + "ID_COR"});
        verificaPlano(Produtos::estofadosFiltro().textOf(), {B + "ID_ESTOFADO"});
        verificaPlano(RegistroConjuntos::listar().textOf(), {B + "ID_CONJUNTO"});
        verificaPlano(RegistroCores::listar(RegistroCores::Lado::Estofado, true).textOf(), {B + "ID_ESTOFADO"});
        verificaPlano(ItensPedido::catalogo(TipoItem::Produto).textOf(), {B + "ID_PRODUTO"});
        verificaPlano(Usuarios::listar().textOf(), {B + "ID_USUARIO"});
        verificaPlano(Alertas::consultar(TipoAlerta::Pagar).textOf(), {B + "ID_PAGAR", B + "ID_FORNECEDOR"});
        verificaPlano(Alertas::consultar(TipoAlerta::PagFuncionarios).textOf(),
                      {B + "ID_FUNCIONARIO", B + "COD_GERAL_F_P", B + "ID_PEDIDO"});
        // The product screen's list comes in key order straight from the primary key, each
        // product's stock summed through its index: its first rows need no sort of the catalogue.
        const QString produtos = planoDaConsulta(Produtos::listar({})->textOf());
        QVERIFY2(produtos.contains("P ORDER PK_PRODUTO") && !produtos.contains("SORT"), qPrintable(produtos));
        // An order's items, in the order they were written, from the index on the order and
        // the item's key: no walk over every item of every order.
        const QString itens = planoDaConsulta(ItensPedido::consultar(1).textOf());
        QVERIFY2(itens.contains("I ORDER IX_PCP_PEDIDO_COD"), qPrintable(itens));
        // A receivable's lines likewise, from the index on the receivable and the line's key.
        const QString linhas = planoDaConsulta(QStringLiteral("SELECT D.ID_RECEBER_DETALHE, D.VALOR, C.ID_CHEQUE FROM RECEBER_DETALHE D "
                                                              "LEFT JOIN CHEQUE C ON C.COD_GERAL_CHEQUE = D.COD_GERAL_CHEQUE "
                                                              "WHERE D.ID_RECEBER = 1 ORDER BY D.ID_RECEBER, D.ID_RECEBER_DETALHE"));
        QVERIFY2(linhas.contains("D ORDER IX_RECEBER_DETALHE_REC_ID"), qPrintable(linhas));
        // The audit log by day and by login, in the order it was written, from its indexes.
        verificaPlano(LogConsulta::porData(QDate(2024, 1, 2)).textOf(), {"IX_LOG_DATA"});
        verificaPlano(LogConsulta::porUsuario("ADMIN").textOf(), {"IX_LOG_USUARIO"});
    }

    // Every kind the bin knows, integer and text keys alike.
    void cadaTipoDaLixeiraUsaSeuIndice()
    {
        TestDatabase t;
        for (const Anulacoes::Definicao& d : Anulacoes::definicoes()) {
            if (d.lista == Anulacoes::Lista::Compras) {
                // Both kinds of purchase share the bin's ID_ENTRADA.
                for (const QString& tabela : {QStringLiteral("ENTRADA_MATERIA"), QStringLiteral("ENTRADA_PRODUTO")}) {
                    const QString chave = QStringLiteral("ID_") + tabela;
                    verificaPlano(comNomes(QStringLiteral("SELECT T.%1 FROM %2 T WHERE "), {chave, tabela})
                                      + Anulacoes::naoAnulado("T." + chave, d.colunaAnulacao),
                                  {"IX_ANULACAO_ID_ENTRADA"});
                }
                continue;
            }
            const QString sql = comNomes(QStringLiteral("SELECT T.%1 FROM %2 T WHERE "), {d.colunaChave, d.tabela})
                                + Anulacoes::naoAnulado("T." + d.colunaChave, d.colunaAnulacao);
            verificaPlano(sql, {"IX_ANULACAO_" + d.colunaAnulacao});
        }
    }

    void exclusaoDeixaDeForaSoOsAnulados()
    {
        TestDatabase t;
        Sessao::atual().usuario = "ADMIN";
        QList<int> ids;
        for (const char* d : {"ESPUMA", "TECIDO", "MADEIRA"}) {
            Sql q("INSERT INTO MATERIA (DESCRICAO, QTD_ESTOQUE, UN_MEDIDA, AVISAR) VALUES (:D, 1, 'UN', 0) "
                  "RETURNING ID_MATERIA");
            q.bind("D", QString(d)).exec();
            q.next();
            ids << q.integer("ID_MATERIA");
        }
        // Marked twice, and a mark of another kind (0 in this column) beside it.
        Sql("INSERT INTO ANULACAO (ID_MATERIA) VALUES (:K)").bind("K", ids[1]).exec();
        Sql("INSERT INTO ANULACAO (ID_MATERIA) VALUES (:K)").bind("K", ids[1]).exec();
        Sql("INSERT INTO ANULACAO (ID_COR) VALUES (:K)").bind("K", ids[0]).exec();
        Sql lista = Materias::listar(true);
        QCOMPARE(chaves(lista, "ID_MATERIA"), (QList<int>{ids[0], ids[2]}));

        // A link column: 0 or NULL means "no sale" and never hides the row, whatever the bin
        // holds (every mark of another kind has 0 there); a line of a deleted sale leaves.
        const struct {
            int chave;
            QVariant pedido;
        } linhas[] = {{1, QVariant()}, {2, 0}, {3, 7}, {4, 8}};
        for (const auto& l : linhas) {
            Sql ins("INSERT INTO ROYAULTS_PAGAMENTO (COD_GERAL_ROY_P, ID_FORNECEDOR, ID_PEDIDO) VALUES (:K, '1', :P)");
            ins.bind("K", l.chave);
            if (l.pedido.isNull())
                ins.bindNull("P", QMetaType::Int);
            else
                ins.bind("P", l.pedido.toInt());
            ins.exec();
        }
        Sql("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (7)").exec();
        Sql r("SELECT RP.COD_GERAL_ROY_P AS K FROM ROYAULTS_PAGAMENTO RP WHERE "
              + Anulacoes::vinculoNaoAnulado("RP.ID_PEDIDO") + " ORDER BY 1");
        r.exec();
        QCOMPARE(chaves(r, "K"), (QList<int>{1, 2, 4}));
    }
};

QTEST_MAIN(TstIndices)
#include "tst_indices.moc"
