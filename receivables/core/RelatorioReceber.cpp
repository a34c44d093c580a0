#include "RelatorioReceber.h"

#include "Anulacoes.h"
#include "Clock.h"
#include "Money.h"
#include "Receber.h"

#include <QHash>

#include <memory>

namespace RelatorioReceber {

namespace {

QString curta(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The report's lines: a year of instalments at a big store is kept as each line's figures, its
// descriptions and customers' names each held once, and a line's texts are written only when
// it is drawn or read.
class LinhasReceber final : public ReportRows {
public:
    struct Linha {
        int receber = 0;
        int pedido = 0;
        bool temPedido = false;
        QDate vencimento, pagamento;   // pagamento: the day a line received was paid; none while owed
        Money valor;
        int descricao = 0, cliente = 0; // in `textos`
        QString cheque;                // " (CH Nº…/bank)" of the cheque that pays it
    };
    explicit LinhasReceber(const QDate& hoje) : m_hoje(hoje) {}
    QList<Linha> linhas;

    int texto(const QString& t)
    {
        auto it = m_indices.constFind(t);
        if (it == m_indices.constEnd()) {
            it = m_indices.insert(t, int(m_textos.size()));
            m_textos.append(t);
        }
        return *it;
    }
    qsizetype count() const override { return linhas.size(); }
    QStringList cells(qsizetype row) const override
    {
        const Linha& l = linhas.at(row);
        return {QString::number(l.receber), m_textos.at(l.descricao) + QStringLiteral(" - ") + m_textos.at(l.cliente) + l.cheque,
                curta(l.vencimento), textoAtraso(l.vencimento, l.pagamento, m_hoje), l.valor.format(),
                l.temPedido ? QString::number(l.pedido) : QString()};
    }

private:
    QDate m_hoje;
    QStringList m_textos;
    QHash<QString, int> m_indices;
};

} // namespace

QString textoAtraso(const QDate& vencimento, const QDate& pagamento, const QDate& hoje)
{
    if (pagamento.isValid())
        return QStringLiteral("QUITADA DIA ") + curta(pagamento);
    const qint64 dias = vencimento.daysTo(hoje);
    if (dias > 0)
        return QStringLiteral("Atraso de %1 dia(s)").arg(dias);
    if (dias == 0)
        return QStringLiteral("Prazo para Hoje");
    return QStringLiteral("Resta(m) %1 dia(s) de Prazo").arg(-dias);
}

QString linhaFiltro(const Filtro& f)
{
    QString s;
    switch (f.status) {
    case Status::Todas: s = QStringLiteral("TODAS"); break;
    case Status::AReceber: s = QStringLiteral("A PAGAR"); break;
    case Status::Recebidas: s = QStringLiteral("PAGAS"); break;
    }
    return s + QStringLiteral(" (De: ") + curta(f.de) + QStringLiteral("   Até: ") + curta(f.ate) + u')';
}

void montar(ReportContent& r, const Filtro& f, Database& db, const std::function<void(const ReportContent&)>& primeiraVista,
            int linhasDaVista)
{
    r.columns = {{QStringLiteral("CÓDIGO"), 0.7},
                 {QStringLiteral("DESCRIÇÃO"), 4.0},
                 {QStringLiteral("VENCIMENTO"), 1.0},
                 // The column's texts are kept whole: a paid line's year of payment is never
                 // cut, nor up to four figures of days late or three of days left.
                 {QStringLiteral("SALDO DE DIAS"), 1.8, Qt::AlignLeft,
                  {textoAtraso({}, QDate(2000, 12, 28), {}), textoAtraso(QDate(2000, 1, 1), {}, QDate(2027, 5, 18)),
                   textoAtraso(QDate(2002, 9, 26), {}, QDate(2000, 1, 1))}},
                 {QStringLiteral("VALOR R$"), 1.0, Qt::AlignRight},
                 {QStringLiteral("VENDA N.º"), 0.8, Qt::AlignRight}};

    // Received is what was settled with money. An instalment rolled into the debt balance is
    // still to receive while the balance holds it; once refinanced, or closed by a refinancing
    // of its own, its debt is the new plan's instalments and it is left out (counted there).
    // A request not settled yet is still to receive.
    const QString d = QStringLiteral("D"), rec = QStringLiteral("R");
    const QString recebida = Receber::sqlRecebida(d), devida = Receber::sqlDevida(d, rec);
    QString status = QStringLiteral(" AND (") + recebida + QStringLiteral(" OR ") + devida + u')';
    if (f.status == Status::Recebidas)
        status = QStringLiteral(" AND ") + recebida;
    else if (f.status == Status::AReceber)
        status = QStringLiteral(" AND ") + devida;
    const QString onde = QStringLiteral(" WHERE R.EXCLUIDO = 'N' AND D.DATA_VENC BETWEEN :D1 AND :D2") + status;
    const QString texto =
        QStringLiteral("SELECT R.ID_RECEBER, R.DESCRICAO, R.ID_PEDIDO, D.VALOR AS VALOR_PARC, D.DATA_VENC, D.DATA_PAG, "
                       "D.DATA_BAIXA, CASE WHEN ") + recebida + QStringLiteral(" THEN 1 ELSE 0 END AS RECEBIDA, "
                       "C.NOME AS CLIENTE, CH.ID_CHEQUE, CH.BANCO "
                       "FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                       "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE AND ")
        + Anulacoes::naoAnulado("C.ID_CLIENTE")
        + QStringLiteral(" LEFT JOIN CHEQUE CH ON CH.COD_GERAL_CHEQUE = D.COD_GERAL_CHEQUE") + onde
        // The keys last: lines of one day and description (every sale's "(VENDA)") keep one
        // order, read whole or in part.
        + QStringLiteral(" ORDER BY D.DATA_VENC, R.DESCRICAO, R.ID_RECEBER, D.ID_RECEBER_DETALHE");
    const QDate hoje = Clock::today();
    int total = 0;
    Money valorTotal, recebidas, atrasadas, agendadas;
    // The period's lines up to `ate` into `c`; with `somar`, into the report's totals too.
    const auto ler = [&](ReportContent& c, const QDate& ate, bool somar) {
        Sql q(texto, db);
        q.bind(QStringLiteral("D1"), f.de).bind(QStringLiteral("D2"), ate).exec();
        auto linhas = std::make_shared<LinhasReceber>(hoje);
        while (q.next()) {
            LinhasReceber::Linha l;
            l.receber = q.integer(0);
            l.descricao = linhas->texto(q.text(1));
            l.temPedido = !q.isNull(2);
            l.pedido = l.temPedido ? q.integer(2) : 0;
            l.valor = q.money(3);
            l.vencimento = q.date(4);
            // The day it was paid, for a line received; none for a line still owed.
            if (q.integer(7) == 1) {
                l.pagamento = q.date(5);
                if (!l.pagamento.isValid())
                    l.pagamento = q.date(6);
            }
            l.cliente = linhas->texto(q.text(8));
            if (!q.isNull(9))
                l.cheque = QStringLiteral(" (CH Nº") + q.text(9) + u'/' + q.text(10) + u')';
            if (somar) {
                ++total;
                valorTotal += l.valor;
                if (l.pagamento.isValid())
                    recebidas += l.valor;
                else if (l.vencimento.daysTo(hoje) > 0)
                    atrasadas += l.valor;
                else
                    agendadas += l.valor;
            }
            linhas->linhas.append(std::move(l));
        }
        c.addRows(linhas);
    };

    // A long period: its first days are shown at once while the whole is read, both reads on
    // one snapshot. The first days are those up to the day of the line after the first
    // `linhasDaVista`, found along the due dates' index; they are whole, and sorted as the
    // report sorts them. A period with no more lines is read at once.
    if (!primeiraVista || linhasDaVista < 1) {
        ler(r, f.ate, true);
    } else {
        Transaction tx(db);
        Sql corte(QStringLiteral("SELECT FIRST 1 SKIP (:PRIMEIRAS) D.DATA_VENC "
                                 "FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER")
                      + onde + QStringLiteral(" ORDER BY D.DATA_VENC"),
                  db);
        corte.bind(QStringLiteral("PRIMEIRAS"), linhasDaVista).bind(QStringLiteral("D1"), f.de).bind(QStringLiteral("D2"), f.ate).exec();
        if (corte.next()) {
            ReportContent vista = r;
            ler(vista, corte.date(0), false);
            primeiraVista(vista);
        }
        ler(r, f.ate, true);
        tx.commit();
    }
    r.summary << QStringLiteral("TOTAL DE CONTAS: ") + QString::number(total)
              << QStringLiteral("VALOR TOTAL: R$ ") + valorTotal.format()
              << QStringLiteral("Recebidas: R$ ") + recebidas.format()
              << QStringLiteral("Atrasadas: R$ ") + atrasadas.format()
              << QStringLiteral("Agendadas: R$ ") + agendadas.format();
}

} // namespace RelatorioReceber
