#pragma once
// Rows of the catalogue reports: the product and set lists (plain, or one line per colour
// and fabric colour that has a stock row) and the stock valuation with its totals, worked
// out here so that the screens only lay them out.

#include "Money.h"
#include "OrdemTela.h"

#include <QList>
#include <QString>

#include <optional>

namespace RelatoriosCatalogo {

// Products (code "P" + key) or sets (code "C" + key).
enum class Tipo { Produto, Conjunto };

// One entry of a look-up combo: the key and the text shown.
struct Opcao {
    int id = 0;
    QString texto;
};

// Products (or sets) the reports can print, by description: every product not in the
// recycle bin, those deleted by the list's flag included; every set not in the recycle bin.
QList<Opcao> itens(Tipo tipo);
// Colours (COR) and fabric colours (ESTOFADO) not in the recycle bin, by name.
QList<Opcao> cores();
QList<Opcao> estofados();

// One line of the product or set report.
struct LinhaCatalogo {
    int id = 0;
    QString descricao;
    Money valor1;              // VALOR_VENDA
    Money valor2;              // VALOR_VAREJO
    QString cor1;              // colour name; "-" in the plain form
    QString cor2;              // fabric colour name; "-" in the plain form
    QString codigo(Tipo tipo) const;
};

} // namespace RelatoriosCatalogo

// A line holds only values that move as bytes, so a long report's list grows without
// moving its lines one by one.
Q_DECLARE_TYPEINFO(RelatoriosCatalogo::LinhaCatalogo, Q_RELOCATABLE_TYPE);

namespace RelatoriosCatalogo {

// Plain form, by key: one product (or set), or the descriptions holding any of the words,
// or everything.
QList<LinhaCatalogo> listaSimples(Tipo tipo, std::optional<int> id, const CondicaoSql& palavras,
                                  Database& db = Database::session());

// Colour/fabric form: one line per stock row of the kind (product rows have ID_CONJUNTO 0,
// set rows ID_PRODUTO 0), joined to its own product or set, colour and fabric colour by
// their exact keys; ordered by key, SALDO and colour name. Each chosen key narrows it.
struct FiltroCores {
    std::optional<int> item;   // the product or the set
    std::optional<int> cor;
    std::optional<int> estofado;
};
QList<LinhaCatalogo> listaPorCores(Tipo tipo, const FiltroCores& filtro, Database& db = Database::session());

// Stock valuation: every product stock row, of every product (deleted ones, by flag or in
// the recycle bin, included), grouped by product in the order of the descriptions.
struct LinhaValoracao {
    QString unMedida;
    int estoque = 0;           // ESTOQUE ("Estoque")
    int saldo = 0;             // SALDO ("Gerencial")
    Money custo;
    Money valorVenda;
    Money valorVarejo;
};

struct GrupoValoracao {
    int idProduto = 0;
    QString descricao;
    QString referencia;
    QList<LinhaValoracao> linhas;
    int quantidade = 0;        // sum of ESTOQUE
    Money totalCusto;          // quantity × cost
    Money totalVenda1;         // quantity × price 1
    Money totalVenda2;         // quantity × price 2
    QString produto() const { return QString::number(idProduto) + QStringLiteral(" - ") + descricao; }
};

struct Valoracao {
    QList<GrupoValoracao> grupos;
    Money totalCusto;
    Money totalVenda1;
    Money totalVenda2;
    bool vazia() const { return grupos.isEmpty(); }
};

Valoracao valoracao(Database& db = Database::session());

// The parameter UNIDADES_CAIXA: with 'S' the product report offers no colour/fabric form.
bool unidadesCaixa();

} // namespace RelatoriosCatalogo
