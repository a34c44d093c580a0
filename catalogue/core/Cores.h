#pragma once
// Colours (COR, "Cor 1": the finish of the wooden parts) and fabric colours (ESTOFADO,
// "Cor 2": the upholstery). The two registers are twins: everything here takes the side.
// Each has the default row 'XXXXX' under key 1 ("no colour"), which comes with the database
// and is never altered or deleted through the screens. Deleted colours keep their row and
// are recorded in ANULACAO.ID_COR / ANULACAO.ID_ESTOFADO.

#include "DiarioAlteracao.h"
#include "Sql.h"
#include "Vinculos.h"

#include <QChar>
#include <QList>
#include <QString>

namespace RegistroCores {

enum class Lado { Cor, Estofado };

// The texts and names that differ between the two sides.
struct TextosLado {
    QString tabela;            // COR / ESTOFADO
    QString chave;             // ID_COR / ID_ESTOFADO
    QString gerador;           // GEN_ID_COR / GEN_ID_ESTOFADO
    QString tituloLista;       // "Cores de Produtos"
    QString ordemLista;        // ORD_COR1
    QString novo, alterar, ver;                          // editor titles
    QString nomeInvalido, siglaInvalida, duplicado;      // refusals
    QString cadastrada, alterada, excluida;              // results ("cadastrada" is a Yes/No question)
    QString perguntaExcluir;
    QString logIncluiu, logAlterou, logExcluiu, logLocalizou;  // audit prefixes
    Vinculo produtos;          // ProdutoCor / ProdutoEstofado
    Vinculo conjuntos;         // ConjuntoCor / ConjuntoEstofado
    Vinculo materias;          // MateriaCor / MateriaEstofado
};
const TextosLado& textos(Lado lado);

inline constexpr int chavePadrao = 1;
inline const QString nomePadrao = QStringLiteral("XXXXX");
inline const QString impossivelAlterar = QStringLiteral("Impossível Alterar Essa Cor - Padrão do Sistema!");
inline const QString impossivelExcluir = QStringLiteral("Impossível Excluir Essa Cor - Padrão do Sistema!");
// The default row: key 1, or a row named 'XXXXX'.
inline bool ehPadrao(int id, const QString& nome) { return id == chavePadrao || nome == nomePadrao; }

struct DadosCor {
    QString cor;     // name, upper case, up to 20 characters
    QString sigla;   // print abbreviation, up to 5
};

// Undeleted rows (ID_COR or ID_ESTOFADO, COR, SIGLA), by key or by name.
Sql listar(Lado lado, bool porNome = false);
enum class Busca { Codigo = 0, Cor = 1 };
// The filter panel: the key equal to the text, or the name containing it, among the
// undeleted rows, by name. An empty text is the whole list by key; a key that isn't a
// number finds nothing.
Sql pesquisar(Lado lado, Busca busca, const QString& texto);

// Whether any row (deleted ones included) has this name.
bool nomeExiste(Lado lado, const QString& nome);
// The key of a new colour, taken from the generator when its editor opens.
int reservarChave(Lado lado);

// A line of the editor's list of products and sets made in the colour.
struct LinhaVinculoCor {
    QChar tipo;          // 'P' product, 'C' set
    int codigo = 0;
    QString descricao;
    bool operator==(const LinhaVinculoCor& o) const { return tipo == o.tipo && codigo == o.codigo; }
};
// The colour's link rows: 'C' when ID_CONJUNTO is set, else 'P' when ID_PRODUTO is; products
// first, each by key.
QList<LinhaVinculoCor> vinculos(Lado lado, int chave);

// Confirm, each in one transaction with its audit row. The link rows of the colour are made
// to match the editor's list: the lines taken out of it are deleted, and each line on it
// stands once. Links that another workstation added meanwhile are kept. The name is checked
// in the same transaction, one workstation at a time: both return false, having written
// nothing, when another colour of the side (deleted ones included) has the name (for
// alterar, only when the name changed).
bool incluir(Lado lado, int chave, const DadosCor& d, const QList<LinhaVinculoCor>& lista,
             const QList<LinhaVinculoCor>& retiradas);
bool alterar(Lado lado, int chave, const DadosCor& d, const QList<LinhaVinculoCor>& lista,
             const QList<LinhaVinculoCor>& retiradas);
// Recycle bin and audit row.
void excluir(Lado lado, int id, const QString& nome);
// How a colour of a side is found and deleted, for the shared rule of the writes by key: a
// save of one deleted or gone meanwhile throws RegistroAusente, a second deletion
// RegistroJaExcluido; nothing is written.
Cadastro cadastro(Lado lado);

// The link kinds a colour editor session owns: products, sets, recipe.
QList<Vinculo> vinculosDoEditor(Lado lado);

} // namespace RegistroCores
