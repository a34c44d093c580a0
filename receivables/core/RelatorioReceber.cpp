#include "RelatorioReceber.h"

#include "Anulacoes.h"
#include "Clock.h"
#include "Money.h"

namespace RelatorioReceber {

namespace {

QString curta(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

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

void montar(ReportContent& r, const Filtro& f, Database& db)
{
    r.columns = {{QStringLiteral("CÓDIGO"), 0.7},
                 {QStringLiteral("DESCRIÇÃO"), 4.0},
                 {QStringLiteral("VENCIMENTO"), 1.0},
                 {QStringLiteral("SALDO DE DIAS"), 1.8},
                 {QStringLiteral("VALOR R$"), 1.0, Qt::AlignRight},
                 {QStringLiteral("VENDA N.º"), 0.8, Qt::AlignRight}};

    QString status;
    if (f.status == Status::Recebidas)
        status = QStringLiteral(" AND D.DATA_PAG IS NOT NULL");
    else if (f.status == Status::AReceber)
        status = QStringLiteral(" AND D.DATA_PAG IS NULL");
    Sql q(QStringLiteral("SELECT R.ID_RECEBER, R.DESCRICAO, R.ID_PEDIDO, D.VALOR AS VALOR_PARC, D.DATA_VENC, D.DATA_PAG, "
                         "C.NOME AS CLIENTE, CH.ID_CHEQUE, CH.BANCO "
                         "FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                         "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE AND ")
              + Anulacoes::naoAnulado("C.ID_CLIENTE")
              + QStringLiteral(" LEFT JOIN CHEQUE CH ON CH.COD_GERAL_CHEQUE = D.COD_GERAL_CHEQUE "
                               "WHERE R.EXCLUIDO = 'N' AND D.DATA_VENC BETWEEN :D1 AND :D2")
              + status + QStringLiteral(" ORDER BY D.DATA_VENC, R.DESCRICAO"),
          db);
    q.bind(QStringLiteral("D1"), f.de).bind(QStringLiteral("D2"), f.ate).exec();

    const QDate hoje = Clock::today();
    int total = 0;
    Money valorTotal, recebidas, atrasadas, agendadas;
    while (q.next()) {
        const QDate venc = q.date(QStringLiteral("DATA_VENC"));
        const QDate pag = q.date(QStringLiteral("DATA_PAG"));
        const Money valor = q.money(QStringLiteral("VALOR_PARC"));
        QString descricao = q.text(QStringLiteral("DESCRICAO")) + QStringLiteral(" - ") + q.text(QStringLiteral("CLIENTE"));
        if (!q.value(QStringLiteral("ID_CHEQUE")).isNull())
            descricao += QStringLiteral(" (CH Nº") + q.text(QStringLiteral("ID_CHEQUE")) + u'/'
                         + q.text(QStringLiteral("BANCO")) + u')';
        const QVariant pedido = q.value(QStringLiteral("ID_PEDIDO"));
        r.addDetail({q.text(QStringLiteral("ID_RECEBER")), descricao, curta(venc), textoAtraso(venc, pag, hoje),
                     valor.format(), pedido.isNull() ? QString() : QString::number(pedido.toInt())});
        ++total;
        valorTotal += valor;
        if (pag.isValid())
            recebidas += valor;
        else if (venc.daysTo(hoje) > 0)
            atrasadas += valor;
        else
            agendadas += valor;
    }
    r.summary << QStringLiteral("TOTAL DE CONTAS: ") + QString::number(total)
              << QStringLiteral("VALOR TOTAL: R$ ") + valorTotal.format()
              << QStringLiteral("Recebidas: R$ ") + recebidas.format()
              << QStringLiteral("Atrasadas: R$ ") + atrasadas.format()
              << QStringLiteral("Agendadas: R$ ") + agendadas.format();
}

} // namespace RelatorioReceber
