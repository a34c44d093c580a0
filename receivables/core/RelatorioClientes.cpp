/*
 * Builds the customer reports: a full registration sheet per customer, a short record, a list by
 * city, and a list of the customers on screen with their overdue amounts. montar picks the columns
 * for the layout and reads the customers through the statement clientes builds from a Filtro.
 * linhas then turns each row into detail rows through ficha, resumo or a single city row. Given a
 * first-view callback, montar first reads a limited number of customers so they can be shown
 * early, then reads the full list in the same transaction. montarTela instead reads the selection
 * Clientes gives and sums the overdue debts.
 */
#include "RelatorioClientes.h"

namespace RelatorioClientes {

namespace {

// Date and timestamp columns print as dd/MM/yyyy, and an empty or invalid date prints as nothing;
// any other column prints as its text.
QString valor(const Sql& q, const char* coluna)
{
    const QString c = QString::fromLatin1(coluna);
    const QVariant v = q.value(c);
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
        const QDate d = q.date(c);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    return q.text(c);
}

QString dinheiro(const Sql& q, const char* coluna)
{
    return q.money(QString::fromLatin1(coluna)).format(2);
}

QString cli(const Sql& q)
{
    return u'(' + q.text(QStringLiteral("COD_CLIENTE")) + QStringLiteral(") - ") + q.text(QStringLiteral("NOME"));
}

struct Campo {
    const char* rotulo;
    const char* coluna;
    bool dinheiro = false;
};

// Each field becomes one label-value row, filling the two unnamed columns that montar sets for
// these layouts.
void campos(ReportContent& r, const Sql& q, std::initializer_list<Campo> lista)
{
    for (const Campo& c : lista)
        r.addDetail({QString::fromUtf8(c.rotulo), c.dinheiro ? dinheiro(q, c.coluna) : valor(q, c.coluna)});
}

// The full sheet has the personal data first, then the commercial references, bank references and
// guarantor, each under its own header, followed by a footer note and four signature rows.
void ficha(ReportContent& r, const Sql& q)
{
    r.addGroupHeader(cli(q));
    campos(r, q,
           {{"DATA DO CADASTRO:", "DATA_CADASTRO"}, {"CÓDIGO DO CLIENTE:", "COD_CLIENTE"}, {"CLIENTE NO SPC?", "SPC"},
            {"NOME DO CLIENTE:", "NOME"}, {"CNPJ / CPF:", "ID_CLIENTE"}, {"RG / INSCRIÇÃO ESTADUAL:", "RG_INSC_EST"},
            {"ÓRGÃO EMISSOR:", "ORG_EXP"}, {"DATA DE EXPEDIÇÃO:", "DATA_EXPED"}, {"DATA DE NASCIMENTO:", "DATA_NASCIMENTO"},
            {"NACIONALIDADE:", "NACIONALIDADE"}, {"NATURALIDADE:", "NATURALIDADE"}, {"ESTADO CIVIL:", "EST_CIVIL"},
            {"PROFISSÃO:", "PROFISSAO"}, {"EMPRESA:", "EMPRESA"}, {"ENDEREÇO DE TRABALHO:", "END_TRABALHO"},
            {"CARGO:", "CARGO"}, {"RENDA: R$", "RENDA", true}, {"LIMITE DE CRÉDITO: R$", "LIMITE", true},
            {"NOME DO PAI:", "PAI"}, {"NOME DA MÃE:", "MAE"}, {"NOME DO CÔNJUGE:", "CONJUGE"},
            {"CPF DO CÔNJUGE:", "CPF_CONJUGE"}, {"DATA DE NASCIMENTO DO CÔNJUGE:", "DATA_NASCIMENTO_CONJUGE"},
            {"CASA PRÓPRIA?", "CASA_PROPRIA"}, {"VALOR DO ALUGUEL: R$", "ALUGUEL", true}, {"ENDEREÇO:", "ENDERECO"},
            {"CEP:", "CEP"}, {"BAIRRO:", "COMPLEMENTO"}, {"CIDADE:", "CIDADE"}, {"ESTADO:", "ESTADO"},
            {"TELEFONE:", "FONE_1"}});
    r.addGroupHeader(QStringLiteral("REFERÊNCIAS COMERCIAIS"));
    campos(r, q,
           {{"EMPRESA:", "REF_COM_1"}, {"TELEFONE:", "REF_COM_1_FONE"}, {"EMPRESA:", "REF_COM_2"},
            {"TELEFONE:", "REF_COM_2_FONE"}, {"EMPRESA:", "REF_COM_3"}, {"TELEFONE:", "REF_COM_3_FONE"}});
    r.addGroupHeader(QStringLiteral("REFERÊNCIAS BANCÁRIAS"));
    campos(r, q,
           {{"BANCO:", "REF_BANC_1"}, {"TELEFONE:", "REF_BANC_1_FONE"}, {"BANCO:", "REF_BANC_2"},
            {"TELEFONE:", "REF_BANC_2_FONE"}});
    r.addGroupHeader(QStringLiteral("DADOS DO AVALISTA"));
    campos(r, q,
           {{"CNPJ / CPF:", "AVAL_CPF"}, {"NOME DO AVAL:", "AVAL"}, {"RG / INSCRIÇÃO ESTADUAL:", "AVAL_RG"},
            {"ÓRGÃO EMISSOR:", "AVAL_ORG_EXP"}, {"CLIENTE DA LOJA?", "AVAL_CLIENTE_LOJA"}, {"ENDEREÇO:", "AVAL_ENDERECO"},
            {"BAIRRO:", "AVAL_BAIRRO"}, {"CIDADE:", "AVAL_CIDADE"}, {"PROFISSÃO:", "AVAL_PROFISSAO"},
            {"TELEFONE:", "AVAL_FONE"}, {"ENDEREÇO DE TRABALHO:", "AVAL_END_TRABALHO"}, {"EMPRESA:", "AVAL_EMPRESA"}});
    r.addGroupFooter(QStringLiteral("Obs.: As vendas efetuadas sem o cumprimento correto deste procedimento de cadastro, no "
                                    "caso de não pagamento pelo cliente, será atribuída toda a responsabilidade ao "
                                    "funcionário que efetuou a venda."));
    for (const char* assinatura : {"ASSINATURA DO CLIENTE", "ASSINATURA DO AVALISTA", "VENDEDOR", "PARECER DO CADASTRO"})
        r.addDetail({QString::fromUtf8(assinatura), QStringLiteral("______________________________")});
}

// The short record shows both RAZÃO SOCIAL and NOME FANTASIA, where the full sheet shows only
// NOME.
void resumo(ReportContent& r, const Sql& q)
{
    r.addGroupHeader(cli(q));
    campos(r, q,
           {{"DATA DO CADASTRO:", "DATA_CADASTRO"}, {"CÓDIGO DO CLIENTE:", "COD_CLIENTE"}, {"RAZÃO SOCIAL:", "NOME"},
            {"NOME FANTASIA:", "NOME_FANTASIA"}, {"CNPJ / CPF:", "ID_CLIENTE"}, {"DATA DE EXPEDIÇÃO:", "DATA_EXPED"},
            {"RG / INSCRIÇÃO ESTADUAL:", "RG_INSC_EST"}, {"ÓRGÃO EMISSOR:", "ORG_EXP"}, {"ENDEREÇO:", "ENDERECO"},
            {"CEP:", "CEP"}, {"CIDADE:", "CIDADE"}, {"ESTADO:", "ESTADO"}, {"TELEFONE:", "FONE_1"}});
}

} // namespace

// porCidade matters only for the short report; a full report ignores it. Layout::Tela is never
// chosen here, because montarTela builds that one.
Layout escolherLayout(bool resumido, bool porCidade)
{
    if (resumido)
        return porCidade ? Layout::PorCidade : Layout::Resumido;
    return Layout::Completo;
}

QString titulo(Layout l)
{
    switch (l) {
    case Layout::Completo: return QStringLiteral("Relatório de Clientes");
    case Layout::Resumido: return QStringLiteral("Relatório Resumido de Clientes");
    case Layout::PorCidade: return QStringLiteral("Relatório de Clientes por Cidades");
    case Layout::Tela: return QStringLiteral("Relatório de Clientes  Mostrados na Tela");
    }
    // Reached only for a value outside the enum, which gives an empty title.
    return {};
}

// CHAVE joins city and state with '-', so two cities of one name in different states stay separate
// entries.
QString cidades()
{
    // A NULL city or state and an empty one are the same to the report's filter: one entry.
    return QStringLiteral("SELECT CIDADE AS ORDEM, ESTADO, CIDADE || '-' || ESTADO AS CHAVE FROM ("
                          "SELECT DISTINCT COALESCE(CIDADE, '') AS CIDADE, COALESCE(ESTADO, '') AS ESTADO "
                          "FROM SP_CIDADES_CLIENTES) P");
}

namespace {

// The customers' statement, in the report's order (name, then key: the index on both gives it
// row by row); `primeiras`: only the first rows, bound with PRIMEIRAS.
Sql clientes(const Filtro& f, bool primeiras, Database& db)
{
    // Only the filters that are set add a condition, and only those are bound afterwards. Every
    // placeholder except PRIMEIRAS is bound here exactly once.
    QStringList condicoes;
    if (!f.cliente.isEmpty())
        condicoes << QStringLiteral("ID_CLIENTE = :CLIENTE");
    if (!f.vendedor.isEmpty())
        condicoes << QStringLiteral("ID_FUNCIONARIO = :VENDEDOR");
    // COALESCE lets a NULL city match the empty entry the cidades list shows, so picking that
    // entry finds both kinds of row.
    if (f.porCidade)
        condicoes << QStringLiteral("COALESCE(CIDADE, '') = :CIDADE AND COALESCE(ESTADO, '') = :ESTADO");
    // Adding ID_CLIENTE after NOME fixes the order among equal names, so the first view's rows are
    // the full list's first rows.
    Sql q((primeiras ? QStringLiteral("SELECT FIRST (:PRIMEIRAS) * FROM CLIENTE") : QStringLiteral("SELECT * FROM CLIENTE"))
              + (condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND ")))
              + QStringLiteral(" ORDER BY NOME, ID_CLIENTE"),
          db);
    if (!f.cliente.isEmpty())
        q.bind(QStringLiteral("CLIENTE"), f.cliente);
    if (!f.vendedor.isEmpty())
        q.bind(QStringLiteral("VENDEDOR"), f.vendedor);
    if (f.porCidade)
        q.bind(QStringLiteral("CIDADE"), f.cidade).bind(QStringLiteral("ESTADO"), f.estado);
    return q;
}

// The customers read into the report's lines; the customers read.
int linhas(ReportContent& r, Layout l, Sql& q)
{
    int n = 0;
    // linhas runs the statement itself, so every bind, PRIMEIRAS included, must be set before it
    // is called.
    q.exec();
    while (q.next()) {
        ++n;
        if (l == Layout::PorCidade)
            r.addDetail({cli(q), q.text(QStringLiteral("ENDERECO")),
                         q.text(QStringLiteral("CIDADE")) + u'-' + q.text(QStringLiteral("ESTADO")),
                         q.text(QStringLiteral("NOME_FANTASIA"))});
        else if (l == Layout::Completo)
            ficha(r, q);
        else
            resumo(r, q);
    }
    return n;
}

} // namespace

void montar(ReportContent& r, Layout l, const Filtro& f, Database& db,
            const std::function<void(const ReportContent&)>& primeiraVista, int clientesDaVista)
{
    if (l == Layout::PorCidade)
        r.columns = {{QStringLiteral("CLIENTE"), 3}, {QStringLiteral("ENDEREÇO:"), 3}, {QStringLiteral("CIDADE:"), 2},
                     {QStringLiteral("NOME FANTASIA:"), 2}};
    else
        r.columns = {{QString(), 2}, {QString(), 3}};
    // Without a callback, or with a count below 1, there is no first view, and one plain read
    // fills r.
    if (!primeiraVista || clientesDaVista < 1) {
        Sql q = clientes(f, false, db);
        linhas(r, l, q);
        return;
    }
    // The first customers are read at once along the index and shown while the whole list is
    // read, both reads on one snapshot. A list that fits in the first read is the report itself.
    Transaction tx(db);
    // vista starts as a copy of r, columns included, so the early view is laid out like the
    // report.
    ReportContent vista = r;
    Sql primeiras = clientes(f, true, db);
    primeiras.bind(QStringLiteral("PRIMEIRAS"), clientesDaVista);
    // Fewer rows than asked means the first read already holds every customer. With
    // clientesDaVista 50, a list of 30 customers ends here; a list of exactly 50 may have been
    // cut, so the full read follows.
    if (linhas(vista, l, primeiras) < clientesDaVista) {
        r = std::move(vista);
        tx.commit();
        return;
    }
    // The callback sees the first rows before the full read starts, and r gets its rows only from
    // the second read.
    primeiraVista(vista);
    Sql q = clientes(f, false, db);
    linhas(r, l, q);
    tx.commit();
}

void montarTela(ReportContent& r, const Clientes::Selecao& s, const QDate& hoje, Database& db)
{
    const QHash<QString, Money> dividas = Clientes::dividaAtrasada(hoje, db);
    Sql q = Clientes::consultar(s, true, db);
    r.columns = {{QStringLiteral("CLIENTE"), 4}, {QStringLiteral("VALOR ATRASO R$"), 1, Qt::AlignRight}};
    int qtd = 0;
    Money total;
    while (q.next()) {
        // value() gives a default-constructed Money for a customer absent from dividas, the same
        // value the total starts from.
        const Money v = dividas.value(q.text(QStringLiteral("ID_CLIENTE")));
        r.addDetail({cli(q), v.format(2)});
        ++qtd;
        total = total + v;
    }
    // The count takes in every customer listed, including those with nothing overdue.
    r.summary = {QStringLiteral("Quantidade de Clientes: ") + QString::number(qtd), QStringLiteral("TOTAL: R$ ") + total.format(2)};
}

} // namespace RelatorioClientes
