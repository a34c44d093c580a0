/*
 * Builds the store-credit desk's two printed papers, a collection letter and an account statement,
 * from the customer's instalments. linhasPapel reads the instalments a filter selects and adds
 * each one's interest at the monthly rate, and clientePapel reads the customer's address block.
 * Callers fetch both first and then pass them to cartaCobranca or extratoConta, which fill a
 * ReportContent through the shared title band and signature. Everything except the two readers
 * takes its store data from tParametros().
 */
#include "CrediarioPapeis.h"

#include "Sessao.h"
#include "Receber.h"

#include <QSet>

namespace Crediario {

namespace {

// An invalid date prints as an empty cell, so an unpaid instalment shows a blank payment column
// rather than a placeholder date.
QString data(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The page-size parameters are stored as Money, so their scaled units are divided back into a
// plain double of millimetres.
double milimetros(const Money& m)
{
    return double(m.units()) / Money::Scale;
}

// Title band shared by both papers: the store's trade name, the logo layout, the moment.
void cabecalho(ReportContent& r, const QString& titulo, const QString& subtitulo, const QDateTime& agora)
{
    const Parametros& p = tParametros();
    r.company = p.text(QStringLiteral("NOME_FANTASIA"));
    r.wideLogo = p.flag(QStringLiteral("LOGORELLARGO"));
    r.title = titulo;
    r.filter = subtitulo;
    r.filterInParentheses = false;   // each paper writes its subtitle as it prints
    r.printedAt = QStringLiteral("Impresso em ") + agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The signature line with the store's trade name under it.
void assinatura(ReportContent& r)
{
    r.summary << QString() << QStringLiteral("Ass.: ________________________________________________")
              << tParametros().text(QStringLiteral("NOME_FANTASIA"));
}

} // namespace

// One line per row of the parcelas query, in the query's order. The interest comes from
// jurosParcela using the value, rate, due date, payment date and hoje, and the line's total is the
// value plus that interest.
QList<LinhaPapel> linhasPapel(const QString& idCliente, Filtro filtro, const Money& taxaMensal, const QDate& hoje, Database& db)
{
    QList<LinhaPapel> linhas;
    Sql q = parcelas(idCliente, filtro, db);
    while (q.next()) {
        LinhaPapel l;
        l.parcela = textoParcela(q.integer(QStringLiteral("POSICAO")), q.integer(QStringLiteral("QUANTAS")));
        l.vencimento = q.date(QStringLiteral("DATA_VENC"));
        l.valor = q.money(QStringLiteral("VALOR"));
        l.pagamento = q.date(QStringLiteral("DATA_PAG"));
        l.baixa = q.date(QStringLiteral("DATA_BAIXA"));
        l.juros = jurosParcela(l.valor, taxaMensal, l.vencimento, l.pagamento, hoje);
        l.total = l.valor + l.juros;
        l.forma = q.text(QStringLiteral("FORMA_PAG"));
        // The booklet number is kept only for a paid instalment whose TALAO is not null,
        // zero-padded to four digits, so 12 becomes "0012".
        if (l.pagamento.isValid() && !q.isNull(QStringLiteral("TALAO")))
            l.talao = QString::number(q.integer(QStringLiteral("TALAO"))).rightJustified(4, u'0');
        linhas << l;
    }
    return linhas;
}

// When no customer matches, the default-constructed ClientePapel is returned, and the papers print
// its fields as empty text.
ClientePapel clientePapel(const QString& idCliente, Database& db)
{
    Sql q(QStringLiteral("SELECT COD_CLIENTE, NOME, NOME_FANTASIA, ENDERECO, COMPLEMENTO, FONE_1, FONE_2, FAX, CIDADE, "
                         "ESTADO, CEP FROM CLIENTE WHERE ID_CLIENTE = :C"),
          db);
    q.bind(QStringLiteral("C"), idCliente).exec();
    ClientePapel c;
    if (!q.next())
        return c;
    // The code is trimmed because both papers embed it between punctuation, as in "(0001) name".
    c.codigo = q.text(QStringLiteral("COD_CLIENTE")).trimmed();
    c.nome = q.text(QStringLiteral("NOME"));
    c.nomeFantasia = q.text(QStringLiteral("NOME_FANTASIA"));
    c.endereco = q.text(QStringLiteral("ENDERECO"));
    c.bairro = q.text(QStringLiteral("COMPLEMENTO"));
    c.fone1 = q.text(QStringLiteral("FONE_1"));
    c.fone2 = q.text(QStringLiteral("FONE_2"));
    c.fax = q.text(QStringLiteral("FAX"));
    c.cidade = q.text(QStringLiteral("CIDADE"));
    c.estado = q.text(QStringLiteral("ESTADO"));
    c.cep = q.text(QStringLiteral("CEP"));
    return c;
}

// Known payment constants map to their printed names. Any other value is only upper-cased, so an
// empty form stays empty, and extratoConta leaves it out of the list.
QString formaEmMaiusculas(const QString& forma)
{
    if (forma == Receber::Dinheiro)
        return QStringLiteral("DINHEIRO");
    if (forma == Receber::CartaoVisa)
        return QStringLiteral("VISA");
    if (forma == Receber::CartaoMastercard)
        return QStringLiteral("MASTERCARD");
    if (forma == Receber::CartaoHipercard)
        return QStringLiteral("HIPERCARD");
    if (forma == Receber::Cheque)
        return QStringLiteral("CHEQUE");
    return forma.toUpper();
}

ReportContent cartaCobranca(const ClientePapel& c, const QList<LinhaPapel>& linhas, const QString& mensagem,
                            const QDateTime& agora)
{
    const Parametros& p = tParametros();
    ReportContent r;
    cabecalho(r, QStringLiteral("Carta de Cobrança"), QStringLiteral("(") + c.nome + u')', agora);
    // The letter prints on the page size set in the parameters, unlike the statement, which clears
    // it.
    r.pageMillimetres = QSizeF(milimetros(p.money(QStringLiteral("IMPRESSAOLARGURA"))),
                               milimetros(p.money(QStringLiteral("IMPRESSAOCOMPRIMENTO"))));
    r.columns = {{QStringLiteral("Parcelas"), 0.8},
                 {QStringLiteral("Vencimento"), 1.2},
                 {QStringLiteral("Valor  R$"), 1.2, Qt::AlignRight},
                 {QStringLiteral("Juros R$"), 1.2, Qt::AlignRight},
                 {QStringLiteral("Valor Total R$"), 1.4, Qt::AlignRight}};

    // The store, then the customer.
    r.addGroupHeader(p.text(QStringLiteral("EMPRESA")));
    r.addGroupHeader(p.text(QStringLiteral("ENDERECO")) + QStringLiteral("   ") + p.text(QStringLiteral("MUNICIPIO")) + u'-'
                     + p.text(QStringLiteral("ESTADO")));
    r.addGroupHeader(p.text(QStringLiteral("FONE1")) + QStringLiteral(" / ") + p.text(QStringLiteral("FONE2"))
                     + QStringLiteral("     -     Email: ") + p.text(QStringLiteral("EMAIL")));
    r.addGroupHeader(QStringLiteral("Nome Fantasia: ") + c.nomeFantasia);
    r.addGroupHeader(QStringLiteral("Cliente..............: ") + c.codigo + QStringLiteral(" - ") + c.nome);
    r.addGroupHeader(QStringLiteral("Endereço..........: ") + c.endereco);
    r.addGroupHeader(QStringLiteral("Bairro...............: ") + c.bairro);
    r.addGroupHeader(QStringLiteral("Fone(s).............: ") + c.fone1 + QStringLiteral(" / ") + c.fone2 + QStringLiteral(" / ")
                     + c.fax);
    r.addGroupHeader(QStringLiteral("Cidade...........: ") + c.cidade);
    r.addGroupHeader(QStringLiteral("UF..................: ") + c.estado);
    r.addGroupHeader(QStringLiteral("CEP: ") + c.cep);

    // Only what is still owed: a settled instalment has no place in a collection letter,
    // whatever the desk's list shows.
    Money valor, juros, total;
    for (const LinhaPapel& l : linhas) {
        // A settled instalment (a valid DATA_BAIXA) is skipped both in the rows and in the totals.
        if (l.baixa.isValid())
            continue;
        // The totals cover only the printed lines. For example, open lines of 100.00 and 50.00
        // with interest of 2.00 and 1.00 give "TOTAIS R$ 150.00 3.00 153.00", in Money's own
        // format.
        r.addDetail({l.parcela, data(l.vencimento), l.valor.format(), l.juros.format(), l.total.format()});
        valor += l.valor;
        juros += l.juros;
        total += l.total;
    }
    r.summary << QStringLiteral("TOTAIS R$   %1   %2   %3").arg(valor.format(), juros.format(), total.format());
    r.summary << QString();
    // The free-text message is split on line breaks so each of its lines becomes a separate
    // summary line above the signature.
    r.summary << mensagem.split(u'\n');
    assinatura(r);
    return r;
}

ReportContent extratoConta(const ClientePapel& c, const QList<LinhaPapel>& linhas, OpcaoExtrato opcao,
                           const QDateTime& agora, const QString& login)
{
    // The array is indexed by int(opcao), so the enum's value order must match these three
    // subtitles, or the header names the wrong selection.
    static const QString subtitulos[] = {QStringLiteral("Parcelas A Vencer e Atrasadas"),
                                         QStringLiteral("Apenas Parcelas A Vencer"), QStringLiteral("Apenas Parcelas Atrasadas")};
    ReportContent r;
    cabecalho(r, QStringLiteral("Extrato de Conta"), subtitulos[int(opcao)], agora);
    r.pageMillimetres = QSizeF();   // its own A4 page
    r.columns = {{QStringLiteral("Vencimento"), 1.2},
                 {QStringLiteral("Valor  R$"), 1.2, Qt::AlignRight},
                 {QStringLiteral("Solicitado em"), 1.2},
                 {QStringLiteral("Juros R$"), 1.2, Qt::AlignRight},
                 {QStringLiteral("Valor Total R$"), 1.4, Qt::AlignRight}};

    // Due dates are compared with the printing moment's date, not a separate hoje parameter.
    const QDate hoje = agora.date();
    QList<LinhaPapel> impressas;
    for (const LinhaPapel& l : linhas) {
        // Vencer keeps lines due today or later, Atrasados keeps lines due strictly before today,
        // and the remaining option keeps all. With hoje 10/05, a line due 10/05 is only "a
        // vencer".
        if (opcao == OpcaoExtrato::Vencer && l.vencimento < hoje)
            continue;
        if (opcao == OpcaoExtrato::Atrasados && !(l.vencimento < hoje))
            continue;
        impressas << l;
    }

    // The payment kind and the booklet are the requests' own, as the instalments hold them.
    QStringList formas, taloes;
    Money pago, resto, restoJuros;
    // A paid line adds its face value to pago and contributes its distinct form and booklet, in
    // the order first seen. An unpaid line adds its value to resto and its value plus interest to
    // restoJuros.
    for (const LinhaPapel& l : impressas) {
        if (l.pagamento.isValid()) {
            pago += l.valor;
            const QString f = formaEmMaiusculas(l.forma);
            if (!f.isEmpty() && !formas.contains(f))
                formas << f;
            if (!l.talao.isEmpty() && !taloes.contains(l.talao))
                taloes << l.talao;
        } else {
            resto += l.valor;
            restoJuros += l.total;
        }
    }

    r.addGroupHeader(QStringLiteral("Solicitado em : ") + hoje.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ")
                     + agora.time().toString(QStringLiteral("HH:mm:ss")));
    r.addGroupHeader(QStringLiteral("Solicitado Por: ") + login);
    // The booklets listed come only from the paid lines printed, so the header stays empty when
    // none of them is paid.
    r.addGroupHeader(QStringLiteral("Talão: ") + taloes.join(QStringLiteral(", ")));
    r.addGroupHeader(QStringLiteral("Cliente...........: (") + c.codigo + QStringLiteral(") ") + c.nome);
    r.addGroupHeader(QStringLiteral("Fone(s)..........: ") + c.fone1 + QStringLiteral(" / ") + c.fone2 + QStringLiteral(" / ")
                     + c.fax);
    r.addGroupHeader(QStringLiteral("Parcelas Agendadas"));
    for (const LinhaPapel& l : impressas)
        r.addDetail({data(l.vencimento), l.valor.format(), data(l.pagamento), l.juros.format(), l.total.format()});

    r.summary << QStringLiteral("FORMA DE PAGAMENTO: ") + formas.join(QStringLiteral(", "));
    // The "VALOR TOTAL" is the paid amount only, without interest, while the next two lines cover
    // what is still scheduled.
    r.summary << QStringLiteral("VALOR TOTAL R$ ") + pago.format();
    r.summary << QStringLiteral("Valor Total Restante Agendado: R$ ") + resto.format();
    r.summary << QStringLiteral("Valor Total Restante Agendado com Juros: R$ ") + restoJuros.format();
    assinatura(r);
    // The delivery warning comes after the signature block, so it closes the statement.
    r.summary << QString()
              << QStringLiteral("***  CONFIRA AS MERCADORIAS NO ATO DA ENTREGA, NÃO ACEITAMOS RECLAMAÇÕES POSTERIORES  ***");
    return r;
}

} // namespace Crediario
