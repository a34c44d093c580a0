/*
 * Manages raw materials in MATERIA: list and search statements, insertion and change under a
 * unique description, deletion through an ANULACAO row, and stock entries and consumption. Writes
 * that can change a description go through writeIfFree under the single lock name travaDescricao,
 * with descricaoExiste-based tests as the check and the database write as the action. Changes and
 * deletions first pass cadastro() to exigirRegistro. Stock moves add a signed amount inside
 * retryOnConflict instead of writing an absolute figure.
 */
#include "Materia.h"
#include "Anulacoes.h"

#include "Concurrency.h"
#include "PesquisaTexto.h"
#include "Sessao.h"

namespace Materias {

namespace {
// Both fragments end with a space so that the next clause can be appended directly.
const QString colunas = QStringLiteral("SELECT ID_MATERIA, DESCRICAO, QTD_ESTOQUE, UN_MEDIDA, AVISAR FROM MATERIA ");
const QString naoExcluidas = QStringLiteral("WHERE ") + Anulacoes::naoAnulado("MATERIA.ID_MATERIA") + QStringLiteral(" ");
} // namespace

ListQuery lista(bool porCodigo)
{
    // The order column is the key or the description, with no second column to break ties.
    return {colunas + naoExcluidas, {}, porCodigo ? QStringLiteral("ID_MATERIA") : QStringLiteral("DESCRICAO")};
}

Sql listar(bool porCodigo)
{
    const ListQuery l = lista(porCodigo);
    Sql q(l.select + QStringLiteral("ORDER BY ") + l.order);
    q.exec();
    return q;
}

std::optional<Sql> pesquisar(Busca busca, const QString& texto)
{
    switch (busca) {
    // The text is trimmed before parsing, and a non-number yields nullopt rather than a statement.
    // None of the searches adds the naoExcluidas condition that lista uses.
    case Busca::Codigo: {
        bool ok = false;
        const int id = texto.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        Sql q(colunas + QStringLiteral("WHERE ID_MATERIA = :ID ORDER BY DESCRICAO"));
        q.bind(QStringLiteral("ID"), id).exec();
        return q;
    }
    case Busca::Quantidade: {
        const auto qtd = Money::parse(texto);
        if (!qtd)
            return std::nullopt;
        // An exact equality on the stock figure, so only materials whose stock equals the parsed
        // amount match.
        Sql q(colunas + QStringLiteral("WHERE QTD_ESTOQUE = :Q ORDER BY DESCRICAO"));
        q.bind(QStringLiteral("Q"), *qtd).exec();
        return q;
    }
    case Busca::Descricao:
    // Any Busca value other than Codigo and Quantidade searches the description.
    default: {
        const CondicaoSql descricao = contemTexto(QStringLiteral("DESCRICAO"), texto);
        Sql q(colunas + QStringLiteral("WHERE ") + descricao.texto + QStringLiteral(" ORDER BY DESCRICAO"));
        descricao.aplicar(q);
        q.exec();
        return q;
    }
    }
}

bool descricaoExiste(const QString& descricao)
{
    // An exact comparison over every row; materials marked in ANULACAO count too.
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM MATERIA WHERE DESCRICAO = :D"));
    q.bind(QStringLiteral("D"), descricao).exec();
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

namespace {
// Descriptions are checked and written one workstation at a time.
const QString travaDescricao = QStringLiteral("MATERIA.DESCRICAO");
} // namespace

std::optional<int> incluir(const DadosMateria& d)
{
    int id = 0;
    // id is set only inside the write lambda. When writeIfFree returns false, the caller gets
    // nullopt instead of the 0 the variable starts with.
    const bool livre = writeIfFree(travaDescricao, QStringLiteral("A matéria-prima não foi cadastrada"),
                                   [&] { return descricaoExiste(d.descricao); },
                                   [&] {
                                       Sql ins(QStringLiteral("INSERT INTO MATERIA (DESCRICAO, QTD_ESTOQUE, UN_MEDIDA, AVISAR) "
                                                              "VALUES (:D, :Q, :U, :A) RETURNING ID_MATERIA"));
                                       ins.bind(QStringLiteral("D"), d.descricao)
                                           .bind(QStringLiteral("Q"), d.qtdEstoque)
                                           .bind(QStringLiteral("U"), d.unMedida)
                                           .bind(QStringLiteral("A"), d.avisar)
                                           .exec();
                                       ins.next();
                                       id = ins.integer(QStringLiteral("ID_MATERIA"));
                                       RegistrarLog(QStringLiteral("Incluiu Matéria-Prima de Descrição -> (") + d.descricao + u')');
                                   });
    return livre ? std::optional<int>(id) : std::nullopt;
}

const Cadastro& cadastro()
{
    // Built once, on the first call. The first query reads the row with WITH LOCK and always
    // reports 'N', because deletion here is an ANULACAO row, which the second query finds.
    static const Cadastro c{QStringLiteral("SELECT 'N' AS EXCLUIDO FROM MATERIA WHERE ID_MATERIA = :K WITH LOCK"),
                            QStringLiteral("SELECT FIRST 1 1 FROM ANULACAO WHERE ID_MATERIA = :K")};
    return c;
}

bool alterar(int id, const DadosMateria& d, std::optional<Money> qtdLida)
{
    // The stock is written only when the caller gave no figure read earlier or the form changed
    // it. Otherwise QTD_ESTOQUE is left alone: with 10 read and 10 still on the form, a
    // consumption of 2 made elsewhere meanwhile keeps the stored 8.
    const bool recontado = !qtdLida || *qtdLida != d.qtdEstoque;
    // A changed description must be one no other material has.
    const auto tomada = [&] {
        Sql atual(QStringLiteral("SELECT DESCRICAO FROM MATERIA WHERE ID_MATERIA = :ID"));
        atual.bind(QStringLiteral("ID"), id).exec();
        // The material's own unchanged description is not "taken". A missing row counts as
        // changed, so the duplicate test still runs.
        return (!atual.next() || atual.text(QStringLiteral("DESCRICAO")) != d.descricao) && descricaoExiste(d.descricao);
    };
    return writeIfFree(travaDescricao, QStringLiteral("A matéria-prima não foi alterada"), tomada, [&] {
        exigirRegistro(cadastro(), id, Escrita::Alterar);
        Sql upd(recontado ? QStringLiteral("UPDATE MATERIA SET DESCRICAO = :D, QTD_ESTOQUE = :Q, UN_MEDIDA = :U, AVISAR = :A "
                                           "WHERE ID_MATERIA = :ID")
                          : QStringLiteral("UPDATE MATERIA SET DESCRICAO = :D, UN_MEDIDA = :U, AVISAR = :A "
                                           "WHERE ID_MATERIA = :ID"));
        upd.bind(QStringLiteral("D"), d.descricao);
        if (recontado)
            upd.bind(QStringLiteral("Q"), d.qtdEstoque);
        upd.bind(QStringLiteral("U"), d.unMedida).bind(QStringLiteral("A"), d.avisar).bind(QStringLiteral("ID"), id).exec();
        RegistrarLog(QStringLiteral("Alterou Matéria-Prima de Descrição -> (") + d.descricao + u')');
    });
}

std::optional<Money> quantidadeEmEstoque(int id)
{
    Sql q(QStringLiteral("SELECT QTD_ESTOQUE FROM MATERIA WHERE ID_MATERIA = :ID"));
    q.bind(QStringLiteral("ID"), id).exec();
    // An unknown id gives nullopt.
    if (!q.next())
        return std::nullopt;
    return q.money(QStringLiteral("QTD_ESTOQUE"));
}

void excluir(int id, const QString& descricao)
{
    Transaction tx;
    exigirRegistro(cadastro(), id, Escrita::Excluir);
    // The MATERIA row is not deleted; the ANULACAO row hides it from lista and listar through
    // naoExcluidas.
    Sql(QStringLiteral("INSERT INTO ANULACAO (ID_MATERIA) VALUES (:ID)")).bind(QStringLiteral("ID"), id).exec();
    RegistrarLog(QStringLiteral("Excluiu Matéria-Prima de Código -> ") + QString::number(id) + QStringLiteral(" (")
                 + descricao + u')');
    tx.commit();
}

namespace {

void mover(int idMateria, const Money& delta)
{
    // The whole transaction sits inside the retry, so each attempt reruns it from the start.
    // COALESCE treats a NULL stock as 0, so NULL plus 5 stores 5, and an unknown id changes no
    // row.
    retryOnConflict(QStringLiteral("O estoque da matéria-prima não foi alterado"), [&] {
        Transaction tx;
        Sql(QStringLiteral("UPDATE MATERIA SET QTD_ESTOQUE = COALESCE(QTD_ESTOQUE, 0) + :Q WHERE ID_MATERIA = :ID"))
            .bind(QStringLiteral("Q"), delta)
            .bind(QStringLiteral("ID"), idMateria)
            .exec();
        tx.commit();
    });
}

} // namespace

void entrada(int idMateria, const Money& quantidade) { mover(idMateria, quantidade); }
// Consumption is the same move with the amount negated.
void consumo(int idMateria, const Money& quantidade) { mover(idMateria, -quantidade); }

Sql relatorio(std::optional<int> id, const CondicaoSql& palavras, Database& db)
{
    QString texto = colunas;
    // A key takes precedence over the words. With neither, every material is listed, deleted ones
    // included. The statement runs on the db passed in.
    if (id)
        texto += QStringLiteral("WHERE ID_MATERIA = :ID ");
    else if (!palavras.vazia())
        texto += QStringLiteral("WHERE ") + palavras.texto + u' ';
    texto += QStringLiteral("ORDER BY DESCRICAO");
    Sql q(texto, db);
    if (id)
        q.bind(QStringLiteral("ID"), *id);
    else
        palavras.aplicar(q);
    q.exec();
    return q;
}

} // namespace Materias
