/*
 * Fills a Firebird database with seeded pseudo-random rows for benchmarking. Carga holds the
 * connection, a random generator and a scale factor. Its lote method writes one table's rows in
 * committed batches and keeps a per-table count of rows written. montar lists the tables as name,
 * base row count and filling function, in the order they must be filled, because later fillers
 * size their keys from the counts of earlier ones. encherBanco walks that list, scales each count,
 * reports timings, and finally recomputes statistics for every user index.
 */
#include "Carga.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlError>
#include <QTextStream>
#include <QTime>

#include <cmath>

// With the same seed, scale and fill order, the generator yields the same draw sequence, because
// every random value comes from m_rng in call order.
Carga::Carga(Database& db, quint64 semente, double escala)
    : m_db(db)
    , m_rng(semente)
    , m_escala(escala)
{
}

// Scales a base row count and rounds to the nearest integer, never below 1: base 20000 at scale
// 0.01 gives 200, and at scale 0.00001 the product 0.2 rounds to 0 and is lifted to 1.
qint64 Carga::escalado(qint64 base) const
{
    return std::max<qint64>(1, qint64(std::llround(double(base) * m_escala)));
}

// Both bounds are inclusive. A fresh distribution is built on every call, so only m_rng carries
// state between draws.
int Carga::inteiro(int min, int max)
{
    return std::uniform_int_distribution<int>(min, max)(m_rng);
}

// Draws quantas words from the list with repetition and joins them with single spaces; zero words
// yields an empty string.
QString Carga::palavras(int quantas)
{
    static const char* const lista[] = {
        "SOFA", "POLTRONA", "PUFE", "CADEIRA", "MESA", "BANCO", "RECAMIER", "CABECEIRA", "ALMOFADA", "CHAISE",
        "RETRATIL", "RECLINAVEL", "CANTO", "DOIS", "TRES", "LUGARES", "VELUDO", "LINHO", "SUEDE", "COURO",
        "MADEIRA", "PES", "PALITO", "BASE", "GIRATORIA", "CAPITONE", "CLASSICA", "MODERNA", "COMPACTA", "LUXO"};
    QStringList p;
    for (int i = 0; i < quantas; ++i)
        p << QString::fromLatin1(lista[inteiro(0, int(std::size(lista)) - 1)]);
    return p.join(u' ');
}

QString Carga::dinheiro(int minReais, int maxReais)
{
    // Formats reais and cents as a decimal text, with the cents zero-padded to two digits: draws
    // 150 and 7 give "150.07".
    return QStringLiteral("%1.%2").arg(inteiro(minReais, maxReais)).arg(inteiro(0, 99), 2, 10, QLatin1Char('0'));
}

