#include "ConclusaoProducao.h"

#include "Concurrency.h"
#include "Estoque.h"
#include "ItensPedido.h"
#include "Materia.h"
#include "Repasses.h"
#include "Sessao.h"

#include <QHash>

namespace ConclusaoProducao {

namespace {

struct LinhaReceita {
    int materia = 0;
    Money duracao;   // per unit made, three decimals
};

// The recipes read once per conclusion, by owner.
class Receitas {
public:
    explicit Receitas(Database& db) : m_db(db) {}

    const QList<LinhaReceita>& produto(int id) { return ler(m_produtos, QStringLiteral("MATERIA_PRODUTO"), QStringLiteral("ID_PRODUTO"), id); }
    const QList<LinhaReceita>& cor(int id) { return ler(m_cores, QStringLiteral("MATERIA_COR"), QStringLiteral("ID_COR"), id); }
    const QList<LinhaReceita>& estofado(int id)
    {
        return ler(m_estofados, QStringLiteral("MATERIA_ESTOFADO"), QStringLiteral("ID_ESTOFADO"), id);
    }
    // The products of a set with how many of each one set holds.
    const QList<QPair<int, int>>& componentes(int conjunto)
    {
        auto it = m_componentes.find(conjunto);
        if (it != m_componentes.end())
            return *it;
        QList<QPair<int, int>> out;
        Sql q(QStringLiteral("SELECT ID_PRODUTO, DURACAO FROM PRODUTO_CONJUNTO WHERE ID_CONJUNTO = :C AND COALESCE(ID_PRODUTO, 0) <> 0"),
              m_db);
        q.bind(QStringLiteral("C"), conjunto).exec();
        while (q.next())
            out << qMakePair(q.integer(QStringLiteral("ID_PRODUTO")), q.integer(QStringLiteral("DURACAO")));
        return *m_componentes.insert(conjunto, out);
    }

private:
    // The recipe table and its owner column are fixed names from the calls above.
    const QList<LinhaReceita>& ler(QHash<int, QList<LinhaReceita>>& cache, const QString& tabela, const QString& dono, int id)
    {
        auto it = cache.find(id);
        if (it != cache.end())
            return *it;
        QList<LinhaReceita> out;
        Sql q(QStringLiteral("SELECT ID_MATERIA, DURACAO FROM ") + tabela + QStringLiteral(" WHERE ") + dono
                  + QStringLiteral(" = :K AND ID_MATERIA IS NOT NULL"),
              m_db);
        q.bind(QStringLiteral("K"), id).exec();
        while (q.next())
            out << LinhaReceita{q.integer(QStringLiteral("ID_MATERIA")), q.money(QStringLiteral("DURACAO"))};
        return *cache.insert(id, out);
    }

