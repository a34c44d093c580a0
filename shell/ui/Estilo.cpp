#include "Estilo.h"

#include "CamposMascarados.h"
#include "ConferenciaCaixas.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QTableView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>
#include <QValidator>
#include <QStyledItemDelegate>
#include <typeinfo>

namespace {

const char* const EnterProprio = "orvEnterProprio";
const char* const AtalhoPrevalece = "orvAtalhoPrevalece";
const char* const EntrouPorClique = "orvEntrouPorClique";
const char* const SelecionarAoSoltar = "orvSelecionarAoSoltar";
const char* const DigitosData = "orvDigitosData";
const char* const DataAntesDosDigitos = "orvDataAntesDosDigitos";
const char* const PuladoPeloEnter = "orvPuladoPeloEnter";
const char* const SaiuComAJanela = "orvGiratoriaSaiuComAJanela";
const char* const PrimeiraTecla = "orvPrimeiraTecla";

// "Sair / Fechar (Ctrl + X)" acts wherever the focus is: a text box would take Ctrl+X as
// "cut" and the screen's shortcut would never see it. Watches the whole application, so a
// box a screen adds after its habits were installed (a list's search box) is covered too.
class SairPrevalece : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride)
            return false;
        const QKeySequence sair(Qt::CTRL | Qt::Key_X);
        if (QKeySequence(static_cast<QKeyEvent*>(e)->keyCombination()) != sair)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            return false;
        return temAtalho(w->window(), sair);
    }
};

// The digits typed in a row into a calendar date box: the eighth is the whole date (day,
// month, year), wherever the cursor stood when the first was typed. Eight that make no
// calendar date are refused with a message, and the box goes back to the date it held before
// them (the box itself would have moved the day into the month silently). Returns true when it
// took the key.
bool dataDeOitoDigitos(QDateTimeEdit* d, QKeyEvent* k)
{
    if (d->isReadOnly() || d->displayFormat() != QLatin1String("dd/MM/yyyy")) {
        d->setProperty(DigitosData, QVariant());
        return false;
    }
    QString corrida = d->property(DigitosData).toString();
    if (corrida.isEmpty())
        d->setProperty(DataAntesDosDigitos, d->date());
    const QString digitos = oitoDigitos(corrida, k);
    d->setProperty(DigitosData, corrida.isEmpty() ? QVariant() : QVariant(corrida));
    if (digitos.isEmpty())
        return false;
    const QDate data = QDate::fromString(digitos, QStringLiteral("ddMMyyyy"));
    if (!data.isValid()) {
        d->setDate(d->property(DataAntesDosDigitos).toDate());
        d->setSelectedSection(QDateTimeEdit::DaySection);
        showMessage(dataInexistente(d));
        return true;
    }
    d->setDate(data);
    d->setSelectedSection(QDateTimeEdit::YearSection);
    return true;
}

bool colorivel(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)
        || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
}

// Whether x is w or a part of it: a child of w, or a control that passes its focus on to w.
bool parteDe(QWidget* x, QWidget* w)
{
    for (QWidget* p = x; p; p = p->focusProxy())
        if (p == w)
            return true;
    return w->isAncestorOf(x);
}

// A figure as a plain box shows it: "3", "120", "-5", "1.234,56".
bool textoDeAlgarismos(const QString& texto)
{
    static const QRegularExpression figura(QStringLiteral("^-?[0-9.]*[0-9](,[0-9]*)?$"));
    return figura.match(texto.trimmed()).hasMatch();
}