// Runs the prepared statement once per row inside a transaction, and ligar binds that row's
// values. The SQL uses positional placeholders, so ligar must bind them in the same order as the
// '?' marks. Any prepare or exec failure ends the process with qFatal.
void Carga::lote(const QString& tabela, const QString& sql, qint64 linhas,
                 const std::function<void(qint64, QSqlQuery&)>& ligar)
{
    QSqlDatabase h = m_db.handle();
    h.transaction();
    QSqlQuery q(h);
    if (!q.prepare(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    for (qint64 i = 0; i < linhas; ++i) {
        ligar(i, q);
        if (!q.exec())
            qFatal("%s: %s", qPrintable(tabela), qPrintable(q.lastError().text()));
        // Commits every 20000 rows to keep transactions bounded: 50000 rows commit at 20000, at
        // 40000 and at the final commit.
        if ((i + 1) % 20000 == 0) {
            q.finish();
            h.commit();
            h.transaction();
            // A prepared statement lives in the transaction it was prepared in.
            q = QSqlQuery(h);
            if (!q.prepare(sql))
                qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        }
    }
    q.finish();
    h.commit();
    // The count grows only after every row and the last commit have succeeded. Callers read it to
    // size foreign keys in later tables.
    m_contagem[tabela] += linhas;
}

// Adds n to a named generator with GEN_ID. A generator name cannot be a bound parameter, so each
// statement is written out in full and picked by comparing names. Only n is bound.
void Carga::avancarGerador(const char* gerador, qint64 n)
{
    // One complete statement per generator the fixture moves.
    static const struct {
        const char* gerador;
        const char* sql;
    } comandos[] = {
        {"GEN_COD_GERAL_CHEQUE", "SELECT GEN_ID(GEN_COD_GERAL_CHEQUE, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_COD_GERAL_F_P", "SELECT GEN_ID(GEN_COD_GERAL_F_P, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_COD_GERAL_I_E_P", "SELECT GEN_ID(GEN_COD_GERAL_I_E_P, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_COD_GERAL_P_C_P", "SELECT GEN_ID(GEN_COD_GERAL_P_C_P, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_COD_GERAL_R_P", "SELECT GEN_ID(GEN_COD_GERAL_R_P, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_ADIC_CAIXA", "SELECT GEN_ID(GEN_ID_ADIC_CAIXA, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_CAIXA", "SELECT GEN_ID(GEN_ID_CAIXA, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_ENTRADA_PRODUTO", "SELECT GEN_ID(GEN_ID_ENTRADA_PRODUTO, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_HISTORICO", "SELECT GEN_ID(GEN_ID_HISTORICO, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_LOG", "SELECT GEN_ID(GEN_ID_LOG, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_OS", "SELECT GEN_ID(GEN_ID_OS, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_OS_ITEM", "SELECT GEN_ID(GEN_ID_OS_ITEM, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_PAGAR", "SELECT GEN_ID(GEN_ID_PAGAR, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_PAGAR_DETALHE", "SELECT GEN_ID(GEN_ID_PAGAR_DETALHE, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_PEDIDO", "SELECT GEN_ID(GEN_ID_PEDIDO, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_PONTO", "SELECT GEN_ID(GEN_ID_PONTO, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_PONTOS_CELULA", "SELECT GEN_ID(GEN_ID_PONTOS_CELULA, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_RECEBER", "SELECT GEN_ID(GEN_ID_RECEBER, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_RECEBER_DETALHE", "SELECT GEN_ID(GEN_ID_RECEBER_DETALHE, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_REPASSE", "SELECT GEN_ID(GEN_ID_REPASSE, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_RET_CAIXA", "SELECT GEN_ID(GEN_ID_RET_CAIXA, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
        {"GEN_ID_TIPO", "SELECT GEN_ID(GEN_ID_TIPO, CAST(:N AS BIGINT)) AS K FROM RDB$DATABASE"},
    };
    for (const auto& c : comandos) {
        if (qstrcmp(c.gerador, gerador) == 0) {
            Sql(QString::fromLatin1(c.sql), m_db).bind(QStringLiteral("N"), n).exec();
            return;
        }
    }
    // A name missing from the table stops the run instead of silently leaving the generator behind
    // the written keys.
    qFatal("generator %s is not in the fixture's list", gerador);
}

namespace {

// Keys 1 of COR, ESTOFADO and PRODUTO ship with every database; the fixture's start at 2.
constexpr int kPrimeira = 2;

// Moves a generator past the keys the fixture wrote itself (a name from this file).
void avancarGerador(Carga& c, const char* gerador, qint64 n)
{
    c.avancarGerador(gerador, n);
}

// The i-th customer's key: a CPF-shaped text, never the final consumer's.
QString chaveCliente(qint64 i)
{
    const QString d = QStringLiteral("%1").arg(1 + i, 11, 10, QChar('0'));
    return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

// Builds the table list in fill order. ESTOQUE, the colour links, PRODUTO_CONJUNTO, ANULACAO and
// LOG read the counts of tables appended before them, so moving an entry above its sources breaks
// the key ranges it draws from.
QList<TabelaCarga> montar()
{
    QList<TabelaCarga> t;

    t.append({QStringLiteral("USUARIO"), 10, [](Carga& c, qint64 n) {
                  c.lote(QStringLiteral("USUARIO"),
                         QStringLiteral("INSERT INTO USUARIO (ID_USUARIO, LOGIN, SENHA, INCLUI, ALTERA, EXCLUI, CONSULTA, IMPRIME) "
                                        "VALUES (?, ?, 'x', 'S', 'S', 'S', 'S', 'S')"),
                         n, [](qint64 i, QSqlQuery& q) {
                             // IDs start at kPrimeira. The logins USER1 to USERn are what LOG
                             // later draws from, using this table's count.
                             q.addBindValue(int(kPrimeira + i));
                             q.addBindValue(QStringLiteral("USER%1").arg(i + 1));
                         });
              }});

    static const struct {
        const char* tabela;
        const char* insercao;
    } coresEEstofados[] = {{"COR", "INSERT INTO COR (ID_COR, COR, SIGLA) VALUES (?, ?, ?)"},
                           {"ESTOFADO", "INSERT INTO ESTOFADO (ID_ESTOFADO, COR, SIGLA) VALUES (?, ?, ?)"}};
    for (const auto& d : coresEEstofados) {
        const QString nome = QString::fromLatin1(d.tabela);
        const QString insercao = QString::fromLatin1(d.insercao);
        // nome and insercao are captured by value because the loop variables are gone by the time
        // the filler runs.
        t.append({nome, 200, [nome, insercao](Carga& c, qint64 n) {
                      c.lote(nome, insercao, n,
                             [&c](qint64 i, QSqlQuery& q) {
                                 q.addBindValue(int(kPrimeira + i));
                                 // The name is cut to 14 characters before the row index is
                                 // appended, which keeps each row's name distinct. The code C%1
                                 // wraps every 10000 rows.
                                 q.addBindValue(c.palavras(1).left(14) + QStringLiteral(" %1").arg(i));
                                 q.addBindValue(QStringLiteral("C%1").arg(i % 10000));
                             });
                  }});
    }

    t.append({QStringLiteral("PRODUTO"), 20000, [](Carga& c, qint64 n) {
                  // Registration dates fall between this day and 2500 days later. About one
                  // product in 50 is marked deleted.
                  const QDate inicio(2019, 1, 1);
                  c.lote(QStringLiteral("PRODUTO"),
                         QStringLiteral("INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CUSTO, PAGAR_ROY, "
                                        "AVISAR, REFERENCIA, DATA_CADASTRO, UNIDADES_CAIXA, MACARRAO, EXCLUIDO) "
                                        "VALUES (?, ?, ?, ?, ?, 'N', ?, ?, ?, 0, 'N', ?)"),
                         n, [&c, inicio](qint64 i, QSqlQuery& q) {
                             q.addBindValue(int(kPrimeira + i));
                             q.addBindValue(c.palavras(3).left(30) + QStringLiteral(" %1").arg(i));
                             q.addBindValue(c.dinheiro(100, 9000));
                             q.addBindValue(c.dinheiro(150, 12000));
                             q.addBindValue(c.dinheiro(50, 5000));
                             q.addBindValue(c.inteiro(0, 5));
                             // The reference is a four-digit zero-padded text, for example 42
                             // gives "0042". Values are random and may repeat across rows.
                             q.addBindValue(QStringLiteral("%1").arg(c.inteiro(0, 9999), 4, 10, QLatin1Char('0')));
                             q.addBindValue(inicio.addDays(c.inteiro(0, 2500)));
                             q.addBindValue(c.inteiro(0, 49) == 0 ? QStringLiteral("S") : QStringLiteral("N"));
                         });
              }});

    t.append({QStringLiteral("CONJUNTO"), 2000, [](Carga& c, qint64 n) {
                  c.lote(QStringLiteral("CONJUNTO"),
                         QStringLiteral("INSERT INTO CONJUNTO (ID_CONJUNTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, AVISAR, REFERENCIA) "
                                        "VALUES (?, ?, ?, ?, ?, ?)"),
                         n, [&c](qint64 i, QSqlQuery& q) {
                             // Set keys start at 1, not kPrimeira. The ESTOQUE rows for sets below
                             // use 1 + i to match them.
                             q.addBindValue(int(1 + i));
                             q.addBindValue(QStringLiteral("CONJUNTO ") + c.palavras(2).left(25) + QStringLiteral(" %1").arg(i));
                             q.addBindValue(c.dinheiro(500, 20000));
                             q.addBindValue(c.dinheiro(700, 25000));
                             q.addBindValue(c.inteiro(0, 3));
                             q.addBindValue(QStringLiteral("%1").arg(c.inteiro(0, 9999), 4, 10, QLatin1Char('0')));
                         });
              }});

    // Stock rows and colour links: three colour / fabric-colour pairs per product, one per set.
    t.append({QStringLiteral("ESTOQUE"), 60000, [](Carga& c, qint64 n) {
                  const qint64 produtos = c.contagem(QStringLiteral("PRODUTO"));
                  const int cores = int(c.contagem(QStringLiteral("COR")));
                  const int estofados = int(c.contagem(QStringLiteral("ESTOFADO")));
                  c.lote(QStringLiteral("ESTOQUE"),
                         QStringLiteral("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
                                        "VALUES (?, 0, ?, ?, ?, ?)"),
                         n, [&c, produtos, cores, estofados](qint64 i, QSqlQuery& q) {
                             // A product's three rows take three different colour / fabric-colour
                             // pairs, as a store's stock holds each pair once.
                             const qint64 par = ((i / 3) * 7 + i % 3) % (qint64(cores) * estofados);
                             q.addBindValue(int(kPrimeira + (i / 3) % produtos));
                             q.addBindValue(int(kPrimeira + par % cores));
                             // The pair index splits into a colour (par % cores) and a fabric
                             // colour (par / cores), and both are shifted by kPrimeira.
                             q.addBindValue(int(kPrimeira + par / cores));
                             q.addBindValue(c.inteiro(0, 40));
                             // The balance may be as low as -2, while the stock figure starts at
                             // 0.
                             q.addBindValue(c.inteiro(-2, 40));
                         });
                  const qint64 conjuntos = c.contagem(QStringLiteral("CONJUNTO"));
                  // The second batch adds one row per set with product 0 and colour and fabric
                  // colour 1. It is also counted under ESTOQUE, so the table ends with n plus the
                  // set count.
                  c.lote(QStringLiteral("ESTOQUE"),
                         QStringLiteral("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
                                        "VALUES (0, ?, 1, 1, ?, ?)"),
                         conjuntos, [&c](qint64 i, QSqlQuery& q) {
                             q.addBindValue(int(1 + i));
                             q.addBindValue(c.inteiro(0, 10));
                             q.addBindValue(c.inteiro(0, 10));
                         });
              }});

    static const struct {
        const char* tabela;
        const char* insercao;
    } vinculos[] = {{"COR_PRODUTO", "INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO, ID_CONJUNTO) VALUES (?, ?, 0)"},
                    {"COR_ESTOFADO", "INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO, ID_CONJUNTO) VALUES (?, ?, 0)"}};
    for (const auto& v : vinculos) {
        const QString nome = QString::fromLatin1(v.tabela);
        const QString insercao = QString::fromLatin1(v.insercao);
        t.append({nome, 60000, [nome, insercao](Carga& c, qint64 n) {
                      const bool cor = nome == QLatin1String("COR_PRODUTO");
                      const qint64 produtos = c.contagem(QStringLiteral("PRODUTO"));
                      const int cores = int(c.contagem(cor ? QStringLiteral("COR") : QStringLiteral("ESTOFADO")));
                      c.lote(nome, insercao, n, [produtos, cores, cor](qint64 i, QSqlQuery& q) {
                                 // Three consecutive rows share one product. Colours step by 7,
                                 // and fabric colours step by 11 plus i / 3. With 200 colours,
                                 // rows 0 to 2 give colour keys 2, 9 and 16 for product 2. With
                                 // 200 fabric colours, rows 0 to 3 give fabric indices 0, 11, 22
                                 // and 34.
                                 q.addBindValue(int(kPrimeira + (i * (cor ? 7 : 11) + (cor ? 0 : i / 3)) % cores));
                                 q.addBindValue(int(kPrimeira + (i / 3) % produtos));
                             });
                  }});
    }

    t.append({QStringLiteral("PRODUTO_CONJUNTO"), 6000, [](Carga& c, qint64 n) {
                  const qint64 produtos = c.contagem(QStringLiteral("PRODUTO"));
                  const qint64 conjuntos = c.contagem(QStringLiteral("CONJUNTO"));
                  c.lote(QStringLiteral("PRODUTO_CONJUNTO"),
                         QStringLiteral("INSERT INTO PRODUTO_CONJUNTO (ID_CONJUNTO, ID_PRODUTO, DURACAO) VALUES (?, ?, ?)"), n,
                         [&c, produtos, conjuntos](qint64 i, QSqlQuery& q) {
                             // Sets are used round-robin from key 1, while the product is drawn at
                             // random, so a set and product pair can come up more than once.
                             q.addBindValue(int(1 + i % conjuntos));
                             q.addBindValue(int(kPrimeira + c.inteiro(0, int(produtos) - 1)));
                             q.addBindValue(c.inteiro(1, 4));
                         });
              }});

    t.append({QStringLiteral("MATERIA"), 5000, [](Carga& c, qint64 n) {
                  c.lote(QStringLiteral("MATERIA"),
                         QStringLiteral("INSERT INTO MATERIA (ID_MATERIA, DESCRICAO, QTD_ESTOQUE, UN_MEDIDA, AVISAR) "
                                        "VALUES (?, ?, ?, 'MT', ?)"),
                         n, [&c](qint64 i, QSqlQuery& q) {
                             q.addBindValue(int(1 + i));
                             q.addBindValue(QStringLiteral("MATERIAL ") + c.palavras(2).left(30) + QStringLiteral(" %1").arg(i));
                             // Quantity is a text with three decimals, such as "37.045". The
                             // warning level has whole units with ".000".
                             q.addBindValue(QStringLiteral("%1.%2").arg(c.inteiro(0, 900)).arg(c.inteiro(0, 999), 3, 10, QLatin1Char('0')));
                             q.addBindValue(QStringLiteral("%1.000").arg(c.inteiro(0, 50)));
                         });
              }});

    // The audit log: three years of a busy store, ten logins.
    t.append({QStringLiteral("LOG"), 300000, [](Carga& c, qint64 n) {
                  const QDate inicio(2023, 1, 1);
                  const int logins = int(c.contagem(QStringLiteral("USUARIO")));
                  c.lote(QStringLiteral("LOG"),
                         QStringLiteral("INSERT INTO LOG (ID_LOG, USUARIO, OPERACAO, DATA, HORA) VALUES (?, ?, ?, ?, ?)"), n,
                         [&c, inicio, n, logins](qint64 i, QSqlQuery& q) {
                             q.addBindValue(int(1 + i));
                             q.addBindValue(QStringLiteral("USER%1").arg(1 + c.inteiro(0, logins - 1)));
                             q.addBindValue(QStringLiteral("Alterou Produto -> ") + c.palavras(3));
                             // Dates spread evenly over 1095 days by row position. Row 0 falls on
                             // the start date and row n - 1 on day 1094 at most. Times fall
                             // between 08:00 and 18:00.
                             q.addBindValue(inicio.addDays(int(i * 1095 / n)));
                             q.addBindValue(QTime(8, 0).addSecs(c.inteiro(0, 36000)));
                         });
                  // ID_LOG was written explicitly as 1 to n, so the generator moves forward by n
                  // and later generated keys start beyond them.
                  avancarGerador(c, "GEN_ID_LOG", n);
              }});

    // The recycle bin: 352 marks over the catalogue's kinds, the rest of each row 0.
    t.append({QStringLiteral("ANULACAO"), 352, [](Carga& c, qint64 n) {
                  struct Parte {
                      const char* insercao;
                      const char* tabela;
                      int base;
                      int quota;  // of 352
                  };
                  // The quotas add up to 352. ID_PEDIDO has no source table and draws from keys 1
                  // to 1000.
                  const Parte partes[] = {
                      {"INSERT INTO ANULACAO (ID_PRODUTO) VALUES (?)", "PRODUTO", kPrimeira, 120},
                      {"INSERT INTO ANULACAO (ID_MATERIA) VALUES (?)", "MATERIA", 1, 100},
                      {"INSERT INTO ANULACAO (ID_CONJUNTO) VALUES (?)", "CONJUNTO", 1, 60},
                      {"INSERT INTO ANULACAO (ID_COR) VALUES (?)", "COR", kPrimeira, 30},
                      {"INSERT INTO ANULACAO (ID_ESTOFADO) VALUES (?)", "ESTOFADO", kPrimeira, 30},
                      {"INSERT INTO ANULACAO (ID_USUARIO) VALUES (?)", "USUARIO", kPrimeira, 2},
                      {"INSERT INTO ANULACAO (ID_PEDIDO) VALUES (?)", nullptr, 1, 10},
                  };
                  qint64 feitos = 0;
                  for (const Parte& p : partes) {
                      // Each part takes its share of n, rounded down but at least 1, and capped by
                      // what remains. For n = 35 the parts get 11, 9, 5, 2, 2, 1 and 1, which is
                      // 31 rows. For n = 1 only the product part runs.
                      const qint64 m = std::min<qint64>(n - feitos, std::max<qint64>(1, p.quota * n / 352));
                      if (m <= 0)
                          break;
                      const int total = p.tabela ? int(c.contagem(QString::fromLatin1(p.tabela))) : 1000;
                      c.lote(QStringLiteral("ANULACAO"),
                             QString::fromLatin1(p.insercao), m,
                             [&c, &p, total](qint64, QSqlQuery& q) { q.addBindValue(p.base + c.inteiro(0, total - 1)); });
                      feitos += m;
                  }
              }});

    // Customers: the four-digit running code for the first 9 999, a few deleted, on the credit
    // bureau's list or overdue, spread over some cities.
    t.append({QStringLiteral("CLIENTE"), 50000, [](Carga& c, qint64 n) {
                  static const char* const cidades[] = {"BELO HORIZONTE", "BETIM", "CONTAGEM", "SETE LAGOAS", "IPATINGA",
                                                        "DIVINOPOLIS", "NOVA LIMA", "SABARA"};
                  c.lote(QStringLiteral("CLIENTE"),
                         QStringLiteral("INSERT INTO CLIENTE (ID_CLIENTE, COD_CLIENTE, NOME, TIPO_PESSOA, SPC, SITUACAO, "
                                        "EXCLUIDO, CIDADE, ESTADO, CONTATO, FONE_1, INCLUSAO_SPC, DATA_CADASTRO, RG_INSC_EST) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'MG', ?, ?, ?, ?, ?)"),
                         n, [&c](qint64 i, QSqlQuery& q) {
                             // Binds are positional and evaluated in statement order, so
                             // reordering these lines changes both the column mapping and the
                             // random draw sequence.
                             q.addBindValue(chaveCliente(i));
                             q.addBindValue(i < 9999 ? QStringLiteral("%1").arg(i + 1, 4, 10, QChar('0'))
                                                     : QVariant(QMetaType::fromType<QString>()));
                             q.addBindValue(c.palavras(3));
                             q.addBindValue(c.inteiro(0, 9) == 0 ? QStringLiteral("J") : QStringLiteral("F"));
                             const bool spc = c.inteiro(0, 19) == 0;
                             q.addBindValue(spc ? QStringLiteral("S") : QStringLiteral("N"));
                             // O and V each appear twice, so they are drawn twice as often as A.
                             static const char* const situacoes[] = {"O", "O", "V", "V", "A"};
                             q.addBindValue(QString::fromLatin1(situacoes[c.inteiro(0, 4)]));
                             q.addBindValue(c.inteiro(0, 29) == 0 ? QStringLiteral("S") : QStringLiteral("N"));
                             q.addBindValue(QString::fromLatin1(cidades[c.inteiro(0, 7)]));
                             q.addBindValue(c.palavras(1).left(20));
                             q.addBindValue(QStringLiteral("(31)%1-%2").arg(c.inteiro(3000, 9999)).arg(c.inteiro(1000, 9999)));
                             // Only customers drawn onto the credit list get an inclusion date.
                             // All others get a null date.
                             q.addBindValue(spc ? QVariant(QDate(2023, 1, 1).addDays(c.inteiro(0, 1000)))
                                                : QVariant(QMetaType::fromType<QDate>()));
                             q.addBindValue(QDate(2020, 1, 1).addDays(c.inteiro(0, 2000)));
                             q.addBindValue(QString::number(c.inteiro(100000, 9999999)));
                         });
              }});

    // This store and a partner for the stock exchange.
    t.append({QStringLiteral("EMPRESA"), 2, [](Carga& c, qint64) {
                  c.lote(QStringLiteral("EMPRESA"),
                         QStringLiteral("INSERT INTO EMPRESA (ID_EMPRESA, NOME, IDENTIFICACAO, PROPRIA, MATRIZ) VALUES (?, ?, ?, ?, ?)"),
                         2, [](qint64 i, QSqlQuery& q) {
                             q.addBindValue(int(1 + i));
                             q.addBindValue(i == 0 ? QStringLiteral("LOJA CENTRO") : QStringLiteral("LOJA PARCEIRA"));
                             q.addBindValue(i == 0 ? QStringLiteral("centro") : QStringLiteral("parceira"));
                             q.addBindValue(i == 0 ? QStringLiteral("S") : QStringLiteral("N"));
                             q.addBindValue(i == 0 ? QStringLiteral("S") : QStringLiteral("N"));
                         });
              }});

    acrescentarFabrica(t);
    return t;
}

} // namespace

const QList<TabelaCarga>& tabelasDaCarga()
{
    // Built once on first call as a function-local static. Later calls return the same list, with
    // the sales entries added after montar's.
    static const QList<TabelaCarga> t = [] {
        QList<TabelaCarga> t = montar();
        acrescentarVendas(t);
        return t;
    }();
    return t;
}

QString Carga::chaveCliente(qint64 i)
{
    // The global qualifier reaches the anonymous-namespace function. An unqualified name here
    // would resolve to this member and call itself.
    return ::chaveCliente(i);
}

void encherBanco(Carga& c, QTextStream& saida)
{
    for (const TabelaCarga& t : tabelasDaCarga()) {
        QElapsedTimer relogio;
        relogio.start();
        // Rows are measured as the change in the table's count, so fillers that write several
        // batches, like ESTOQUE's set rows, are reported in full.
        const qint64 antes = c.contagem(t.tabela);
        t.encher(c, t.tabela == QLatin1String("EMPRESA") ? t.linhas : c.escalado(t.linhas));
        // A width of -18 left-aligns the table name. Row counts are right-aligned in 8 characters,
        // and seconds show one decimal.
        saida << QStringLiteral("  %1 %2 linhas  %3 s\n")
                     .arg(t.tabela, -18)
                     .arg(c.contagem(t.tabela) - antes, 8)
                     .arg(relogio.elapsed() / 1000.0, 0, 'f', 1);
        // Flushed after each table so progress shows during long fills.
        saida.flush();
    }
    // Statistics for the new indexes, as a database in use has them. SET STATISTICS takes no
    // parameter: the database walks its own index names and quotes each one itself.
    QSqlDatabase h = c.db().handle();
    h.transaction();
    QSqlQuery q(h);
    // Covers only user indexes (system flag 0 or null). Embedded double quotes in an index name
    // are doubled before it is quoted.
    if (!q.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE VARIABLE N VARCHAR(63); BEGIN "
                               "FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                               "INTO :N DO EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || REPLACE(N, '\"', '\"\"') || '\"'; "
                               "END")))
        qFatal("index statistics: %s", qPrintable(q.lastError().text()));
    q.finish();
    h.commit();
}
