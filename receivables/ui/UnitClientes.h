#pragma once
// Customer browser ("Clientes"): opens on a start panel of categories with their counts; the
// chosen category is loaded a second later, then the grid with its payment-state colours and
// the commands appear. Column search (deleted customers included), sort order kept per user,
// new / alter / view through the customer editor, delete with a reason, "Recuperar", print.
// The final consumer is never altered, viewed or deleted here.

#include "TelasReceivables.h"   // registrarTelasReceivables(), for the callers that include this unit
#include "Clientes.h"
#include "ListForm.h"

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TFrmClientes : public ListForm {
    Q_OBJECT
public:
    explicit TFrmClientes(QWidget* parent = nullptr);
    ~TFrmClientes() override;

    // The browser open and showing now, if any (the report offers to print what it shows).

    // What the grid shows now, and the caption it shows it under.
    const Clientes::Selecao& selecao() const { return m_selecao; }
    bool listaMostrada() const { return m_listaMostrada; }
    QString tituloLista() const;

public slots:
    // A start-panel button: the category loads a second later (two ask first).
    void escolherCategoria(Clientes::Categoria c);
    // The pop-up menu: the category at once.
    void mostrarCategoria(Clientes::Categoria c);
    void Recuperar();

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;
    void imprimir() override;

private:
    void montarTela();
    void contarCategorias();
    void processar();
    bool carregarSelecao(const Clientes::Selecao& s, const QString& processo);
    void mostrarLista(const QString& titulo);
    void confirmarExclusao();
    void linhaMudou();
    void recarregarAposMudanca();
    bool ehConsumidorFinal(int linha) const;

    Clientes::Selecao m_selecao;
    bool m_temSelecao = false;
    bool m_listaMostrada = false;
    Clientes::Categoria m_pendente = Clientes::Categoria::Todos;
    QString m_processo;
    QString m_excluindoChave, m_excluindoNome;

    QFrame* pnlInicio = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblProcesso = nullptr;
    QLabel* lblTitulo = nullptr;
    QFrame* pnlLegenda = nullptr;
    QFrame* pnlMotivo = nullptr;
    QPlainTextEdit* mmMotivo = nullptr;
    QFrame* pnlPeriodo = nullptr;
    QDateEdit* edtDe = nullptr;
    QDateEdit* edtAte = nullptr;
    QFrame* pnlCobranca = nullptr;
    QLineEdit* edtDias = nullptr;
    QPushButton* btnRecuperar = nullptr;
    QTimer* tmrProcesso = nullptr;
    QList<QWidget*> m_comandos;   // shown only with a list
    QHash<int, QPushButton*> m_botoesCategoria;
};
