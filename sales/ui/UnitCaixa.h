#pragma once
// The cash desk's screen ("TFrmCaixa"): every register (CAIXA row) with the live balances of
// the selected one by payment kind and its day as a statement (previous balance + entries −
// exits = current balance). From here the cashier opens and closes the register, reverses
// an entry or removes a withdrawal of the day, starts a sale (F1), picks up a cash pre-sale
// by its number (F5), settles store-credit payments (F3), opens the credit desk, the
// financial operations and the day's movement report, logs off and leaves.
//
// A CAIXA workstation holds this screen: the session's dispatch opens it again whenever it
// closes, so there it is left only by ending the program.

#include "Money.h"
#include "TrabalhoDeFundo.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Caixa {
enum class Estorno;
}

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class RowModel;

class TFrmCaixa : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCaixa(QWidget* parent = nullptr);

    QString OP; // the opening dialog's mode ('I' new register, 'A' the selected one)

    // The statement of the selected register.
    Money SaldoAnterior;
    Money TotalEntradas;
    Money TotalSaidas;

    RowModel* tCaixa = nullptr;
    RowModel* tMov = nullptr;
    RowModel* tSaidas = nullptr;

    // The selected register's key (0 for none) and whether it is the open one.
    int caixaSelecionado() const;
    bool selecionadoAberto() const;
    // The selected register's balances and statement are read on a thread of their own (a
    // busy day holds thousands of movements): true until the latest read is shown. (The
    // screen tests' control lookups wait on a screen's lendo() before they look.)
    Q_INVOKABLE bool lendo() const { return m_extratoPedido != m_extratoMostrado; }

public slots:
    void btnAbrirClick();            // "Abrir Caixa", F2
    void AlterarClick();             // Insert
    void ExcluirClick();             // Delete
    void btnFecharClick();           // "Fechar Movimento"
    void btnOperacoesClick();        // "Operações Financeiras"
    void btnVendaClick();            // "(F1) - Realizar Venda", F1
    void btnBaixaClick();            // "(F3) - Baixa de Crediário", F3
    void btnCrediarioClick();        // "Crediário"
    void PreVendaF5();               // F5: the pre-sale box, empty, with the focus
    void edtPreVendaEnter();         // Enter in the pre-sale box: the pick-up
    void btnInformacoesClick();      // "Informações"
    void btnEspelhoClick();          // "Espelho do Movimento Diário"
    void btnEstornarClick();         // "Estonar Entrada"
    void btnRemoverRetiradaClick();  // "Remover Retirada"
    void btnLogOffClick();           // "LogOff..."
    void btnSairClick();             // "Sair", Ctrl+X
    void MostrarTodos();             // grid menu "Mostrar Todos  - Organizar Por Código"
    void Timer1Timer();
    // Reloads the register list, moves to its last row and shows it.
    void abrirCaixas();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montar();
    void selecionar();
    struct Leitura;
    // The balances and the statement of the register read as `leitura`, into the panel and the grids.
    void mostrarExtrato(const Leitura& leitura);
    void atualizarBotoesMovimento();
    bool abrirPorNome(const QString& nome, const QString& tela);
    void encerrarPrograma();
    // Runs a reversal or a removal, tells the user its outcome and reloads the register.
    void estornar(const std::function<Caixa::Estorno()>& operacao);
    // A withdrawal (saida) or an addition that another operation wrote: the user is told where
    // it is undone, before any question. True when so refused.
    bool recusadaAqui(bool saida, int id);

    QLabel* lblCaption = nullptr;
    QTableView* dbgCaixa = nullptr;
    QLabel* lblSaldoAtual = nullptr;
    QLabel* lblDinheiro = nullptr;
    QLabel* lblCartoes = nullptr;
    QLabel* lblVisa = nullptr;
    QLabel* lblMaster = nullptr;
    QLabel* lblHiper = nullptr;
    QLabel* lblCheque = nullptr;
    QLabel* lblMovimentacoes = nullptr;
    QTableView* dbgMov = nullptr;
    QTableView* dbgSaidas = nullptr;
    QLabel* lblSaldoAnterior = nullptr;
    QLabel* lblEntradas = nullptr;
    QLabel* lblSaidas = nullptr;
    QLabel* lblSaldoFinal = nullptr;
    QPushButton* btnAbrir = nullptr;
    QPushButton* btnFechar = nullptr;
    QPushButton* btnOperacoes = nullptr;
    QPushButton* btnVenda = nullptr;
    QPushButton* btnBaixa = nullptr;
    QPushButton* btnCrediario = nullptr;
    QLineEdit* edtPreVenda = nullptr;
    QPushButton* btnInformacoes = nullptr;
    QPushButton* btnEspelho = nullptr;
    QPushButton* btnEstornar = nullptr;
    QPushButton* btnRemoverRetirada = nullptr;
    QPushButton* btnLogOff = nullptr;
    QPushButton* btnSair = nullptr;
    QAction* actAbrir = nullptr;
    QAction* actAlterar = nullptr;
    QAction* actExcluir = nullptr;
    QAction* actSair = nullptr;
    QTimer* Timer1 = nullptr;
    bool m_aberto = false;
    bool m_carregando = false;
    TrabalhoDeFundo m_leitura;
    int m_extratoPedido = 0;    // reads asked for, the latest one's number
    int m_extratoMostrado = 0;  // the number of the read shown
    int m_caixaMostrado = 0;    // whose statement the grids hold
};

void registrarTelaCaixa();
