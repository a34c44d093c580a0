#pragma once
// The alert lists ("Consulta - …"): one read-only screen, configured for each of the seven
// lists of shell/core/Alertas.h. Each list keeps its own class name (TFrmPagarConsulta …).
//
// Shown (openModal), a screen opens its list and writes its audit row; its filter panel
// searches and writes a row of its own. Created and never shown, a screen writes nothing:
// abrirLista() fills it for a caller that only wants the rows (the pending-items notice
// itself counts through Alertas::contarAlerta, which runs the same statements).

#include "Alertas.h"
#include "RowModel.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

class TFrmAlertaConsulta : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAlertaConsulta(TipoAlerta tipo, QWidget* parent = nullptr);

    TipoAlerta tipo() const { return m_tipo; }
    const Alertas::DefinicaoAlerta& definicao() const { return Alertas::definicao(m_tipo); }

    RowModel* modelo() const { return m_modelo; }
    QTableView* grade() const { return m_grade; }
    int linhaAtual() const;
    QString chaveAtual() const;

    // Fills the list with the default rows (today's date from the clock) and keeps the grid
    // on its row. Writes no audit row. Throws SqlError.
    void abrirLista();

    // The key remembered across a reopen: 'AntesAbrir' remembers the current row's key,
    // 'DepoisAbrir' goes back to it (or to the first row).
    QString Aux;
    void ReapontarGrid(const QString& param);

public slots:
    void Filtros();       // "Filtros" / F3: the filter panel with its first choice
    void Localizar();     // the search of the filter panel (its button, or Enter in Edit1)
    void Ordenar();       // "Ordenar Por": sorts by the grid column the combo names
    void MostrarTodas();  // the grid's pop-up item: the default rows again
    void Sair() { reject(); }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void escolherFiltro(int i);
    int filtroEscolhido() const;
    bool escolhaValor() const;

    TipoAlerta m_tipo;
    RowModel* m_modelo = nullptr;
    QTableView* m_grade = nullptr;
    QComboBox* m_cbOrdem = nullptr;
    QFrame* m_pnlFiltros = nullptr;
    QLineEdit* m_edit = nullptr;
    QDateEdit* m_data = nullptr;
    QList<QRadioButton*> m_radios;
    bool m_aberta = false;
};

class TFrmPagarConsulta : public TFrmAlertaConsulta {
    Q_OBJECT
public:
    explicit TFrmPagarConsulta(QWidget* parent = nullptr) : TFrmAlertaConsulta(TipoAlerta::Pagar, parent) {}
};

class TFrmReceberConsulta : public TFrmAlertaConsulta {
    Q_OBJECT
public:
    explicit TFrmReceberConsulta(QWidget* parent = nullptr) : TFrmAlertaConsulta(TipoAlerta::Receber, parent) {}
};

class TFrmChequesConsulta : public TFrmAlertaConsulta {
    Q_OBJECT
public:
    explicit TFrmChequesConsulta(QWidget* parent = nullptr) : TFrmAlertaConsulta(TipoAlerta::Cheques, parent) {}
};

class TFrmFinalEstoqueConsulta : public TFrmAlertaConsulta {
    Q_OBJECT
public:
    explicit TFrmFinalEstoqueConsulta(QWidget* parent = nullptr) : TFrmAlertaConsulta(TipoAlerta::FinalEstoque, parent) {}
};

class TFrmEntregaPedidoConsulta : public TFrmAlertaConsulta {
    Q_OBJECT
public:
    explicit TFrmEntregaPedidoConsulta(QWidget* parent = nullptr) : TFrmAlertaConsulta(TipoAlerta::EntregaPedido, parent) {}
};

class TFrmPagFuncionariosConsulta : public TFrmAlertaConsulta {
    Q_OBJECT
public:
    explicit TFrmPagFuncionariosConsulta(QWidget* parent = nullptr) : TFrmAlertaConsulta(TipoAlerta::PagFuncionarios, parent) {}
};

class TFrmProducaoConsulta : public TFrmAlertaConsulta {
    Q_OBJECT
public:
    explicit TFrmProducaoConsulta(QWidget* parent = nullptr) : TFrmAlertaConsulta(TipoAlerta::Producao, parent) {}
};

// The screen of a list, as its own class.
TFrmAlertaConsulta* criarTelaAlerta(TipoAlerta tipo, QWidget* parent = nullptr);

// Registers the seven screens under their class names ("TFrmPagarConsulta" …) for abrirTela.
void registrarTelasAlertas();
