/*
 * Builds the purchase receipt of one receivable of a sale and prints it. reciboCompra reads the
 * data and fills heading, logo and body. imprimirReciboCompra prints only if the parameters allow
 * it, the user agrees and podeImprimir passes, then prints one or two copies.
 */
#include "ImpressaoRecibo.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Permissoes.h"
#include "Estilo.h"
#include "Sessao.h"
#include "ReciboCompra.h"
#include "ReportPreview.h"

ReportContent reciboCompra(const PagamentoVenda& venda, int idReceber)
{
    const ReciboCompra::Dados d = ReciboCompra::ler(venda, idReceber);
    ReportContent r;
    // The heading takes the moment read with the data, so every printed copy carries the same
    // time.
    ReciboCompra::cabecalho(r, d.momento);
    r.logo = logoRelatorio();
    ReciboCompra::montar(r, d);
    return r;
}

int imprimirReciboCompra(const PagamentoVenda& venda, int idReceber)
{
    const Parametros& p = tParametros();
    if (!p.flag(QStringLiteral("IMPRIMIR_COMPROVANTES")))
        return 0;
    if (p.flag(QStringLiteral("PERGUNTAR_COMPROVANTES"))
        && !askYesNo(QStringLiteral("Deseja Imprimir o Comprovante de Compra?")))
        return 0;
    if (!podeImprimir())
        return 0;
    // Built once: the second copy shows exactly what the first one did.
    const ReportContent r = reciboCompra(venda, idReceber);
    const int copias = p.flag(QStringLiteral("IMPRIMIR_2COMPROVANTES")) ? 2 : 1;
    for (int i = 0; i < copias; ++i)
        imprimirRelatorio(r);
    return copias;
}
