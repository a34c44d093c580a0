#pragma once
// Cheque control ("Controle de Cheques"): every cheque the business wrote or took, with its
// state colours, what it may show ("Mostrar Apenas"), the filter panel, and each step of a
// cheque's life with its money in the open register: deposit, pass-on, clearing, return,
// regularisation and deletion. New, alter and view through the cheque editor.

#include "Cheques.h"
#include "ListForm.h"

class ComboBusca;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrmCheques : public ListForm {
    Q_OBJECT
public:
    explicit TFrmCheques(QWidget* parent = nullptr);

public slots:
    void Compensar();
    void CompensarPelaTecla();
    void Devolver();
    void Depositar();
    void Repassar();
    void Regularizar();
    // OK of the deposit / pass-on box.
    void ConfirmarDestino();
    // "Mostrar Apenas": the list again with what the item shows.
    void mostrarApenas(int indice);

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montarTela();
    void linhaMudou();
    void entradaDoFiltro();
    std::optional<Cheques::Registro> registroAtual() const;
    int codigoAtual() const;
    void aposOperacao();
    // The command of a button: only while the button could be pressed, after its question.
    void perguntarEExecutar(QPushButton* botao, const QString& pergunta, bool (*operacao)(int, Database&));
    void abrirDestino(const QString& rotulo);

    ListQuery m_consulta;
    QComboBox* cbMostrar = nullptr;
    QPushButton* btnDepositar = nullptr;
    QPushButton* btnRepassar = nullptr;
    QPushButton* btnCompensar = nullptr;
    QPushButton* btnDevolver = nullptr;
    QPushButton* btnRegularizar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QFrame* pnlValores = nullptr;
    QLabel* lblDepositado = nullptr;
    QLabel* lblCompensado = nullptr;
    QLabel* lblDevolvido = nullptr;
    QLabel* lblRepassado = nullptr;
    QFrame* pnlDestino = nullptr;
    QLabel* lblDestino = nullptr;
    QLineEdit* edtDestino = nullptr;
    QDateEdit* edtDataFiltro = nullptr;
    ComboBusca* cbClienteFiltro = nullptr;
    QComboBox* cbFornecedorFiltro = nullptr;
};

// Registers "TFrmCheques" and "TFrmRelCheques" with the main window.
void registrarTelasCheques();