// A plain box that holds a figure (a stock, a count, a number of instalments), whatever made
// it one: a validator that takes digits and refuses letters, or simply the figure it shows; and
// every box of a mask (a CPF, a CNPJ, a postcode, a rate "99,99"). What is typed there is the
// new value, as in the money and quantity boxes, which see to it themselves; a phone or a date
// box has habits of its own.
QLineEdit* caixaDeAlgarismos(QWidget* w)
{
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e || e->isReadOnly() || qobject_cast<QuantidadeEdit*>(e) || qobject_cast<DataEdit*>(e) || qobject_cast<FoneEdit*>(e)
        || qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget()))
        return nullptr;
    if (!e->inputMask().isEmpty())
        return e;
    if (const QValidator* v = e->validator()) {
        QString letra = QStringLiteral("a");
        QString algarismo = QStringLiteral("1");
        int p = 0;
        if (v->validate(letra, p) == QValidator::Invalid && v->validate(algarismo, p) != QValidator::Invalid)
            return e;
    }
    return textoDeAlgarismos(e->text()) ? e : nullptr;
}

// A spin box of figures (a year, a count): entered by any road its value is selected, as a
// number box's. A calendar date box has its own habits.
QAbstractSpinBox* caixaGiratoria(QWidget* w)
{
    auto* s = qobject_cast<QAbstractSpinBox*>(w);
    return s && !s->isReadOnly() && !qobject_cast<QDateTimeEdit*>(s) ? s : nullptr;
}

// The boxes that hold a figure, on every window and whenever they were made (a panel a screen
// builds after its habits were set): entered by any road the value is selected, so what is
// typed is the new value, never digits added to the old one. A screen's own handler of the
// entry may put the text back without its selection (its figure without thousands points): the
// first key typed, with the cursor still at the end where that left it, replaces the value all
// the same; so it does in a box of a mask, which Tab enters with the cursor on its first blank
// and its value not selected. Watches the whole application.
class CaixasDeFigura : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t != QEvent::FocusIn && t != QEvent::FocusOut && t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease
            && t != QEvent::KeyPress)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            return false;
        switch (t) {
        case QEvent::FocusIn: {
            auto* f = static_cast<QFocusEvent*>(e);
            if (QLineEdit* n = caixaDeAlgarismos(w)) {
                const bool voltou = voltouAJanela(n, f);
                bool aoSoltar = false;
                selecionarAoEntrar(n, f, aoSoltar);
                n->setProperty(SelecionarAoSoltar, aoSoltar ? QVariant(true) : QVariant());
                n->setProperty(PrimeiraTecla, !aoSoltar && !voltou && f->reason() != Qt::PopupFocusReason ? QVariant(true) : QVariant());
            }
            if (QAbstractSpinBox* s = caixaGiratoria(w)) {
                const bool voltou = f->reason() == Qt::ActiveWindowFocusReason && s->property(SaiuComAJanela).toBool();
                s->setProperty(SaiuComAJanela, QVariant());
                // Entered by a click: selected once the button is released. Back from a menu of
                // the box or from another window: as it was, typing goes on.
                if (f->reason() == Qt::MouseFocusReason)
                    s->setProperty(SelecionarAoSoltar, true);
                else if (f->reason() != Qt::PopupFocusReason && !voltou)
                    s->selectAll();
            }
            break;
        }
        case QEvent::FocusOut:
            w->setProperty(SelecionarAoSoltar, QVariant());
            w->setProperty(PrimeiraTecla, QVariant());
            if (QLineEdit* n = caixaDeAlgarismos(w))
                sairDaCaixa(n, static_cast<QFocusEvent*>(e));
            if (QAbstractSpinBox* s = caixaGiratoria(w))
                s->setProperty(SaiuComAJanela, static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason ? QVariant(true) : QVariant());
            break;
        case QEvent::MouseButtonPress:
            // A click chooses where typing goes.
            w->setProperty(PrimeiraTecla, QVariant());
            break;
        case QEvent::MouseButtonRelease:
            if (QAbstractSpinBox* s = caixaGiratoria(w->parentWidget()); s && s->property(SelecionarAoSoltar).toBool()) {
                s->setProperty(SelecionarAoSoltar, QVariant());
                if (auto* texto = qobject_cast<QLineEdit*>(w); texto && !texto->hasSelectedText())
                    s->selectAll();
            }
            if (QLineEdit* n = caixaDeAlgarismos(w); n && n->hasFocus()) {
                // Entered by the click, or a click into the empty part before a figure standing
                // at the right (the cursor before the digits): the value is selected.
                bool aoSoltar = n->property(SelecionarAoSoltar).toBool()
                                || ((n->alignment() & Qt::AlignRight) && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton
                                    && !n->hasSelectedText() && n->cursorPosition() == 0);
                n->setProperty(SelecionarAoSoltar, QVariant());
                selecionarAoSoltar(n, aoSoltar);
            }
            // A click in a box of a mask past what was typed (an empty CPF's blanks, the room
            // after the mask): typing goes on from the first blank, never after the mask where
            // no digit is taken. A click among the typed characters stays where it was.
            if (auto* m = qobject_cast<QLineEdit*>(w); m && m->hasFocus() && !m->isReadOnly() && !m->inputMask().isEmpty()
                                                      && !m->hasSelectedText()) {
                const int vazio = CamposMascarados::primeiroVazio(m);
                if (m->cursorPosition() > vazio)
                    m->setCursorPosition(vazio);
            }
            break;
        case QEvent::KeyPress: {
            if (!w->property(PrimeiraTecla).toBool())
                break;
            w->setProperty(PrimeiraTecla, QVariant());
            auto* k = static_cast<QKeyEvent*>(e);
            const QString texto = k->text();
            auto* n = qobject_cast<QLineEdit*>(w);
            if (n && !texto.isEmpty() && texto.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                && !n->hasSelectedText() && caixaDeAlgarismos(n)
                && (n->cursorPosition() == n->text().size() || (!n->inputMask().isEmpty() && n->cursorPosition() == 0)))
                n->selectAll();
            break;
        }
        default:
            break;
        }
        return false;
    }
};

