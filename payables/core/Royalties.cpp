/*
 * Reads, lists, totals and writes royalty entries, and every query is limited to entries that
 * visiveis() lets through. Each write runs inside retryOnConflict with one Transaction per
 * attempt. A write that changes an existing entry first locks it through exigirComoLida(). It then
 * moves the register's cash, writes the movement row, the entry change and the audit row, and
 * commits last. When the register refuses, the attempt returns before commit(), so its changes are
 * undone and the optional result stays nullopt. Each attempt resets its result first, so a value
 * from an earlier attempt that was retried is never returned.
 */
#include "Royalties.h"

#include "Anulacoes.h"
#include "Clock.h"
#include "Concurrency.h"
#include "ControleCaixa.h"
#include "Fornecedores.h"
#include "Pagar.h"
#include "PesquisaTexto.h"
#include "Receber.h"
#include "Sessao.h"

namespace Royalties {

namespace {

// The largest amount a NUMERIC(15,2) column holds.
const Money Maximo = Money::fromCents(999'999'999'999'999LL);

// The entries that count: not deleted, and not of a deleted order (hand entries carry 0).
QString visiveis()
{
    // Both conditions name the alias RP, so any query that appends this text must call
    // ROYAULTS_PAGAMENTO "RP".
    return Anulacoes::naoAnulado("RP.COD_GERAL_ROY_P") + QStringLiteral(" AND ")
        + Anulacoes::vinculoNaoAnulado("RP.ID_PEDIDO");
}

QString selecaoLista()
{
    // The text ends inside the WHERE clause, so callers add their conditions with " AND ...".
    // ler() reads the columns by position (TIPO, column 5, is not read), so the two must change
    // together.
    return QStringLiteral("SELECT RP.COD_GERAL_ROY_P, RP.ID_FORNECEDOR, F.NOME, RP.DATA_VENC, RP.DATA_PAG, RP.TIPO, "
                          "RP.DESCRICAO, RP.VALOR, RP.ID_PEDIDO "
                          "FROM ROYAULTS_PAGAMENTO RP JOIN FORNECEDOR F ON F.ID_FORNECEDOR = RP.ID_FORNECEDOR WHERE ")
        + visiveis();
}

QString mes2(int mes)
{
    // Pads to two digits: 3 gives "03", 11 gives "11".
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

QString numero(int codigo)
{
    return QString::number(codigo);
}

// The entry as a write by key finds it (exigirRegistro): its row taken for the transaction
// (another workstation altering, paying or deleting it at the same time waits, and is then
// run again against what this one left), deleted when it or its order is in the recycle bin.
const Cadastro& cadastro()
{
    // Built once, on first use. The first statement reads the row under WITH LOCK. The second
    // finds a row that exists but fails visiveis(), that is, it is deleted or belongs to a deleted
    // order.
    static const Cadastro c{
        QStringLiteral("SELECT 'N' AS EXCLUIDO FROM ROYAULTS_PAGAMENTO WHERE COD_GERAL_ROY_P = :K WITH LOCK"),
        QStringLiteral("SELECT FIRST 1 1 FROM ROYAULTS_PAGAMENTO RP WHERE RP.COD_GERAL_ROY_P = :K AND NOT (") + visiveis()
            + u')'};
    return c;
}

// The entry under the lock of exigirRegistro(), still paid or unpaid as the screen read it;
// else RegistroAusente.
Entrada exigirComoLida(int codigo, Escrita escrita, bool pagaLida, Database& db)
{
    exigirRegistro(cadastro(), codigo, escrita, db);
    // The entry is read only after the lock is held, so the paid state compared here cannot change
    // before commit.
    const std::optional<Entrada> e = ler(codigo, db);
    // Example: the screen showed the entry unpaid (pagaLida false), and another workstation then
    // paid its month. The entry is now paid, which differs from what was shown, so the write is
    // refused.
    if (!e || e->paga() != pagaLida)
        throw RegistroAusente();
    return *e;
}

// The cash moves; false when the register refused (it told the user why).
bool moverCaixa(QChar tipo, const Money& valor, Database& db)
{
    // Only ResultadoCaixa::Sucesso counts as done; any other result is treated as a refusal.
    return ControleCaixa(tipo, valor.format(), QStringLiteral("N"), db) == ResultadoCaixa::Sucesso;
}

} // namespace

std::optional<Entrada> ler(int codigo, Database& db)
{
    // Appends the key after the visibility filter, so a deleted entry, or one of a deleted order,
    // reads as nullopt.
    Sql q(selecaoLista() + QStringLiteral(" AND RP.COD_GERAL_ROY_P = :K"), db);
    q.bind(QStringLiteral("K"), codigo).exec();
    if (!q.next())
        return std::nullopt;
    Entrada e;
    e.codigo = q.integer(0);
    e.idFornecedor = q.text(1);
    e.nomeFornecedor = q.text(2);
    e.vencimento = q.date(3);
    e.pagamento = q.date(4);
    e.descricao = q.text(6);
    e.valor = q.money(7);
    e.idPedido = q.integer(8);
    return e;
}

// ---- the list

ListQuery lista(Ordem o)
{
    ListQuery q;
    q.select = selecaoLista();
    // Each ordering ends with the key, so entries with the same date and name keep a stable order.
    switch (o) {
    case Ordem::Vencimento:
        q.order = QStringLiteral("RP.DATA_VENC, RP.COD_GERAL_ROY_P");
        break;
    case Ordem::VencimentoNome:
        q.order = QStringLiteral("RP.DATA_VENC, F.NOME, RP.COD_GERAL_ROY_P");
        break;
    case Ordem::NomeVencimento:
        q.order = QStringLiteral("F.NOME, RP.DATA_VENC, RP.COD_GERAL_ROY_P");
        break;
    }
    return q;
}

ListQuery pesquisa(Filtro f, const QVariant& valor)
{
    // Starts from the default list, so results come by due date.
    ListQuery q = lista();
    switch (f) {
    case Filtro::Fornecedor:
    case Filtro::Descricao: {
        // Supplier and description share one text match and differ only in the column. The bind
        // lambda holds its own copy of the condition, so it can run whenever the list executes.
        const CondicaoSql c = contemTexto(f == Filtro::Fornecedor ? QStringLiteral("F.NOME") : QStringLiteral("RP.DESCRICAO"),
                                          valor.toString());
        q.select += QStringLiteral(" AND ") + c.texto;
        q.bind = [c](Sql& s) { c.aplicar(s); };
        break;
    }
    case Filtro::Mes: {
        const int mes = valor.toInt();
        // Matches the month number only, so entries of every year fall in the same month.
        q.select += QStringLiteral(" AND EXTRACT(MONTH FROM RP.DATA_VENC) = :MES");
        q.bind = [mes](Sql& s) { s.bind(QStringLiteral("MES"), mes); };
        break;
    }
    case Filtro::Valor: {
        const Money m = valor.value<Money>();
        q.select += QStringLiteral(" AND RP.VALOR = :V");
        q.bind = [m](Sql& s) { s.bind(QStringLiteral("V"), m); };
        break;
    }
    }
    return q;
}

// Examples: "" or "  " gives 0, " 3 " gives 3, "13" and "abc" give nullopt.
std::optional<int> mesDigitado(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int mes = t.toInt(&ok);
    if (!ok || mes < 1 || mes > 12)
        return std::nullopt;
    return mes;
}

// ---- month totals

Totais totais(const QString& idFornecedor, int mes, Database& db)
{
    // Both sums come from one pass and count only '+' entries. A holder with no rows keeps the
    // zero defaults of Totais.
    Sql q(QStringLiteral("SELECT "
                         "SUM(CASE WHEN RP.DATA_PAG IS NULL THEN RP.VALOR ELSE 0 END) AS A_PAGAR, "
                         "SUM(CASE WHEN RP.DATA_PAG IS NOT NULL THEN RP.VALOR ELSE 0 END) AS PAGO "
                         "FROM ROYAULTS_PAGAMENTO RP WHERE RP.ID_FORNECEDOR = :F AND RP.TIPO = '+' "
                         "AND EXTRACT(MONTH FROM RP.DATA_VENC) = :MES AND ")
              + visiveis(),
          db);
    // The key is cut to 18 characters, as every write here does.
    q.bind(QStringLiteral("F"), idFornecedor.left(18)).bind(QStringLiteral("MES"), mes).exec();
    Totais t;
    if (q.next()) {
        t.aPagar = q.money(0);
        t.pago = q.money(1);
    }
    return t;
}

QString legendaAPagar(int mes, const Money& valor)
{
    return QStringLiteral("Total a Pagar no Mês ") + mes2(mes) + QStringLiteral(": R$ ") + valor.format();
}

QString legendaPago(int mes, const Money& valor)
{
    return QStringLiteral("Total Pago no Mês ") + mes2(mes) + QStringLiteral(": R$ ") + valor.format();
}

std::optional<Money> pagarMes(const QString& idFornecedor, int mes, int codigoAtual, Database& db)
{
    std::optional<Money> pago;
    retryOnConflict(QStringLiteral("O pagamento de royalties não foi registrado"), [&] {
        // Cleared on each attempt, so a retried run that was refused does not return an amount.
        pago.reset();
        Transaction tx(db);
        const QDate hoje = Clock::today();
        Sql q(QStringLiteral("SELECT RP.COD_GERAL_ROY_P, RP.VALOR FROM ROYAULTS_PAGAMENTO RP "
                             "WHERE RP.ID_FORNECEDOR = :F AND RP.TIPO = '+' AND RP.DATA_PAG IS NULL "
                             "AND EXTRACT(MONTH FROM RP.DATA_VENC) = :MES AND ")
                  + visiveis() + QStringLiteral(" ORDER BY RP.COD_GERAL_ROY_P"),
              db);
        q.bind(QStringLiteral("F"), idFornecedor.left(18)).bind(QStringLiteral("MES"), mes).exec();
        QList<QPair<int, Money>> entradas;
        while (q.next())
            entradas.append({q.integer(0), q.money(1)});
        // Marks exactly the entries summed; one paid meanwhile elsewhere is neither marked
        // nor summed again.
        Money soma;
        for (const auto& [codigo, valor] : std::as_const(entradas)) {
            // The DATA_PAG IS NULL guard means that only rows still unpaid are marked. Only a row
            // actually marked adds to the sum. Example: three entries of 10, 20 and 30, with the
            // 20 paid meanwhile elsewhere, give a sum of 40.
            Sql u(QStringLiteral("UPDATE ROYAULTS_PAGAMENTO SET DATA_PAG = :D WHERE COD_GERAL_ROY_P = :K AND DATA_PAG IS NULL"), db);
            u.bind(QStringLiteral("D"), hoje).bind(QStringLiteral("K"), codigo).exec();
            if (u.rowsAffected() > 0)
                soma += valor;
        }
        // Nothing was marked, so the result is zero; returning without commit() writes nothing.
        if (soma.isZero()) {
            pago = Money();
            return;
        }
        // A refusal leaves pago as nullopt, and the DATA_PAG marks of this attempt are undone with
        // the transaction.
        if (!moverCaixa(u'-', soma, db))
            return; // rolled back
        const QString nome = Fornecedores::nome(idFornecedor, db);
        Receber::registrarRetirada(soma, QStringLiteral("PAGAMENTO DE ROYALTIES DO MÊS ") + mes2(mes) + QStringLiteral(" A ") + nome,
                                   Receber::Dinheiro, db, Receber::Origem::Royalties);
        RegistrarLog(QStringLiteral("Registrou Pagamento de Royaltie de Código -> ") + numero(codigoAtual) + u'(' + nome + u')', db);
        tx.commit();
        pago = soma;
    }, db);
    return pago;
}

// ---- the editor

void conferir(const Dados& d)
{
    // The checks run in this order, and the first one that fails is thrown with the control to
    // focus. The value must be above zero and, once rounded to cents, fit in NUMERIC(15,2).
    if (d.idFornecedor.trimmed().isEmpty())
        throw Recusa{FornecedorInvalido, QStringLiteral("cbFornecedor")};
    if (d.descricao.trimmed().isEmpty())
        throw Recusa{DescricaoInvalida, QStringLiteral("edtDescricao")};
    if (d.valor <= Money() || d.valor.rounded(2) > Maximo)
        throw Recusa{ValorInvalido, QStringLiteral("edtValor")};
    if (!d.vencimento.isValid())
        throw Recusa{QStringLiteral("Data de Vencimento Inválida!"), QStringLiteral("edtVencimento")};
}

int incluir(const Dados& d, Database& db)
{
    conferir(d);
    // The stored description is trimmed, upper-cased and cut to the column's 90 characters. The
    // value is rounded to cents, so the stored amount and the logged amount match.
    const QString descricao = d.descricao.trimmed().toUpper().left(90);
    const Money valor = d.valor.rounded(2);
    int codigo = 0;
    retryOnConflict(QStringLiteral("O pagamento de royalties não foi gravado"), [&] {
        Transaction tx(db);
        Sql ins(QStringLiteral("INSERT INTO ROYAULTS_PAGAMENTO (ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR) "
                               "VALUES (:F, :D, '+', :DS, :V) RETURNING COD_GERAL_ROY_P"),
                db);
        ins.bind(QStringLiteral("F"), d.idFornecedor.left(18))
            .bind(QStringLiteral("D"), d.vencimento)
            .bind(QStringLiteral("DS"), descricao)
            .bind(QStringLiteral("V"), valor)
            .exec();
        // Moves onto the single row of RETURNING to read the new key.
        ins.next();
        codigo = ins.integer(0);
        RegistrarLog(QStringLiteral("Incluiu Detalhe de Pagamento de Royalties de Valor -> R$ ") + valor.format()
                         + QStringLiteral(" (") + descricao + u')',
                     db);
        tx.commit();
    }, db);
    return codigo;
}

std::optional<Money> alterar(int codigo, const Dados& d, bool pagaLida, Database& db)
{
    conferir(d);
    const QString descricao = d.descricao.trimmed().toUpper().left(90);
    const Money valor = d.valor.rounded(2);
    std::optional<Money> diferenca;
    retryOnConflict(QStringLiteral("O pagamento de royalties não foi alterado"), [&] {
        diferenca.reset();
        Transaction tx(db);
        const std::optional<Entrada> guardada = exigirComoLida(codigo, Escrita::Alterar, pagaLida, db);
        // A paid entry stays paid: only the difference moves through the register.
        const Money dif = guardada->paga() ? valor - guardada->valor : Money();
        const QString nome = Fornecedores::nome(d.idFornecedor, db);
        const QString texto = QStringLiteral("CORREÇÃO DE PAGAMENTO DE ROYALTIES N.º ") + numero(codigo) + QStringLiteral(" A ") + nome;
        if (!dif.isZero()) {
            // The register is given the amount without its sign; the direction comes from the
            // sign.
            if (!moverCaixa(dif.isNegative() ? u'+' : u'-', dif.isNegative() ? -dif : dif, db))
                return; // rolled back
            if (dif.isNegative())
                Pagar::registrarEntradaCaixa(-dif, texto, db, Receber::Origem::Royalties);
            else
                Receber::registrarRetirada(dif, texto, Receber::Dinheiro, db, Receber::Origem::Royalties);
        }
        // DATA_PAG is not in the SET list, so the entry keeps its paid or unpaid state. TIPO is
        // set to '+' whatever it was before.
        Sql(QStringLiteral("UPDATE ROYAULTS_PAGAMENTO SET ID_FORNECEDOR = :F, DATA_VENC = :D, TIPO = '+', DESCRICAO = :DS, "
                           "VALOR = :V WHERE COD_GERAL_ROY_P = :K"),
            db)
            .bind(QStringLiteral("F"), d.idFornecedor.left(18))
            .bind(QStringLiteral("D"), d.vencimento)
            .bind(QStringLiteral("DS"), descricao)
            .bind(QStringLiteral("V"), valor)
            .bind(QStringLiteral("K"), codigo)
            .exec();
        RegistrarLog(QStringLiteral("Alterou Detalhe de Pagamento de Royalties de Valor -> R$ ") + valor.format()
                         + QStringLiteral(" (") + descricao + u')',
                     db);
        tx.commit();
        // Set only after commit(), so a refused or failed attempt returns nullopt.
        diferenca = dif;
    }, db);
    return diferenca;
}

std::optional<Money> excluir(int codigo, bool pagaLida, Database& db)
{
    std::optional<Money> devolvido;
    retryOnConflict(QStringLiteral("O pagamento de royalties não foi excluído"), [&] {
        devolvido.reset();
        Transaction tx(db);
        const std::optional<Entrada> e = exigirComoLida(codigo, Escrita::Excluir, pagaLida, db);
        const QString texto = numero(codigo) + QStringLiteral(" (") + e->nomeFornecedor + u')';
        // Only a paid entry gives money back, and it gives back its stored value in full.
        if (e->paga()) {
            if (!moverCaixa(u'+', e->valor, db))
                return; // rolled back
            Pagar::registrarEntradaCaixa(e->valor, QStringLiteral("DEVOLUÇÃO DE PAGAMENTO DE ROYALTIES N.º ") + texto, db,
                                         Receber::Origem::Royalties);
        }
        // Deletion is an ANULACAO row, not a removal of the entry. visiveis() then hides the entry
        // from every query and total.
        Sql(QStringLiteral("INSERT INTO ANULACAO (COD_GERAL_ROY_P) VALUES (:K)"), db).bind(QStringLiteral("K"), codigo).exec();
        RegistrarLog(QStringLiteral("Excluiu Pagamento de Royaltie de CPF -> ") + texto, db);
        tx.commit();
        // Zero for an unpaid entry, since no money moved.
        devolvido = e->paga() ? e->valor : Money();
    }, db);
    return devolvido;
}

} // namespace Royalties
