#pragma once
// The list screen every register uses (TFrm<Entity>): grid of rows, buttons and menu with
// the shared keys, rights gating, saved sort order per user, filter panel, delete with
// confirmation, and the grid kept on its row across reopens. A screen states only its own
// columns, texts, queries and editor.

#include "RowModel.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QAbstractItemView;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QVBoxLayout;
class QHBoxLayout;

struct OpcaoOrdem {
    QString titulo;   // item of the sort combo
    QString campo;    // grid column it sorts by
};

struct OpcaoFiltro {
    QString nome;     // objectName of its radio button
    QString titulo;   // caption
};

struct TextosLista {
    QString incluir = QStringLiteral("Incluir");
    QString alterar = QStringLiteral("Alterar");
    QString excluir = QStringLiteral("Excluir");
    QString filtros = QStringLiteral("Filtros");
    QString imprimir;                 // empty: no print button
    QString sair = QStringLiteral("Sair");
    QString menuIncluir = QStringLiteral("|| Incluir - (F2) ||");
    QString menuAlterar = QStringLiteral("|| Alterar - (Insert) ||");
    QString menuExcluir = QStringLiteral("|| Excluir - (Delete) ||");
    QString menuFiltros = QStringLiteral("|| Filtros - (F3) ||");
    QString menuImprimir = QStringLiteral("|| Imprimir - (Ctrl + I) ||");
    QString menuSair = QStringLiteral("|| Sair - (Ctrl + X) ||");

    // The buttons of the registers' lists: each caption names its key, and "Sair" is "Fechar".
    static TextosLista comAtalhos()
    {
        TextosLista t;
        t.incluir = QStringLiteral("Incluir (F2)");
        t.alterar = QStringLiteral("Alterar (Insert)");
        t.excluir = QStringLiteral("Excluir (Delete)");
        t.filtros = QStringLiteral("Filtros (F3)");
        t.imprimir = QStringLiteral("Imprimir (Ctrl + I)");
        t.sair = QStringLiteral("Fechar (Ctrl + X)");
        t.menuSair = QStringLiteral("|| Fechar - (Ctrl + X) ||");
        return t;
    }
};

// The grid's context menu "Mostrar Todos  - Organizar Por Código" (actMostrarPorCodigo) and
// "Mostrar Todos  - Organizar Por Ordem Alfabética" (actMostrarPorNome); each item calls
// `mostrar` with whether the order is by key.
void menuMostrarTodos(QAbstractItemView* grade, std::function<void(bool porCodigo)> mostrar);

class ListForm : public QDialog {
    Q_OBJECT
public:
    // 'I' new, 'A' alter, 'V' view; empty after the editor was cancelled.
    QString OP;
    // The key remembered across a reopen (see ReapontarGrid).
    QString Aux;

    RowModel* modelo() const { return m_modelo; }
    QTableView* grade() const { return m_grade; }
    int linhaAtual() const;
    QString chaveAtual() const;
    bool selecionarChave(const QString& chave);

    // Keeps the grid on its record across a reopen: 'AntesAbrir' remembers the current key,
    // 'DepoisAbrir' goes back to exactly that key (or the first row), 'Exclusao' remembers
    // the key of the row after the current one (its own when it is the last).
    void ReapontarGrid(const QString& param);
    // Reopens the list and stands on the remembered row.
    void reabrir();
    // The "Mostrar Todos" menu (see ativarMostrarTodos): the whole list again, by key or
    // alphabetically, on its first row.
    void MostrarTodos(bool porCodigo);

public slots:
    void Incluir();
    void Alterar();
    void Ver();
    void Excluir();
    void Filtros();
    void Imprimir();
    void Sair() { reject(); }

protected:
    ListForm(const QString& nome, const QString& titulo, QWidget* parent = nullptr);

    // Builds the screen; call once from the subclass constructor.
    void montar(const QList<ColunaGrade>& colunas, const QString& campoChave, const TextosLista& textos,
                const QList<OpcaoOrdem>& ordens, const QString& colunaOrdem,
                const QList<OpcaoFiltro>& filtros = {}, int tamanhoFiltro = 50, bool filtroMaiusculas = true);

    // The normal list into modelo().
    virtual void carregarLista() = 0;
    // Opens the editor for OP; true when it was confirmed.
    virtual bool abrirEditor() = 0;
    // Asks and deletes the row; true when deleted (the base then reopens on the next row).
    virtual bool excluirRegistro(int linha) { Q_UNUSED(linha); return false; }
    // A search from the filter panel into modelo() (an empty text usually reloads the
    // normal list); the screen writes its own audit row.
    virtual void pesquisar(int opcao, const QString& texto) { Q_UNUSED(opcao); Q_UNUSED(texto); carregarLista(); }
    virtual void imprimir() {}

    // Adds the "Mostrar Todos" menu to the grid; `ordenar` keeps the order chosen for the
    // carregarLista() that follows.
    void ativarMostrarTodos(std::function<void(bool porCodigo)> ordenar);

    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    // Rights on the buttons and their keys; a screen with a row rule of its own adds it after.
    virtual void aplicarPermissoes();
    // Sorts by the sort combo's column (in SQL for a streamed list, in memory otherwise).
    void aplicarOrdem();
    // Tells a streamed list to open already sorted by the sort combo's column; call before
    // a carregarLista() or pesquisar() that is followed by aplicarOrdem().
    void prepararOrdem();

    QVBoxLayout* layoutPrincipal() const { return m_layout; }
    QHBoxLayout* barraBotoes() const { return m_botoes; }
    QComboBox* comboOrdem() const { return m_cbOrdem; }
    QFrame* painelFiltros() const { return m_pnlFiltros; }
    QLineEdit* edtFiltro() const { return m_edtFiltro; }
    // The filter panel's search row (the box, "Localizar", the close button), where a screen
    // puts the date or pick boxes that stand in for the text box.
    QHBoxLayout* linhaBusca() const { return m_linhaBusca; }
    int filtroEscolhido() const;
    // The previous (-1) or next (+1) choice of the filter panel, as Up and Down in its box do;
    // nothing past either end.
    void moverFiltro(int passo);
    // The choice the filter panel opens with (the first one unless said).
    void definirFiltroInicial(int i) { m_filtroInicial = i; }

    QString m_campoChave;

private:
    // A bar of buttons wider than the screen goes on as many rows as it needs.
    void repartirBarra();
    void recarregarNaChaveLembrada();
    void escolherFiltro(int i);
    void buscar();
    void ordemEscolhida(int indice);

    RowModel* m_modelo = nullptr;
    QTableView* m_grade = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QHBoxLayout* m_botoes = nullptr;
    QComboBox* m_cbOrdem = nullptr;
    QFrame* m_pnlFiltros = nullptr;
    QLineEdit* m_edtFiltro = nullptr;
    QHBoxLayout* m_linhaBusca = nullptr;
    QList<QRadioButton*> m_radios;
    QPushButton* m_btnIncluir = nullptr;
    QPushButton* m_btnAlterar = nullptr;
    QPushButton* m_btnExcluir = nullptr;
    QAction* m_actIncluir = nullptr;
    QAction* m_actAlterar = nullptr;
    QAction* m_actExcluir = nullptr;
    QList<OpcaoOrdem> m_ordens;
    QString m_colunaOrdem;
    std::function<void(bool)> m_ordenarTodos;
    bool m_iniciando = false;
    bool m_barraRepartida = false;
    int m_filtroInicial = 0;
};