// A box that shows a value the user cannot change there (a rate from the parameters, a stock
// kept by its movements, the register's opening amounts): read-only, whether made so when
// built or later.
bool caixaSomenteLeitura(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) && !qobject_cast<QComboBox*>(e->parentWidget());
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->isReadOnly();
    return false;
}

// Read-only boxes are drawn as such, in the window's colour rather than the white of a box that
// takes typing, on every window and whenever they become read-only. Watches the whole
// application.
class CaixasSomenteLeitura : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Polish && e->type() != QEvent::ReadOnlyChange)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) || w->hasFocus())
            return false;
        if (caixaSomenteLeitura(w) || (e->type() == QEvent::ReadOnlyChange && w->testAttribute(Qt::WA_SetPalette)))
            ColorirEdit(w, u'S');
        return false;
    }
};

class Habitos : public QObject {
public:
    Habitos(QDialog* tela, bool enterComoTab)
        : QObject(tela)
        , m_enterComoTab(enterComoTab)
    {
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            if (colorivel(w))
                ColorirEdit(w, u'E');
            // A date box entered by a click leaves the cursor inside a full section, where
            // every digit typed is refused: once the click is over, the first section is
            // selected, as when Tab enters the box, so the date is typed whole.
            if (qobject_cast<QDateTimeEdit*>(w)) {
                w->setProperty(DigitosData, QVariant());
                if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
                    w->setProperty(EntrouPorClique, true);
            }
            break;
        case QEvent::FocusOut:
            if (colorivel(w))
                ColorirEdit(w, u'S');
            w->setProperty(EntrouPorClique, QVariant());
            break;
        case QEvent::MouseButtonPress:
            if (auto* d = qobject_cast<QDateTimeEdit*>(w->parentWidget()))
                d->setProperty(DigitosData, QVariant());
            break;
        case QEvent::MouseButtonRelease:
            if (auto* d = qobject_cast<QDateTimeEdit*>(w->parentWidget()); d && d->property(EntrouPorClique).toBool()) {
                d->setProperty(EntrouPorClique, QVariant());
                d->setSelectedSection(d->sectionAt(0));
            }
            break;
        case QEvent::ShortcutOverride: {
            // A key the screen's menu carries (Ctrl+C "Clientes" on the order form) wins over
            // what a text box would do with it, as a menu shortcut does.
            auto* k = static_cast<QKeyEvent*>(e);
            if (atalhoDaTela(k))
                return true;
            break;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (w == parent() && atalhoAntesDeAtiva(w, k))
                return true;
            if (barraJaPassada(w, k))
                return true;
            if (auto* d = qobject_cast<QDateTimeEdit*>(w); d && dataDeOitoDigitos(d, k))
                return true;
            // Tab leaves a date box, as it leaves any other box, whatever part of the date is
            // selected: the box would move to its next part instead, and the digits the user
            // then types for the next box would change the date.
            if (qobject_cast<QDateTimeEdit*>(w) && w->hasFocus() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)) {
                const bool voltar = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
                focarSeguinte(w, voltar ? Passo::ShiftTab : Passo::Tab);
                return true;
            }
            const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            if (!enter || k->modifiers() & ~Qt::KeypadModifier)
                break;
            // A date box has no Enter of its own: on a screen without Enter-as-Tab (a
            // statement's or a report's period) an Enter that nothing took (the screen's own
            // handlers see it first, on the box) reaches the screen, and moves on from the box.
            if (!m_enterComoTab && w == parent()) {
                auto* d = qobject_cast<QDateTimeEdit*>(QApplication::focusWidget());
                if (d && d->window() == w && !d->property(EnterProprio).toBool() && !temBotaoPadrao(w)) {
                    focarSeguinte(d);
                    return true;
                }
            }
            // Only the control with the focus: an Enter that a box let through travels on to
            // the panels around it, which must not move the focus a second time.
            if (!w->hasFocus())
                break;
            // Push buttons press; check boxes and radio buttons are fields like any other
            // (screens without Enter-as-Tab keep Enter ticking them).
            const bool botao = qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w);
            if (botao || (!m_enterComoTab && qobject_cast<QAbstractButton*>(w))) {
                static_cast<QAbstractButton*>(w)->click();
                return true;
            }
            if (!m_enterComoTab || w->property(EnterProprio).toBool() || qobject_cast<QAbstractItemView*>(w)
                || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
                break;
            // The screen's own handler for Enter in this box (a code looked up, an item
            // added) runs first; what it leaves moves on.
            if (QObject* dono = parent(); dono && dono != w && dono->eventFilter(w, e))
                return true;
            focarSeguinte(w);
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    // The focus to the next control of the screen (or, by Shift+Tab, the one before): not a
    // part of this one (the text box inside a date box or an editable combo hands its focus
    // back to its owner), nor, for Enter, a control Enter passes over.
    enum class Passo { Enter, Tab, ShiftTab };
    static void focarSeguinte(QWidget* w, Passo p = Passo::Enter)
    {
        const bool frente = p != Passo::ShiftTab;
        const auto passo = [frente](QWidget* x) { return frente ? x->nextInFocusChain() : x->previousInFocusChain(); };
        QWidget* next = passo(w);
        while (next && next != w
               && (parteDe(next, w) || (p == Passo::Enter && next->property(PuladoPeloEnter).toBool())
                   || !(next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus))))
            next = passo(next);
        if (next)
            next->setFocus(frente ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }

    // A default button takes an Enter nothing else took.
    static bool temBotaoPadrao(QWidget* tela)
    {
        for (QPushButton* b : tela->findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible() && b->window() == tela)
                return true;
        return false;
    }

    // A date typed with its slashes ("10/03/2026"): the box moves on to the month by itself
    // once the day is complete, so the slash typed next belongs to the separator already
    // passed and must not skip the month too.
    static bool barraJaPassada(QWidget* w, QKeyEvent* k)
    {
        auto* d = qobject_cast<QDateTimeEdit*>(w);
        if (!d || k->text() != QStringLiteral("/"))
            return false;
        auto* texto = d->findChild<QLineEdit*>();
        if (!texto || !texto->hasSelectedText())
            return false;
        const int inicio = texto->selectionStart();
        return inicio > 0 && texto->text().at(inicio - 1) == u'/';
    }

    // A key pressed the moment the screen came up, before the system made it the active
    // window: its menu's shortcut did not run and the key travelled up to the screen as a
    // plain key. It acts now, as it would a moment later.
    static bool atalhoAntesDeAtiva(QWidget* tela, QKeyEvent* k)
    {
        if (QApplication::activeWindow() == tela || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter
            || k->key() == Qt::Key_Escape)
            return false;
        const QKeySequence tecla(k->keyCombination());
        for (QAction* a : tela->actions())
            if (a->isEnabled() && a->shortcuts().contains(tecla)) {
                a->trigger();
                return true;
            }
        return false;
    }

    bool atalhoDaTela(QKeyEvent* k) const
    {
        const QKeySequence tecla(k->keyCombination());
        auto* tela = qobject_cast<QWidget*>(parent());
        if (!tela)
            return false;
        for (QAction* a : tela->actions())
            if (a->property(AtalhoPrevalece).toBool() && a->isEnabled() && a->shortcut() == tecla)
                return true;
        return false;
    }

    bool m_enterComoTab;
};

class GridEnter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                auto* v = qobject_cast<QAbstractItemView*>(o);
                if (v && v->currentIndex().isValid()) {
                    emit v->doubleClicked(v->currentIndex());
                    return true;
                }
            }
        }
        return false;
    }
};

} // namespace

