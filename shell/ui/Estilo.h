#pragma once
// The look and the keyboard habits every screen shares: focus colouring, zebra grids,
// Enter as Tab in edit screens, Enter on a grid as a double click, the background picture.

#include <QImage>
#include <QKeySequence>
#include <QStyledItemDelegate>
#include <functional>

class QAbstractItemView;
class QTableView;
class QDialog;
class QWidget;

namespace Cores {
inline const QColor foco(0x00, 0x00, 0x80);          // navy background while a control has the focus
inline const QColor zebraImpar(0xFF, 0xFB, 0xF0);    // cream: odd record numbers
inline const QColor zebraPar(0xC0, 0xC0, 0xC0);      // silver: even record numbers
inline const QColor selecao(0x00, 0x40, 0x80);       // selected cell
} // namespace Cores

// Focus colouring: 'E' on entry (navy, white text), 'S' on exit (white, black text);
// any other Tipo changes nothing. One name per kind of control, as the screens call them.
void ColorirEdit(QWidget* edit, QChar tipo);
inline void ColorirJvEdit(QWidget* e, QChar t) { ColorirEdit(e, t); }
inline void ColorirMaskEdit(QWidget* e, QChar t) { ColorirEdit(e, t); }
inline void ColorirJvFileNameEdit(QWidget* e, QChar t) { ColorirEdit(e, t); }
inline void ColorirJvDirectoryEdit(QWidget* e, QChar t) { ColorirEdit(e, t); }
inline void ColorirJvDBLookupCombo(QWidget* e, QChar t) { ColorirEdit(e, t); }
inline void ColorirDateTimePicker(QWidget* e, QChar t) { ColorirEdit(e, t); }

// Whether a grid's cell text is a figure with decimals ("1.234,56", "-12,50", "R$ 0,00",
// "30,000"): such a cell stands at the right of its column.
bool textoDeValor(const QString& texto);
// Where a grid draws a cell: as its model says, else a figure at the right and any other text
// at the left.
Qt::Alignment alinhamentoDaCelula(const QModelIndex& index);

// The painter every grid of the program derives from: it aligns each cell by
// alinhamentoDaCelula, so a money column is right-aligned whatever built the grid.
class PintorGrade : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Zebra rows (by record number, the first row is 1: odd) and the selected cell.
class ColorirDBG : public PintorGrade {
public:
    using PintorGrade::PintorGrade;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Rows painted in the colour of their state (cor gives it for a row; an invalid colour leaves
// the row as the style paints it), the selected row white on dark blue.
class ColorirPorLinha : public PintorGrade {
public:
    ColorirPorLinha(std::function<QColor(int linha)> cor, QObject* parent)
        : PintorGrade(parent), m_cor(std::move(cor))
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<QColor(int)> m_cor;
};

// Installs the shared habits on a screen: focus colouring of every edit-like control,
// zebra painting of its grids, and for edit screens Enter moving to the next control like
// Tab, from check boxes and radio buttons too. Enter presses a push button, and in a grid
// acts as a double click. Ctrl+X ("Sair") acts whatever box has the focus, and a menu key
// pressed as the screen comes up, before it is the active window, is not lost. A calendar
// date box takes eight digits typed in a row as the whole date. Where the screen itself watches a box's keys (it installed itself
// as the box's event filter), its handler sees Enter first and whatever it leaves moves on.
// Every box that holds a figure (a plain box showing one, one of digits only, a spin box), on
// any window, takes what is typed after entering it by any road as its new value.
void aplicarHabitos(QDialog* tela, bool enterComoTab);
// Whether the window carries `tecla` as the key of an enabled action (its menu's or its own) or
// shortcut: "Sair / Fechar (Ctrl + X)", the filters' F3.
bool temAtalho(QWidget* janela, const QKeySequence& tecla);
// A box whose Enter is the screen's own (a signal of the box, a search run): the screen's
// Enter-as-Tab leaves it alone. Call before or after aplicarHabitos.
void enterProprio(QWidget* caixa);
// A button beside a field (the register it opens has its own key): Enter goes from the field
// to the next field, past the button; Tab and the mouse still reach it.
void puladoPeloEnter(QWidget* controle);
// A menu key of the screen that wins over what a text box would do with it (Ctrl+C opening
// the customers instead of copying).
void atalhoPrevalece(class QAction* acao);
// A grid where Enter acts as a double click.
void enterComoDuploClique(QAbstractItemView* grid);
// Widens every column of the grid that is narrower than its caption (the screens' widths were
// drawn for a narrower font). aplicarHabitos does it for the grids a screen has when built.
void titulosInteiros(QTableView* grade);

// The background picture every screen copies on show, and the logo every report prints.
// The main window sets them from the parameters.
void definirFundoPadrao(const QImage& img);
QImage fundoPadrao();
void definirLogoRelatorio(const QImage& img);
QImage logoRelatorio();
// Paints the background picture behind the screen's controls.
void aplicarFundo(QWidget* tela);
