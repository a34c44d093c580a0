#pragma once
// The colour steps of an item just written, shared by the screens that add products and sets
// to a list: the panel "Cor do Produto" offers the colours linked to the product or set in the
// catalogue, then "Cor do Estofado" its fabric colours. "Confirmar" (or a double click) takes
// the chosen row, "Sem Cor" none; with nothing linked the list is disabled and "Sem Cor" takes
// the focus. The screen writes each choice; a choice it could not write keeps its panel open.
//
// Keys stay with the screen: it calls escolherCor / escolherEstofado from its own event filter
// over gradeCor() / gradeEstofado().

#include "ItensPedido.h"
#include "RowModel.h"

#include <QObject>
#include <functional>
#include <optional>

class QBoxLayout;
class QFrame;
class QPushButton;
class QTableView;

class EscolhaCores : public QObject {
    Q_OBJECT
public:
    // Writes the choice (none for "Sem Cor"); false when it was not written (the screen
    // has said why).
    using Gravar = std::function<bool(std::optional<int>)>;

    // The two panels ("pnlCor" with "dbgCor", "btnConfirmarCor", "btnSemCor"; "pnlEstofado"
    // with "dbgEstofado", "btnConfirmarEstofado", "btnSemEstofado"), hidden, added to
    // `layout` under `pai`. `comSigla` shows each colour's short code too.
    EscolhaCores(QWidget* pai, QBoxLayout* layout, bool comSigla, Gravar gravarCor, Gravar gravarEstofado);

    // Shows the colours of `alvo` (none for a code that names nothing) and hides the fabric step.
    void abrirCor(const CodigoItem& alvo);
    // Shows the fabric colours of `alvo` and hides the colour step.
    void abrirEstofado(const CodigoItem& alvo);
    // The chosen colour (or none) is written, then the fabric step opens.
    void escolherCor(bool semCor);
    // The chosen fabric colour (or none) is written, then the step closes.
    void escolherEstofado(bool semCor);
    void fechar();

    bool corAberta() const;
    bool estofadoAberto() const;
    QTableView* gradeCor() const { return dbgCor; }
    QTableView* gradeEstofado() const { return dbgEstofado; }

private:
    Gravar m_gravarCor, m_gravarEstofado;
    CodigoItem m_alvo;

    QFrame* pnlCor = nullptr;
    QTableView* dbgCor = nullptr;
    RowModel* m_cores = nullptr;
    QPushButton* btnConfirmarCor = nullptr;
    QPushButton* btnSemCor = nullptr;
    QFrame* pnlEstofado = nullptr;
    QTableView* dbgEstofado = nullptr;
    RowModel* m_estofados = nullptr;
    QPushButton* btnConfirmarEstofado = nullptr;
    QPushButton* btnSemEstofado = nullptr;
};

// A button of the picking screens: named, with its hint if any, never the default button.
QPushButton* botaoSeletor(QWidget* pai, const char* nome, const QString& texto, const QString& dica = {});
// A read-only grid of whole rows over `modelo`, with these columns.
QTableView* gradeSeletor(QWidget* pai, const char* nome, RowModel* modelo, const QList<ColunaGrade>& colunas);