void ColorirEdit(QWidget* edit, QChar tipo)
{
    if (!edit)
        return;
    QPalette p = edit->palette();
    if (tipo == u'E') {
        p.setColor(QPalette::Base, Cores::foco);
        p.setColor(QPalette::Text, Qt::white);
        p.setColor(QPalette::Button, Cores::foco);
        p.setColor(QPalette::ButtonText, Qt::white);
    } else if (tipo == u'S') {
        // A read-only box in the window's colour: it shows a value, it takes no typing.
        p.setColor(QPalette::Base, caixaSomenteLeitura(edit) ? QApplication::palette().color(QPalette::Window) : QColor(Qt::white));
        p.setColor(QPalette::Text, Qt::black);
        p.setColor(QPalette::Button, QApplication::palette().color(QPalette::Button));
        p.setColor(QPalette::ButtonText, Qt::black);
    } else {
        return;
    }
    edit->setAutoFillBackground(true);
    edit->setPalette(p);
}

bool textoDeValor(const QString& texto)
{
    static const QRegularExpression valor(QStringLiteral("^-?(R\\$ ?)?-?\\d{1,3}(\\.\\d{3})*,\\d{2,4}$"));
    return valor.match(texto.trimmed()).hasMatch();
}

Qt::Alignment alinhamentoDaCelula(const QModelIndex& index)
{
    const QVariant proprio = index.data(Qt::TextAlignmentRole);
    if (proprio.isValid())
        return Qt::Alignment(proprio.toInt());
    const bool valor = textoDeValor(index.data(Qt::DisplayRole).toString());
    return (valor ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

void PintorGrade::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = alinhamentoDaCelula(index);
}

void ColorirDBG::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const bool selecionada = o.state & QStyle::State_Selected;
    const QColor fundo = selecionada ? Cores::selecao : ((index.row() + 1) % 2 == 1 ? Cores::zebraImpar : Cores::zebraPar);
    painter->fillRect(o.rect, fundo);
    o.backgroundBrush = fundo;
    o.palette.setColor(QPalette::Text, selecionada ? Qt::white : Qt::black);
    o.palette.setColor(QPalette::HighlightedText, Qt::white);
    o.palette.setColor(QPalette::Highlight, Cores::selecao);
    QStyledItemDelegate::paint(painter, o, index);
}

