/*
 * Keeps purchase requests to suppliers and the catalogue of requestable item texts in the
 * database. A request's key is drawn from a generator first. Lines are written to ITENS_SOL_COMPRA
 * under that key as they are added, and only confirmar writes the SOL_COMPRA header that lista and
 * ler find. Text not yet in the catalogue goes through cadastrarEAdicionar, which registers it and
 * writes the line in one transaction. ler gathers header and lines into an Impressao, which
 * montarRelatorio lays out with the store's parameters.
 */
#include "SolCompras.h"

#include "Anulacoes.h"
#include "Clock.h"
#include "Concurrency.h"
#include "Parametros.h"
#include "Sessao.h"

#include <limits>

namespace SolCompras {

namespace {

// Correlated subquery that needs the outer query to alias SOL_COMPRA as S; when the supplier row
// fails the naoAnulado condition it yields NULL, so the request still lists, with no name.
const QString nomeFornecedor = QStringLiteral(
    "(SELECT F.NOME FROM FORNECEDOR F WHERE F.ID_FORNECEDOR = S.ID_FORNECEDOR AND ")
    + Anulacoes::naoAnulado("F.ID_FORNECEDOR") + QStringLiteral(")");

} // namespace

QList<Item> itens()
{
    Sql q(QStringLiteral("SELECT ID_ITEM, DESCRICAO FROM ITENS_FORNECEDORES ORDER BY DESCRICAO, ID_ITEM"));
    q.exec();
    QList<Item> out;
    while (q.next())
        out.append({q.integer(0), q.text(1)});
    return out;
}

std::optional<int> itemPorDescricao(const QString& texto)
{
    Sql q(QStringLiteral("SELECT ID_ITEM FROM ITENS_FORNECEDORES WHERE DESCRICAO = :D ORDER BY ID_ITEM"));
    // Compared trimmed and upper-cased, so " sofa " finds SOFA; with duplicate descriptions the
    // lowest ID_ITEM is returned.
    q.bind(QStringLiteral("D"), texto.trimmed().toUpper()).exec();
    if (!q.next())
        return std::nullopt;
    return q.integer(0);
}

std::optional<int> lerQuantidade(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only digits pass, so a sign, a decimal comma or an inner space is refused before conversion:
    // "+5", "2,5" and "1 0" all give nullopt.
    for (QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // Also refuses digit strings too long for qint64 (ok is false), zero, and values above int's
    // maximum: "0" and "2147483648" give nullopt, " 12 " gives 12.
    if (!ok || n <= 0 || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(n);
}

// Only the key is drawn; no SOL_COMPRA row exists until confirmar, yet lines may be stored under
// it meanwhile.
int reservarCodigo(Database& db) { return int(nextKey(QStringLiteral("GEN_ID_SOL_COMPRA"), db)); }

QList<Linha> linhas(int idSol, Database& db)
{
    Sql q(QStringLiteral("SELECT ISC.COD_GERAL_I_S_C, ISC.ID_ITEM, ISC.QTD, IFORN.DESCRICAO "
                         "FROM ITENS_SOL_COMPRA ISC JOIN ITENS_FORNECEDORES IFORN ON IFORN.ID_ITEM = ISC.ID_ITEM "
                         "WHERE ISC.ID_SOL_COMPRA = :SOL ORDER BY ISC.COD_GERAL_I_S_C"),
          db);
    q.bind(QStringLiteral("SOL"), idSol).exec();
    QList<Linha> out;
    while (q.next())
        out.append({q.integer(0), q.integer(1), q.text(3), q.integer(2)});
    return out;
}

void adicionar(int idSol, int idItem, int qtd)
{
    Sql(QStringLiteral("INSERT INTO ITENS_SOL_COMPRA (ID_SOL_COMPRA, ID_ITEM, QTD) VALUES (:S, :I, :Q)"))
        .bind(QStringLiteral("S"), idSol)
        .bind(QStringLiteral("I"), idItem)
        .bind(QStringLiteral("Q"), qtd)
        .exec();
}

int cadastrarEAdicionar(int idSol, const QString& texto, int qtd)
{
    // Normalised and cut to 250 characters once, so lookup and insert compare the same text;
    // spellings differing only in case or outer spaces share one item.
    const QString d = texto.trimmed().toUpper().left(250);
    int id = 0;
    retryOnConflict(QStringLiteral("O item não foi gravado"), [&] {
        Transaction tx;
        // Two workstations registering the same text at once make one item.
        serializeCheck(QStringLiteral("ITENS_FORNECEDORES.DESCRICAO"));
        // Looked up only after the serialization check, so text registered meanwhile by another
        // workstation is found here rather than inserted twice.
        const std::optional<int> existente = itemPorDescricao(d);
        if (existente) {
            id = *existente;
        } else {
            Sql ins(QStringLiteral("INSERT INTO ITENS_FORNECEDORES (DESCRICAO) VALUES (:D) RETURNING ID_ITEM"));
            ins.bind(QStringLiteral("D"), d).exec();
            ins.next();
            id = ins.integer(0);
        }
        // The line shares the catalogue row's transaction, so neither is committed without the
        // other.
        adicionar(idSol, id, qtd);
        tx.commit();
    });
    return id;
}

void remover(int codigo)
{
    Sql(QStringLiteral("DELETE FROM ITENS_SOL_COMPRA WHERE COD_GERAL_I_S_C = :C")).bind(QStringLiteral("C"), codigo).exec();
}

void descartar(int idSol)
{
    // Removes every line stored under the key, as when a new request is abandoned.
    Sql(QStringLiteral("DELETE FROM ITENS_SOL_COMPRA WHERE ID_SOL_COMPRA = :S")).bind(QStringLiteral("S"), idSol).exec();
}

void confirmar(int idSol, const QString& idFornecedor, const QString& obs)
{
    retryOnConflict(QStringLiteral("A solicitação não foi gravada"), [&] {
        Transaction tx;
        // Dated by Clock::today(), which tests can fix; the observation is trimmed, upper-cased
        // and cut to 250 characters.
        Sql(QStringLiteral("INSERT INTO SOL_COMPRA (ID_SOL_COMPRA, DATA_SOL, ID_FORNECEDOR, OBS) VALUES (:S, :D, :F, :O)"))
            .bind(QStringLiteral("S"), idSol)
            .bind(QStringLiteral("D"), Clock::today())
            .bind(QStringLiteral("F"), idFornecedor)
            .bind(QStringLiteral("O"), obs.trimmed().toUpper().left(250))
            .exec();
        RegistrarLog(QStringLiteral("Realizou Solicitação de Compra!"));
        tx.commit();
    });
}

bool excluir(int idSol)
{
    bool feito = false;
    retryOnConflict(QStringLiteral("A solicitação não foi excluída"), [&] {
        Transaction tx;
        Sql(QStringLiteral("DELETE FROM ITENS_SOL_COMPRA WHERE ID_SOL_COMPRA = :S")).bind(QStringLiteral("S"), idSol).exec();
        feito = Sql(QStringLiteral("DELETE FROM SOL_COMPRA WHERE ID_SOL_COMPRA = :S"))
                    .bind(QStringLiteral("S"), idSol)
                    .exec()
                    .rowsAffected()
            > 0;
        // With no header deleted the body returns before commit, so the line deletion above is
        // left uncommitted and no audit row is written.
        if (!feito)
            return; // gone already: nothing to write
        RegistrarLog(QStringLiteral("Excluiu Solicitação de Compra de Código -> ") + QString::number(idSol));
        tx.commit();
    });
    return feito;
}

ListQuery lista()
{
    ListQuery q;
    // Select and order are returned apart so the caller can place its conditions between them.
    q.select = QStringLiteral("SELECT S.ID_SOL_COMPRA, S.DATA_SOL, ") + nomeFornecedor
        + QStringLiteral(" AS NOME, S.OBS FROM SOL_COMPRA S");
    q.order = QStringLiteral("S.DATA_SOL, S.ID_SOL_COMPRA");
    return q;
}

std::optional<Impressao> ler(int idSol)
{
    // With no header row, whether unconfirmed or deleted, nullopt is returned even when lines
    // exist under the key.
    Sql q(QStringLiteral("SELECT S.DATA_SOL, S.OBS, ") + nomeFornecedor
          + QStringLiteral(" AS NOME FROM SOL_COMPRA S WHERE S.ID_SOL_COMPRA = :S"));
    q.bind(QStringLiteral("S"), idSol).exec();
    if (!q.next())
        return std::nullopt;
    return Impressao{q.text(QStringLiteral("NOME")), q.date(QStringLiteral("DATA_SOL")), q.text(QStringLiteral("OBS")),
                     linhas(idSol)};
}

void montarRelatorio(ReportContent& r, const Impressao& s)
{
    const Parametros& p = tParametros();
    r.title = QStringLiteral("Solicitação de Compra");
    // The supplier goes in the filter field; the group headers hold the store's name, address,
    // phones and e-mail from tParametros, then the date as dd/MM/yyyy.
    r.filter = s.fornecedor;
    r.addGroupHeader(p.text(QStringLiteral("EMPRESA")));
    r.addGroupHeader(p.text(QStringLiteral("ENDERECO")) + QStringLiteral("   ") + p.text(QStringLiteral("MUNICIPIO")) + u'-'
                     + p.text(QStringLiteral("ESTADO")));
    r.addGroupHeader(p.text(QStringLiteral("FONE1")) + QStringLiteral(" / ") + p.text(QStringLiteral("FONE2"))
                     + QStringLiteral("     -     Email: ") + p.text(QStringLiteral("EMAIL")));
    r.addGroupHeader(QStringLiteral("Data da Solicitação: ") + s.data.toString(QStringLiteral("dd/MM/yyyy")));
    r.columns = {{QStringLiteral("Descrição do Item"), 5.0}, {QStringLiteral("Quantidade"), 1.0, Qt::AlignRight}};
    for (const Linha& l : s.linhas)
        r.addDetail({l.descricao, QString::number(l.qtd)});
    r.pageFooter = {QStringLiteral("OBSERVAÇÕES: ") + s.obs};
}

} // namespace SolCompras
