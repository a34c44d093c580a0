#pragma once
// A small ribbon: a caption line, an application-menu button and a row of tabs; each tab
// holds titled groups of tool buttons side by side, each group's title under its buttons.
// A group stacks its buttons in columns of up to three, so that every tab fits the width of
// a 1024-pixel screen; a tab still wider than the window scrolls sideways.
//
// A group can show which button the mouse is over: while the pointer is on one of its
// buttons its title reads "Item Selecionado: " and the button's item name (the button's
// text unless the button's "nomeItem" property says otherwise); leaving restores the title.
// A button whose "semItemSelecionado" property is true leaves the title alone.

#include <QFrame>
#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QTabWidget;
class QToolButton;

class RibbonGrupo : public QFrame {
    Q_OBJECT
public:
    RibbonGrupo(const QString& titulo, QWidget* parent = nullptr);

    // The title as it reads now, and the group's own title.
    QString titulo() const;
    QString tituloOriginal() const { return m_titulo; }

    // Whether hovering a button shows "Item Selecionado: <item>" in the title.
    void setMostraItemSelecionado(bool sim) { m_mostraItem = sim; }
    bool mostraItemSelecionado() const { return m_mostraItem; }

    // A new button at the end of the group. `nomeItem`: the name the hover title shows,
    // when it isn't the button's text.
    QToolButton* adicionarBotao(const QString& objectName, const QString& texto, const QString& nomeItem = {});
    QList<QToolButton*> botoes() const { return m_botoes; }

    // The item name of a button, as the hover title shows it.
    static QString nomeItem(const QToolButton* b);

    // Buttons stacked in one column of the group, at most.
    static constexpr int LinhasPorColuna = 3;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString m_titulo;
    QLabel* m_rotulo = nullptr;
    QGridLayout* m_grade = nullptr;
    QList<QToolButton*> m_botoes;
    bool m_mostraItem = false;
};

class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);

    QLabel* legenda() const { return m_legenda; }
    // A widget of the window's own (the session's labels, its buttons) at the right end of
    // the caption line, so that the tabs have the whole width.
    void adicionarAoTopo(QWidget* w);
    QToolButton* menuAplicacao() const { return m_menu; }
    QTabWidget* abas() const { return m_abas; }

    // A new tab at the end (its page, which scrolls sideways when wider than the window),
    // and a new group at the end of a tab's page.
    QWidget* adicionarAba(const QString& objectName, const QString& texto);
    RibbonGrupo* adicionarGrupo(QWidget* aba, const QString& objectName, const QString& titulo);

    QWidget* aba(const QString& objectName) const;
    RibbonGrupo* grupo(const QString& objectName) const;
    QToolButton* botao(const QString& objectName) const;
    QList<QToolButton*> botoes() const;

    // Tabs taken out of the row stay in place, hidden, and come back when shown again.
    void setAbaVisivel(QWidget* aba, bool visivel);
    bool abaVisivel(QWidget* aba) const;
    // Texts of the tabs shown, in order.
    QStringList textosAbas() const;

private:
    int indiceAba(QWidget* aba) const;

    QList<QWidget*> m_paginas; // the page of each tab, in tab order
    QHBoxLayout* m_topo = nullptr;
    QLabel* m_legenda = nullptr;
    QToolButton* m_menu = nullptr;
    QTabWidget* m_abas = nullptr;
};
