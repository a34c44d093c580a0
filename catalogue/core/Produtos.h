#pragma once
// Products (PRODUTO): the register behind the product editor and the product list.
//
// A new product gets its key from the generator GEN_ID_PRODUTO when its editor opens
// (reservarChave), and its row is inserted under that key: the colour, fabric and recipe
// links the pickers write before Confirm belong to it. A stock receive that takes the head
// office's product list may bring a product under that very key while the editor is open:
// Confirm then takes a fresh key and moves the editor's links to it. Confirm writes the product
// row, its links to colour 1 and fabric colour 1 ('XXXXX', no colour) and its first stock
// row (through Estoque::estoqueInicial) in one transaction with the audit row.
//
// Product 1 is the system's default product: the list never alters, shows or deletes it.
// A product deleted by the list keeps its row with EXCLUIDO = 'S' (and its links and stock).

#include "Estoque.h"
#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QString>
#include <optional>

struct Sessao;
class EdicaoComVinculos;

struct DadosProduto {
    QString descricao;          // upper case, an inch mark kept as a double quote
    Money valorVenda;           // "Valor Venda 1", the wholesale price
    Money valorVarejo;          // "Valor Venda 2", the retail price
    Money custo;                // "Custo Un."
    bool pagarRoy = false;      // "Pagar Royalties"
    int avisar = 0;             // "Estoque Mínimo"
    QString referencia = QStringLiteral("0000");
    QString sitTribut = QStringLiteral("II");
    QString unMedida = QStringLiteral("UN");
    int unidadesCaixa = 0;      // pieces per box; 0 = not counted in boxes
    bool macarrao = false;      // "Cadeira de Macarrão"
};

// A product as the editor shows it: its row and its stock summed over every colour.
struct LinhaProduto {
    int id = 0;
    DadosProduto dados;
    QDate dataCadastro;
    bool excluido = false;
    int estoque = 0;            // sum of ESTOQUE ("Estoque:")
    int saldo = 0;              // sum of SALDO ("Gerencial:")
};

