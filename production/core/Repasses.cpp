/*
 * Production batches (REPASSE) and their rows in REPASSE_PEDIDO, each row pointing at a sales
 * order, a product or a set, with a quantity, a colour and a fabric colour. While a batch is
 * edited, adicionarItem writes rows under keys from GEN_COD_GERAL_R_P, optionally through a
 * DiarioAlteracao. confirmarNovo then keeps only the rows still listed and writes the REPASSE row,
 * while confirmarAlteracao rewrites the listed rows under fresh keys. A batch is removed by
 * inserting its key into ANULACAO; the desk lists and the item and order queries filter through
 * Anulacoes. The order pickers offer only orders not yet in the batch.
 */
#include "Repasses.h"

#include "Anulacoes.h"
#include "Clock.h"
#include "Concurrency.h"
#include "DiarioAlteracao.h"
#include "Sessao.h"

namespace {

QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// An order's date as the lists show it: "PEDIDO REALIZADO DIA dd/mm/yyyy".
QString descricaoPedido(const QString& coluna)
{
    // arg fills all three %1 markers. LPAD pads day and month to two digits, so day 5 of month 3
    // reads "05/03/"; the year is left as EXTRACT gives it.
    return QStringLiteral("'PEDIDO REALIZADO DIA ' || LPAD(EXTRACT(DAY FROM %1), 2, '0') || '/' || "
                          "LPAD(EXTRACT(MONTH FROM %1), 2, '0') || '/' || EXTRACT(YEAR FROM %1)")
        .arg(coluna);
}

// " AND COL NOT IN (:K0, :K1 …)" for the keys, and their binding.
QString foraDe(const QString& coluna, const QList<int>& chaves, const QString& prefixo = QStringLiteral("K"))
{
    // An empty list yields no clause at all, so callers can append the result unconditionally.
    // prefixo must match the one given to ligarChaves.
    if (chaves.isEmpty())
        return {};
    QStringList nomes;
    for (int i = 0; i < chaves.size(); ++i)
        nomes << u':' + prefixo + QString::number(i);
    return QStringLiteral(" AND ") + coluna + QStringLiteral(" NOT IN (") + nomes.join(u',') + u')';
}

// Unlike foraDe, this has no empty-list case, so removerItens checks before calling it.
QString dentroDe(const QString& coluna, const QList<int>& chaves)
{
    QStringList nomes;
    for (int i = 0; i < chaves.size(); ++i)
        nomes << QStringLiteral(":K") + QString::number(i);
    return coluna + QStringLiteral(" IN (") + nomes.join(u',') + u')';
}

void ligarChaves(Sql& q, const QList<int>& chaves, const QString& prefixo = QStringLiteral("K"))
{
    for (int i = 0; i < chaves.size(); ++i)
        q.bind(prefixo + QString::number(i), chaves[i]);
}

// TIPO and CODIGO come from whichever key is non-zero, tested in the order order, product, set; a
// row with all three at 0 gets TIPO '' and CODIGO 0. The LEFT JOINs on the three keys are
// conditioned on the key being non-zero. The three vinculoNaoAnulado conditions drop rows whose
// order, product or set was sent to the recycle bin.
const QString selectItens = QStringLiteral(
    "SELECT RP.COD_GERAL_R_P, RP.ID_REPASSE, RP.ID_PEDIDO, RP.ID_PRODUTO, RP.ID_CONJUNTO, "
    "COALESCE(RP.ID_COR, 0) AS ID_COR, COALESCE(RP.ID_ESTOFADO, 0) AS ID_ESTOFADO, RP.QTD, "
    "CASE WHEN RP.ID_PEDIDO <> 0 THEN 'V' WHEN RP.ID_PRODUTO <> 0 THEN 'P' WHEN RP.ID_CONJUNTO <> 0 THEN 'C' "
    "ELSE '' END AS TIPO, "
    "CASE WHEN RP.ID_PEDIDO <> 0 THEN RP.ID_PEDIDO WHEN RP.ID_PRODUTO <> 0 THEN RP.ID_PRODUTO "
    "ELSE RP.ID_CONJUNTO END AS CODIGO, "
    "CAST(CASE WHEN RP.ID_PEDIDO <> 0 THEN %1 WHEN RP.ID_PRODUTO <> 0 THEN P.DESCRICAO "
    "WHEN RP.ID_CONJUNTO <> 0 THEN CJ.DESCRICAO END AS VARCHAR(90)) AS DESCRICAO, "
    "CASE WHEN COALESCE(RP.ID_COR, 0) <> 0 THEN C.SIGLA ELSE 'XXXXX' END AS SIGLACOR, "
    "CASE WHEN COALESCE(RP.ID_ESTOFADO, 0) <> 0 THEN E.SIGLA ELSE 'XXXXX' END AS SIGLAESTOFADO "
    "FROM REPASSE_PEDIDO RP "
    "LEFT JOIN PEDIDO PD ON PD.ID_PEDIDO = RP.ID_PEDIDO AND RP.ID_PEDIDO <> 0 "
    "LEFT JOIN PRODUTO P ON P.ID_PRODUTO = RP.ID_PRODUTO AND RP.ID_PRODUTO <> 0 "
    "LEFT JOIN CONJUNTO CJ ON CJ.ID_CONJUNTO = RP.ID_CONJUNTO AND RP.ID_CONJUNTO <> 0 "
    "LEFT JOIN COR C ON C.ID_COR = RP.ID_COR "
    "LEFT JOIN ESTOFADO E ON E.ID_ESTOFADO = RP.ID_ESTOFADO "
    "WHERE RP.ID_REPASSE = :R AND %2 AND %3 AND %4")
                                 .arg(descricaoPedido(QStringLiteral("PD.DATA_PEDIDO")),
                                      Anulacoes::vinculoNaoAnulado("RP.ID_PEDIDO", "ID_PEDIDO"),
                                      Anulacoes::vinculoNaoAnulado("RP.ID_PRODUTO", "ID_PRODUTO"),
                                      Anulacoes::vinculoNaoAnulado("RP.ID_CONJUNTO", "ID_CONJUNTO"));

ItemRepasse lerItem(const Sql& q)
{
    ItemRepasse i;
    i.codGeral = q.integer(QStringLiteral("COD_GERAL_R_P"));
    const QString tipo = q.text(QStringLiteral("TIPO"));
    // 'V' maps to Pedido and 'C' to Conjunto; 'P' and an empty TIPO both become Produto.
    i.alvo.tipo = tipo == QLatin1String("V")   ? TipoItemRepasse::Pedido
                  : tipo == QLatin1String("C") ? TipoItemRepasse::Conjunto
                                               : TipoItemRepasse::Produto;
    i.alvo.chave = q.integer(QStringLiteral("CODIGO"));
    i.idCor = q.integer(QStringLiteral("ID_COR"));
    i.idEstofado = q.integer(QStringLiteral("ID_ESTOFADO"));
    i.qtd = q.integer(QStringLiteral("QTD"));
    return i;
}

// Inserts one item under an explicit key.
void inserirItem(int codGeral, int repasse, const ItemAlvo& alvo, int qtd, int cor, int estofado, Database& db)
{
    // The key column comes from the item's kind, a fixed name.
    Sql(QStringLiteral("INSERT INTO REPASSE_PEDIDO (COD_GERAL_R_P, ID_REPASSE, ") + alvo.coluna()
            + QStringLiteral(", QTD, ID_COR, ID_ESTOFADO) VALUES (:K, :R, :A, :Q, :C, :E)"),
        db)
        .bind(QStringLiteral("K"), codGeral)
        .bind(QStringLiteral("R"), repasse)
        .bind(QStringLiteral("A"), alvo.chave)
        .bind(QStringLiteral("Q"), alvo.tipo == TipoItemRepasse::Pedido ? 1 : qtd)
        .bind(QStringLiteral("C"), cor)
        .bind(QStringLiteral("E"), estofado)
        .exec();
}

const QString naoFeito = QStringLiteral("O repasse não foi gravado");

const QString colunasLista = QStringLiteral("SELECT R.ID_REPASSE, R.DATA, R.CONCLUIDO, R.REPASSADO FROM REPASSE R WHERE ");

LinhaRepasse lerLinha(const Sql& q)
{
    LinhaRepasse l;
    l.id = q.integer(QStringLiteral("ID_REPASSE"));
    l.data = q.date(QStringLiteral("DATA"));
    l.concluido = q.text(QStringLiteral("CONCLUIDO")) == QLatin1String("S");
    l.repassado = q.text(QStringLiteral("REPASSADO")) == QLatin1String("S");
    return l;
}

} // namespace

