#pragma once
// Links between catalogue records, written by the link pickers while an editor is open:
// the colours and fabric colours of a product or set (COR_PRODUTO, COR_ESTOFADO), the
// products of a set (PRODUTO_CONJUNTO) and the recipes of a product, colour or fabric colour
// (MATERIA_PRODUTO, MATERIA_COR, MATERIA_ESTOFADO).
//
// How an editor uses them (product, set, colour and fabric-colour editors):
//
//   // opening: a new record gets its key at once, so every link written before the
//   // record's own row exists already belongs to it
//   const int chave = novo ? int(nextKey("GEN_ID_PRODUTO")) : idDaLinha;
//   EdicaoComVinculos edicao({Vinculo::CorProduto, Vinculo::EstofadoProduto, Vinculo::MateriaProduto},
//                            novo, chave);
//   // a picker ("+" button): it inserts link rows under the key, journalled when altering
//   TFrmCorProduto picker(edicao.dono([this]{ recarregarCores(); }), this);
//   openModal(&picker);
//   // the grids: Vinculos::listar(Vinculo::CorProduto, edicao.chave())
//   // "-" button: Vinculos::remover(Vinculo::CorProduto, edicao.chave(), idCor)   (not journalled)
//   // Confirm: insert the record's row with ID = edicao.chave(), then edicao.marcarSalvo()
//   //          ("another?" Yes: edicao.proximoNovo(int(nextKey("GEN_ID_PRODUTO"))))
//   // Cancel:  edicao.cancelar()
//   // closing, however it closes: edicao.encerrar()   (the destructor does it too)

#include "DiarioAlteracao.h"
#include "Money.h"
#include "Sql.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// One kind of link: which table, which record owns it, which record it points to.
enum class Vinculo {
    CorProduto,        // COR_PRODUTO (ID_PRODUTO, ID_COR); journal kind 'C'
    EstofadoProduto,   // COR_ESTOFADO (ID_PRODUTO, ID_ESTOFADO); 'E'
    MateriaProduto,    // MATERIA_PRODUTO (ID_PRODUTO, ID_MATERIA, DURACAO); no kind
    CorConjunto,       // COR_PRODUTO (ID_CONJUNTO, ID_COR); 'C'
    EstofadoConjunto,  // COR_ESTOFADO (ID_CONJUNTO, ID_ESTOFADO); 'E'
    ProdutoConjunto,   // PRODUTO_CONJUNTO (ID_CONJUNTO, ID_PRODUTO, DURACAO whole units); no kind
    MateriaCor,        // MATERIA_COR (ID_COR, ID_MATERIA, DURACAO); no kind
    MateriaEstofado,   // MATERIA_ESTOFADO (ID_ESTOFADO, ID_MATERIA, DURACAO); no kind
    ProdutoCor,        // COR_PRODUTO (ID_COR, ID_PRODUTO); 'P'
    ConjuntoCor,       // COR_PRODUTO (ID_COR, ID_CONJUNTO); 'C'
    ProdutoEstofado,   // COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO); 'P'
    ConjuntoEstofado,  // COR_ESTOFADO (ID_ESTOFADO, ID_CONJUNTO); 'C'
};

enum class QuantidadeVinculo {
    Nenhuma,   // a plain link
    Decimal,   // a recipe: quantity of the material per unit made, three decimals
    Inteira,   // a set's composition: whole units of the product
};

struct DefinicaoVinculo {
    QString tabela;           // the link table
    QString colunaDono;       // its column naming the record being edited
    QString colunaFilho;      // its column naming the linked record
    QString tipoDiario;       // kind of its journal rows (empty: none)
    QuantidadeVinculo quantidade = QuantidadeVinculo::Nenhuma;
    QString chaveCandidato;   // key column of candidatos()
    QString nomeCandidato;    // name column of candidatos() (typing a letter looks there)
};

// What a picker gets from the editor that opens it.
struct DonoVinculo {
    int chave = 0;                        // the record's key (reserved for a new record)
    DiarioAlteracao* diario = nullptr;    // the session's journal while an existing record is altered
    std::function<void()> reabrir;        // reloads the editor's grid after each addition and on close
    // Told of each link the picker wrote (a new record's session keeps the list of its own).
    std::function<void(Vinculo, int)> adicionado;
};