namespace Produtos {

inline constexpr int chavePadrao = 1;
inline bool ehPadrao(int id) { return id == chavePadrao; }

// Texts of the editor and the list.
inline const QString descricaoInvalida = QStringLiteral("Descrição do Produto Inválida!");
inline const QString atacadoInvalido = QStringLiteral("Valor de Atacado Inválido!");
inline const QString varejoInvalido = QStringLiteral("Valor de Varejo Inválido!");
inline const QString duplicado = QStringLiteral("Este Produto Já Esta Cadastrado ou Já foi Excluído do Sistema!");
inline const QString cadastrado = QStringLiteral("Produto Cadastrado com Sucesso! Deseja Cadastrar Outro Produto?");
inline const QString alterado = QStringLiteral("Produto Alterado com Sucesso!");
inline const QString impossivelAlterar = QStringLiteral("Impossível Alterar Esse Produto - Padrão do Sistema!");
inline const QString impossivelExcluir = QStringLiteral("Impossível Excluir Esse Produto - Padrão do Sistema!");
inline const QString perguntaExcluir = QStringLiteral("Deseja Realmente Excluir esse Produto?");
inline const QString excluido = QStringLiteral("Produto Excluído com Sucesso!");
inline const QString nenhumItem = QStringLiteral("Nenhum Item Encontrado!");
inline const QString estoqueAtualizado = QStringLiteral("Estoque do Produto Atualizado!");
inline const QString semDireitoAjuste = QStringLiteral("Usuário sem Permissão para Ajustar o Estoque!");

// ------------------------------------------------------------------ the register

// The key of a new product, taken from GEN_ID_PRODUTO. A key that some row already uses
// (a product, or links or stock left under it) is skipped, so the new product starts clean.
int reservarChave(Database& db = Database::session());

// The product with its summed stock, or nullopt when no such row exists.
std::optional<LinhaProduto> ler(int id);

// Whether any product (deleted ones included) has exactly this description.
bool descricaoExiste(const QString& descricao);

// Confirm of a new product, in one transaction: the PRODUTO row under `chave` (registered
// today, EXCLUIDO 'N'), its links to colour 1 and fabric colour 1 unless a picker already
// added them, its first stock row (colour 1, fabric colour 1) with `estoque` in ESTOQUE and
// `saldo` in SALDO, and the audit row "Incluiu Produto de Descrição -> (…)". Returns false,
// writing nothing, when some product already has the description (checked in the same
// transaction, one workstation at a time). When a product already stands under `chave`
// (brought by a stock receive since the key was reserved), the product goes under a fresh
// key instead, with the links the editor wrote under `chave`: exactly those `edicao` (the
// editor's session) wrote; without a session, all the recipes and the colours and fabric
// colours but colour 1 and fabric colour 1, which the received product keeps.
// `chaveGravada` tells the key used.
bool incluir(int chave, const DadosProduto& d, int estoque, int saldo, int* chaveGravada = nullptr,
             const EdicaoComVinculos* edicao = nullptr);
// The lock row taken by every product save and by a stock receive that replaces the
// product list: the two never run at once.
extern const QString travaProdutos;
// Confirm of a change, in one transaction with "Alterou Produto de Descrição -> (…)". The
// registration day, the deletion flag, the stock and the links are not touched. Returns
// false, writing nothing, when the description changed to one another product has; throws
// RegistroAusente, writing nothing, when the product is no longer there or was deleted.
bool alterar(int chave, const DadosProduto& d);
// Deletion by the list: EXCLUIDO = 'S' and "Excluiu Produto de Código -> k (description)",
// in one transaction. Links and stock rows stay. Refuses the default product
// (std::invalid_argument); throws RegistroJaExcluido (nothing written) for a product deleted
// already, RegistroAusente for one no longer there.
void excluir(int id, const QString& descricao);
// How a product is found and deleted, for the shared rule of the writes by key.
const Cadastro& cadastro();

// ------------------------------------------------------------------ box normalisations

// Reference: shorter than four characters is left-padded with '0' ("7" → "0007", "" → "0000").
QString normalizarReferencia(const QString& texto);
// Tax code: empty → "II". Unit of measure: empty → "UN". Both upper case, trimmed.
QString normalizarAliquota(const QString& texto);
QString normalizarUnidade(const QString& texto);
// A stock figure as typed in "Estoque:": '.', '-' and '/' removed, rounded to a whole
// number; empty → 0; nullopt when it isn't a number.
std::optional<int> lerEstoqueDigitado(const QString& texto);
// A whole number as typed ("Estoque Mínimo", "Qtd. por Caixa"): empty → 0; nullopt when
// it isn't one.
std::optional<int> lerInteiro(const QString& texto);

// ------------------------------------------------------------------ the list

enum class Forma {
    Resumo,   // one line per live product with stock rows, counters summed
    PorCor,   // one line per stock row of a live product (colour/fabric view)
};

// Columns of the filter panel, in the order the arrow keys move through them.
enum class Campo { Codigo = 0, Referencia, Descricao, ValorVenda, ValorVarejo, DataCadastro };
// Radio captions: "Código", "Referência", "Descrição", "Valor de Venda 1", "Valor de Venda 2",
// "Data de Cadastro".
QString tituloCampo(Campo c);

struct FiltroLista {
    Forma forma = Forma::Resumo;
    // A search: the quick search is a search by description; the filter panel's by its
    // radio. Empty text (or "0,00") is no search.
    Campo campo = Campo::Descricao;
    QString texto;
    // Colour filters of the colour/fabric view; 0 = every one.
    int idCor = 0;
    int idEstofado = 0;
    int idProduto = 0;
};

// Whether a search text means "the whole list" (empty, or "0,00").
bool semPesquisa(const QString& texto);

// The list's lines. Columns: ID_PRODUTO, DESCRICAO, VALOR_VENDA, AVISAR, VALOR_VAREJO,
// ID_COR, ID_ESTOFADO, SALDO, COR_PRODUTO, COR_ESTOFADO, PAGAR_ROY, REFERENCIA, SIT_TRIBUT,
// ESTOQUE, UN_MEDIDA, UNIDADES_CAIXA, MACARRAO, CUSTO. Only live products (EXCLUIDO 'N')
// with at least one stock row. Ordered by key, SALDO, colour name.
// The search text is bound: the description is searched with contemTexto(); a price is read
// as money ("1.234,56", "1234,56") and compared as a number; the key as a whole number; the
// reference as typed, left-padded with '0' to four; the day as dd/mm/yyyy. A text that can't
// be read for its column gives nullopt (nothing is loaded).
std::optional<Sql> listar(const FiltroLista& f);
// The same lines as a list that streams (RowModel::abrir); nullopt as above.
std::optional<ListQuery> lista(const FiltroLista& f);

// The audit row of a search from the filter panel ("Tentou Localizar Produto de Código -> 12");
// nullopt for the registration day, which writes none.
std::optional<QString> textoAuditoriaPesquisa(Campo c, const QString& texto);

// Look-ups of the colour filters: undeleted colours and fabric colours (ID, COR) by name.
Sql coresFiltro();
Sql estofadosFiltro();
// The products of the "Produto:" filter, in neither the recycle bin nor deleted by their flag:
// a SELECT of the key as CHAVE and the description as ORDEM, which the filter's pick list
// reads a page at a time in description order.
QString produtosFiltro();

// "Caixas Completas" and "Peças Únicas" of a line: the whole boxes in `estoque` and the
// pieces left over; both 0 when the product isn't counted in boxes.
struct Caixas {
    int caixas = 0;
    int pecas = 0;
};
Caixas caixas(int estoque, int unidadesCaixa);

// ------------------------------------------------------------------ stock adjustment

// Whether the session may use the colour/fabric view and adjust stock there: not on a
// branch store (SER_FILIAL 'S'), and only for a user with MOVIMENTOS when
// ESTOQUE_CREDIARIO is 'S'.
bool podeAjustarEstoque(const Sessao& s);
bool podeAjustarEstoque();

// Sets both counters of the product's one stock row (colour, fabric colour) with its audit
// row, in one transaction; nothing else changes. Refuses a session without the right
// (std::runtime_error with semDireitoAjuste) and an item that isn't a product's row
// (std::invalid_argument).
void ajustarEstoque(int idProduto, int idCor, int idEstofado, int estoque, int saldo, const QString& descricao);

} // namespace Produtos
