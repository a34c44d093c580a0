#pragma once
// Migration from the programs a store used before: fills a new installation with the
// customers, suppliers, products with their stock, and open customer accounts of
//
//   - the Firebird database of the Net Informática system, opened by the engine as a second,
//     read-only connection (user and password from this installation's connection
//     settings; texts of columns that name no character set read as Windows-1252), or
//   - the two fixed-width text exports of the RESULTH (DOS) system, CLIENTE.txt and
//     PRODUTO.txt, found in a folder whatever the letter case of their names.
//
// Each source is read whole and checked first: a document of neither 11 nor 14 digits (a DOS
// one may be empty), a date or an amount that isn't one, a text wider than its column, a key
// or code used twice, an account of a customer the source doesn't hold refuse it, naming the
// source row (or line) and the field. Then the emptying of the six target tables (keeping the
// final consumer, the default supplier and product 1 with its stock rows), every insert and
// one audit row run in one transaction.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

namespace MigracaoBD {

// A row for a target table: its columns (names of our own) and their values (QString, qint64,
// Money through QVariant::fromValue, QDate; a null QVariant is NULL).
struct Registro {
    QStringList colunas;
    QVector<QVariant> valores;
};

struct Produto {
    Registro produto;
    qint64 estoque = 0;   // ESTOQUE.ESTOQUE
    qint64 saldo = 0;     // ESTOQUE.SALDO
};

struct Conta {
    QString cliente;                // masked CPF or CNPJ
    Money valor;
    std::optional<QDate> vencimento;
    std::optional<QDate> quitacao;  // settled: paid and settled on that day
};

// Everything a source holds for this installation, checked.
struct Dados {
    QVector<Registro> clientes;
    QVector<Registro> fornecedores;
    QVector<Produto> produtos;
    QVector<Conta> contas;
};

// The document's digits as CPF (11: ddd.ddd.ddd-dd) or CNPJ (14: dd.ddd.ddd/dddd-dd); the
// person type 'F' or 'J'. nullopt for any other count of digits or a character other than a
// digit, '.', '-', '/' or a blank.
struct Documento {
    QString chave;
    QString tipoPessoa;
};
std::optional<Documento> mascararDocumento(const QString& texto);

// ---- the Net Informática database

// Opens `arquivo` as a second connection (named "Migracao") with the credentials of
// `pastaPrograma`'s connection settings, and reads and checks customers, suppliers, products
// with their stock and the open accounts. nullopt with the reason in *erro (a file the
// engine can't open, a table or column the source lacks, a faulty row).
std::optional<Dados> lerBancoNet(const QString& arquivo, const QString& pastaPrograma, QString* erro = nullptr);

// ---- the RESULTH (DOS) exports

// CLIENTE.txt and PRODUTO.txt of `pasta`, whatever the case of their names: the path, or
// empty when the folder doesn't hold it.
QString acharArquivo(const QString& pasta, const QString& nome);

// Reads and checks both files (records on lines 1, 3, 5 …): a record shorter than the
// positions its fields reach, or a file without any record, refuses them.
std::optional<Dados> lerArquivosDos(const QString& pasta, QString* erro = nullptr);
// The same from the files' bytes.
std::optional<Dados> lerTextosDos(const QByteArray& clientes, const QByteArray& produtos, QString* erro = nullptr);

// ---- writing

struct Resultado {
    int clientes = 0, fornecedores = 0, produtos = 0, contas = 0;
};

// Empties the six tables (the final consumer, the default supplier and product 1 with its
// stock rows stay), writes everything and the audit row "Migrou Banco de Dados (<origem>) …"
// in one transaction. Throws SqlError, and nothing changes, when the database refuses any of it.
// `progresso` (may be empty) is told each row written out of the total.
Resultado gravar(const Dados& d, const QString& origem, const std::function<void(int, int)>& progresso = {},
                 Database& db = Database::session());

} // namespace MigracaoBD
