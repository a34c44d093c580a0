#include "RelMovimentoFinanceiro.h"

#include "Receber.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace RelMovimentoFinanceiro {

namespace {

const QString Reposicao = QStringLiteral("Reposição");

QString data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QStringList linha(const Movimento& m) { return {m.historico, data(m.data), m.valor.format(), m.usuario}; }

void filtrarTipo(QList<Movimento>& l, const Filtro& f)
{
    if (f.idTipo)
        l.erase(std::remove_if(l.begin(), l.end(), [&](const Movimento& m) { return m.idTipo != *f.idTipo; }), l.end());
}

bool cartao(const QString& forma)
{
    return forma == Receber::CartaoVisa || forma == Receber::CartaoMastercard || forma == Receber::CartaoHipercard;
}

} // namespace

QList<Movimento> entradas(const Filtro& f, Database& db)
{
    QList<Movimento> out = Caixa::entradas(f.de, f.ate, db);
    if (f.apenasCartoes)
        out.erase(std::remove_if(out.begin(), out.end(), [](const Movimento& m) { return !cartao(m.formaPag); }), out.end());
    filtrarTipo(out, f);
    return out;
}

QList<Movimento> saidas(const Filtro& f, Database& db)
{
    if (f.apenasCartoes)
        return {};
    QList<Movimento> out = Caixa::saidas(f.de, f.ate, db);
    // The cash desk marks its withdrawals "(R)" (they can be removed there); over a period
    // every exit is an "(S)".
    for (Movimento& m : out)
        if (m.tipo() == QLatin1String("(R)"))
            m.historico.replace(0, 3, QStringLiteral("(S)"));
    filtrarTipo(out, f);
    return out;
}

namespace {

// The statement of the last register opened before `dia` (its day's, for a later shift):
// every movement made before `dia` is in it or in its previous balance; nullopt when no
// register was opened before.
std::optional<Caixa::Extrato> extratoAntesDe(const QDate& dia, Database& db)
{
    Sql q(QStringLiteral("SELECT FIRST 1 ID_CAIXA FROM CAIXA WHERE DATA_ABERT < :DATA ORDER BY DATA_ABERT DESC, ID_CAIXA DESC"),
          db);
    q.bind(QStringLiteral("DATA"), dia).exec();
    if (!q.next())
        return std::nullopt;
    return Caixa::extrato(q.integer(0), db);
}

// The last register opened on or before `dia`.
std::optional<Caixa::Extrato> extratoAte(const QDate& dia, Database& db)
{
    return extratoAntesDe(dia.addDays(1), db);
}

bool temMovimento(const Caixa::Extrato& e, const std::function<bool(const QDate&)>& dia)
{
    for (const QList<Movimento>* l : {&e.listaEntradas, &e.listaSaidas})
        for (const Movimento& m : *l)
            if (dia(m.data))
                return true;
    return false;
}

} // namespace

Money saldoAnterior(const QDate& de, Database& db)
{
    // The money at the period's first instant: the register the drawer was in then (opened
    // before the first day, perhaps still open, perhaps closed after midnight) ended on its
    // closing (its statement's current balance while open), less what its movements from the
    // first day on brought: those are the period's, counted there and only there.
    Transaction tx(db);
    const std::optional<Caixa::Extrato> e = extratoAntesDe(de, db);
    if (!e) {
        tx.commit();
        return Money();
    }
    Money s = e->aberto ? e->saldoAtual() : Caixa::saldos(e->idCaixa, db).total;
    tx.commit();
    for (const Movimento& m : e->listaEntradas)
        if (m.data >= de)
            s -= m.valor;
    for (const Movimento& m : e->listaSaidas)
        if (m.data >= de)
            s += m.valor;
    return s;
}

QStringList abrangencia(const QDate& de, const QDate& ate, Database& db)
{
    const QString f = QStringLiteral("dd/MM/yyyy");
    QStringList out;
    Transaction tx(db);
    const std::optional<Caixa::Extrato> antes = extratoAntesDe(de, db);
    if (antes && temMovimento(*antes, [&](const QDate& d) { return d >= de; }))
        out << QStringLiteral("Saldo Anterior: o dinheiro à 00:00 de %1. Entram no período as movimentações feitas após "
                              "a meia-noite no caixa aberto em %2.")
                   .arg(de.toString(f), antes->de.toString(f));
    const std::optional<Caixa::Extrato> ultimo = extratoAte(ate, db);
    if (ultimo && temMovimento(*ultimo, [&](const QDate& d) { return d > ate; }))
        out << QStringLiteral("Ficam fora do período as movimentações feitas após a meia-noite de %1 no caixa aberto em %2.")
                   .arg(ate.toString(f), ultimo->de.toString(f));
    tx.commit();
    return out;
}

