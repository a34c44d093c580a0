#include "RelMovimentoFinanceiro.h"

#include "Anulacoes.h"

#include <algorithm>
#include <functional>

namespace RelMovimentoFinanceiro {

namespace {

const QString Dinheiro = QStringLiteral("Dinheiro");
const QString Visa = QStringLiteral("Cartão de Crédito - Visa");
const QString Master = QStringLiteral("Cartão de Crédito - Mastercard");
const QString Hiper = QStringLiteral("Cartão de Crédito - Hipercard");
const QString Cheque = QStringLiteral("Cheque");
const QString Reposicao = QStringLiteral("Reposição");

QString data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

void ordenar(QList<Movimento>& l)
{
    std::stable_sort(l.begin(), l.end(), [](const Movimento& a, const Movimento& b) {
        if (a.data != b.data)
            return a.data < b.data;
        if (a.valor != b.valor)
            return a.valor < b.valor;
        return a.historico < b.historico;
    });
}

// The first five columns of every movement statement: key, date, value, user, payment kind.
Movimento base(const Sql& q)
{
    Movimento m;
    m.identificador = q.text(0);
    m.data = q.date(1);
    m.valor = q.money(2);
    m.usuario = q.text(3);
    m.formaPag = q.text(4);
    return m;
}

Sql periodo(const QString& texto, const Filtro& f, Database& db)
{
    Sql q(texto, db);
    q.bind(QStringLiteral("DATA1"), f.de).bind(QStringLiteral("DATA2"), f.ate);
    return q;
}

// Settled instalments of receivables; `condicao` picks the kind of receivable. Columns:
// key, settlement date, value, user, payment kind, booklet number, order's booklet number,
// customer code and name, receivable key.
QList<Movimento> baixas(const Filtro& f, const QString& juncaoPedido, const QString& condicao,
                        const std::function<QString(const Sql&)>& historico, Database& db)
{
    QString sql = QStringLiteral("SELECT RD.ID_RECEBER_DETALHE, RD.DATA_BAIXA, RD.VALOR, RD.USUARIO, RD.FORMA_PAG, RD.TALAO, ")
        + (juncaoPedido.isEmpty() ? QStringLiteral("0") : QStringLiteral("P.TALAO"))
        + QStringLiteral(", C.COD_CLIENTE, C.NOME, R.ID_RECEBER FROM RECEBER_DETALHE RD "
                         "JOIN RECEBER R ON R.ID_RECEBER = RD.ID_RECEBER ")
        + juncaoPedido
        + QStringLiteral(" LEFT JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE "
                         "WHERE RD.DATA_BAIXA >= :DATA1 AND RD.DATA_BAIXA <= :DATA2 AND ")
        + condicao;
    if (f.apenasCartoes)
        sql += QStringLiteral(" AND RD.FORMA_PAG <> 'Dinheiro' AND RD.FORMA_PAG <> 'Cheque'");
    Sql q = periodo(sql, f, db);
    q.exec();
    QList<Movimento> out;
    while (q.next()) {
        Movimento m = base(q);
        m.historico = historico(q);
        out.append(m);
    }
    return out;
}

QString clienteTexto(const Sql& q)
{
    return QStringLiteral(") (C") + q.text(7) + u'-' + q.text(8) + QStringLiteral(") -> (") + q.text(4) + u')';
}

} // namespace

QList<Movimento> entradas(const Filtro& f, Database& db)
{
    const QString pedido = QStringLiteral("JOIN PEDIDO P ON P.ID_PEDIDO = R.ID_PEDIDO");
    const QString naoAnulado = Anulacoes::naoAnulado("P.ID_PEDIDO");
    QList<Movimento> out;
    // Sales paid at once (any kind, cheques included).
    out += baixas(f, pedido, QStringLiteral("COALESCE(R.CREDIARIO, 'N') <> 'S' AND ") + naoAnulado,
                  [](const Sql& q) { return QStringLiteral("(V) - (TV") + QString::number(q.integer(6)) + clienteTexto(q); }, db);
    // Store-credit instalments of a sale, and of accounts without a sale (order 0); cheques
    // received there are counted by the cheque desk.
    out += baixas(f, pedido,
                  QStringLiteral("R.CREDIARIO = 'S' AND RD.COMPUTAR = 'S' AND COALESCE(RD.FORMA_PAG, '') <> 'Cheque' AND ")
                      + naoAnulado,
                  [](const Sql& q) {
                      return QStringLiteral("(P) - (TR") + QString::number(q.integer(5)) + QStringLiteral(") (TV")
                          + QString::number(q.integer(6)) + clienteTexto(q);
                  },
                  db);
    out += baixas(f, {},
                  QStringLiteral("R.ID_PEDIDO = 0 AND R.CREDIARIO = 'S' AND RD.COMPUTAR = 'S' "
                                 "AND COALESCE(RD.FORMA_PAG, '') <> 'Cheque'"),
                  [](const Sql& q) { return QStringLiteral("(P) - (TR") + QString::number(q.integer(5)) + QStringLiteral(") (TV0") + clienteTexto(q); },
                  db);
    // Stand-alone receivables.
    out += baixas(f, {},
                  QStringLiteral("R.ID_PEDIDO IS NULL AND COALESCE(R.CREDIARIO, 'N') <> 'S' AND COALESCE(R.EXCLUIDO, 'N') = 'N'"),
                  [](const Sql& q) { return QStringLiteral("(CR) - (CR") + q.text(9) + clienteTexto(q); }, db);
    if (!f.apenasCartoes) {
        Sql q = periodo(QStringLiteral("SELECT ID_ADIC_CAIXA, DATA_ADIC, VALOR, USUARIO, TIPO, DESCRICAO, COALESCE(ID_TIPO, 0) "
                                       "FROM ADIC_CAIXA WHERE DATA_ADIC >= :DATA1 AND DATA_ADIC <= :DATA2"),
                        f, db);
        q.exec();
        while (q.next()) {
            Movimento m = base(q);
            m.formaPag = Reposicao;
            m.historico = (QStringLiteral("(R) -> (") + q.text(4) + QStringLiteral(") - ") + q.text(5));
            m.idTipo = q.integer(6);
            out.append(m);
        }
    }
    if (f.idTipo)
        out.erase(std::remove_if(out.begin(), out.end(), [&](const Movimento& m) { return m.idTipo != *f.idTipo; }), out.end());
    ordenar(out);
    return out;
}

QList<Movimento> saidas(const Filtro& f, Database& db)
{
    QList<Movimento> out;
    if (f.apenasCartoes)
        return out;
    Sql r = periodo(QStringLiteral("SELECT ID_RET_CAIXA, DATA_RET, VALOR, USUARIO, TIPO, DESCRICAO, COALESCE(ID_TIPO, 0) "
                                   "FROM RET_CAIXA WHERE DATA_RET >= :DATA1 AND DATA_RET <= :DATA2"),
                    f, db);
    r.exec();
    while (r.next()) {
        Movimento m = base(r);
        m.historico = QStringLiteral("(S) - ") + r.text(5) + QStringLiteral(" - (") + r.text(4) + u')';
        m.idTipo = r.integer(6);
        out.append(m);
    }
    Sql p = periodo(QStringLiteral("SELECT PD.ID_PAGAR_DETALHE, PD.DATA_PAG, PD.VALOR, PD.USUARIO, PD.FORMA_PAG, P.ID_PAGAR, "
                                   "P.ID_FORNECEDOR, F.NOME FROM PAGAR_DETALHE PD JOIN PAGAR P ON P.ID_PAGAR = PD.ID_PAGAR "
                                   "LEFT JOIN FORNECEDOR F ON F.ID_FORNECEDOR = P.ID_FORNECEDOR "
                                   "WHERE PD.DATA_PAG >= :DATA1 AND PD.DATA_PAG <= :DATA2 AND COALESCE(P.EXCLUIDO, 'N') = 'N' "
                                   "AND COALESCE(PD.COD_GERAL_CHEQUE, 0) = 0"),
                    f, db);
    p.exec();
    while (p.next()) {
        Movimento m = base(p);
        m.historico = (QStringLiteral("(S) - (CP") + p.text(5) + QStringLiteral(") (F") + p.text(6) + u'-' + p.text(7)
                       + QStringLiteral(") -> (") + p.text(4) + u')');
        out.append(m);
    }
    if (f.idTipo)
        out.erase(std::remove_if(out.begin(), out.end(), [&](const Movimento& m) { return m.idTipo != *f.idTipo; }), out.end());
    ordenar(out);
    return out;
}

Money saldoAnterior(const QDate& de, Database& db)
{
    Sql q(QStringLiteral("SELECT FIRST 1 VALOR_FECHA FROM CAIXA WHERE DATA_ABERT < :DATA ORDER BY DATA_ABERT DESC, ID_CAIXA DESC"),
          db);
    q.bind(QStringLiteral("DATA"), de).exec();
    return q.next() ? q.money(0) : Money();
}

void corrigirTipos(Database& db)
{
    Transaction tx(db);
    Sql(QStringLiteral("UPDATE ADIC_CAIXA SET ID_TIPO = 0 WHERE ID_TIPO IS NULL"), db).exec();
    Sql(QStringLiteral("UPDATE RET_CAIXA SET ID_TIPO = 0 WHERE ID_TIPO IS NULL"), db).exec();
    tx.commit();
}

void montar(ReportContent& r, const Filtro& f, Database& db)
{
    r.columns = {{QStringLiteral("Histórico"), 4.5}, {QStringLiteral("Data"), 1.0},
                 {QStringLiteral("Valor (R$)"), 1.1, Qt::AlignRight}, {QStringLiteral("Usuário"), 1.0}};
    const Money anterior = saldoAnterior(f.de, db);
    const QList<Movimento> ent = entradas(f, db);
    const QList<Movimento> sai = saidas(f, db);

    auto porForma = [](const QList<Movimento>& l, const QString& forma) {
        Money s;
        for (const Movimento& m : l)
            if (m.formaPag == forma)
                s += m.valor;
        return s;
    };
    auto total = [](const QList<Movimento>& l) {
        Money s;
        for (const Movimento& m : l)
            s += m.valor;
        return s;
    };
    auto linha = [&](const Movimento& m) { r.addDetail({m.historico, data(m.data), m.valor.format(), m.usuario}); };

    r.addGroupHeader(QStringLiteral("Entradas (+)"));
    for (const Movimento& m : ent)
        linha(m);
    const QList<QPair<QString, QString>> rotEnt = {{QStringLiteral("Entrada em Dinheiro: R$ "), Dinheiro},
                                                   {QStringLiteral("Entrada em Cartão de Crédito - Visa: R$ "), Visa},
                                                   {QStringLiteral("Entrada em Cartão de Crédito - Mastercard: R$ "), Master},
                                                   {QStringLiteral("Entrada em Cartão de Crédito - Hipercard: R$ "), Hiper},
                                                   {QStringLiteral("Entrada em Cheque: R$ "), Cheque},
                                                   {QStringLiteral("Reposições em Dinheiro: R$ "), Reposicao}};
    for (const auto& [rotulo, forma] : rotEnt)
        r.addGroupFooter(rotulo + porForma(ent, forma).format());

    r.addGroupHeader(QStringLiteral("Saídas (-)"));
    for (const Movimento& m : sai)
        linha(m);
    const QList<QPair<QString, QString>> rotSai = {{QStringLiteral("Saída em Dinheiro: R$ "), Dinheiro},
                                                   {QStringLiteral("Saída em Cartão de Crédito - Visa: R$ "), Visa},
                                                   {QStringLiteral("Saída em Cartão de Crédito - Mastercard: R$ "), Master},
                                                   {QStringLiteral("Saída em Cartão de Crédito - Hipercard: R$ "), Hiper},
                                                   {QStringLiteral("Saída em Cheque: R$ "), Cheque}};
    for (const auto& [rotulo, forma] : rotSai)
        r.addGroupFooter(rotulo + porForma(sai, forma).format());

    const Money e = total(ent), s = total(sai);
    r.summary = {QStringLiteral(" Saldo Anterior (R$)        +         Entradas (R$)          -          Saídas (R$)       =       Saldo Atual (R$)"),
                 anterior.format() + QStringLiteral("          ") + e.format() + QStringLiteral("          ") + s.format()
                     + QStringLiteral("          ") + (anterior + e - s).format()};
}

} // namespace RelMovimentoFinanceiro
