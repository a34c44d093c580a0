/*
 * Keeps service orders in OS, their items in OS_ITEM and the points rows that a conclusion writes
 * to PONTOS_CELULA. While an order is edited, items are written one by one. confirmar then reads
 * back the listed items, deletes all of the order's items and inserts the listed ones again at
 * current sale prices, before it writes or updates the OS row. The conclusion, its cancelling and
 * the soft delete each lock the order's row through exigirRegistro first, then run a guarded
 * UPDATE whose changed-row count tells whether this call took effect. Points are computed from the
 * items stored at that moment, through somaItens and pontosDaSoma.
 */
#include "OrdensServico.h"

#include "Anulacoes.h"
#include "Concurrency.h"
#include "DiarioAlteracao.h"
#include "Sessao.h"

#include <QRegularExpression>

namespace {

QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Builds "COL IN (:K0,:K1,…)" or "COL NOT IN (…)" with one placeholder per key, numbered by
// position. ligar binds the same names in the same order, so both must be given the same list.
// Callers skip an empty list, which would leave the parentheses empty.
QString naLista(const QString& coluna, const QList<int>& chaves, bool dentro)
{
    QStringList nomes;
    for (int i = 0; i < chaves.size(); ++i)
        nomes << QStringLiteral(":K") + QString::number(i);
    return coluna + (dentro ? QStringLiteral(" IN (") : QStringLiteral(" NOT IN (")) + nomes.join(u',') + u')';
}

void ligar(Sql& q, const QList<int>& chaves)
{
    for (int i = 0; i < chaves.size(); ++i)
        q.bind(QStringLiteral("K") + QString::number(i), chaves[i]);
}

// Each item comes with its product's reference, description and current sale price. The LEFT JOIN
// on PRODUTO keeps an item whose product row is absent, with NULL text. itens appends its own
// filter and ORDER BY after the WHERE, so that clause must stay last.
const QString selectItens = QStringLiteral(
    "SELECT I.ID_OS_ITEM, I.ID_OS, I.ID_PRODUTO, P.REFERENCIA, P.DESCRICAO, "
    "CASE WHEN I.ID_COR IS NULL THEN 'XXXXX' ELSE C.SIGLA END AS SIGLACOR, "
    "CASE WHEN I.ID_ESTOFADO IS NULL THEN 'XXXXX' ELSE E.SIGLA END AS SIGLAESTOFADO, "
    "I.QTD, P.VALOR_VENDA AS VALOR, CAST(I.QTD * P.VALOR_VENDA AS NUMERIC(18,2)) AS VALORTOTAL, "
    "I.ID_COR, I.ID_ESTOFADO "
    "FROM OS_ITEM I LEFT JOIN PRODUTO P ON P.ID_PRODUTO = I.ID_PRODUTO "
    "LEFT JOIN COR C ON C.ID_COR = I.ID_COR LEFT JOIN ESTOFADO E ON E.ID_ESTOFADO = I.ID_ESTOFADO "
    "WHERE I.ID_OS = :OS");

// Zero counts as none, just like a null variant: both bind SQL NULL. So an item read back with
// ID_COR 0 is written again without a colour.
void bindOpcional(Sql& q, const QString& nome, const QVariant& v)
{
    if (v.isNull() || v.toInt() == 0)
        q.bindNull(nome, QMetaType::Int);
    else
        q.bind(nome, v.toInt());
}

const QString naoFeito = QStringLiteral("A ordem de serviço não foi gravada");

const QString colunasLista = QStringLiteral("SELECT O.ID_OS, O.DATA, O.ID_CELULA, O.CONCLUIDO FROM OS O WHERE O.EXCLUIDO = 'N'");

// The order as a write by key finds it (exigirRegistro): its row locked, deleted by its own flag.
const Cadastro& cadastroOS()
{
    static const Cadastro c{QStringLiteral("SELECT EXCLUIDO AS EXCLUIDO FROM OS WHERE ID_OS = :K WITH LOCK"), {}};
    return c;
}

// P of the order from the items as they stand in the database.
Money pontosDaOrdem(int os, Database& db) { return OrdensServico::pontosDaSoma(OrdensServico::somaItens(os, db)); }

} // namespace

