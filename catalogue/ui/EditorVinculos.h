#pragma once
// What the catalogue's editors with links share (product, set, colour and fabric-colour
// editors): the editing session of the record and its links (EdicaoComVinculos,
// Vinculos.h), the grids of links with their "+" and "-" buttons, the "Cadastrar Outro"
// cycle, and boxes tidied as the user leaves them.
//
// A new record gets its key when the editor opens (iniciarEdicao), so every link the
// pickers write before Confirm belongs to it; without a key (the generator refused) the
// fields and Confirm stay disabled (bloquearSemChave). Every way of leaving without
// confirming (Cancel, F12, Esc, the window's close, the editor destroyed while open)
// cancels the session; closing, however it happens, ends it.
//
// A grid of links (novaGrade): a caption, the grid over the record's links of one kind,
// "+" opening the screen's picker with the record as owner (the grid reloads after each
// addition) and "-" deleting the selected link at once (not journalled: Cancel doesn't bring
// it back; the row after it keeps the grid's place). Both buttons act only while the record
// can be edited (not 'V', and a key); "-" only while its grid has rows. A reload keeps the
// grid on the same linked record.
//
//   m_gCores = &novaGrade({.vinculo = Vinculo::CorProduto, .campoFilho = "ID_COR", .colunas = {...},
//                          .nomeGrade = "DBGCores", .legenda = "Cores (Cor 1):", .nomeMais = "btnMaisCor",
//                          .textoMais = "+", .nomeMenos = "btnMenosCor", .textoMenos = "-",
//                          .abrirSeletor = seletor<TFrmCorProduto>()},
//                         pnlVinculos, linhaDeGrades);

#include "EditForm.h"
#include "RowModel.h"
#include "Vinculos.h"
#include "WidgetDialogs.h"

#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class DinheiroEdit;
class QAbstractItemModel;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;

// Builders of the editors' controls.
QPushButton* botaoEditor(QWidget* pai, const QString& nome, const QString& texto, const QString& dica = {});
QLineEdit* caixaEditor(QWidget* pai, const QString& nome, int tamanho, const QString& inicial = {});
// A money box of 18 characters reading "0,00".
DinheiroEdit* dinheiroEditor(QWidget* pai, const QString& nome);
// A read-only grid chosen by whole rows, one at a time; a RowModel's column widths.
QTableView* gradeEditor(QWidget* pai, const QString& nome, QAbstractItemModel* modelo);

class EditorVinculos : public EditForm {
    Q_OBJECT
public:
    ~EditorVinculos() override;

    // The record's key: its row's, or the one reserved for the new record being entered
    // (0 when none could be reserved).
    int chave() const;
    // The new record now being entered has been saved.
    bool Confirma() const;
    // Records saved by this editor ("Cadastrar Outro" may save several) and the last one's key.
    int incluidos() const { return m_incluidos; }
    int ultimoIncluido() const { return m_ultimoIncluido; }

signals:
    // A new record was saved (before "Cadastrar Outro" is asked): screens that list or
    // offer these records reload them.
    void incluido(int chave);

public slots:
    void reject() override;
    void done(int r) override;

protected:
    struct DefinicaoGrade {
        Vinculo vinculo;
        QString campoFilho;                // the linked record's key column
        QList<ColunaGrade> colunas;
        QString nomeGrade;
        QString legenda;
        QString nomeLegenda;               // empty: the caption has no name
        QString nomeMais, textoMais, dicaMais;
        QString nomeMenos, textoMenos, dicaMenos;
        std::function<void(const DonoVinculo&)> abrirSeletor;   // the "+" picker
        int esticar = 1;                   // its share of the row of grids
        bool botoesAEsquerda = false;      // the buttons keep their size, to the left
    };
    struct GradeVinculos {
        DefinicaoGrade definicao;
        RowModel* modelo = nullptr;
        QTableView* grade = nullptr;
        QPushButton* mais = nullptr;
        QPushButton* menos = nullptr;
    };

    EditorVinculos(const QString& nome, const QString& op, QWidget* parent);

    // Call first: the session over these kinds of links, under the existing record's key or,
    // for a new record ('I'), a key from `reservarChave` (a refusal is shown; the key is then 0).
    void iniciarEdicao(QList<Vinculo> vinculos, int chaveExistente, std::function<int()> reservarChave);
    // Call after finalizar(): a new record without a key can't be written.
    void bloquearSemChave();
    // Not viewing, and a key to write under.
    bool editavel() const;
    // The editing session (the links this editor wrote, its journal).
    const EdicaoComVinculos& edicao() const;
    // What a picker gets: the key, the session's journal when altering, and `reabrir`.
    DonoVinculo dono(std::function<void()> reabrir);

    // Each time the box loses the focus (Tab, Enter moving on, a click elsewhere) its text is
    // put through `regra`.
    void normalizarAoSair(QLineEdit* caixa, std::function<QString(const QString&)> regra);
    // Puts the box's text through its rule now (the box as it would read after being left).
    void normalizarAgora(QLineEdit* caixa);
    bool eventFilter(QObject* o, QEvent* e) override;

    // A caption, the grid and its two buttons, as a column added to `destino`.
    GradeVinculos& novaGrade(DefinicaoGrade d, QWidget* pai, QBoxLayout* destino);
    void recarregar(GradeVinculos& g);
    void recarregarGrades();
    void adicionar(GradeVinculos& g);
    void remover(GradeVinculos& g);
    void habilitarBotoes();
    // The picker of a grid: a link picker class constructed with (DonoVinculo, parent).
    template <class Seletor>
    std::function<void(const DonoVinculo&)> seletor()
    {
        return [this](const DonoVinculo& dono) {
            Seletor s(dono, this);
            openModal(&s);
        };
    }

    // A new record has just been written under chave(): counts it and asks `pergunta`. Yes
    // reserves the next key, reloads the grids and runs `limparCampos`, and the editor stays
    // open for the next record; No (or a refused key) closes the editor as confirmed.
    void cadastrarOutro(const QString& pergunta, const std::function<void()>& limparCampos);
    // Confirm wrote the new record under `chave`, not the key reserved when it opened.
    void gravadoComChave(int chave);

private:
    std::unique_ptr<EdicaoComVinculos> m_edicao;
    std::function<int()> m_reservarChave;
    std::vector<std::unique_ptr<GradeVinculos>> m_grades;
    QHash<QObject*, std::function<QString(const QString&)>> m_regras;
    int m_incluidos = 0;
    int m_ultimoIncluido = 0;
    bool m_fechado = false;
};