    Database& m_db;
    QHash<int, QList<LinhaReceita>> m_produtos, m_cores, m_estofados;
    QHash<int, QList<QPair<int, int>>> m_componentes;
};

void consumir(QMap<int, Money>& materias, const QList<LinhaReceita>& receita, qint64 unidades)
{
    for (const LinhaReceita& l : receita)
        materias[l.materia] += l.duracao.times(unidades);
}

} // namespace

Movimentos calcular(int repasse, Database& db)
{
    Movimentos m;
    Receitas receitas(db);
    // Every item of the batch, deleted records included: its own rows, then the items of its
    // orders. Read here rather than through SP_REPASSE_ITENS, which keeps only the product of a
    // row naming both a product and a set: its materials come from the product's recipe, but
    // what reaches the stock is the set.
    Sql q(QStringLiteral("SELECT COALESCE(RP.ID_PRODUTO, 0) AS ID_PRODUTO, COALESCE(RP.ID_CONJUNTO, 0) AS ID_CONJUNTO, "
                         "COALESCE(RP.ID_COR, 0) AS ID_COR, COALESCE(RP.ID_ESTOFADO, 0) AS ID_ESTOFADO, "
                         "COALESCE(RP.QTD, 0) AS QTD FROM REPASSE_PEDIDO RP "
                         "WHERE RP.ID_REPASSE = :R AND COALESCE(RP.ID_PEDIDO, 0) = 0 "
                         "UNION ALL "
                         "SELECT COALESCE(PCP.ID_PRODUTO, 0), COALESCE(PCP.ID_CONJUNTO, 0), COALESCE(PCP.ID_COR, 0), "
                         "COALESCE(PCP.ID_ESTOFADO, 0), COALESCE(PCP.QTD, 0) FROM REPASSE_PEDIDO RP "
                         "JOIN PRODUTO_CONJUNTO_PEDIDO PCP ON PCP.ID_PEDIDO = RP.ID_PEDIDO "
                         "WHERE RP.ID_REPASSE = :R AND RP.ID_PEDIDO <> 0"),
          db);
    q.bind(QStringLiteral("R"), repasse).exec();
    while (q.next()) {
        if (q.integer(QStringLiteral("ID_PRODUTO")) == 0 && q.integer(QStringLiteral("ID_CONJUNTO")) == 0)
            continue; // names nothing to make
        Movimentos::Estoque e;
        e.idProduto = q.integer(QStringLiteral("ID_PRODUTO"));
        e.idConjunto = q.integer(QStringLiteral("ID_CONJUNTO"));
        e.idCor = q.integer(QStringLiteral("ID_COR"));
        e.idEstofado = q.integer(QStringLiteral("ID_ESTOFADO"));
        e.qtd = q.integer(QStringLiteral("QTD"));
        const qint64 qtd = e.qtd;
        // Colour and fabric colour are consumed once per unit of each product made.
        const auto acabamento = [&](qint64 unidades) {
            if (e.idCor != 0)
                consumir(m.materias, receitas.cor(e.idCor), unidades);
            if (e.idEstofado != 0)
                consumir(m.materias, receitas.estofado(e.idEstofado), unidades);
        };
        // Materials: the product's recipe when the row names a product, else the set's
        // products'.
        if (e.idProduto != 0) {
            consumir(m.materias, receitas.produto(e.idProduto), qtd);
            acabamento(qtd);
        } else {
            for (const auto& [produto, n] : receitas.componentes(e.idConjunto)) {
                consumir(m.materias, receitas.produto(produto), qint64(n) * qtd);
                acabamento(qint64(n) * qtd);
            }
        }
        m.estoque << e;
    }
    return m;
}

Resultado concluir(int repasse)
{
    Database& db = Database::session();
    return retryOnConflict(QStringLiteral("A produção não foi concluída"), [&] {
        Transaction tx(db);
        // The batch's row taken first: a second workstation waits here and then finds the batch
        // concluded; one deleted (or gone) meanwhile is refused, nothing moved.
        exigirRegistro(Repasses::cadastro(), repasse, Escrita::Alterar, db);
        Sql marcar(QStringLiteral("UPDATE REPASSE SET CONCLUIDO = 'S' WHERE ID_REPASSE = :R AND COALESCE(CONCLUIDO, 'N') = 'N'"), db);
        marcar.bind(QStringLiteral("R"), repasse).exec();
        if (marcar.rowsAffected() == 0)
            return Resultado::JaConcluida;
        Sql dataRepasse(QStringLiteral("SELECT DATA FROM REPASSE WHERE ID_REPASSE = :R"), db);
        dataRepasse.bind(QStringLiteral("R"), repasse).exec();
        dataRepasse.next();
        const QDate data = dataRepasse.date(QStringLiteral("DATA"));
        RegistrarLog(QStringLiteral("Registrou Conclusão de Produção de Código -> ") + QString::number(repasse) + u'('
                         + data.toString(QStringLiteral("dd/MM/yyyy")) + u')',
                     db);

        const Movimentos m = calcular(repasse, db);
        for (auto it = m.materias.cbegin(); it != m.materias.cend(); ++it)
            if (!it->isZero())
                Materias::consumo(it.key(), *it);
        const int semCor = ItensPedido::semCor().value_or(1);
        const int semEstofado = ItensPedido::semEstofado().value_or(1);
        // Stock: the set when the row names one, else the product.
        for (const Movimentos::Estoque& e : m.estoque) {
            const int cor = e.idCor != 0 ? e.idCor : semCor;
            const int estofado = e.idEstofado != 0 ? e.idEstofado : semEstofado;
            const ItemEstoque item = e.idConjunto != 0 ? ItemEstoque::conjunto(e.idConjunto, cor, estofado)
                                                       : ItemEstoque::produto(e.idProduto, cor, estofado);
            Estoque::producaoConcluida(item, e.qtd);
        }
        tx.commit();
        return Resultado::Concluida;
    }, db);
}

QString textoConcluido() { return QStringLiteral("Repasse Registrado como Concluído!"); }
QString textoJaConcluido() { return QStringLiteral("Este Repasse já foi Concluído em outra Estação!"); }

} // namespace ConclusaoProducao
