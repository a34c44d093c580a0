/*
 * Lists the partner stores and the stock that the integration tables received for one chosen
 * store, with one row per product and stock summed per product. Every list runs through the
 * private consultar, which puts one fixed condition text into ConsultaBase, binds the store key,
 * then binds the caller's extra values. The store-choice list uses the EXCLUIDO flag, while the
 * description box and the filter panel instead drop keys found in this installation's ANULACAO.
 * The filter panel checks the typed text before it queries, and ordenar then reorders the rows in
 * memory.
 */
#include "ConsultaEstoqueRede.h"

#include "PesquisaTexto.h"
#include "Sessao.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The list: products of one store joined with their stock rows of that store. The condition
// is one of the fixed texts below, never typed text.
const QString ConsultaBase = QStringLiteral(
    "SELECT P.ID_PRODUTO, P.DESCRICAO, SUM(E.ESTOQUE) AS ESTOQUE, SUM(E.SALDO) AS SALDO, "
    "P.VALOR_VENDA, P.VALOR_VAREJO "
    "FROM INTEGRACAO_PRODUTO P "
    "JOIN INTEGRACAO_ESTOQUE E ON E.ID_EMPRESA = P.ID_EMPRESA AND E.ID_PRODUTO = P.ID_PRODUTO "
    "WHERE P.ID_EMPRESA = :EMPRESA AND %1 "
    "GROUP BY P.ID_PRODUTO, P.DESCRICAO, P.VALOR_VENDA, P.VALOR_VAREJO "
    "ORDER BY P.ID_PRODUTO");

// The first variant's filter uses the sender's own flag on the product row.
const QString SoAtivos = QStringLiteral("P.EXCLUIDO = 'N'");
// The second variant's filter ignores EXCLUIDO and drops only products whose key appears in the
// local recycle bin.
const QString ForaDaLixeira = QStringLiteral(
    "NOT EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_PRODUTO = P.ID_PRODUTO)");

} // namespace

QStringList RemoteStockQuery::legendasCampos()
{
    return {QStringLiteral("Código"), QStringLiteral("Referência"), QStringLiteral("Descrição"),
            QStringLiteral("Valor de Venda 1"), QStringLiteral("Valor de Venda 2"), QStringLiteral("Data de Cadastro")};
}

QString RemoteStockQuery::legenda(Campo c)
{
    // The enum's order matches the list, so the cast indexes it directly; an index outside the
    // list gives an empty string instead of failing.
    return legendasCampos().value(int(c));
}

QStringList RemoteStockQuery::legendasOrdem()
{
    return {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Cor"), QStringLiteral("Estofado"),
            QStringLiteral("Qtd. Acabada"), QStringLiteral("Valor Atacado"), QStringLiteral("Valor Varejo")};
}

RemoteStockQuery::RemoteStockQuery(Database& db)
    : m_db(db)
{
}

QVector<EmpresaRemota> RemoteStockQuery::empresas() const
{
    Sql q(QStringLiteral("SELECT ID_EMPRESA, NOME, DATA_ULT_ATU, HORA_ULT_ATU FROM EMPRESA "
                         "WHERE PROPRIA = 'N' ORDER BY NOME"), m_db);
    // Only stores with PROPRIA = 'N' are read, by name, so the installation's own store never
    // appears in the choice.
    q.exec();
    QVector<EmpresaRemota> out;
    while (q.next()) {
        EmpresaRemota e;
        e.idEmpresa = q.integer(QStringLiteral("ID_EMPRESA"));
        e.nome = q.text(QStringLiteral("NOME"));
        e.dataUltAtu = q.date(QStringLiteral("DATA_ULT_ATU"));
        e.horaUltAtu = q.time(QStringLiteral("HORA_ULT_ATU"));
        out << e;
    }
    return out;
}

QString RemoteStockQuery::textoAtualizacao(const EmpresaRemota& e)
{
    // Each part is added only when valid, so a store never received reads "Atualizado em:  às "
    // with both gaps empty.
    return QStringLiteral("Atualizado em: ")
        + (e.dataUltAtu.isValid() ? e.dataUltAtu.toString(QStringLiteral("dd/MM/yyyy")) : QString())
        + QStringLiteral(" às ")
        + (e.horaUltAtu.isValid() ? e.horaUltAtu.toString(QStringLiteral("hh:mm:ss")) : QString());
}

QVector<EstoqueRemoto> RemoteStockQuery::consultar(const QString& condicao, int idEmpresa,
                                                    const std::function<void(Sql&)>& binds) const
{
    // The store key is bound first, so any binds callback runs on a statement that already has
    // :EMPRESA and may add only names used by its own condition.
    Sql q(ConsultaBase.arg(condicao), m_db);
    q.bind(QStringLiteral("EMPRESA"), idEmpresa);
    if (binds)
        binds(q);
    q.exec();
    QVector<EstoqueRemoto> out;
    // Sizes the result once from the row count, so appending each row doesn't grow the vector
    // again.
    out.reserve(q.rowCount());
    while (q.next()) {
        EstoqueRemoto r;
        r.idProduto = q.integer(QStringLiteral("ID_PRODUTO"));
        r.descricao = q.text(QStringLiteral("DESCRICAO"));
        r.estoque = q.int64(QStringLiteral("ESTOQUE"));
        r.saldo = q.int64(QStringLiteral("SALDO"));
        r.valorVenda = q.money(QStringLiteral("VALOR_VENDA"));
        r.valorVarejo = q.money(QStringLiteral("VALOR_VAREJO"));
        out << r;
    }
    return out;
}