namespace Vinculos {

const DefinicaoVinculo& definicao(Vinculo v);

enum class Ordem { Padrao, Codigo, Descricao };
// Records that may still be linked to the owner: not linked yet and not deleted (recycle
// bin; products also by their EXCLUIDO flag). Colours and fabric colours come by key,
// materials, products and sets by description unless asked otherwise. Columns:
//   colours, fabric colours: ID_COR / ID_ESTOFADO, COR, SIGLA
//   materials: ID_MATERIA, DESCRICAO, QTD_ESTOQUE, UN_MEDIDA
//   products of a set: ID_PRODUTO, DESCRICAO, ESTOQUE (sum of the product's stock rows), CUSTO
//   products and sets of a colour: CODIGO, DESCRICAO, VALOR_VENDA, CARREGO, VALOR_VAREJO
Sql candidatos(Vinculo v, int dono, Ordem ordem = Ordem::Padrao);

// The owner's links as the editors' grids show them (deleted records left out):
//   colours, fabric colours: <owner column>, ID_COR / ID_ESTOFADO, COR, SIGLA (by key)
//   recipes: <owner column>, ID_MATERIA, DESCRICAO, UN_MEDIDA, DURACAO (by description)
//   products of a set: ID_CONJUNTO, ID_PRODUTO, DESCRICAO, DURACAO (by description)
//   products or sets of a colour: <owner column>, CODIGO, DESCRICAO (by description)
Sql listar(Vinculo v, int dono);

// Whether a quantity may be written for this kind of link: above zero, and whole units
// for a set's composition.
bool quantidadeValida(Vinculo v, const Money& quantidade);

// Inserts the link (with its quantity when the kind has one). With a journal, the journal
// row goes in the same transaction, which is the journal's own: call it outside any open
// Transaction (std::logic_error otherwise). Throws SqlError; a missing or invalid quantity
// throws std::invalid_argument.
void adicionar(Vinculo v, int dono, int filho, DiarioAlteracao* diario = nullptr,
               std::optional<Money> quantidade = {});
// Deletes one link at once (an editor's remove button; not journalled).
void remover(Vinculo v, int dono, int filho);
// Deletes one row of the link (of two equal rows, written by two sessions, one stays).
void removerUm(Vinculo v, int dono, int filho);
// Moves one row of the link from `dono` to `novoDono`.
void moverUm(Vinculo v, int dono, int filho, int novoDono);
// Deletes every link of this kind of the owner (a new record given up).
void removerTodos(Vinculo v, int dono);
// Deletes the owner's links that this session added (journalled with the kind's letter): one
// row for each addition journalled, so an equal link another workstation added stays.
void desfazer(Vinculo v, int dono, const DiarioAlteracao& diario);

} // namespace Vinculos

// One editing session of a record and its links; see the top of this file.
class EdicaoComVinculos {
public:
    EdicaoComVinculos(QList<Vinculo> vinculos, bool novo, int chave, Database& db = Database::session());
    ~EdicaoComVinculos();
    EdicaoComVinculos(const EdicaoComVinculos&) = delete;
    EdicaoComVinculos& operator=(const EdicaoComVinculos&) = delete;

    int chave() const { return m_chave; }
    bool novo() const { return m_novo; }
    // The new record's row has been written ("Confirma").
    bool salvo() const { return m_salvo; }
    // The journal, only while an existing record is altered.
    DiarioAlteracao* diario() { return m_novo ? nullptr : &m_diario; }
    // What a picker gets; for a new record, each link it writes is remembered as this
    // session's own.
    DonoVinculo dono(std::function<void()> reabrir = {});
    // The editor's "-" deleted the link: it is no longer this session's to take back.
    void removido(Vinculo v, int filho);
    // Moves exactly this session's links to `novaChave` (the new record went under another
    // key); runs in the caller's transaction.
    void moverProprios(int novaChave) const;

    // Confirm wrote the record's row.
    void marcarSalvo() { m_salvo = true; }
    // Confirm wrote the new record under another key (its own was taken meanwhile, its links
    // moved along): the session goes on under that one.
    void trocarChave(int chave) { m_chave = chave; }
    // "Register another": a new record under a newly reserved key.
    void proximoNovo(int chave);
    // Cancel, in one transaction: a new record not saved loses every link under its key (only
    // the ones this session wrote, when a record has come to stand under that key meanwhile);
    // an existing record loses the links added in this session, and keeps everything else.
    void cancelar();
    // Closing, however it happens: a new record not saved loses every link under its key;
    // then this session's journal rows are deleted. Safe to call again.
    void encerrar();

private:
    void descartar();
    // Whether a record now stands under the key as the owner of v's links.
    bool donoExiste(Vinculo v) const;

    QList<Vinculo> m_vinculos;
    bool m_novo;
    int m_chave;
    bool m_salvo = false;
    bool m_encerrado = false;
    DiarioAlteracao m_diario;
    QList<QPair<Vinculo, int>> m_proprios;
};
