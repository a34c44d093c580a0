/*
 * Reads one order into Dados and turns it into report content for the sale note layouts and the
 * payment booklet. ler runs its queries in sequence: the order header, its first receivable, the
 * customer that receivable names, the items, then that receivable's instalments. Loja::ler takes
 * the letterhead and flags from the session parameters. notaCompleta, notaEconomica and carne
 * share the header and column helpers, and the totals block derives terms from diasPrazo over
 * dataBase. Opcoes can zero every value and supply the walk-in buyer's name.
 */
#include "NotaPedido.h"

#include "Clientes.h"
#include "Clock.h"
#include "Sessao.h"

#include <algorithm>

namespace NotaPedido {

namespace {

// An invalid or null date prints as empty text, so an order without a delivery date shows a blank
// after its label.
QString data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Converts the fixed-point Money parameter back to a plain double in its own units, which the page
// size takes as millimetres.
double milimetros(const Money& m) { return double(m.units()) / Money::Scale; }

QString juntar(const QStringList& partes, const QString& sep)
{
    return partes.join(sep);
}

} // namespace

// i = 0 gives "AVULSO0". The caller must bind the same names that selectPedidos composed.
QString nomeAvulso(int i)
{
    return QStringLiteral("AVULSO") + QString::number(i);
}

QString selectPedidos(int avulsos)
{
    // The statement has no ORDER BY of its own; ORDEM is only exposed as a column.
    QString sql = QStringLiteral("SELECT ID_PEDIDO AS CHAVE, DATA_PEDIDO AS ORDEM FROM PEDIDO "
                                 "WHERE DATA_PEDIDO IS NOT NULL");
    // Only fixed parameter names are composed here; the order numbers are bound.
    for (int i = 0; i < avulsos; ++i)
        sql += QStringLiteral(" OR ID_PEDIDO = :") + nomeAvulso(i);
    return sql;
}

Loja Loja::ler()
{
    const Parametros& p = tParametros();
    Loja l;
    l.nomeFantasia = p.text(QStringLiteral("NOME_FANTASIA"));
    l.empresa = p.text(QStringLiteral("EMPRESA"));
    l.cnpj = p.text(QStringLiteral("CNPJ"));
    l.endereco = p.text(QStringLiteral("ENDERECO"));
    l.municipio = p.text(QStringLiteral("MUNICIPIO"));
    l.estado = p.text(QStringLiteral("ESTADO"));
    l.fone1 = p.text(QStringLiteral("FONE1"));
    l.fone2 = p.text(QStringLiteral("FONE2"));
    l.email = p.text(QStringLiteral("EMAIL"));
    l.slogan = p.text(QStringLiteral("SLOGAN"));
    l.logoLargo = p.flag(QStringLiteral("LOGO_LARGO"));
    l.bandasBrancas = p.flag(QStringLiteral("LOGORELLARGO"));
    l.unidadesCaixa = p.flag(QStringLiteral("UNIDADES_CAIXA"));
    l.calculoPrazo = p.flag(QStringLiteral("CALCULOPRAZO"));
    // Width and length are stored as money-typed parameters and converted with milimetros.
    l.paginaMm = QSizeF(milimetros(p.money(QStringLiteral("IMPRESSAOLARGURA"))),
                        milimetros(p.money(QStringLiteral("IMPRESSAOCOMPRIMENTO"))));
    return l;
}

// The walk-in case is recognised by the customer key alone, read from the order's first
// receivable.
bool Dados::consumidorFinal() const { return cliente.id == Clientes::ConsumidorFinal; }

Dados ler(int pedido, Database& db)
{
    Dados d;
    d.pedido = pedido;
    // REPRESENTANTE = 'S' is part of the join condition, not the WHERE. An order whose employee is
    // not a representative is still found, with an empty seller.
    Sql h(QStringLiteral("SELECT P.DATA_PEDIDO, P.DATA_ENTREGA, P.FORMA_PAG, P.OBS, P.TALAO, F.NOME "
                         "FROM PEDIDO P LEFT JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = P.ID_FUNCIONARIO "
                         "AND F.REPRESENTANTE = 'S' WHERE P.ID_PEDIDO = :PEDIDO"),
          db);
    h.bind(QStringLiteral("PEDIDO"), pedido).exec();
    // An unknown order returns Dados with only pedido set and existe false, and no other query
    // runs.
    if (!h.next())
        return d;
    d.existe = true;
    d.dataPedido = h.date(0);
    d.dataEntrega = h.date(1);
    d.formaPag = h.text(2);
    d.obs = h.text(3);
    d.talao = h.integer(4);
    d.vendedor = h.text(5);

    Sql r(QStringLiteral("SELECT ID_RECEBER, ID_CLIENTE, DESCONTO, CONSUMIDOR FROM RECEBER WHERE ID_PEDIDO = :PEDIDO "
                         "ORDER BY ID_RECEBER"),
          db);
    r.bind(QStringLiteral("PEDIDO"), pedido).exec();
    // Only the first receivable by ID_RECEBER is read, even when the order has several.
    if (r.next()) {
        d.idReceber = r.integer(0);
        d.cliente.id = r.text(1);
        d.desconto = r.money(2);
        // The name is trimmed, so a name of blanks counts as none for comprador().
        d.consumidor = r.text(3).trimmed();
    }
    // Without a receivable, or with an empty customer key, the customer fields stay empty.
    if (!d.cliente.id.isEmpty()) {
        Sql c(QStringLiteral("SELECT NOME, NOME_FANTASIA, ENDERECO, COMPLEMENTO, CIDADE, ESTADO, CEP, FONE_1, FONE_2, FAX, "
                             "RG_INSC_EST, OBSERVACAO FROM CLIENTE WHERE ID_CLIENTE = :CLIENTE"),
              db);
        c.bind(QStringLiteral("CLIENTE"), d.cliente.id).exec();
        if (c.next()) {
            Cliente& k = d.cliente;
            k.nome = c.text(0);
            k.nomeFantasia = c.text(1);
            k.endereco = c.text(2);
            // The customer's COMPLEMENTO column is what the note prints as the district.
            k.bairro = c.text(3);
            k.cidade = c.text(4);
            k.estado = c.text(5);
            k.cep = c.text(6);
            k.fone1 = c.text(7);
            k.fone2 = c.text(8);
            k.fax = c.text(9);
            k.rg = c.text(10);
            k.observacao = c.text(11);
        }
    }

    Sql i(QStringLiteral("SELECT PCP.ID_PRODUTO, PCP.ID_CONJUNTO, PCP.QTD, PCP.VALOR, P.DESCRICAO, P.REFERENCIA, "
                         "P.UNIDADES_CAIXA, C.DESCRICAO, C.REFERENCIA, CO.SIGLA, E.SIGLA "
                         "FROM PRODUTO_CONJUNTO_PEDIDO PCP "
                         "LEFT JOIN PRODUTO P ON P.ID_PRODUTO = PCP.ID_PRODUTO "
                         "LEFT JOIN CONJUNTO C ON C.ID_CONJUNTO = PCP.ID_CONJUNTO "
                         "LEFT JOIN COR CO ON CO.ID_COR = PCP.ID_COR "
                         "LEFT JOIN ESTOFADO E ON E.ID_ESTOFADO = PCP.ID_ESTOFADO "
                         "WHERE PCP.ID_PEDIDO = :PEDIDO ORDER BY PCP.COD_GERAL_P_C_P"),
          db);
    i.bind(QStringLiteral("PEDIDO"), pedido).exec();
    while (i.next()) {
        Item it;
        // A non-null ID_CONJUNTO marks a set. Set 7 becomes "C7" with the set's description and
        // reference, and product 12 becomes "P12" with the product's own.
        const bool conjunto = !i.isNull(1);
        it.tipo = conjunto ? QStringLiteral("C") : QStringLiteral("P");
        it.codigo = it.tipo + QString::number(conjunto ? i.integer(1) : i.integer(0));
        it.descricao = conjunto ? i.text(7) : i.text(4);
        it.referencia = (conjunto ? i.text(8) : i.text(5)).left(4);
        // Sets get 0, so caixas() and pecas() print 0 for them.
        it.unidadesCaixa = conjunto ? 0 : i.integer(6);
        it.cor = i.text(9);
        it.corEstofado = i.text(10);
        it.qtd = i.integer(2);
        it.valor = i.money(3);
        d.itens.append(it);
    }

    // Instalments are read only when a receivable exists. They come by due date, with ties kept in
    // detail-row order.
    if (d.idReceber > 0) {
        Sql p(QStringLiteral("SELECT DATA_VENC, VALOR FROM RECEBER_DETALHE WHERE ID_RECEBER = :RECEBER "
                             "ORDER BY DATA_VENC, ID_RECEBER_DETALHE"),
              db);
        p.bind(QStringLiteral("RECEBER"), d.idReceber).exec();
        while (p.next())
            d.parcelas.append({p.date(0), p.money(1)});
    }
    return d;
}

void gravarConsumidor(int pedido, const QString& nome, Database& db)
{
    // The name is cut to 90 characters. Every receivable row of the order gets it, not only the
    // first.
    Sql(QStringLiteral("UPDATE RECEBER SET CONSUMIDOR = :NOME WHERE ID_PEDIDO = :PEDIDO"), db)
        .bind(QStringLiteral("NOME"), nome.left(90))
        .bind(QStringLiteral("PEDIDO"), pedido)
        .exec();
}

int diasPrazo(const QDate& vencimento, const QDate& base)
{
    if (!vencimento.isValid() || !base.isValid())
        return 0;
    // base.daysTo(vencimento) is negative for a due date before the base. -1 also ends in '1' and
    // becomes -2, while 21 becomes 20 and 30 stays 30.
    int dias = int(base.daysTo(vencimento));
    if (QString::number(dias).endsWith(u'1'))
        --dias;
    return dias;
}

QDate dataBase(const Dados& d, const Loja& loja)
{
    // Counting from delivery needs both the store flag and a valid delivery date. Otherwise the
    // sale date is used, even when it is invalid.
    if (loja.calculoPrazo && d.dataEntrega.isValid())
        return d.dataEntrega;
    return d.dataPedido;
}

QString condicoes(const Dados& d, const Loja& loja)
{
    QStringList dias;
    const QDate base = dataBase(d, loja);
    // Instalments past MaxParcelas are left out. With due dates 30, 60 and 91 days after the base,
    // the result is "30 | 60 | 90 dias".
    for (int k = 0; k < d.parcelas.size() && k < MaxParcelas; ++k)
        dias << QString::number(diasPrazo(d.parcelas[k].vencimento, base));
    if (dias.isEmpty())
        return {};
    return juntar(dias, QStringLiteral(" | ")) + QStringLiteral(" dias");
}

namespace {

// This fixed text replaces every value when Opcoes::zerado is set.
const QString Zero = QStringLiteral("0,00");

// A row of the instalment table: three cells, so the number, the due date and the value each
// stand under their own heading.
QString linhaParcela(const QString& n, const QString& venc, const QString& valor)
{
    return n + u'\t' + venc + u'\t' + valor;
}

QString nomeCliente(const Dados& d, const Opcoes& o)
{
    // A walk-in sale prints the name typed on the screen (Opcoes::consumidor); any other sale
    // prints the registered customer's name.
    return d.consumidorFinal() ? o.consumidor : d.cliente.nome;
}

QString fones(const Cliente& c)
{
    // The separators are always written, so missing phones leave " /  / ".
    return c.fone1 + QStringLiteral(" / ") + c.fone2 + QStringLiteral(" / ") + c.fax;
}

void colunas(ReportContent& r, const Loja& loja)
{
    // The widths are relative. The eight columns must stay in the same order as the eight cells
    // that itens adds.
    r.columns = {{QStringLiteral("Cód."), 0.7},
                 {QStringLiteral("Ref."), 0.5},
                 {QStringLiteral("Descrição do Produto"), 3.2},
                 {loja.unidadesCaixa ? QStringLiteral("Caixas") : QStringLiteral("Cor Produto"), 1.0},
                 {loja.unidadesCaixa ? QStringLiteral("Peças") : QStringLiteral("Cor Estofado"), 1.0},
                 {QStringLiteral("Quantidade"), 0.9, Qt::AlignRight},
                 {QStringLiteral("Valor Unit. R$"), 1.1, Qt::AlignRight},
                 {QStringLiteral("Valor Total R$"), 1.1, Qt::AlignRight}};
}

// The item lines; returns their sum (what the totals block calls the subtotal).
Money itens(ReportContent& r, const Dados& d, const Loja& loja, const Opcoes& o)
{
    Money soma;
    for (const Item& it : d.itens) {
        // With zerado, the unit value is zero, so every total and the returned sum are zero too.
        const Money unit = o.zerado ? Money() : it.valor;
        const Money total = unit.times(it.qtd);
        soma += total;
        // With boxes, qtd 25 and unidadesCaixa 12 print 2 boxes and 1 piece; otherwise these two
        // cells hold the colour initials.
        r.addDetail({it.codigo, it.referencia, it.descricao,
                     loja.unidadesCaixa ? QString::number(it.caixas()) : it.cor,
                     loja.unidadesCaixa ? QString::number(it.pecas()) : it.corEstofado, QString::number(it.qtd),
                     unit.format(), total.format()});
    }
    return soma;
}

QString linhaVenda(const Dados& d)
{
    return QStringLiteral("Data da Venda: ") + data(d.dataPedido) + QStringLiteral("     Data da Entrega: ")
        + data(d.dataEntrega) + QStringLiteral("     Vendedor: ") + d.vendedor + QStringLiteral("     Tipo Venda: ")
        + d.formaPag;
}

// The totals block: observations, subtotal, discount, final value, terms, the instalment
// table, the receipt and signature lines. `parcela` > 0: the boleto of that instalment.
QStringList blocoPagamento(const Dados& d, const Loja& loja, const Opcoes& o, const Money& subtotal, int parcela,
                           const QString& rotuloSubtotal)
{
    const Money desconto = o.zerado ? Money() : d.desconto;
    // With a subtotal of 100,00 and a discount of 10,00, the final value is 90,00; zerado forces
    // all three to "0,00".
    const Money final = subtotal - desconto;
    QStringList b;
    b << QStringLiteral("OBSERVAÇÕES: ") + d.obs;
    b << rotuloSubtotal + u' ' + (o.zerado ? Zero : subtotal.format());
    b << QStringLiteral("(-) OUTROS DESCONTOS R$ ") + (o.zerado ? Zero : desconto.format());
    b << QStringLiteral("(=) VALOR FINAL DA VENDA R$ ") + (o.zerado ? Zero : final.format());
    QStringList linhas;
    // parcela must lie in 1..parcelas.size(), since it indexes the list directly. The single row
    // is always numbered "1", and the remaining rows are blank so the table keeps MaxParcelas
    // rows.
    if (parcela > 0) {
        const Parcela& p = d.parcelas[parcela - 1];
        b << QStringLiteral("Condições de Pagamento: ") + QString::number(diasPrazo(p.vencimento, dataBase(d, loja)))
                 + QStringLiteral(" dias");
        b << QStringLiteral("Detalhes do Pagamento: R$ ") + (o.zerado ? Zero : subtotal.format());
        linhas << linhaParcela(QStringLiteral("1"), data(p.vencimento), o.zerado ? Zero : p.valor.format());
        for (int k = 1; k < MaxParcelas; ++k)
            linhas << QString();
    } else {
        b << QStringLiteral("Condições de Pagamento: ") + condicoes(d, loja);
        b << QStringLiteral("Detalhes do Pagamento: R$ ") + (o.zerado ? Zero : final.format());
        // The table always has MaxParcelas rows: the instalments, a "1 - -" row when there are
        // none, then blanks.
        for (int k = 0; k < MaxParcelas; ++k) {
            if (k < d.parcelas.size()) {
                const Parcela& p = d.parcelas[k];
                linhas << linhaParcela(QString::number(k + 1), data(p.vencimento), o.zerado ? Zero : p.valor.format());
            } else if (k == 0) {
                linhas << linhaParcela(QStringLiteral("1"), QStringLiteral("-"), QStringLiteral("-"));
            } else {
                linhas << QString();
            }
        }
    }
    // The heading row goes in before the collected rows.
    b << linhaParcela(QStringLiteral("Parcela"), QStringLiteral("Vencimento"), QStringLiteral("Valor R$"));
    b << linhas;
    b << QStringLiteral("Recebi as Mercadorias deste pedido em ________/________/____________");
    b << QStringLiteral("Ass.: ______________________________________________________________");
    b << nomeCliente(d, o);
    b << QStringLiteral("***  CONFIRA AS MERCADORIAS NO ATO DA ENTREGA, NÃO ACEITAMOS RECLAMAÇÕES POSTERIORES  ***");
    return b;
}

void cabecalho(ReportContent& r, const Dados& d, const Loja& loja, const QString& titulo)
{
    r.company = loja.nomeFantasia;
    r.wideLogo = loja.logoLargo;
    // The note's logo follows LOGO_LARGO and its bands LOGORELLARGO, each on its own.
    r.whiteBands = loja.bandasBrancas;
    r.pageMillimetres = loja.paginaMm;
    r.title = titulo;
    r.filter = QStringLiteral("PEDIDO No. ") + QString::number(d.pedido);
    // The print time comes from the session clock, not the order.
    r.printedAt = QStringLiteral("Impresso em ") + Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

ReportContent notaCompleta(const Dados& d, const Loja& loja, const Opcoes& o)
{
    ReportContent r;
    // The order of the lines is store letterhead, sale line, then the customer block; itens runs
    // last so the detail rows follow these headers.
    cabecalho(r, d, loja, QStringLiteral("Nota de Venda"));
    colunas(r, loja);
    const Cliente& c = d.cliente;
    r.addGroupHeader(loja.slogan);
    r.addGroupHeader(loja.empresa);
    r.addGroupHeader(loja.endereco + QStringLiteral("   ") + loja.municipio + u'-' + loja.estado);
    r.addGroupHeader(loja.fone1 + QStringLiteral(" / ") + loja.fone2 + QStringLiteral("     -     Email: ") + loja.email);
    r.addGroupHeader(linhaVenda(d));
    r.addGroupHeader(QStringLiteral("Nome Fantasia: ") + c.nomeFantasia);
    r.addGroupHeader(QStringLiteral("Cliente..............: ") + nomeCliente(d, o));
    r.addGroupHeader(QStringLiteral("Endereço..........: ") + c.endereco);
    r.addGroupHeader(QStringLiteral("Bairro...............: ") + c.bairro);
    r.addGroupHeader(QStringLiteral("Cidade...........: ") + c.cidade);
    r.addGroupHeader(QStringLiteral("Fone(s).............: ") + fones(c));
    r.addGroupHeader(QStringLiteral("UF..................: ") + c.estado + QStringLiteral("     CEP: ") + c.cep);
    // The customer key is printed as the CNPJ / CPF.
    r.addGroupHeader(QStringLiteral("CNPJ / CPF......: ") + c.id + QStringLiteral("     RG / Insc. Est.: ") + c.rg);
    r.addGroupHeader(QStringLiteral("Observações.....: ") + c.observacao);
    const Money subtotal = itens(r, d, loja, o);
    r.summary = blocoPagamento(d, loja, o, subtotal, 0, QStringLiteral("SUBTOTAL R$"));
    // The fixed notice is appended after the totals block, only on the full note.
    r.summary << QStringLiteral("     CARO CLIENTE,") << QString()
              << QStringLiteral("          EM VIRTUDE AO ÍNDICE DE INADIMPLÊNCIA, COMUNICAMOS QUE, NÃO ACEITAMOS CHEQUES DE TERCEIROS, E QUE, ")
              << QStringLiteral("     AO ENVIÁ-LOS, FAVOR ANEXAR O CARIMBO DA EMPRESA NO VERSO, EVITANDO ASSIM, EVENTUAIS TRANSTORNOS.")
              << QString() << QStringLiteral("     ATENCIOSAMENTE, A DIREÇÃO");
    return r;
}

ReportContent notaEconomica(const Dados& d, const Loja& loja, const Opcoes& o, int parcela)
{
    // Instalment 2 of 3 gives "(PARCELA 2/3)". The count is of all instalments read, not only the
    // first five.
    const QString titulo = parcela > 0 ? QStringLiteral("Nota de Pedido - Boleto de Pagamento (PARCELA %1/%2)")
                                             .arg(parcela)
                                             .arg(d.parcelas.size())
                                       : QStringLiteral("Nota de Pedido");
    ReportContent r;
    cabecalho(r, d, loja, titulo);
    colunas(r, loja);
    // The lambda captures by reference so the second copy can repeat the same three lines.
    auto blocoPedido = [&] {
        r.addGroupHeader(linhaVenda(d));
        r.addGroupHeader(QStringLiteral("Cliente...........: ") + nomeCliente(d, o));
        r.addGroupHeader(QStringLiteral("Fone(s)..........: ") + fones(d.cliente));
    };
    blocoPedido();
    const QString rotulo = QStringLiteral("(=) SUBTOTAL R$");
    const Money subtotal = itens(r, d, loja, o);
    const QStringList bloco = blocoPagamento(d, loja, o, subtotal, parcela, rotulo);
    // With one copy, the payment block becomes the report's summary and nothing is repeated.
    if (o.umaVia) {
        r.summary = bloco;
        return r;
    }
    // For two copies, the first copy's payment block goes in as group headers so it sits before
    // the separator; the second copy's block becomes the summary.
    for (const QString& l : bloco)
        r.addGroupHeader(l);
    // The second copy, after the separator, with its own head.
    r.addGroupHeader(QStringLiteral("- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -"));
    r.addGroupHeader(loja.nomeFantasia + QStringLiteral("     ") + titulo + QStringLiteral("     (PEDIDO No. ")
                     + QString::number(d.pedido) + u')');
    r.addGroupHeader(loja.slogan);
    blocoPedido();
    QStringList titulos;
    for (const ReportColumn& c : r.columns)
        titulos << c.caption;
    // The column captions, joined with three spaces, head the second copy's items as a text line.
    r.addGroupHeader(titulos.join(QStringLiteral("   ")));
    // The sum is discarded because the same items give the same subtotal as before.
    itens(r, d, loja, o);
    r.summary = bloco;
    return r;
}

QList<Folha> folhasCarne(int pedido, Database& db)
{
    // The inner joins drop any instalment whose receivable lacks a customer or an order. Rows come
    // per receivable, then by due date.
    Sql q(QStringLiteral("SELECT RD.DATA_VENC, RD.VALOR, C.NOME, C.ID_CLIENTE, C.RG_INSC_EST, P.TALAO "
                         "FROM RECEBER_DETALHE RD JOIN RECEBER R ON RD.ID_RECEBER = R.ID_RECEBER "
                         "JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE JOIN PEDIDO P ON P.ID_PEDIDO = R.ID_PEDIDO "
                         "WHERE R.ID_PEDIDO = :COD ORDER BY R.ID_RECEBER, RD.DATA_VENC, RD.ID_RECEBER_DETALHE"),
          db);
    q.bind(QStringLiteral("COD"), pedido).exec();
    QList<Folha> out;
    while (q.next()) {
        Folha f;
        f.vencimento = q.date(0);
        f.valor = q.money(1);
        f.titular = q.text(2);
        // The customer key is printed as the CPF.
        f.cpf = q.text(3);
        f.rg = q.text(4);
        f.talao = q.integer(5);
        out.append(f);
    }
    return out;
}

ReportContent carne(int pedido, const QList<Folha>& folhas, const Loja& loja)
{
    ReportContent r;
    r.company = loja.nomeFantasia;
    r.wideLogo = loja.logoLargo;
    r.title = QStringLiteral("Carnê de Pagamento");
    r.filter = QStringLiteral("PEDIDO No. ") + QString::number(pedido);
    r.printedAt = QStringLiteral("Impresso em ") + Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    r.pageMillimetres = QSizeF(); // A4
    r.columns = {{QStringLiteral("TALÃO"), 0.7},    {QStringLiteral("VENCIMENTO"), 1.0},
                 {QStringLiteral("CPF"), 1.3},      {QStringLiteral("VALOR R$"), 1.0, Qt::AlignRight},
                 {QStringLiteral("PARCELA"), 0.7},  {QStringLiteral("RG"), 1.0},
                 {QStringLiteral("TITULAR"), 2.2},  {QStringLiteral("AUTENTICAÇÃO"), 1.2}};
    const QString loja1 = loja.nomeFantasia + QStringLiteral(" - ") + loja.empresa + QStringLiteral(" - CNPJ: ") + loja.cnpj;
    const QString loja2 = loja.endereco + QStringLiteral(" - ") + loja.municipio + u'-' + loja.estado
        + QStringLiteral(" - Fones: ") + loja.fone1 + QStringLiteral(" / ") + loja.fone2;
    // n counts the leaves of every receivable, so the numbering runs 1/n to n/n across all of them
    // (for example 2/6).
    const int n = int(folhas.size());
    for (int k = 0; k < n; ++k) {
        const Folha& f = folhas[k];
        const QStringList celulas = {QString::number(f.talao), data(f.vencimento), f.cpf, f.valor.format(),
                                     QStringLiteral("%1/%2").arg(k + 1).arg(n), f.rg, f.titular, QString()};
        // Each leaf is added twice, both halves with the store lines above the same cells.
        for (int metade = 0; metade < 2; ++metade) {
            r.addGroupHeader(loja1);
            r.addGroupHeader(loja2);
            r.addDetail(celulas);
        }
    }
    return r;
}

} // namespace NotaPedido
