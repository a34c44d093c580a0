/*
 * Builds the purchase receipt for a paid sale as report content. ler reads the receivable's
 * customer and lines and merges them with the sale's items, seller and order book into Dados.
 * cabecalho fills the title band from the store parameters. montar adds the columns, the item rows
 * and a summary band, taking the payment conditions from condicoes and the total from total. The
 * purchase moment is taken when ler runs, and montar reuses it both for the printed date and as
 * the base of the day counts.
 */
#include "ReciboCompra.h"

#include "Clock.h"
#include "Sessao.h"

namespace ReciboCompra {

namespace {

const QString Titulo = QStringLiteral("Comprovante de Compra");

// Page-size parameters are stored as Money; dividing the raw units by Money::Scale gives the plain
// number the page size takes.
double milimetros(const Money& m)
{
    return double(m.units()) / Money::Scale;
}

// Whole quantities print with no decimals and others with three: 2.0 gives "2" and 1.5 gives
// "1.500".
QString quantidade(double q)
{
    return QString::number(q, 'f', q == qRound64(q) ? 0 : 3);
}

} // namespace

Dados ler(const PagamentoVenda& venda, int idReceber, Database& db)
{
    Dados d;
    d.vendedor = venda.vendedor;
    d.talao = venda.talao;
    d.itens = venda.itens;
    d.momento = Clock::now();

    // The receivable's own customer wins over the sale's when its row has one; a missing row or an
    // empty ID_CLIENTE keeps the sale's customer.
    QString idCliente = venda.idCliente;
    Sql rec(QStringLiteral("SELECT ID_CLIENTE FROM RECEBER WHERE ID_RECEBER = :R"), db);
    rec.bind(QStringLiteral("R"), idReceber).exec();
    if (rec.next() && !rec.text(QStringLiteral("ID_CLIENTE")).isEmpty())
        idCliente = rec.text(QStringLiteral("ID_CLIENTE"));

    Sql cli(QStringLiteral("SELECT COD_CLIENTE, NOME, NOME_FANTASIA, ENDERECO, CIDADE, ESTADO FROM CLIENTE "
                           "WHERE ID_CLIENTE = :C"),
            db);
    cli.bind(QStringLiteral("C"), idCliente).exec();
    QString endereco;
    // With no customer row, cliente and the address stay empty, so the receipt names nobody and a
    // blank remark falls back to an empty text.
    if (cli.next()) {
        // The customer as the entry form's list shows them: by trade name when the store
        // lists customers so and the customer has one.
        const QString fantasia = cli.text(QStringLiteral("NOME_FANTASIA")).trimmed();
        const bool porFantasia = tParametros().flag(QStringLiteral("INVERTER_RAZAO_FANTASIA")) && !fantasia.isEmpty();
        d.cliente = QStringLiteral("(") + cli.text(QStringLiteral("COD_CLIENTE")) + QStringLiteral(") - ")
                    + (porFantasia ? fantasia : cli.text(QStringLiteral("NOME")));
        endereco = cli.text(QStringLiteral("ENDERECO")) + QStringLiteral(" / ") + cli.text(QStringLiteral("CIDADE"))
                   + u'-' + cli.text(QStringLiteral("ESTADO"));
    }
    // Remarks made only of blanks count as none, and the address, as "ENDERECO / CIDADE-ESTADO",
    // is printed instead.
    d.observacao = venda.observacao.trimmed().isEmpty() ? endereco : venda.observacao;

    // Lines come in line-key order, and condicoes and the instalment table take them in this
    // order.
    Sql linhas(QStringLiteral("SELECT DATA_VENC, VALOR FROM RECEBER_DETALHE WHERE ID_RECEBER = :R "
                              "ORDER BY ID_RECEBER, ID_RECEBER_DETALHE"),
               db);
    linhas.bind(QStringLiteral("R"), idReceber).exec();
    while (linhas.next())
        d.parcelas.append({linhas.date(QStringLiteral("DATA_VENC")), linhas.money(QStringLiteral("VALOR"))});
    return d;
}

QString condicoes(const QList<Parcela>& parcelas, const QDate& hoje)
{
    QStringList dias;
    // Only the first MaxParcelas lines count, so a sixth line never adds a day count.
    for (int i = 0; i < parcelas.size() && i < MaxParcelas; ++i) {
        // n is the number of days from hoje to the due date; a line due before hoje gives a
        // negative count.
        qint64 n = hoje.daysTo(parcelas[i].vencimento);
        // A month is counted as 30 days: 31 and 61 read 30 and 60, and tomorrow reads 0.
        if (QString::number(n).endsWith(u'1'))
            n -= 1;
        dias << QString::number(n);
    }
    const QString texto = dias.join(QStringLiteral(" | ")) + QStringLiteral(" dias");
    // Only a single line that counts 0 days (due today or tomorrow) reads as cash; "0 | 30 dias"
    // keeps its counts.
    return texto == QLatin1String("0 dias") ? QStringLiteral("À Vista") : texto;
}

Money total(const Dados& d)
{
    Money t;
    for (const ItemPagamentoVenda& i : d.itens)
        t += i.total;
    return t;
}

void cabecalho(ReportContent& r, const QDateTime& agora)
{
    const Parametros& p = tParametros();
    r.company = p.text(QStringLiteral("NOME_FANTASIA"));
    r.wideLogo = p.flag(QStringLiteral("LOGORELLARGO"));
    r.pageMillimetres = QSizeF(milimetros(p.money(QStringLiteral("LARGURA2"))), milimetros(p.money(QStringLiteral("COMPRIMENTO2"))));
    r.title = Titulo;
    r.titleOnFirstPageOnly = true;
    r.printedAt = QStringLiteral("Impresso em ") + agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void montar(ReportContent& r, const Dados& d)
{
    // The title is kept when cabecalho set it and is filled in otherwise, so montar alone still
    // gives a titled receipt.
    if (r.title.isEmpty())
        r.title = Titulo;
    r.columns = {{QStringLiteral("Cód."), 0.7},
                 {QStringLiteral("Ref."), 0.6},
                 {QStringLiteral("Descrição do Produto"), 3.2},
                 {QStringLiteral("Cor 1"), 1.2},
                 {QStringLiteral("Cor 2"), 1.2},
                 {QStringLiteral("Quantidade"), 0.9, Qt::AlignRight},
                 {QStringLiteral("Valor Unit. R$"), 1.1, Qt::AlignRight},
                 {QStringLiteral("Valor Total R$"), 1.1, Qt::AlignRight}};

    // A Dados built without momento takes the present moment, both for the date line and as the
    // base of the day counts.
    const QDateTime momento = d.momento.isValid() ? d.momento : Clock::now();
    r.addGroupHeader(QStringLiteral("Data da Compra : ") + momento.date().toString(QStringLiteral("dd/MM/yyyy"))
                     + QStringLiteral(" - ") + momento.time().toString(QStringLiteral("HH:mm:ss")));
    r.addGroupHeader(QStringLiteral("Vendedor: ") + d.vendedor);
    r.addGroupHeader(QStringLiteral("Talão: ") + d.talao);
    r.addGroupHeader(QStringLiteral("Cliente...........: ") + d.cliente);

    for (const ItemPagamentoVenda& i : d.itens)
        r.addDetail({i.codigo, i.referencia, i.descricao, i.cor, i.corEstofado, quantidade(i.quantidade),
                     i.unitario.format(), i.total.format()});

    // The total is the sum of the items, not of the lines, and both summary totals print this one
    // value.
    const QString valorTotal = total(d).format();
    r.summary << QStringLiteral("OBSERVAÇÕES: ") + d.observacao
              << QStringLiteral("Condições de Pagamento: ") + condicoes(d.parcelas, momento.date())
              << QStringLiteral("Detalhes do Pagamento: R$ ") + valorTotal
              << QStringLiteral("Parcela     Vencimento     Valor R$");
    // The table holds up to five rows. With no lines, a single placeholder row "1 - -" is printed
    // so the heading is never left without a row, and lines past the fifth are dropped.
    for (int k = 0; k < MaxParcelas; ++k) {
        if (k < d.parcelas.size()) {
            const Parcela& p = d.parcelas[k];
            r.summary << QStringLiteral("%1     %2     %3")
                             .arg(k + 1)
                             .arg(p.vencimento.toString(QStringLiteral("dd/MM/yyyy")), p.valor.format());
        } else if (k == 0) {
            r.summary << QStringLiteral("1     -     -");
        }
    }
    r.summary << QStringLiteral("VALOR TOTAL DA COMPRA R$ ") + valorTotal
              << QStringLiteral("Ass.: ________________________________________________")
              << d.cliente
              << QStringLiteral("***  CONFIRA AS MERCADORIAS NO ATO DA ENTREGA, NÃO ACEITAMOS RECLAMAÇÕES POSTERIORES  ***");
}

} // namespace ReciboCompra