// These are the same letters selectItens returns as TIPO, and adicionarItem passes this letter to
// the journal as the row's kind.
QString ItemAlvo::letra() const
{
    switch (tipo) {
    case TipoItemRepasse::Pedido:
        return QStringLiteral("V");
    case TipoItemRepasse::Conjunto:
        return QStringLiteral("C");
    case TipoItemRepasse::Produto:
        break;
    }
    return QStringLiteral("P");
}

// The name goes straight into inserirItem's SQL text, so it only ever comes from this fixed set of
// column names; any tipo not matched falls through to ID_PRODUTO.
QString ItemAlvo::coluna() const
{
    switch (tipo) {
    case TipoItemRepasse::Pedido:
        return QStringLiteral("ID_PEDIDO");
    case TipoItemRepasse::Conjunto:
        return QStringLiteral("ID_CONJUNTO");
    case TipoItemRepasse::Produto:
        break;
    }
    return QStringLiteral("ID_PRODUTO");
}

namespace Repasses {

// EXCLUIDO is the constant 'N' because a batch row has no deletion flag. The second query finds a
// removed batch through the ANULACAO row that excluir inserts.
const Cadastro& cadastro()
{
    static const Cadastro c{QStringLiteral("SELECT 'N' AS EXCLUIDO FROM REPASSE WHERE ID_REPASSE = :K WITH LOCK"),
                            QStringLiteral("SELECT FIRST 1 1 FROM ANULACAO WHERE ID_REPASSE = :K")};
    return c;
}

int reservarChave(Database& db)
{
    return int(nextKey(QStringLiteral("GEN_ID_REPASSE"), db));
}

int adicionarItem(int repasse, const ItemAlvo& alvo, int qtd, DiarioAlteracao* diario, Database& db)
{
    // The item's key is taken first, so the journal can hold it.
    const int cod = int(nextKey(QStringLiteral("GEN_COD_GERAL_R_P"), db));
    // New rows start with colour and fabric colour 0, which selectItens shows as "XXXXX".
    const auto escrever = [&] { inserirItem(cod, repasse, alvo, qtd, 0, 0, db); };
    // With a journal, registrar receives the write and the row's kind letter together with the
    // key.
    if (diario) {
        diario->registrar(cod, alvo.letra(), escrever);
    } else {
        Transaction tx(db);
        escrever();
        tx.commit();
    }
    return cod;
}

// The value is stored as given; 0 means none to selectItens, which treats NULL the same way.
void definirCor(int codGeral, int idCor, Database& db)
{
    Sql(QStringLiteral("UPDATE REPASSE_PEDIDO SET ID_COR = :C WHERE COD_GERAL_R_P = :K"), db)
        .bind(QStringLiteral("C"), idCor)
        .bind(QStringLiteral("K"), codGeral)
        .exec();
}

void definirEstofado(int codGeral, int idEstofado, Database& db)
{
    Sql(QStringLiteral("UPDATE REPASSE_PEDIDO SET ID_ESTOFADO = :E WHERE COD_GERAL_R_P = :K"), db)
        .bind(QStringLiteral("E"), idEstofado)
        .bind(QStringLiteral("K"), codGeral)
        .exec();
}

Sql itens(int repasse, const QList<int>& ocultos, Database& db)
{
    // foraDe adds nothing for an empty ocultos, and ligarChaves then binds nothing.
    Sql q(selectItens + foraDe(QStringLiteral("RP.COD_GERAL_R_P"), ocultos) + QStringLiteral(" ORDER BY RP.COD_GERAL_R_P"),
          db);
    q.bind(QStringLiteral("R"), repasse);
    ligarChaves(q, ocultos);
    q.exec();
    return q;
}

QList<ItemRepasse> listarItens(int repasse, const QList<int>& ocultos, Database& db)
{
    QList<ItemRepasse> out;
    Sql q = itens(repasse, ocultos, db);
    while (q.next())
        out << lerItem(q);
    return out;
}

void descartarItens(int repasse, Database& db)
{
    Sql(QStringLiteral("DELETE FROM REPASSE_PEDIDO WHERE ID_REPASSE = :R"), db).bind(QStringLiteral("R"), repasse).exec();
}

void removerItens(int repasse, const QList<int>& chaves, Database& db)
{
    if (chaves.isEmpty())
        return;
    Sql q(QStringLiteral("DELETE FROM REPASSE_PEDIDO WHERE ID_REPASSE = :R AND ")
              + dentroDe(QStringLiteral("COD_GERAL_R_P"), chaves),
          db);
    q.bind(QStringLiteral("R"), repasse);
    ligarChaves(q, chaves);
    q.exec();
}

bool confirmarNovo(int repasse, const QList<int>& ocultos, Database& db)
{
    return retryOnConflict(naoFeito, [&] {
        Transaction tx(db);
        QList<int> mostrados;
        // The keys are read inside the transaction, so the delete below keeps exactly the rows the
        // list shows at this moment.
        for (const ItemRepasse& i : listarItens(repasse, ocultos, db))
            mostrados << i.codGeral;
        // No row left: the lambda returns false before any write, so no REPASSE row exists under
        // the key.
        if (mostrados.isEmpty())
            return false;
        // Rows taken off the list are not part of the batch; nor are rows whose order,
        // product or set went to the recycle bin meanwhile, which the list no longer shows.
        Sql apagar(QStringLiteral("DELETE FROM REPASSE_PEDIDO WHERE ID_REPASSE = :R")
                       + foraDe(QStringLiteral("COD_GERAL_R_P"), mostrados),
                   db);
        apagar.bind(QStringLiteral("R"), repasse);
        ligarChaves(apagar, mostrados);
        apagar.exec();
        // The batch is dated by Clock::today, not by a parameter; its rows keep the keys they got
        // when they were added.
        const QDate hoje = Clock::today();
        Sql(QStringLiteral("INSERT INTO REPASSE (ID_REPASSE, DATA, CONCLUIDO, REPASSADO) VALUES (:R, :D, 'N', 'N')"), db)
            .bind(QStringLiteral("R"), repasse)
            .bind(QStringLiteral("D"), hoje)
            .exec();
        RegistrarLog(QStringLiteral("Incluiu Repasse de Produção na Data -> (") + data(hoje) + u')', db);
        tx.commit();
        return true;
    }, db);
}

bool confirmarAlteracao(int repasse, const QList<int>& ocultos, Database& db)
{
    return retryOnConflict(naoFeito, [&] {
        Transaction tx(db);
        // The batch must still exist and must not be in ANULACAO before its rows are rewritten.
        exigirRegistro(cadastro(), repasse, Escrita::Alterar, db);
        const QList<ItemRepasse> lista = listarItens(repasse, ocultos, db);
        if (lista.isEmpty())
            return false;
        // Every row of the batch is deleted, hidden ones included, and the listed ones are
        // inserted again under new generator keys, keeping their kind, quantity and colours. Keys
        // held for them before no longer exist after the commit.
        descartarItens(repasse, db);
        for (const ItemRepasse& i : lista)
            inserirItem(int(nextKey(QStringLiteral("GEN_COD_GERAL_R_P"), db)), repasse, i.alvo, i.qtd, i.idCor,
                        i.idEstofado, db);
        RegistrarLog(QStringLiteral("Alterou Repasse de Produção -> (") + QString::number(repasse) + u')', db);
        tx.commit();
        return true;
    }, db);
}

// Orders -----------------------------------------------------------------------------------

namespace {

// Every caller must bind :R for the NOT EXISTS, which keeps orders already in this batch off the
// list. extra must start with AND, because it is placed just before ORDER BY.
QString selectPedidos(const QString& extra, bool porData = false)
{
    return QStringLiteral("SELECT PD.ID_PEDIDO AS ID, CAST(") + descricaoPedido(QStringLiteral("PD.DATA_PEDIDO"))
        + QStringLiteral(" AS VARCHAR(40)) AS DESCRICAO, PD.DATA_PEDIDO FROM PEDIDO PD "
                         "WHERE PD.DATA_PEDIDO IS NOT NULL AND PD.ID_PEDIDO > 0 AND ")
        + Anulacoes::naoAnulado("PD.ID_PEDIDO")
        + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM REPASSE_PEDIDO X WHERE X.ID_REPASSE = :R AND X.ID_PEDIDO = PD.ID_PEDIDO) ")
        + extra + (porData ? QStringLiteral(" ORDER BY PD.DATA_PEDIDO, PD.ID_PEDIDO") : QStringLiteral(" ORDER BY PD.ID_PEDIDO"));
}

QList<int> chaves(Sql& q)
{
    QList<int> out;
    while (q.next())
        out << q.integer(QStringLiteral("ID"));
    return out;
}

} // namespace

