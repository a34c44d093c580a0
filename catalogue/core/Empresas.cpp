/*
 * Reads and writes the EMPRESA table. Both queries share one column list and differ only in their
 * WHERE and ORDER BY. Each write runs its statement and an audit log entry inside one Transaction,
 * which is committed only after both have run. identificacaoValida hands the folder-name check to
 * StockExchange::pastaRemota: an identification is accepted exactly when that call returns a
 * value.
 */
#include "Empresas.h"

#include "PesquisaTexto.h"
#include "TrocaEstoque.h"

namespace Empresas {

namespace {

const QString Colunas = QStringLiteral(
    "SELECT ID_EMPRESA, NOME, IDENTIFICACAO, DATA_ULT_ATU, HORA_ULT_ATU, MATRIZ, PROPRIA FROM EMPRESA ");

} // namespace

Sql listar(bool porCodigo)
{
    // porCodigo true orders by key alone. Otherwise the order is by name, with the key breaking
    // ties between equal names so the list order stays stable.
    Sql q(Colunas + (porCodigo ? QStringLiteral("ORDER BY ID_EMPRESA") : QStringLiteral("ORDER BY NOME, ID_EMPRESA")));
    q.exec();
    return q;
}

Sql pesquisar(const QString& texto)
{
    // contemTexto yields both the condition's SQL text and the values it binds, so aplicar must
    // run on q before exec to fill its placeholders.
    const CondicaoSql busca = contemTexto(QStringLiteral("NOME"), texto);
    Sql q(Colunas + QStringLiteral("WHERE ") + busca.texto + QStringLiteral(" ORDER BY NOME, ID_EMPRESA"));
    busca.aplicar(q);
    q.exec();
    return q;
}

bool identificacaoValida(const QString& identificacao)
{
    // A temporary record carrying only the identification is passed. An empty optional from
    // pastaRemota rejects the name.
    EmpresaIntegracao e;
    e.identificacao = identificacao;
    return StockExchange::pastaRemota(e).has_value();
}

int incluir(const DadosEmpresa& d)
{
    Transaction tx;
    Sql ins(QStringLiteral("INSERT INTO EMPRESA (NOME, IDENTIFICACAO, MATRIZ, PROPRIA) "
                           "VALUES (:NOME, :IDENT, :MATRIZ, :PROPRIA) RETURNING ID_EMPRESA"));
    ins.bind(QStringLiteral("NOME"), d.nome)
        .bind(QStringLiteral("IDENT"), d.identificacao)
        .bindFlag(QStringLiteral("MATRIZ"), d.matriz)
        .bindFlag(QStringLiteral("PROPRIA"), d.propria)
        .exec();
    // RETURNING yields one row, and next moves onto it before the generated key is read.
    ins.next();
    const int id = ins.integer(QStringLiteral("ID_EMPRESA"));
    // The log entry goes in before the commit, so it stands or falls together with the insert.
    RegistrarLog(QStringLiteral("Incluiu Empresa -> (") + d.nome + u')');
    tx.commit();
    return id;
}

void alterar(int id, const DadosEmpresa& d)
{
    Transaction tx;
    Sql(QStringLiteral("UPDATE EMPRESA SET NOME = :NOME, IDENTIFICACAO = :IDENT, MATRIZ = :MATRIZ, "
                       "PROPRIA = :PROPRIA WHERE ID_EMPRESA = :ID"))
        .bind(QStringLiteral("NOME"), d.nome)
        .bind(QStringLiteral("IDENT"), d.identificacao)
        .bindFlag(QStringLiteral("MATRIZ"), d.matriz)
        .bindFlag(QStringLiteral("PROPRIA"), d.propria)
        .bind(QStringLiteral("ID"), id)
        .exec()
        .exigirLinha(); // deleted at another workstation meanwhile: nothing is written
    RegistrarLog(QStringLiteral("Alterou Empresa -> (") + d.nome + u')');
    tx.commit();
}

void excluir(int id, const QString& nome)
{
    Transaction tx;
    // As in alterar, exigirLinha stops the delete of a row that is already gone, and it does so
    // before the log entry and the commit.
    Sql(QStringLiteral("DELETE FROM EMPRESA WHERE ID_EMPRESA = :ID")).bind(QStringLiteral("ID"), id).exec().exigirLinha();
    RegistrarLog(QStringLiteral("Excluiu Empresa de Código -> ") + QString::number(id) + QStringLiteral(" (") + nome
                 + u')');
    tx.commit();
}

} // namespace Empresas