void corrigirTipos(Database& db)
{
    Transaction tx(db);
    Sql(QStringLiteral("UPDATE ADIC_CAIXA SET ID_TIPO = 0 WHERE ID_TIPO IS NULL"), db).exec();
    Sql(QStringLiteral("UPDATE RET_CAIXA SET ID_TIPO = 0 WHERE ID_TIPO IS NULL"), db).exec();
    tx.commit();
}

const QList<QPair<QString, QString>>& rotulosEntradas()
{
    static const QList<QPair<QString, QString>> r = {
        {QStringLiteral("Entrada em Dinheiro: R$ "), Receber::Dinheiro},
        {QStringLiteral("Entrada em Cartão de Crédito - Visa: R$ "), Receber::CartaoVisa},
        {QStringLiteral("Entrada em Cartão de Crédito - Mastercard: R$ "), Receber::CartaoMastercard},
        {QStringLiteral("Entrada em Cartão de Crédito - Hipercard: R$ "), Receber::CartaoHipercard},
        {QStringLiteral("Entrada em Cheque: R$ "), Receber::Cheque},
        {QStringLiteral("Reposições em Dinheiro: R$ "), Reposicao}};
    return r;
}

const QList<QPair<QString, QString>>& rotulosSaidas()
{
    static const QList<QPair<QString, QString>> r = {
        {QStringLiteral("Saída em Dinheiro: R$ "), Receber::Dinheiro},
        {QStringLiteral("Saída em Cartão de Crédito - Visa: R$ "), Receber::CartaoVisa},
        {QStringLiteral("Saída em Cartão de Crédito - Mastercard: R$ "), Receber::CartaoMastercard},
        {QStringLiteral("Saída em Cartão de Crédito - Hipercard: R$ "), Receber::CartaoHipercard},
        {QStringLiteral("Saída em Cheque: R$ "), Receber::Cheque}};
    return r;
}

Money total(const QList<Movimento>& l, const QString& forma)
{
    Money s;
    for (const Movimento& m : l)
        if (forma.isEmpty() || m.formaPag == forma)
            s += m.valor;
    return s;
}

void montar(ReportContent& r, const Filtro& f, Database& db, const std::function<void(const ReportContent&)>& primeiraVista,
            int linhasDaVista)
{
    r.columns = {{QStringLiteral("Histórico"), 4.5}, {QStringLiteral("Data"), 1.0},
                 {QStringLiteral("Valor (R$)"), 1.1, Qt::AlignRight}, {QStringLiteral("Usuário"), 1.0}};
    // A long period: the entries of its first days are shown at once while the whole is read,
    // all on one snapshot. The days are whole (the entries are sorted by date first), as many
    // from the first as give `linhasDaVista` entries; a period they would cover is read at once.
    std::optional<Transaction> tx;
    if (primeiraVista && linhasDaVista > 0) {
        tx.emplace(db);
        for (int dias = 1;; dias *= 4) {
            Filtro inicio = f;
            inicio.ate = f.de.addDays(dias - 1);
            if (!f.de.isValid() || !f.ate.isValid() || inicio.ate >= f.ate)
                break;
            const QList<Movimento> primeiras = entradas(inicio, db);
            if (primeiras.size() >= linhasDaVista) {
                ReportContent vista = r;
                vista.addGroupHeader(QStringLiteral("Entradas (+)"));
                for (const Movimento& m : primeiras)
                    vista.addDetail(linha(m));
                primeiraVista(vista);
                break;
            }
        }
    }
    const Money anterior = saldoAnterior(f.de, db);
    const QList<Movimento> ent = entradas(f, db);
    const QList<Movimento> sai = saidas(f, db);

    r.addGroupHeader(QStringLiteral("Entradas (+)"));
    for (const Movimento& m : ent)
        r.addDetail(linha(m));
    for (const auto& [rotulo, forma] : rotulosEntradas())
        r.addGroupFooter(rotulo + total(ent, forma).format());

    r.addGroupHeader(QStringLiteral("Saídas (-)"));
    for (const Movimento& m : sai)
        r.addDetail(linha(m));
    for (const auto& [rotulo, forma] : rotulosSaidas())
        r.addGroupFooter(rotulo + total(sai, forma).format());

    const Money e = total(ent), s = total(sai);
    // Each figure in the cell under its heading; the signs stand between them.
    r.summary = {QStringLiteral("Saldo Anterior (R$)\t+\tEntradas (R$)\t-\tSaídas (R$)\t=\tSaldo Atual (R$)"),
                 QStringList{anterior.format(), QString(), e.format(), QString(), s.format(), QString(), (anterior + e - s).format()}
                     .join(u'\t')};
    // A register that crossed midnight into or out of the period: what the period holds of it.
    r.summary << abrangencia(f.de, f.ate, db);
    if (tx)
        tx->commit();
}

} // namespace RelMovimentoFinanceiro