Sql pedidosDisponiveis(int repasse, bool porData, Database& db)
{
    Sql q(selectPedidos({}, porData), db);
    q.bind(QStringLiteral("R"), repasse).exec();
    return q;
}

// BETWEEN includes both ends: de 10 and ate 12 yield the available orders among 10, 11 and 12, by
// key.
QList<int> pedidosNaFaixa(int repasse, int de, int ate, Database& db)
{
    Sql q(selectPedidos(QStringLiteral("AND PD.ID_PEDIDO BETWEEN :DE AND :ATE")), db);
    q.bind(QStringLiteral("R"), repasse).bind(QStringLiteral("DE"), de).bind(QStringLiteral("ATE"), ate).exec();
    return chaves(q);
}

QList<int> pedidosDoDia(int repasse, const QDate& dia, Database& db)
{
    Sql q(selectPedidos(QStringLiteral("AND PD.DATA_PEDIDO = :DIA")), db);
    q.bind(QStringLiteral("R"), repasse).bind(QStringLiteral("DIA"), dia).exec();
    return chaves(q);
}

// The desk --------------------------------------------------------------------------------

ListQuery lista(OrdemLista ordem)
{
    // Any ordem other than Data sorts by key alone.
    ListQuery q;
    q.select = colunasLista + Anulacoes::naoAnulado("R.ID_REPASSE");
    q.order = ordem == OrdemLista::Data ? QStringLiteral("R.DATA, R.ID_REPASSE") : QStringLiteral("R.ID_REPASSE");
    return q;
}