QVector<EstoqueRemoto> RemoteStockQuery::porEmpresa(int idEmpresa) const
{
    // Unlike the other searches this one applies no recycle-bin check, so a product in ANULACAO
    // but with EXCLUIDO = 'N' still shows here.
    return consultar(SoAtivos, idEmpresa, {});
}

QVector<EstoqueRemoto> RemoteStockQuery::porDescricao(int idEmpresa, const QString& texto) const
{
    if (texto.isEmpty())
        return consultar(ForaDaLixeira, idEmpresa, {});
    const CondicaoSql busca = contemTexto(QStringLiteral("P.DESCRICAO"), texto, QStringLiteral("TEXTO"));
    // busca is captured by reference, which holds because consultar calls the lambda before this
    // function returns.
    return consultar(ForaDaLixeira + QStringLiteral(" AND ") + busca.texto, idEmpresa,
                     [&](Sql& q) { busca.aplicar(q); });
}

RemoteStockQuery::Busca RemoteStockQuery::buscar(int idEmpresa, Campo campo, const QString& texto) const
{
    Busca b;
    // Marks the result as refused and returns a copy; returning through it skips the query and the
    // audit row below.
    auto recusa = [&](const QString& erro) {
        b.ok = false;
        b.erro = erro;
        return b;
    };

    // "0,00" counts as empty, so an untouched price box lists the whole store rather than
    // searching for zero.
    if (texto.isEmpty() || texto == QLatin1String("0,00")) {
        b.linhas = consultar(ForaDaLixeira, idEmpresa, {});
    } else {
        switch (campo) {
        case Campo::Codigo: {
            // At most nine digits always fit an int (999999999 < 2147483647), so the toInt below
            // can't overflow; the pattern is built once and shared by later calls.
            static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
            if (!digitos.match(texto.trimmed()).hasMatch())
                return recusa(QStringLiteral("Código inválido: %1").arg(texto));
            const int chave = texto.trimmed().toInt();
            b.linhas = consultar(ForaDaLixeira + QStringLiteral(" AND P.ID_PRODUTO = :VALOR"), idEmpresa,
                                 [&](Sql& q) { q.bind(QStringLiteral("VALOR"), chave); });
            break;
        }
        case Campo::Referencia:
            b.linhas = consultar(ForaDaLixeira + QStringLiteral(" AND P.REFERENCIA = :VALOR"), idEmpresa,
                                 [&](Sql& q) { q.bind(QStringLiteral("VALOR"), texto); });
            break;
        case Campo::Descricao:
            b.linhas = porDescricao(idEmpresa, texto);
            break;
        case Campo::ValorVenda1:
        case Campo::ValorVenda2: {
            // An empty optional means the text isn't a price, for example "12,3x", and the search
            // is refused.
            const auto valor = Money::parse(texto);
            if (!valor)
                return recusa(QStringLiteral("Valor inválido: %1").arg(texto));
            const QString coluna = campo == Campo::ValorVenda1 ? QStringLiteral("P.VALOR_VENDA") : QStringLiteral("P.VALOR_VAREJO");
            b.linhas = consultar(ForaDaLixeira + QStringLiteral(" AND ") + coluna + QStringLiteral(" = :VALOR"), idEmpresa,
                                 [&](Sql& q) { q.bind(QStringLiteral("VALOR"), *valor); });
            break;
        }
        case Campo::DataCadastro: {
            // The text must be a real dd/MM/yyyy date; "31/02/2024" is invalid and refused.
            const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
            if (!data.isValid())
                return recusa(QStringLiteral("Data inválida: %1").arg(texto));
            b.linhas = consultar(ForaDaLixeira + QStringLiteral(" AND P.DATA_CADASTRO = :VALOR"), idEmpresa,
                                 [&](Sql& q) { q.bind(QStringLiteral("VALOR"), data); });
            break;
        }
        }
    }
    // Reached only when no recusa returned earlier, so refused texts are never logged.
    if (campo != Campo::DataCadastro)
        RegistrarLog(QStringLiteral("Tentou Localizar Produto de ") + legenda(campo) + QStringLiteral(" -> ") + texto, m_db);
    return b;
}

void RemoteStockQuery::ordenar(QVector<EstoqueRemoto>& linhas, int coluna)
{
    // stable_sort keeps equal rows in their current order; since consultar leaves both colour
    // fields at "-", columns 2 and 3 leave the rows unchanged.
    auto por = [&](auto chave) {
        std::stable_sort(linhas.begin(), linhas.end(),
                         [&](const EstoqueRemoto& a, const EstoqueRemoto& b) { return chave(a) < chave(b); });
    };
    switch (coluna) {
    case 0: por([](const EstoqueRemoto& r) { return r.idProduto; }); break;
    case 1: por([](const EstoqueRemoto& r) { return r.descricao; }); break;
    case 2: por([](const EstoqueRemoto& r) { return r.corProduto; }); break;
    case 3: por([](const EstoqueRemoto& r) { return r.corEstofado; }); break;
    case 4: por([](const EstoqueRemoto& r) { return r.estoque; }); break;
    case 5: por([](const EstoqueRemoto& r) { return r.saldo; }); break;
    case 6: por([](const EstoqueRemoto& r) { return r.valorVenda; }); break;
    case 7: por([](const EstoqueRemoto& r) { return r.valorVarejo; }); break;
    default: break;
    }
}
