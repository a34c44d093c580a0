#pragma once
// Store list ("Empresas") with the stock exchange's two commands, "Enviar Dados" and
// "Receber Dados", and the progress of their transfers.

#include "ListForm.h"
#include "TrocaEstoque.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TFrmEmpresas : public ListForm {
    Q_OBJECT
public:
    explicit TFrmEmpresas(QWidget* parent = nullptr);

    // The main window's gauge follows every exchange (from this screen or from the main
    // window's own buttons) through this hook: the step, the amount done and the total
    // (0 when the transfer announces none). An empty hook unhooks it.
    static void definirIndicadorProgresso(ProgressoTroca indicador);

public slots:
    void EnviarDados();
    void ReceberDados();

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;
    void showEvent(QShowEvent* e) override;

private:
    void habilitarTroca();
    void mostrarProgresso(EtapaTroca etapa, qint64 feito, qint64 total);
    bool executarTroca(bool enviar);

    QPushButton* btnEnviarDados = nullptr;
    QPushButton* btnReceberDados = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QLabel* lblProgresso = nullptr;
    bool m_porCodigo = false;
    bool m_trocando = false;
};

// The main window's "Enviar Dados" and "Receber Dados": the exchange with the other store,
// its messages through the dialog seam, its progress through the hook above. True when done.
bool EnviarDadosEstoque();
bool ReceberDadosEstoque();

// Registers TFrmEmpresas and TFrmConsultaEstoque by name for the main window.
void registrarTelasEmpresas();