ListQuery pesquisaCodigo(int id)
{
    // Uses lista's default ordering; :ID is bound only when the list is run.
    ListQuery q = lista();
    q.select += QStringLiteral(" AND R.ID_REPASSE = :ID");
    q.bind = [id](Sql& s) { s.bind(QStringLiteral("ID"), id); };
    return q;
}

ListQuery pesquisaData(const QDate& dia)
{
    ListQuery q = lista();
    q.select += QStringLiteral(" AND R.DATA = :DIA");
    q.bind = [dia](Sql& s) { s.bind(QStringLiteral("DIA"), dia); };
    return q;
}

// Unlike the lists, this reads the row even for a batch present in ANULACAO.
std::optional<LinhaRepasse> linha(int id, Database& db)
{
    Sql q(QStringLiteral("SELECT ID_REPASSE, DATA, CONCLUIDO, REPASSADO FROM REPASSE WHERE ID_REPASSE = :ID"), db);
    q.bind(QStringLiteral("ID"), id).exec();
    if (!q.next())
        return std::nullopt;
    return lerLinha(q);
}

// The same rows as lista, read all at once and always ordered by date, then key.
QList<LinhaRepasse> escolhas(Database& db)
{
    Sql q(colunasLista + Anulacoes::naoAnulado("R.ID_REPASSE") + QStringLiteral(" ORDER BY R.DATA, R.ID_REPASSE"), db);
    q.exec();
    QList<LinhaRepasse> out;
    while (q.next())
        out << lerLinha(q);
    return out;
}

void excluir(int id, const QDate& dia, Database& db)
{
    retryOnConflict(QStringLiteral("O repasse não foi excluído"), [&] {
        Transaction tx(db);
        // The batch is checked through cadastro before its ANULACAO row goes in; dia is used only
        // in the audit text.
        exigirRegistro(cadastro(), id, Escrita::Excluir, db);
        Sql(QStringLiteral("INSERT INTO ANULACAO (ID_REPASSE) VALUES (:ID)"), db).bind(QStringLiteral("ID"), id).exec();
        RegistrarLog(QStringLiteral("Excluiu Repasse de Código -> ") + QString::number(id) + QStringLiteral(" (") + data(dia)
                         + u')',
                     db);
        tx.commit();
    }, db);
}

// producao chooses between the batch wording and the delivery wording of the prompt.
QString textoSelecione(bool producao)
{
    return producao ? QStringLiteral("Selecione um Repasse!") : QStringLiteral("Selecione uma Entrega!");
}

} // namespace Repasses