void ColorirPorLinha::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    if (o.state & QStyle::State_Selected) {
        painter->fillRect(o.rect, Cores::selecao);
        o.palette.setColor(QPalette::HighlightedText, Qt::white);
        o.palette.setColor(QPalette::Highlight, Cores::selecao);
    } else {
        const QColor c = m_cor ? m_cor(index.row()) : QColor();
        if (c.isValid()) {
            painter->fillRect(o.rect, c);
            o.backgroundBrush = c;
        }
    }
    QStyledItemDelegate::paint(painter, o, index);
}

bool temAtalho(QWidget* janela, const QKeySequence& tecla)
{
    QList<QAction*> acoes = janela->actions();
    acoes += janela->findChildren<QAction*>();
    for (QAction* a : std::as_const(acoes))
        if (a->isEnabled() && a->shortcuts().contains(tecla))
            return true;
    for (QShortcut* s : janela->findChildren<QShortcut*>())
        if (s->isEnabled() && s->key() == tecla)
            return true;
    return false;
}

void aplicarHabitos(QDialog* tela, bool enterComoTab)
{
    static QPointer<SairPrevalece> sair;
    if (!sair)
        qApp->installEventFilter(sair = new SairPrevalece(qApp));
    static QPointer<CaixasDeFigura> figuras;
    if (!figuras)
        qApp->installEventFilter(figuras = new CaixasDeFigura(qApp));
    static QPointer<CaixasSomenteLeitura> somenteLeitura;
    if (!somenteLeitura)
        qApp->installEventFilter(somenteLeitura = new CaixasSomenteLeitura(qApp));
    auto* h = new Habitos(tela, enterComoTab);
    // The screen too, for the Enter its boxes let through.
    tela->installEventFilter(h);
    const auto filhos = tela->findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        w->installEventFilter(h);
        if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
            // A grid of the screen that paints its rows itself (by status, say) keeps its own
            // painter; every other list, the combo boxes' pop-ups too, gets the zebra.
            QAbstractItemDelegate* proprio = v->itemDelegate();
            if (!proprio || v->window() != tela || typeid(*proprio) == typeid(QStyledItemDelegate))
                v->setItemDelegate(new ColorirDBG(v));
            enterComoDuploClique(v);
        }
        if (auto* t = qobject_cast<QTableView*>(w))
            titulosInteiros(t);
    }
}

