#include "AjusteEstoque.h"

#include "Sessao.h"

namespace AjusteEstoque {

QString textoAuditoria(const QString& entidade, const LinhaAjuste& linha, const LegendasEstoque& legendas,
                       int novoEstoque, int novoSaldo)
{
    const int chave = linha.item.idConjunto > 0 ? linha.item.idConjunto : linha.item.idProduto;
    const auto n = [](int v) { return QString::number(v); };
    // Concatenated, not through arg(): a description may hold '%'. The figures come before
    // the description, so a long description can't push them past the log's width.
    return QStringLiteral("Ajustou Estoque do ") + entidade + QStringLiteral(" de Código -> ") + n(chave)
        + QStringLiteral(" - Cor 1 -> ") + n(linha.item.idCor) + QStringLiteral(" - Cor 2 -> ") + n(linha.item.idEstofado)
        + QStringLiteral(" - ") + legendas.estoque + QStringLiteral(": ") + n(linha.estoque) + QStringLiteral(" -> ")
        + n(novoEstoque) + QStringLiteral(" - ") + legendas.saldo + QStringLiteral(": ") + n(linha.saldo)
        + QStringLiteral(" -> ") + n(novoSaldo) + QStringLiteral(" (") + linha.descricao + u')';
}

void gravar(const ItemEstoque& item, std::optional<int> novoEstoque, int novoSaldo, const QString& auditoria)
{
    Transaction tx;
    if (novoEstoque)
        Estoque::ajuste(item, *novoEstoque, novoSaldo);
    else
        Estoque::ajusteSaldo(item, novoSaldo);
    RegistrarLog(auditoria);
    tx.commit();
}

} // namespace AjusteEstoque