namespace OrdensServico {

Money pontosDaSoma(const Money& soma)
{
    // A tenth of the value, rounded half up (away from zero) to the cent: 123,45 gives 12,35.
    return soma.dividedBy(qint64(10)).rounded(2, Rounding::HalfAwayFromZero);
}

Money somaItens(int os, Database& db)
{
    // QTD is cast to NUMERIC(18,0) so the product stays an exact decimal, and COALESCE turns the
    // NULL sum of an order without items into 0. The sum uses the VALOR stored on each item, not
    // PRODUTO's current price. Example: 2 × 10,00 plus 1 × 3,45 gives 23,45, and pontosDaSoma
    // turns that into 2,35.
    Sql q(QStringLiteral("SELECT COALESCE(SUM(CAST(QTD AS NUMERIC(18,0)) * VALOR), 0) AS S FROM OS_ITEM WHERE ID_OS = :OS"), db);
    q.bind(QStringLiteral("OS"), os).exec();
    // An aggregate without GROUP BY always yields exactly one row, so the result of next() is not
    // checked.
    q.next();
    return q.money(QStringLiteral("S"));
}

int reservarChave(Database& db)
{
    return int(nextKey(QStringLiteral("GEN_ID_OS"), db));
}

int adicionarItem(int os, int idProduto, int qtd, DiarioAlteracao* diario, Database& db)
{
    // The key is taken from the generator before any write, so the journal row can carry it and
    // the caller gets it back.
    const int item = int(nextKey(QStringLiteral("GEN_ID_OS_ITEM"), db));
    const auto escrever = [&] {
        // INSERT … SELECT copies the product's VALOR_VENDA into the item. A product key not found
        // in PRODUTO inserts no row, yet the reserved key is still returned.
        Sql(QStringLiteral("INSERT INTO OS_ITEM (ID_OS_ITEM, ID_OS, ID_PRODUTO, QTD, VALOR) "
                           "SELECT :I, :OS, P.ID_PRODUTO, :Q, P.VALOR_VENDA FROM PRODUTO P WHERE P.ID_PRODUTO = :P"),
            db)
            .bind(QStringLiteral("I"), item)
            .bind(QStringLiteral("OS"), os)
            .bind(QStringLiteral("Q"), qtd)
            .bind(QStringLiteral("P"), idProduto)
            .exec();
    };
    // With a journal, registrar is handed the write and runs it alongside the journal row; without
    // one, the item gets a transaction of its own.
    if (diario) {
        diario->registrar(item, QStringLiteral("P"), escrever);
    } else {
        Transaction tx(db);
        escrever();
        tx.commit();
    }
    return item;
}

void definirCor(int item, std::optional<int> idCor, Database& db)
{
    Sql q(QStringLiteral("UPDATE OS_ITEM SET ID_COR = :C WHERE ID_OS_ITEM = :I"), db);
    bindOpcional(q, QStringLiteral("C"), idCor ? QVariant(*idCor) : QVariant());
    q.bind(QStringLiteral("I"), item).exec();
}

void definirEstofado(int item, std::optional<int> idEstofado, Database& db)
{
    Sql q(QStringLiteral("UPDATE OS_ITEM SET ID_ESTOFADO = :E WHERE ID_OS_ITEM = :I"), db);
    bindOpcional(q, QStringLiteral("E"), idEstofado ? QVariant(*idEstofado) : QVariant());
    q.bind(QStringLiteral("I"), item).exec();
}

Sql itens(int os, const QList<int>& ocultos, Database& db)
{
    QString texto = selectItens;
    // The NOT IN clause is added only for a non-empty list; ligar below then binds its :K
    // placeholders and binds nothing for an empty list.
    if (!ocultos.isEmpty())
        texto += QStringLiteral(" AND ") + naLista(QStringLiteral("I.ID_OS_ITEM"), ocultos, false);
    Sql q(texto + QStringLiteral(" ORDER BY I.ID_OS_ITEM"), db);
    q.bind(QStringLiteral("OS"), os);
    ligar(q, ocultos);
    q.exec();
    return q;
}

void descartarItens(int os, Database& db)
{
    Sql(QStringLiteral("DELETE FROM OS_ITEM WHERE ID_OS = :OS"), db).bind(QStringLiteral("OS"), os).exec();
}

void removerItens(int os, const QList<int>& chaves, Database& db)
{
    if (chaves.isEmpty())
        return;
    Sql q(QStringLiteral("DELETE FROM OS_ITEM WHERE ID_OS = :OS AND ") + naLista(QStringLiteral("ID_OS_ITEM"), chaves, true), db);
    q.bind(QStringLiteral("OS"), os);
    ligar(q, chaves);
    q.exec();
}

Sql produtos(Database& db)
{
    Sql q(QStringLiteral("SELECT P.ID_PRODUTO AS ID, P.REFERENCIA, P.DESCRICAO FROM PRODUTO P WHERE ")
              + Anulacoes::naoAnulado("P.ID_PRODUTO") + QStringLiteral(" ORDER BY P.DESCRICAO"),
          db);
    q.exec();
    return q;
}

Confirmacao confirmar(const QString& op, int os, const QDate& dia, int celula, const QList<int>& ocultos, Database& db)
{
    // The whole confirmation is one lambda, run by retryOnConflict with naoFeito as its message;
    // the lambda opens and commits its own Transaction.
    return retryOnConflict(naoFeito, [&] {
        Transaction tx(db);
        // An alteration lands only on the order still there and not deleted.
        if (op != QLatin1String("I"))
            exigirRegistro(cadastroOS(), os, Escrita::Alterar, db);
        struct Item {
            int produto;
            int qtd;
            QVariant cor, estofado;
        };
        // The rows are copied into memory and the cursor is closed by the inner block first,
        // because descartarItens then deletes every item of the order, hidden ones included.
        QList<Item> lista;
        {
            Sql q = itens(os, ocultos, db);
            while (q.next())
                lista.append({q.integer(QStringLiteral("ID_PRODUTO")), q.integer(QStringLiteral("QTD")),
                              q.value(QStringLiteral("ID_COR")), q.value(QStringLiteral("ID_ESTOFADO"))});
        }
        // With no item shown, the lambda returns before any write, and the transaction is never
        // committed.
        if (lista.isEmpty())
            return Confirmacao::SemItens;
        descartarItens(os, db);
        // The copies are inserted without their old ID_OS_ITEM and at the current VALOR_VENDA, so
        // confirming reprices the order. Items in ocultos are not copied and are gone after this.
        for (const Item& i : lista) {
            Sql q(QStringLiteral("INSERT INTO OS_ITEM (ID_OS, ID_PRODUTO, QTD, VALOR, ID_COR, ID_ESTOFADO) "
                                 "SELECT :OS, P.ID_PRODUTO, :Q, P.VALOR_VENDA, :C, :E FROM PRODUTO P WHERE P.ID_PRODUTO = :P"),
                  db);
            q.bind(QStringLiteral("OS"), os).bind(QStringLiteral("Q"), i.qtd).bind(QStringLiteral("P"), i.produto);
            bindOpcional(q, QStringLiteral("C"), i.cor);
            bindOpcional(q, QStringLiteral("E"), i.estofado);
            q.exec();
        }
        // A new order's row is written after its items, under the key reserved when its editor
        // opened, and always starts with CONCLUIDO 'N'.
        if (op == QLatin1String("I")) {
            Sql(QStringLiteral("INSERT INTO OS (ID_OS, DATA, CONCLUIDO, ID_CELULA) VALUES (:OS, :D, 'N', :C)"), db)
                .bind(QStringLiteral("OS"), os)
                .bind(QStringLiteral("D"), dia)
                .bind(QStringLiteral("C"), celula)
                .exec();
            RegistrarLog(QStringLiteral("Incluiu OS na Data -> (") + data(dia) + u')', db);
        } else {
            Sql(QStringLiteral("UPDATE OS SET DATA = :D, ID_CELULA = :C WHERE ID_OS = :OS"), db)
                .bind(QStringLiteral("OS"), os)
                .bind(QStringLiteral("D"), dia)
                .bind(QStringLiteral("C"), celula)
                .exec();
            // linha is read after the UPDATE, and pontosDaOrdem after the items were reinserted.
            // So a concluded order's points row moves to the new cell and gets the value at
            // current prices: items now summing 150,00 give 15,00.
            const auto l = linha(os, db);
            if (l && l->concluido)
                Sql(QStringLiteral("UPDATE PONTOS_CELULA SET PONTOS = :P, ID_CELULA = :C WHERE ID_OS = :OS"), db)
                    .bind(QStringLiteral("P"), pontosDaOrdem(os, db))
                    .bind(QStringLiteral("C"), celula)
                    .bind(QStringLiteral("OS"), os)
                    .exec();
            RegistrarLog(QStringLiteral("Alterou OS -> (") + QString::number(os) + u')', db);
        }
        tx.commit();
        return Confirmacao::Gravada;
    }, db);
}

Conclusao concluir(int os, const QDate& dia, Database& db)
{
    return retryOnConflict(naoFeito, [&] {
        Transaction tx(db);
        // The order's row taken first: one deleted meanwhile is refused; of two workstations
        // only one finds it open.
        exigirRegistro(cadastroOS(), os, Escrita::Alterar, db);
        // The conditions CONCLUIDO = 'N' AND EXCLUIDO = 'N' make the UPDATE itself the test. Zero
        // rows changed means another call concluded the order first, and JaFeita returns before
        // any points row is written.
        Sql marca(QStringLiteral("UPDATE OS SET CONCLUIDO = 'S' WHERE ID_OS = :OS AND CONCLUIDO = 'N' AND EXCLUIDO = 'N'"), db);
        marca.bind(QStringLiteral("OS"), os).exec();
        if (marca.rowsAffected() == 0)
            return Conclusao::JaFeita;
        // The order is read after it is marked, for the date in the audit text and for the cell of
        // the points row.
        const auto l = linha(os, db);
        RegistrarLog(QStringLiteral("Registrou Conclusão de OS de Código -> ") + QString::number(os) + u'('
                         + data(l ? l->data : QDate()) + u')',
                     db);
        // DATA is the conclusion day passed in, not the order's own date.
        Sql q(QStringLiteral("INSERT INTO PONTOS_CELULA (DATA, ID_CELULA, PONTOS, ID_OS) VALUES (:D, :C, :P, :OS)"), db);
        q.bind(QStringLiteral("D"), dia).bind(QStringLiteral("P"), pontosDaOrdem(os, db)).bind(QStringLiteral("OS"), os);
        // A cell of 0, which linha gives for none, is written as NULL.
        if (l && l->celula != 0)
            q.bind(QStringLiteral("C"), l->celula);
        else
            q.bindNull(QStringLiteral("C"), QMetaType::Int);
        q.exec();
        tx.commit();
        return Conclusao::Feita;
    }, db);
}

Conclusao cancelarConclusao(int os, Database& db)
{
    return retryOnConflict(naoFeito, [&] {
        Transaction tx(db);
        exigirRegistro(cadastroOS(), os, Escrita::Alterar, db);
        // CONCLUIDO <> 'N' matches 'S' or any other non-null value, but not NULL. Zero rows
        // changed means the order was not concluded, so nothing else is done.
        Sql marca(QStringLiteral("UPDATE OS SET CONCLUIDO = 'N' WHERE ID_OS = :OS AND CONCLUIDO <> 'N'"), db);
        marca.bind(QStringLiteral("OS"), os).exec();
        if (marca.rowsAffected() == 0)
            return Conclusao::JaFeita;
        // Every points row of the order is deleted, so a later conclusion writes a fresh one.
        Sql(QStringLiteral("DELETE FROM PONTOS_CELULA WHERE ID_OS = :OS"), db).bind(QStringLiteral("OS"), os).exec();
        const auto l = linha(os, db);
        RegistrarLog(QStringLiteral("Registrou Cancelamento de Conclusão de OS de Código -> ") + QString::number(os) + u'('
                         + data(l ? l->data : QDate()) + u')',
                     db);
        tx.commit();
        return Conclusao::Feita;
    }, db);
}

void excluir(int os, Database& db)
{
    retryOnConflict(QStringLiteral("A ordem de serviço não foi excluída"), [&] {
        Transaction tx(db);
        exigirRegistro(cadastroOS(), os, Escrita::Excluir, db);
        // Only the flag changes: the items and the PONTOS_CELULA rows stay, which is why the
        // yearly cell chart still counts them.
        Sql(QStringLiteral("UPDATE OS SET EXCLUIDO = 'S' WHERE ID_OS = :OS"), db).bind(QStringLiteral("OS"), os).exec();
        const auto l = linha(os, db);
        RegistrarLog(QStringLiteral("Excluiu OS de Código -> ") + QString::number(os) + QStringLiteral(" (")
                         + data(l ? l->data : QDate()) + u')',
                     db);
        tx.commit();
    }, db);
}

// Reads the order whatever its flags, so deleted orders are found too; std::nullopt only when no
// row has the key.
std::optional<LinhaOS> linha(int os, Database& db)
{
    Sql q(QStringLiteral("SELECT ID_OS, DATA, ID_CELULA, CONCLUIDO, EXCLUIDO FROM OS WHERE ID_OS = :OS"), db);
    q.bind(QStringLiteral("OS"), os).exec();
    if (!q.next())
        return std::nullopt;
    LinhaOS l;
    l.id = q.integer(QStringLiteral("ID_OS"));
    l.data = q.date(QStringLiteral("DATA"));
    l.celula = q.integer(QStringLiteral("ID_CELULA"));
    l.concluido = q.text(QStringLiteral("CONCLUIDO")) != QLatin1String("N");
    l.excluido = q.text(QStringLiteral("EXCLUIDO")) == QLatin1String("S");
    return l;
}

ListQuery lista(OrdemLista ordem)
{
    ListQuery q;
    q.select = colunasLista;
    // Each ordering ends with O.ID_OS, so rows with the same cell or date always come out in a
    // fixed order.
    switch (ordem) {
    case OrdemLista::Codigo:
        q.order = QStringLiteral("O.ID_OS");
        break;
    case OrdemLista::Data:
        q.order = QStringLiteral("O.DATA, O.ID_OS");
        break;
    case OrdemLista::CelulaData:
        q.order = QStringLiteral("O.ID_CELULA, O.DATA, O.ID_OS");
        break;
    }
    return q;
}

ListQuery pesquisaCodigo(int os)
{
    ListQuery q = lista(OrdemLista::Codigo);
    // The AND clause relies on colunasLista ending inside its WHERE; q.bind supplies :OS when the
    // list is run.
    q.select += QStringLiteral(" AND O.ID_OS = :OS");
    q.bind = [os](Sql& s) { s.bind(QStringLiteral("OS"), os); };
    return q;
}

ListQuery pesquisaMes(int mes, int ano)
{
    ListQuery q = lista(OrdemLista::Codigo);
    q.select += QStringLiteral(" AND O.DATA >= :D1 AND O.DATA < :D2");
    // The month is the half-open range from its first day to the first day of the next month. For
    // mes 12, D2 falls on 1 January of ano + 1. mes must be 1–12, or QDate(ano, mes, 1) is
    // invalid.
    const QDate d1(ano, mes, 1);
    q.bind = [d1](Sql& s) { s.bind(QStringLiteral("D1"), d1).bind(QStringLiteral("D2"), d1.addMonths(1)); };
    return q;
}

std::optional<std::pair<int, int>> lerMesAno(const QString& texto)
{
    // The pattern is anchored: a month 01–12, a slash, then exactly four digits, matched after
    // trimming. So " 05/0001 " gives (5, 1), while "5/0001" and "13/0001" fail. A year of 0000
    // matches the pattern but is refused by the check below.
    static const QRegularExpression re(QStringLiteral("^(0[1-9]|1[0-2])/(\\d{4})$"));
    const auto m = re.match(texto.trimmed());
    if (!m.hasMatch() || m.captured(2).toInt() < 1)
        return std::nullopt;
    return std::make_pair(m.captured(1).toInt(), m.captured(2).toInt());
}

} // namespace OrdensServico