void titulosInteiros(QTableView* grade)
{
    QAbstractItemModel* m = grade->model();
    QHeaderView* h = grade->horizontalHeader();
    if (!m || h->isHidden())
        return;
    // The titles keep their plain font when a row is chosen (a bold title would be cut).
    h->setHighlightSections(false);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (h->isSectionHidden(c) || h->sectionSize(c) == 0 || h->sectionResizeMode(c) != QHeaderView::Interactive)
            continue;
        const int titulo = h->fontMetrics().horizontalAdvance(m->headerData(c, Qt::Horizontal).toString()) + 12;
        if (h->sectionSize(c) < titulo)
            h->resizeSection(c, titulo);
    }
}

void enterProprio(QWidget* caixa)
{
    caixa->setProperty(EnterProprio, true);
}

void puladoPeloEnter(QWidget* controle)
{
    controle->setProperty(PuladoPeloEnter, true);
}

void atalhoPrevalece(QAction* acao)
{
    acao->setProperty(AtalhoPrevalece, true);
}

void enterComoDuploClique(QAbstractItemView* grid)
{
    if (grid->property("orvEnterGrid").toBool())
        return;
    grid->setProperty("orvEnterGrid", true);
    grid->installEventFilter(new GridEnter(grid));
}

// The session holds the pictures; these names are what screens and reports call.
void definirFundoPadrao(const QImage& img) { Sessao::atual().imgPadrao = img; }
QImage fundoPadrao() { return Sessao::atual().imgPadrao; }
void definirLogoRelatorio(const QImage& img) { Sessao::atual().imgLogo = img; }
QImage logoRelatorio() { return Sessao::atual().imgLogo; }

void aplicarFundo(QWidget* tela)
{
    const QImage fundo = fundoPadrao();
    if (fundo.isNull())
        return;
    QPalette p = tela->palette();
    p.setBrush(QPalette::Window, QBrush(fundo.scaled(tela->size().expandedTo(QSize(800, 600)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    tela->setAutoFillBackground(true);
    tela->setPalette(p);
}
