#pragma once
// The benchmark's fixture: a big store's data, made deterministically from a seed. Each table
// is one entry of tabelasDaCarga(), filled in that order; an entry sees how many rows the
// entries before it made (the keys of table T run 1 + base … base + contagem(T)).
//
// To add a table: append an entry with its name, its row count at scale 1 and a function that
// inserts its rows through Carga::lote (one statement prepared once, bound per row).

#include "Sql.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <random>

class Carga {
public:
    Carga(Database& db, quint64 semente, double escala);

    Database& db() { return m_db; }
    std::mt19937_64& rng() { return m_rng; }
    double escala() const { return m_escala; }

    // A count at scale 1, scaled (never below 1).
    qint64 escalado(qint64 base) const;
    // Rows made so far in a table by the fixture.
    qint64 contagem(const QString& tabela) const { return m_contagem.value(tabela); }

    // Runs `sql` (positional ? placeholders) once per row in one transaction, committed every
    // 20 000 rows; `ligar(i, q)` binds row i's values with q.addBindValue. Counts the rows.
    void lote(const QString& tabela, const QString& sql, qint64 linhas,
              const std::function<void(qint64, QSqlQuery&)>& ligar);

    // Moves a generator (a name from the fixture's own code) past the n keys it wrote itself.
    void avancarGerador(const char* gerador, qint64 n);

    // Deterministic helpers.
    int inteiro(int min, int max);                 // inclusive
    QString palavras(int quantas);                 // upper-case furniture words
    QString dinheiro(int minReais, int maxReais);  // "1234.56", as the driver takes NUMERIC text
    // The i-th customer's key (a CPF-shaped text, never the final consumer's).
    static QString chaveCliente(qint64 i);

private:
    Database& m_db;
    std::mt19937_64 m_rng;
    double m_escala;
    QHash<QString, qint64> m_contagem;
};

struct TabelaCarga {
    QString tabela;
    qint64 linhas;   // at scale 1
    std::function<void(Carga&, qint64 linhas)> encher;
};

// The back office's tables (suppliers, payables, purchases, staff, production), appended.
void acrescentarFabrica(QList<TabelaCarga>& t);

// The tables of the fixture, in filling order.
const QList<TabelaCarga>& tabelasDaCarga();

// Fills every table; prints one line per table to `saida` (rows, seconds).
void encherBanco(Carga& c, QTextStream& saida);

// The sales side's tables (orders and their items, receivables, store credit and its history,
// cheques, a year of registers), appended after every other table.
void acrescentarVendas(QList<TabelaCarga>& t);
