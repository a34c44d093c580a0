#include "AtualizacaoBanco.h"

#include "Clock.h"
#include "Concurrency.h"
#include "DatabaseCreator.h"
#include "Sessao.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QDate>
#include <QDateTime>

#include <functional>
#include <optional>

namespace AtualizacaoBanco {

namespace {

QList<Indice> lerScript()
{
    QList<Indice> out;
    QFile f(QStringLiteral(":/esquema/850_indexes.sql"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("the built-in index script is missing");
    static const QRegularExpression criar(QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?(?:ASC\\w*\\s+|DESC\\w*\\s+)?INDEX\\s+(\\w+)\\s"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const QString& st : DatabaseCreator::splitScript(QString::fromUtf8(f.readAll()))) {
        const auto m = criar.match(st);
        if (!m.hasMatch())
            qFatal("the built-in index script holds something other than CREATE INDEX: %s", qPrintable(st.left(80)));
        out.append({m.captured(1).toUpper(), st});
    }
    return out;
}

// The condition, on a receivable R, of a sale an older program deleted while keeping settled
// lines its register's day closed without: a deleted sale with a settled line that no
// automatic withdrawal of its day took out (:AUTO, that withdrawal's text), and no withdrawal
// of this program giving the sale's money back.
QString deixadaPorProgramaAntigo()
{
    return QStringLiteral(
        "R.ID_PEDIDO > 0 AND EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_PEDIDO = R.ID_PEDIDO) "
        "AND EXISTS (SELECT 1 FROM RECEBER_DETALHE D WHERE D.ID_RECEBER = R.ID_RECEBER AND D.DATA_BAIXA IS NOT NULL "
        "AND NOT EXISTS (SELECT 1 FROM RET_CAIXA RA WHERE RA.DATA_RET = D.DATA_BAIXA AND RA.VALOR = D.VALOR "
        "AND RA.TIPO = D.FORMA_PAG AND RA.DESCRICAO = :AUTO)) "
        "AND NOT EXISTS (SELECT 1 FROM RET_CAIXA RC WHERE RC.ORIGEM = 'VENDA' "
        "AND (RC.DESCRICAO STARTING WITH 'EXCLUSÃO DA VENDA DE CÓDIGO ' || R.ID_PEDIDO || ' ' "
        "OR RC.DESCRICAO STARTING WITH 'ESTORNO DA VENDA DE CÓDIGO ' || R.ID_PEDIDO || ' '))");
}

bool colunaExiste(Database& db, const QString& tabela, const QString& coluna)
{
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T "
                         "AND RDB$FIELD_NAME = :C"),
          db);
    q.bind(QStringLiteral("T"), tabela).bind(QStringLiteral("C"), coluna).exec();
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

bool tabelaExiste(Database& db, const QString& tabela)
{
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T"), db);
    q.bind(QStringLiteral("T"), tabela).exec();
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

bool procedimentoExiste(Database& db, const QString& nome)
{
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :P"), db);
    q.bind(QStringLiteral("P"), nome).exec();
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

bool gatilhoExiste(Database& db, const QString& nome)
{
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :G"), db);
    q.bind(QStringLiteral("G"), nome).exec();
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

QSet<QString> indicesDoBanco(Database& db)
{
    QSet<QString> nomes;
    Sql q(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) AS NOME FROM RDB$INDICES"), db);
    q.exec();
    while (q.next())
        nomes.insert(q.text(QStringLiteral("NOME")));
    return nomes;
}

// DDL runs through the driver as the schema scripts do: a statement of our own, no values.
bool executar(Database& db, const QString& comando, QString* erro)
{
    QSqlDatabase h = db.handle();
    h.transaction();
    QSqlQuery q(h);
    if (!q.exec(comando)) {
        *erro = q.lastError().text();
        q.finish();
        h.rollback();
        return false;
    }
    q.finish();
    if (!h.commit()) {
        *erro = h.lastError().text();
        return false;
    }
    return true;
}

// Runs a built-in script statement by statement. A statement that fails is no failure when
// what the script makes is there anyway (another workstation starting at the same moment made
// it first).
// Adds the column (its type as DDL, a fixed text of this file) unless the table has it: true
// when it is there after, also when another workstation's upgrade added it meanwhile.
bool garantirColuna(Database& db, const QString& tabela, const QString& coluna, const QString& tipo, QString* erro)
{
    return colunaExiste(db, tabela, coluna)
           || executar(db, QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, coluna, tipo), erro)
           || colunaExiste(db, tabela, coluna);
}

// The characters a text column holds (0 when the table lacks it).
int tamanhoDaColuna(Database& db, const QString& tabela, const QString& coluna)
{
    Sql q(QStringLiteral("SELECT COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) AS N FROM RDB$RELATION_FIELDS R "
                         "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                         "WHERE R.RDB$RELATION_NAME = :T AND R.RDB$FIELD_NAME = :C"),
          db);
    q.bind(QStringLiteral("T"), tabela).bind(QStringLiteral("C"), coluna).exec();
    return q.next() ? q.integer(QStringLiteral("N")) : 0;
}

// Widens a text column to `tamanho` characters unless it holds them already (also when another
// workstation's upgrade widened it meanwhile); a table without the column has nothing to widen.
bool alargarColuna(Database& db, const QString& tabela, const QString& coluna, int tamanho, QString* erro)
{
    return !colunaExiste(db, tabela, coluna) || tamanhoDaColuna(db, tabela, coluna) >= tamanho
           || executar(db, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(%3)").arg(tabela, coluna).arg(tamanho), erro)
           || tamanhoDaColuna(db, tabela, coluna) >= tamanho;
}

bool executarScript(Database& db, const char* script, const std::function<bool()>& feito, QString* erro)
{
    QFile f(QString::fromLatin1(script));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("the built-in script %s is missing", script);
    for (const QString& st : DatabaseCreator::splitScript(QString::fromUtf8(f.readAll())))
        if (!executar(db, st, erro) && !feito())
            return false;
    return true;
}

// The sale of a receivable X's instalments as the desk's rows record it: the receivable's own
// sale; for a remainder, the sale it was left from when known; 0 for an account of no sale;
// NULL when unknown (a remainder not tied).
const char* const VendaDaConta = "CASE WHEN X.ID_PEDIDO > 0 THEN X.ID_PEDIDO WHEN X.ID_PEDIDO_ORIGEM IS NOT NULL "
                                 "THEN X.ID_PEDIDO_ORIGEM WHEN COALESCE(X.DESCRICAO, '') <> 'Restante de Parcela' "
                                 "THEN 0 END";

// Ties the desk's rows an older version wrote to their sale, where that is certain:
// - a request still pending kept its remainder and its discount and penalty rows
//   (SOLICITACAO_BAIXA): they take the sale of its instalment (a remainder of a remainder once
//   that one is tied);
// - a settled request's discount or penalty row, when the customer had exactly one instalment
//   requested on the row's day: that instalment's sale.
// A cancelled instalment's row names no instalment, and a settled request's remainder no day:
// they stay without a sale.
void ligarAVendas(Database& db)
{
    const QString venda = QString::fromLatin1(VendaDaConta);
    for (int volta = 0; volta < 100; ++volta) {
        const QString deQual = QStringLiteral("(SELECT FIRST 1 ") + venda
                               + QStringLiteral(" FROM SOLICITACAO_BAIXA S JOIN RECEBER_DETALHE D "
                                                "ON D.ID_RECEBER_DETALHE = S.ID_RECEBER_DETALHE JOIN RECEBER X "
                                                "ON X.ID_RECEBER = D.ID_RECEBER WHERE S.ID_RECEBER_RESTANTE = R.ID_RECEBER)");
        Sql u(QStringLiteral("UPDATE RECEBER R SET ID_PEDIDO_ORIGEM = ") + deQual
                  + QStringLiteral(" WHERE R.ID_PEDIDO_ORIGEM IS NULL AND R.ID_PEDIDO = 0 AND ") + deQual
                  + QStringLiteral(" IS NOT NULL"),
              db);
        u.exec();
        if (u.rowsAffected() == 0)
            break;
    }

    struct Ligacao {
        int historico;
        int venda;
    };
    QList<Ligacao> ligacoes;
    Sql pendentes(QStringLiteral("SELECT S.ID_HISTORICO_DESCONTO, S.ID_HISTORICO_MULTA, ") + venda
                      + QStringLiteral(" AS VENDA FROM SOLICITACAO_BAIXA S JOIN RECEBER_DETALHE D "
                                       "ON D.ID_RECEBER_DETALHE = S.ID_RECEBER_DETALHE JOIN RECEBER X ON X.ID_RECEBER = D.ID_RECEBER "
                                       "WHERE S.ID_HISTORICO_DESCONTO IS NOT NULL OR S.ID_HISTORICO_MULTA IS NOT NULL"),
                  db);
    pendentes.exec();
    while (pendentes.next()) {
        if (pendentes.isNull(QStringLiteral("VENDA")))
            continue;
        for (const char* col : {"ID_HISTORICO_DESCONTO", "ID_HISTORICO_MULTA"})
            if (const int h = pendentes.integer(QString::fromLatin1(col)); h > 0)
                ligacoes.append({h, pendentes.integer(QStringLiteral("VENDA"))});
    }

    struct Linha {
        int historico;
        QString cliente;
        QDate data;
    };
    QList<Linha> soltas;
    Sql h(QStringLiteral("SELECT ID_HISTORICO, ID_CLIENTE, DATA FROM HISTORICO_CREDIARIO WHERE ID_PEDIDO_ORIGEM IS NULL "
                         "AND ID_PEDIDO = 0 AND DESCRICAO IN ('Desconto Autorizado', 'Multa Autorizada') "
                         "AND ID_CLIENTE IS NOT NULL AND DATA IS NOT NULL"),
          db);
    h.exec();
    while (h.next())
        soltas.append({h.integer(0), h.text(1), h.date(2)});
    for (const Linha& l : std::as_const(soltas)) {
        Sql c(QStringLiteral("SELECT FIRST 2 ") + venda
                  + QStringLiteral(" AS VENDA FROM RECEBER_DETALHE D JOIN RECEBER X ON X.ID_RECEBER = D.ID_RECEBER "
                                   "WHERE X.ID_CLIENTE = :C AND D.CREDIARIO = 'S' AND D.DATA_PAG = :D"),
              db);
        c.bind(QStringLiteral("C"), l.cliente).bind(QStringLiteral("D"), l.data).exec();
        if (!c.next() || c.isNull(QStringLiteral("VENDA")))
            continue;
        const int v = c.integer(QStringLiteral("VENDA"));
        if (!c.next())
            ligacoes.append({l.historico, v});
    }
    for (const Ligacao& l : std::as_const(ligacoes))
        Sql(QStringLiteral("UPDATE HISTORICO_CREDIARIO SET ID_PEDIDO_ORIGEM = :V WHERE ID_HISTORICO = :K "
                           "AND ID_PEDIDO_ORIGEM IS NULL"),
            db)
            .bind(QStringLiteral("V"), l.venda)
            .bind(QStringLiteral("K"), l.historico)
            .exec();
}

} // namespace

const QList<Indice>& indicesDoEsquema()
{
    static const QList<Indice> indices = lerScript();
    return indices;
}

QStringList indicesFaltando(Database& db)
{
    const QSet<QString> existentes = indicesDoBanco(db);
    QStringList faltando;
    for (const Indice& i : indicesDoEsquema())
        if (!existentes.contains(i.nome))
            faltando << i.nome;
    return faltando;
}

namespace {

// The tables of the register's movements: each row names the register it was written into.
// A movement of HORA carries its time of day; the others only their date.
struct Movimentos {
    const char* tabela;
    const char* data;
    const char* hora;
};
const Movimentos tabelasDeMovimento[] = {{"RECEBER_DETALHE", "DATA_BAIXA", nullptr},
                                         {"PAGAR_DETALHE", "DATA_PAG", nullptr},
                                         {"ADIC_CAIXA", "DATA_ADIC", "HORA_ADIC"},
                                         {"RET_CAIXA", "DATA_RET", "HORA_RET"}};

QDateTime instante(const QDate& d, const QTime& h) { return QDateTime(d, h.isValid() ? h : QTime(0, 0)); }

// Gives every movement without a register the register that was open when it was written, by
// the registers' opening and closing instants: the last register opened at or before it
// (registers follow one another), unless that one was closed by hand before it. A register
// closed at start-up the next day carries its opening date and 00:00:00 as its closing,
// which says nothing of when it ended: it holds what came until the next register opened. A
// movement that carries only its date goes to the first register opened on that date (the
// statement of a later shift of the day reads it from there), or, with none opened on it, to
// the last one opened before it; so when a register closed after midnight and the next opened
// that same date, to the later one. A movement made with no register open keeps none.
void atribuirCaixas(Database& db)
{
    struct Registro {
        int id;
        QDate abertura;
        QDateTime aberto;
        std::optional<QDate> fechamento;      // closed by hand: its closing date
        std::optional<QDateTime> fechado;     // and instant
    };
    QList<Registro> registros;
    Sql c(QStringLiteral("SELECT ID_CAIXA, DATA_ABERT, HORA_ABERT, DATA_FECHA, HORA_FECHA FROM CAIXA "
                         "WHERE DATA_ABERT IS NOT NULL ORDER BY ID_CAIXA"),
          db);
    c.forEach([&](const Sql& q) {
        Registro x{q.integer(0), q.date(1), instante(q.date(1), q.time(2)), std::nullopt, std::nullopt};
        if (!q.isNull(3)) {
            const QDateTime fim = instante(q.date(3), q.time(4));
            if (fim >= x.aberto) {
                x.fechamento = q.date(3);
                x.fechado = fim;
            }
        }
        registros << x;
    });
    const QDate longe(9999, 12, 31);
    for (qsizetype i = 0; i < registros.size(); ++i) {
        const Registro& x = registros[i];
        const Registro* proximo = i + 1 < registros.size() ? &registros[i + 1] : nullptr;
        const bool primeiroDoDia = i == 0 || registros[i - 1].abertura != x.abertura;
        const Registro* outroDia = nullptr;
        for (qsizetype j = i + 1; j < registros.size() && !outroDia; ++j)
            if (registros[j].abertura > x.abertura)
                outroDia = &registros[j];
        for (const Movimentos& m : tabelasDeMovimento) {
            if (!m.hora && !primeiroDoDia)
                continue;
            const QString t = QString::fromLatin1(m.tabela);
            const QString data = QString::fromLatin1(m.data);
            // Through the index of the register and the date: the rows still without one.
            QString sql = QStringLiteral("UPDATE %1 SET ID_CAIXA = :K WHERE ID_CAIXA IS NULL AND %2 BETWEEN :DE AND :ATE")
                              .arg(t, data);
            QDate ate = x.fechamento.value_or(longe);
            if (m.hora) {
                const QString quando = QStringLiteral("(%1 + COALESCE(%2, TIME '00:00:00'))").arg(data, QString::fromLatin1(m.hora));
                sql += QStringLiteral(" AND ") + quando + QStringLiteral(" >= :INICIO AND ") + quando + QStringLiteral(" < :FIM");
                if (x.fechado)
                    sql += QStringLiteral(" AND ") + quando + QStringLiteral(" <= :FECHADO");
                if (proximo)
                    ate = std::min(ate, proximo->abertura);
            } else if (outroDia) {
                ate = std::min(ate, outroDia->abertura.addDays(-1));
            }
            if (ate < x.abertura)
                continue;
            Sql u(sql, db);
            u.bind(QStringLiteral("K"), x.id).bind(QStringLiteral("DE"), x.abertura).bind(QStringLiteral("ATE"), ate);
            if (m.hora) {
                u.bind(QStringLiteral("INICIO"), x.aberto)
                    .bind(QStringLiteral("FIM"), proximo ? proximo->aberto : QDateTime(longe, QTime(23, 59, 59)));
                if (x.fechado)
                    u.bind(QStringLiteral("FECHADO"), *x.fechado);
            }
            u.exec();
        }
    }
}

} // namespace

Resultado atualizar(Database& db)
{
    Resultado r;
    try {
        Sql nivel(QStringLiteral("SELECT MAX(SCRIPT) AS SCRIPT FROM PARAMETROS"), db);
        nivel.exec();
        r.nivelAntes = r.nivelDepois = nivel.next() ? nivel.integer(QStringLiteral("SCRIPT")) : 0;
        if (r.nivelAntes < Sessao::VersaoBDEXE) {
            r.erro = QStringLiteral("O banco de dados está no script %1, anterior ao %2: não é atualizado.")
                         .arg(r.nivelAntes)
                         .arg(Sessao::VersaoBDEXE);
            return r;
        }
        // New tables, each from its built-in script (another workstation starting at the same
        // moment may make it first). 234: the lock rows. 235: the store-credit payment requests.
        // 238: the fiscal coupons. 253: the sales between confirmation and payment. 256: each
        // open receivable line's customer and due date, with the triggers that keep it. 257: the
        // receivables being entered on their own.
        const struct {
            int nivel;
            const char* tabela;
            const char* script;
        } tabelas[] = {{234, "TRAVA", ":/esquema/015_locks.sql"},
                       {235, "SOLICITACAO_BAIXA", ":/esquema/036_solicitacoes.sql"},
                       {238, "CUPOM_FISCAL", ":/esquema/045_cupom_fiscal.sql"},
                       {253, "VENDA_EM_PAGAMENTO", ":/esquema/037_vendas_em_pagamento.sql"},
                       {256, "PARCELA_ABERTA", ":/esquema/038_parcelas_abertas.sql"},
                       {257, "RECEBER_EM_LANCAMENTO", ":/esquema/039_receber_em_lancamento.sql"}};
        for (const auto& t : tabelas) {
            const QString tabela = QString::fromLatin1(t.tabela);
            if (r.nivelAntes >= t.nivel || tabelaExiste(db, tabela))
                continue;
            QString erro;
            if (!executarScript(db, t.script, [&] { return tabelaExiste(db, tabela); }, &erro)) {
                r.erro = QStringLiteral("Tabela %1: %2").arg(tabela, erro);
                return r;
            }
        }
        // 243: the kind of purchase beside ANULACAO.ID_ENTRADA. A mark made before it hid the
        // raw-material purchase and the product purchase of that key alike: it becomes a mark
        // of each kind, so nothing deleted comes back.
        if (r.nivelAntes < 243 && !colunaExiste(db, QStringLiteral("ANULACAO"), QStringLiteral("TIPO_ENTRADA"))) {
            QString erro;
            if (executar(db, QStringLiteral("ALTER TABLE ANULACAO ADD TIPO_ENTRADA CHAR(1) DEFAULT 'M' NOT NULL"), &erro)) {
                if (!executar(db,
                              QStringLiteral("INSERT INTO ANULACAO (ID_ENTRADA, TIPO_ENTRADA) SELECT ID_ENTRADA, 'P' "
                                             "FROM ANULACAO WHERE ID_ENTRADA <> 0 AND TIPO_ENTRADA = 'M'"),
                              &erro)) {
                    r.erro = QStringLiteral("Tabela ANULACAO: %1").arg(erro);
                    return r;
                }
            } else if (!colunaExiste(db, QStringLiteral("ANULACAO"), QStringLiteral("TIPO_ENTRADA"))) {
                r.erro = QStringLiteral("Tabela ANULACAO: %1").arg(erro);
                return r;
            }
        }
        // The cheque an addition row is the entry of (whatever the script level: it came after
        // level 252). Rows written before it carry none.
        if (QString erro; !garantirColuna(db, QStringLiteral("ADIC_CAIXA"), QStringLiteral("COD_GERAL_CHEQUE"),
                                          QStringLiteral("INTEGER"), &erro)) {
            r.erro = QStringLiteral("Tabela ADIC_CAIXA: %1").arg(erro);
            return r;
        }
        // Selectable procedures the lists read through, made when the database lacks them
        // (whatever its script level: they came after level 250).
        const struct {
            const char* procedimento;
            const char* script;
        } procedimentos[] = {{"SP_ESTOQUE_CORES", ":/esquema/815_stock_colours.sql"},
                             {"SP_CIDADES_CLIENTES", ":/esquema/816_customer_cities.sql"}};
        for (const auto& p : procedimentos) {
            const QString nome = QString::fromLatin1(p.procedimento);
            if (procedimentoExiste(db, nome))
                continue;
            QString erro;
            if (!executarScript(db, p.script, [&] { return procedimentoExiste(db, nome); }, &erro)) {
                r.erro = QStringLiteral("Procedimento %1: %2").arg(nome, erro);
                return r;
            }
        }
        // The employee's name beside each payment line, with the triggers that keep it
        // (whatever the script level: it came after level 258), before the indexes that hold it.
        // The lines already there get it at level 259 below.
        if (QString erro; !garantirColuna(db, QStringLiteral("FUNCIONARIO_PAGAMENTO"), QStringLiteral("NOME_FUNCIONARIO"),
                                          QStringLiteral("VARCHAR(90)"), &erro)) {
            r.erro = QStringLiteral("Tabela FUNCIONARIO_PAGAMENTO: %1").arg(erro);
            return r;
        }
        const auto gatilhosDoNome = [&] {
            return gatilhoExiste(db, QStringLiteral("FUNCIONARIO_PAGAMENTO_NOME"))
                   && gatilhoExiste(db, QStringLiteral("FUNCIONARIO_NOME_PAGAMENTOS"));
        };
        if (!gatilhosDoNome()) {
            QString erro;
            if (!executarScript(db, ":/esquema/075_pagamentos_nome.sql", gatilhosDoNome, &erro)) {
                r.erro = QStringLiteral("Tabela FUNCIONARIO_PAGAMENTO: %1").arg(erro);
                return r;
            }
        }
        // Columns an index holds, before the indexes: the sale a receivable was left from (its
        // rows are tied at level 255 below), the mark of an instalment the debt balance holds
        // and the register each movement of money was written into (whatever the script level:
        // they came after level 259; the rows already there get them at levels 260 and 261 below).
        const struct {
            const char* tabela;
            const char* coluna;
            const char* tipo;
        } colunasIndexadas[] = {{"RECEBER", "ID_PEDIDO_ORIGEM", "INTEGER"},  {"RECEBER_DETALHE", "SALDO_DEVEDOR", "CHAR(1)"},
                                {"RECEBER_DETALHE", "ID_CAIXA", "INTEGER"}, {"PAGAR_DETALHE", "ID_CAIXA", "INTEGER"},
                                {"ADIC_CAIXA", "ID_CAIXA", "INTEGER"},      {"RET_CAIXA", "ID_CAIXA", "INTEGER"}};
        for (const auto& c : colunasIndexadas) {
            const QString tabela = QString::fromLatin1(c.tabela);
            if (QString erro; !garantirColuna(db, tabela, QString::fromLatin1(c.coluna), QString::fromLatin1(c.tipo), &erro)) {
                r.erro = QStringLiteral("Tabela %1: %2").arg(tabela, erro);
                return r;
            }
        }
        const QStringList faltando = indicesFaltando(db);
        for (const Indice& i : indicesDoEsquema()) {
            if (!faltando.contains(i.nome))
                continue;
            QString erro;
            if (executar(db, i.comando, &erro)) {
                r.criados << i.nome;
            } else if (!indicesFaltando(db).contains(i.nome)) {
                // another workstation starting at the same moment made it
            } else {
                r.erro = QStringLiteral("Índice %1: %2").arg(i.nome, erro);
                return r;
            }
        }
        // 252: a receivable reads 'O' only while nothing of it is open, the customer's status
        // leaving out the receivables of that letter. One that reads 'O' with an open line on
        // a live receivable (a letter an older program left behind, rolled-up debts opened
        // again by the support tools) gets the letter of its lines.
        if (r.nivelAntes < 252) {
            retryOnConflict(QStringLiteral("A situação das contas a receber não foi conferida"), [&] {
                Transaction tx(db);
                Sql(QStringLiteral("UPDATE RECEBER X SET SITUACAO = CASE WHEN EXISTS (SELECT 1 FROM RECEBER_DETALHE D "
                                   "WHERE D.ID_RECEBER = X.ID_RECEBER AND D.DATA_BAIXA IS NULL AND D.DATA_VENC < :HOJE) "
                                   "THEN 'A' ELSE 'V' END "
                                   "WHERE X.SITUACAO = 'O' AND X.EXCLUIDO = 'N' AND EXISTS (SELECT 1 FROM RECEBER_DETALHE D "
                                   "WHERE D.ID_RECEBER = X.ID_RECEBER AND D.DATA_BAIXA IS NULL)"),
                    db)
                    .bind(QStringLiteral("HOJE"), Clock::today())
                    .exec();
                tx.commit();
            }, db);
        }
        // 253: the operation that wrote a register movement. The rows an older program wrote
        // get it from the fixed texts those operations describe them with, so that they too are
        // undone only where they were made.
        if (r.nivelAntes < 253) {
            for (const char* tabela : {"RET_CAIXA", "ADIC_CAIXA"}) {
                const QString t = QString::fromLatin1(tabela);
                if (QString erro; !garantirColuna(db, t, QStringLiteral("ORIGEM"), QStringLiteral("VARCHAR(20)"), &erro)) {
                    r.erro = QStringLiteral("Tabela %1: %2").arg(t, erro);
                    return r;
                }
            }
            const struct {
                const char* tabela;
                const char* prefixo;
                const char* origem;
            } textos[] = {
                {"RET_CAIXA", "PAGAMENTO DE FUNCIONÁRIO - %", "FUNCIONARIO"},
                {"RET_CAIXA", "ALTERAÇÃO DE PAGAMENTO DE FUNCIONÁRIO N.º %", "FUNCIONARIO"},
                {"RET_CAIXA", "EXCLUSÃO DE PAGAMENTO DE FUNCIONÁRIO N.º %", "FUNCIONARIO"},
                {"ADIC_CAIXA", "PAGAMENTO DE FUNCIONÁRIO - %", "FUNCIONARIO"},
                {"ADIC_CAIXA", "ALTERAÇÃO DE PAGAMENTO DE FUNCIONÁRIO N.º %", "FUNCIONARIO"},
                {"ADIC_CAIXA", "EXCLUSÃO DE PAGAMENTO DE FUNCIONÁRIO N.º %", "FUNCIONARIO"},
                {"RET_CAIXA", "PAGAMENTO DE ROYALTIES DO MÊS %", "ROYALTIES"},
                {"RET_CAIXA", "CORREÇÃO DE PAGAMENTO DE ROYALTIES N.º %", "ROYALTIES"},
                {"ADIC_CAIXA", "CORREÇÃO DE PAGAMENTO DE ROYALTIES N.º %", "ROYALTIES"},
                {"ADIC_CAIXA", "DEVOLUÇÃO DE PAGAMENTO DE ROYALTIES N.º %", "ROYALTIES"},
                {"ADIC_CAIXA", "DEVOLUÇÃO DE PAGAMENTO DA CONTA A PAGAR N.º %", "PAGAR"},
                {"RET_CAIXA", "PAGAMENTO DE CHEQUE N.º %", "CHEQUE"},
                {"RET_CAIXA", "DEVOLUÇÃO DE CHEQUE %", "CHEQUE"},
                {"RET_CAIXA", "REPASSE DE CHEQUE A %", "CHEQUE"},
                {"RET_CAIXA", "EXCLUSÃO DE CHEQUE N.º %", "CHEQUE"},
                {"RET_CAIXA", "ALTERAÇÃO DO CHEQUE N.º %", "CHEQUE"},
                {"ADIC_CAIXA", "ALTERAÇÃO DO CHEQUE N.º %", "CHEQUE"},
                {"RET_CAIXA", "ESTORNO DO CHEQUE N.º %", "CHEQUE"},
                {"ADIC_CAIXA", "CHEQUE N.º %", "CHEQUE"},
            };
            retryOnConflict(QStringLiteral("As movimentações do caixa não foram conferidas"), [&] {
                Transaction tx(db);
                for (const auto& x : textos)
                    Sql(QStringLiteral("UPDATE %1 SET ORIGEM = :O WHERE ORIGEM IS NULL AND DESCRICAO LIKE :P")
                            .arg(QString::fromLatin1(x.tabela)),
                        db)
                        .bind(QStringLiteral("O"), QString::fromLatin1(x.origem))
                        .bind(QStringLiteral("P"), QString::fromUtf8(x.prefixo))
                        .exec();
                tx.commit();
            }, db);
        }
        // 254: an older program that deleted a sale at the register line by line kept the
        // other settled lines, under the deleted sale, and closed their register's day without
        // them; this program counts a deleted sale's kept lines as the entries of their day
        // (it keeps only lines settled on a day closed before the deletion). Decided once,
        // here: those an older program kept are marked to stay out of every day's statement,
        // so each register closed before the upgrade ends at its recorded closing. A sale this
        // program deleted gave its money back by a withdrawal marked VENDA that names it: its
        // lines stay entries. So does a card line whose automatic withdrawal is still on its
        // day: this program (and the one before it) deletes such a sale on a later day with no
        // row at all, its money having left with that withdrawal; undone on its own day, the
        // withdrawal goes with the line. (258 takes back the marks of that kind a first run
        // of this step set.)
        if (r.nivelAntes < 254) {
            if (QString erro; !garantirColuna(db, QStringLiteral("RECEBER"), QStringLiteral("FORA_DO_EXTRATO"),
                                              QStringLiteral("CHAR(1)"), &erro)) {
                r.erro = QStringLiteral("Tabela RECEBER: %1").arg(erro);
                return r;
            }
            retryOnConflict(QStringLiteral("As vendas excluídas não foram conferidas"), [&] {
                Transaction tx(db);
                Sql(QStringLiteral("UPDATE RECEBER R SET FORA_DO_EXTRATO = 'S' WHERE R.EXCLUIDO = 'S' "
                                   "AND R.FORA_DO_EXTRATO IS NULL AND ")
                        + deixadaPorProgramaAntigo(),
                    db)
                    .bind(QStringLiteral("AUTO"), QStringLiteral("Retirada Automática"))
                    .exec();
                tx.commit();
            }, db);
        }
        // 255: the sale behind what the store-credit desk writes beside an instalment (the
        // discount, penalty and cancelled-instalment history rows, the remainder receivable),
        // so that undoing the sale takes them back. Rows an older version wrote are tied to their
        // sale where that is certain; the rest stay without one, and undoing a sale they may
        // belong to is refused.
        if (r.nivelAntes < 255) {
            for (const char* tabela : {"RECEBER", "HISTORICO_CREDIARIO"}) {
                const QString t = QString::fromLatin1(tabela);
                if (QString erro; !garantirColuna(db, t, QStringLiteral("ID_PEDIDO_ORIGEM"), QStringLiteral("INTEGER"), &erro)) {
                    r.erro = QStringLiteral("Tabela %1: %2").arg(t, erro);
                    return r;
                }
            }
            retryOnConflict(QStringLiteral("O crediário das vendas não foi conferido"), [&] {
                Transaction tx(db);
                ligarAVendas(db);
                tx.commit();
            }, db);
        }
        // 256: the open lines written before the triggers existed. A line another workstation
        // wrote since the triggers came already has its row: it is taken as it is.
        if (r.nivelAntes < 256) {
            retryOnConflict(QStringLiteral("As parcelas em aberto não foram conferidas"), [&] {
                Transaction tx(db);
                Sql(QStringLiteral(
                        "MERGE INTO PARCELA_ABERTA A USING (SELECT D.ID_RECEBER_DETALHE, D.ID_RECEBER, R.ID_CLIENTE, "
                        "D.DATA_VENC FROM RECEBER_DETALHE D LEFT JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                        "WHERE D.DATA_BAIXA IS NULL AND D.DATA_VENC IS NOT NULL) N "
                        "ON A.ID_RECEBER_DETALHE = N.ID_RECEBER_DETALHE "
                        "WHEN NOT MATCHED THEN INSERT (ID_RECEBER_DETALHE, ID_RECEBER, ID_CLIENTE, DATA_VENC) "
                        "VALUES (N.ID_RECEBER_DETALHE, N.ID_RECEBER, N.ID_CLIENTE, N.DATA_VENC)"),
                    db)
                    .exec();
                tx.commit();
            }, db);
        }
        // 258: the marks the first run of step 254 set on sales this program deleted on a later
        // day after their card payment was withdrawn automatically (their day's statement lost
        // the entry and kept the withdrawal, ending below its closing) are taken back.
        if (r.nivelAntes < 258 && r.nivelAntes >= 254) {
            retryOnConflict(QStringLiteral("As vendas excluídas não foram conferidas"), [&] {
                Transaction tx(db);
                Sql(QStringLiteral("UPDATE RECEBER R SET FORA_DO_EXTRATO = NULL WHERE R.FORA_DO_EXTRATO = 'S' AND NOT (")
                        + deixadaPorProgramaAntigo() + QStringLiteral(")"),
                    db)
                    .bind(QStringLiteral("AUTO"), QStringLiteral("Retirada Automática"))
                    .exec();
                tx.commit();
            }, db);
        }
        // 259: the payment lines written before their employee's name was kept beside them.
        if (r.nivelAntes < 259) {
            retryOnConflict(QStringLiteral("Os pagamentos de funcionários não foram conferidos"), [&] {
                Transaction tx(db);
                Sql(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO FP SET FP.NOME_FUNCIONARIO = (SELECT F.NOME FROM FUNCIONARIO F "
                                   "WHERE F.ID_FUNCIONARIO = FP.ID_FUNCIONARIO_PAGAMENTO) "
                                   "WHERE FP.NOME_FUNCIONARIO IS DISTINCT FROM (SELECT F.NOME FROM FUNCIONARIO F "
                                   "WHERE F.ID_FUNCIONARIO = FP.ID_FUNCIONARIO_PAGAMENTO)"),
                    db)
                    .exec();
                tx.commit();
            }, db);
        }
        // 260: the rolled lines the debt balance still holds, as far as what an older version
        // kept tells: only a customer whose balance is open holds any (one copied with a date
        // and no balance holds none); when all the customer's rolled lines add up to the
        // balance, it holds them all (none of it was ever refinanced, whatever order they
        // rolled in); otherwise those due on or after the balance's date, as the older
        // version read them.
        if (r.nivelAntes < 260) {
            retryOnConflict(QStringLiteral("As parcelas do saldo devedor não foram conferidas"), [&] {
                Transaction tx(db);
                Sql(QStringLiteral("UPDATE RECEBER_DETALHE D SET D.SALDO_DEVEDOR = 'S' WHERE D.FORMA_PAG = :F "
                                   "AND D.SALDO_DEVEDOR IS NULL AND EXISTS (SELECT 1 FROM RECEBER R JOIN CLIENTE C "
                                   "ON C.ID_CLIENTE = R.ID_CLIENTE WHERE R.ID_RECEBER = D.ID_RECEBER AND C.RESTANTE > 0 "
                                   "AND (D.DATA_VENC >= C.DATA_SALDO OR C.RESTANTE = (SELECT SUM(D2.VALOR) "
                                   "FROM RECEBER_DETALHE D2 JOIN RECEBER R2 ON R2.ID_RECEBER = D2.ID_RECEBER "
                                   "WHERE R2.ID_CLIENTE = C.ID_CLIENTE AND D2.FORMA_PAG = :F)))"),
                    db)
                    .bind(QStringLiteral("F"), QStringLiteral("Dívida Restante"))
                    .exec();
                tx.commit();
            }, db);
        }
        // 261: the movements written before each named its register.
        if (r.nivelAntes < 261) {
            retryOnConflict(QStringLiteral("As movimentações do caixa não foram conferidas"), [&] {
                Transaction tx(db);
                atribuirCaixas(db);
                tx.commit();
            }, db);
        }
        // 262: every phone column holds a mobile's eleven digits as the phone box shows them,
        // "(31)99999-8888".
        if (r.nivelAntes < 262) {
            const struct {
                const char* tabela;
                QStringList colunas;
            } fones[] = {{"PARAMETROS", {"FONE1", "FONE2"}},
                         {"CLIENTE", {"FONE_1", "FONE_2", "FAX", "REF_COM_1_FONE", "REF_COM_2_FONE", "REF_COM_3_FONE",
                                      "REF_BANC_1_FONE", "REF_BANC_2_FONE", "AVAL_FONE"}},
                         {"FORNECEDOR", {"FONE_1", "FONE_2", "FAX"}},
                         {"FUNCIONARIO", {"FONE", "FONE_2"}}};
            for (const auto& t : fones)
                for (const QString& c : t.colunas)
                    if (QString erro; !alargarColuna(db, QString::fromLatin1(t.tabela), c, 14, &erro)) {
                        r.erro = QStringLiteral("Tabela %1: %2").arg(QString::fromLatin1(t.tabela), erro);
                        return r;
                    }
        }
        // 263: the paid instalments taken out of their payable after their register closed,
        // kept as that register's exits. A payable an earlier version deleted in a later
        // register gave each such payment back by an entry of that register naming the payable
        // (ORIGEM PAGAR); its instalment was dropped from its own register's statement, which
        // thus no longer read what it had closed on. Those instalments are marked, so each of
        // those registers reads its closing again. (An instalment an earlier version removed
        // from a payable it kept is gone with its row: its register cannot be told it again.)
        if (r.nivelAntes < 263) {
            if (QString erro; !garantirColuna(db, QStringLiteral("PAGAR_DETALHE"), QStringLiteral("FORA_DA_CONTA"),
                                              QStringLiteral("CHAR(1)"), &erro)) {
                r.erro = QStringLiteral("Tabela PAGAR_DETALHE: %1").arg(erro);
                return r;
            }
            retryOnConflict(QStringLiteral("As contas a pagar excluídas não foram conferidas"), [&] {
                Transaction tx(db);
                Sql(QStringLiteral(
                        "UPDATE PAGAR_DETALHE PD SET FORA_DA_CONTA = 'S' WHERE PD.FORA_DA_CONTA IS NULL "
                        "AND PD.DATA_PAG IS NOT NULL AND PD.COD_GERAL_CHEQUE IS NULL "
                        "AND EXISTS (SELECT 1 FROM PAGAR P WHERE P.ID_PAGAR = PD.ID_PAGAR AND P.EXCLUIDO = 'S') "
                        "AND EXISTS (SELECT 1 FROM ADIC_CAIXA A WHERE A.ORIGEM = :O "
                        "AND A.DESCRICAO STARTING WITH (:DEV || PD.ID_PAGAR || ' (') "
                        "AND (A.ID_CAIXA > PD.ID_CAIXA OR (PD.ID_CAIXA IS NULL AND A.DATA_ADIC > PD.DATA_PAG)))"),
                    db)
                    .bind(QStringLiteral("O"), QStringLiteral("PAGAR"))
                    .bind(QStringLiteral("DEV"), QStringLiteral("DEVOLUÇÃO DE PAGAMENTO DA CONTA A PAGAR N.º "))
                    .exec();
                tx.commit();
            }, db);
        }
        if (r.nivelAntes < NivelScript) {
            Sql(QStringLiteral("UPDATE PARAMETROS SET SCRIPT = :N WHERE SCRIPT < :N"), db)
                .bind(QStringLiteral("N"), NivelScript)
                .exec();
            r.nivelDepois = NivelScript;
        }
        r.ok = true;
    } catch (const SqlError& e) {
        r.erro = e.message();
    }
    return r;
}

} // namespace AtualizacaoBanco
