#pragma once
// The sale note of one order ("Nota de Venda"): the full note, the economic note (two copies
// on a page, or one note per instalment in its boleto form) and the payment booklet (a leaf
// per instalment). The order, its receivable, customer, items and instalments are read
// once; each layout is then built as report content that the sale note screen previews or
// prints.

#include "Report.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>

namespace NotaPedido {

// The orders the chooser offers, as a SELECT to read a page at a time: every order that has a
// sale date, oldest first (ORDEM the sale date, CHAVE the order number), and besides them the
// orders an opener chose that have none (bound as :AVULSO0, :AVULSO1, ... up to avulsos).
QString selectPedidos(int avulsos = 0);
QString nomeAvulso(int i);

struct Item {
    QString tipo;          // "C" set, "P" product
    QString codigo;        // tipo followed by the key: "P12"
    QString referencia;    // at most 4 characters
    QString descricao;
    QString cor;           // colour initials
    QString corEstofado;   // fabric colour initials
    int qtd = 0;
    Money valor;           // unit value
    int unidadesCaixa = 0; // products only; 0 for sets
    int caixas() const { return unidadesCaixa > 0 ? qtd / unidadesCaixa : 0; }
    int pecas() const { return unidadesCaixa > 0 ? qtd % unidadesCaixa : 0; }
};

struct Parcela {
    QDate vencimento;
    Money valor;
};

struct Cliente {
    QString id, nome, nomeFantasia, endereco, bairro, cidade, estado, cep, fone1, fone2, fax, rg, observacao;
};

// The store's letterhead and the flags the note follows.
struct Loja {
    QString nomeFantasia, empresa, cnpj, endereco, municipio, estado, fone1, fone2, email, slogan;
    bool logoLargo = false;     // wide logo on the note
    bool bandasBrancas = false; // LOGORELLARGO: white bands, else silver
    bool unidadesCaixa = false; // colour columns become boxes and pieces
    bool calculoPrazo = false;  // terms counted from the delivery date
    QSizeF paginaMm;
    static Loja ler();
};

struct Dados {
    int pedido = 0;
    bool existe = false;
    QDate dataPedido, dataEntrega;
    QString formaPag, vendedor, obs;
    int talao = 0;
    // The order's receivable (the first one): none for a sale closed without one.
    int idReceber = 0;
    Money desconto;
    // The walk-in buyer's name stored at the sale (RECEBER.CONSUMIDOR), empty when none.
    QString consumidor;
    Cliente cliente;
    QList<Item> itens;         // in the order they were entered
    QList<Parcela> parcelas;   // the receivable's instalments by due date
    bool consumidorFinal() const;
    // The buyer the note names: the walk-in buyer's name stored at the sale (a reprint keeps
    // the one typed when the sale was first printed), else the customer's.
    QString comprador() const { return consumidor.isEmpty() ? cliente.nome : consumidor; }
};

// Reads everything the note prints of the order. Throws SqlError.
Dados ler(int pedido, Database& db = Database::session());

// Stores the walk-in buyer's name in the order's receivables (RECEBER.CONSUMIDOR).
void gravarConsumidor(int pedido, const QString& nome, Database& db = Database::session());

// Days from the base date to a due date, a count ending in the digit 1 losing one day
// (31 -> 30, 61 -> 60, 1 -> 0, 11 -> 10).
int diasPrazo(const QDate& vencimento, const QDate& base);
// The base of the terms: the delivery date when the store counts from delivery (and the
// order has one), else the sale date.
QDate dataBase(const Dados& d, const Loja& loja);
// "0 | 30 | 60 dias" over the first five instalments by due date; empty without instalments.
QString condicoes(const Dados& d, const Loja& loja);

inline constexpr int MaxParcelas = 5;

struct Opcoes {
    bool zerado = false;       // print every value as zero
    QString consumidor;        // the walk-in buyer's name typed on the screen
    bool umaVia = false;       // economic: first copy only
};

// The full note.
ReportContent notaCompleta(const Dados& d, const Loja& loja, const Opcoes& o);
// The economic note: `parcela` 0 for the plain form (the order's payment block), 1..n for
// the boleto form of that instalment.
ReportContent notaEconomica(const Dados& d, const Loja& loja, const Opcoes& o, int parcela);

// The payment booklet: a leaf per instalment of every receivable of the order, on A4.
struct Folha {
    int talao = 0;
    QDate vencimento;
    QString cpf, rg, titular;
    Money valor;
};
QList<Folha> folhasCarne(int pedido, Database& db = Database::session());
ReportContent carne(int pedido, const QList<Folha>& folhas, const Loja& loja);

} // namespace NotaPedido
