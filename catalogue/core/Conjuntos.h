#pragma once
// Product sets (CONJUNTO): a group of products sold together under one code ("C" + key) and
// price, with its composition (PRODUTO_CONJUNTO: the products and how many units of each),
// its colours and fabric colours (COR_PRODUTO / COR_ESTOFADO rows naming the set) and its
// own finished stock (ESTOQUE rows with ID_CONJUNTO set and ID_PRODUTO 0).
//
// A set's two stock counters play swapped roles on its screens: the figure the set screens
// call "Estoque" is SALDO, and ESTOQUE is the second figure, shown only to a user who may see
// it (Estoque::legendasConjuntos, Estoque::mostraGerencial). Every counter write goes through
// Estoque.h.
//
// Deleted sets keep their rows and are recorded in ANULACAO.ID_CONJUNTO; every list and
// picker leaves them out, and the recycle bin can bring them back.

#include "Estoque.h"
#include "Money.h"
#include "Sql.h"
#include "Vinculos.h"

#include <QList>
#include <QString>
#include <optional>

namespace RegistroConjuntos {

// ---------------------------------------------------------------- texts

inline const QString tituloNovo = QStringLiteral("Novo Conjunto");
inline const QString tituloAlterar = QStringLiteral("Alterar Conjunto");
inline const QString tituloVer = QStringLiteral("Ver Conjunto");
inline const QString descricaoInvalida = QStringLiteral("Descrição do Conjunto Inválida!");
inline const QString atacadoInvalido = QStringLiteral("Valor de Atacado Inválido!");
inline const QString varejoInvalido = QStringLiteral("Valor de Varejo Inválido!");
inline const QString duplicado = QStringLiteral("Este Conjunto Já Esta Cadastrado ou Já foi Excluído do Sistema!");
inline const QString cadastrado = QStringLiteral("Conjunto Cadastrado com Sucesso! Deseja Cadastrar Outro Conjunto?");
inline const QString alterado = QStringLiteral("Conjunto Alterado com Sucesso!");
inline const QString perguntaExcluir = QStringLiteral("Deseja Realmente Excluir esse Conjunto?");
inline const QString excluido = QStringLiteral("Conjunto Excluído com Sucesso!");
inline const QString estoqueAtualizado = QStringLiteral("Estoque do Conjunto Atualizado!");
inline const QString nenhumItem = QStringLiteral("Nenhum Item Encontrado!");
inline const QString logIncluiu = QStringLiteral("Incluiu Conjunto de Descrição -> (");
inline const QString logAlterou = QStringLiteral("Alterou Conjunto de Descrição -> (");
inline const QString logExcluiu = QStringLiteral("Excluiu Conjunto de Código -> ");
inline const QString logLocalizou = QStringLiteral("Tentou Localizar Conjunto de ");
inline const QString logAjustou = QStringLiteral("Ajustou Estoque do Conjunto de Código -> ");

// The code a set is typed and printed with: "C" followed by its key.
inline QString codigoItem(int id) { return QStringLiteral("C") + QString::number(id); }

// ---------------------------------------------------------------- the register

struct DadosConjunto {
    QString descricao;      // upper case, up to 90 characters
    Money valorVenda;       // wholesale price ("Valor do Atacado"), two decimals
    Money valorVarejo;      // retail price ("Valor do Varejo"), two decimals
    int avisar = 0;         // minimum stock
    QString referencia;     // four characters, left-padded with '0' (Produtos::normalizarReferencia)
    QString sitTribut;      // tax-situation code, "II" by default
};

// The key of a new set, taken from GEN_ID_CONJUNTO when its editor opens; keys that
// already hold a set, or rows of any kind that name them (stock, colours, composition),
// are skipped, so every row written under the key belongs to the set being entered.
int reservarChave();

// Whether any set (deleted ones included) has exactly this description.
bool descricaoExiste(const QString& descricao);

// The link kinds a set editor session owns: colours, fabric colours, composition.
QList<Vinculo> vinculosDoEditor();

// Confirm of a new set, in one transaction with its audit row: the CONJUNTO row under the
// reserved key, colour 1 and fabric colour 1 (once each), and the first stock row under
// them with the set's counters: `estoque` is the figure the set screens call "Estoque"
// (SALDO), `segundo` the second figure (ESTOQUE). The description is checked against every
// set (deleted ones included) in the same transaction, one workstation at a time: false,
// with nothing written, when it is taken.
bool incluir(int chave, const DadosConjunto& d, int estoque, int segundo);
// Confirm of an existing set, in one transaction with its audit row: the set's row, and the
// composition loses the products that sit in the recycle bin (the editor doesn't show them).
// A changed description is checked as for a new set: false, with nothing written, when
// another set has it.
bool alterar(int chave, const DadosConjunto& d);
// Into the recycle bin (once), with the audit row.
void excluir(int id, const QString& descricao);
// How a set is found and deleted, for the shared rule of the writes by key: a save of one
// deleted or gone meanwhile throws RegistroAusente, a second deletion RegistroJaExcluido;
// nothing is written.
const Cadastro& cadastro();

// ---------------------------------------------------------------- the list

// Columns of both shapes: ID_CONJUNTO, REFERENCIA, DESCRICAO, COR_CONJUNTO, COR_ESTOFADO,
// ESTOQUE, SALDO, VALOR_VENDA, VALOR_VAREJO, AVISAR, ID_COR, ID_ESTOFADO, SIT_TRIBUT.
// Only sets not in the recycle bin and with at least one stock row are listed.

// Summary: one line per set, its counters summed over its stock rows, colours "-" and 0.
Sql listar();
// The same as a list that streams (RowModel::abrir).
ListQuery lista();

enum class Busca { Codigo = 0, Referencia = 1, Descricao = 2, ValorAtacado = 3, ValorVarejo = 4 };
// The caption of each search on the filter panel.
QString tituloBusca(Busca b);
// A search of the filter panel, within the summary: the key, the reference (as typed), the
// description containing the text, or a price equal to the amount typed ('1.234,56').
// An empty text or a zero amount ("0,00") is the whole summary. A text that isn't a key or
// an amount for its search gives std::nullopt.
std::optional<Sql> pesquisar(Busca b, const QString& texto);
// The same as a list that streams.
std::optional<ListQuery> busca(Busca b, const QString& texto);

// Colour/fabric view: one line per stock row, with the colour's and the fabric colour's
// names; each filter narrows it when it is above 0.
struct FiltroCores {
    int cor = 0;
    int estofado = 0;
    int conjunto = 0;
};
Sql listarPorCor(const FiltroCores& f = {});
// The same as a list that streams (RowModel::abrir).
ListQuery listaPorCor(const FiltroCores& f = {});

// Look-ups of the colour filters: colours and fabric colours not in the recycle bin by name
// (ID, COR), sets not in the recycle bin by description (ID_CONJUNTO, DESCRICAO).
Sql cores();
Sql estofados();
Sql conjuntos();

// ---------------------------------------------------------------- stock adjustment

// The adjustment of one stock row of a set: `estoque` sets SALDO (the set screens'
// "Estoque"); `segundo`, when given, sets ESTOQUE, which only a user who may see that
// counter may give (Estoque::mostraGerencial); without it ESTOQUE is left as it is.
// One transaction with its audit row, which names the row and both figures before and after.
void ajustarEstoque(int conjunto, int cor, int estofado, int estoque, std::optional<int> segundo);

} // namespace RegistroConjuntos
