/*
 * Finds the date and quantity boxes a screen holds and refuses the first one whose content cannot
 * be saved. conferirCaixas gathers the boxes and skips those that are disabled, marked
 * "semConferencia" or out of sight. It asks recusaDaCaixa for each one's message, and both
 * messages name the box through nomeDaCaixa. That name comes from the first source that gives one:
 * the "rotulo" property, a buddy label, the label next to the box in its layout, the accessible
 * name, the tooltip, the placeholder, then the object name.
 */
#include "ConferenciaCaixas.h"

#include "DataEdit.h"
#include "Dialogs.h"
#include "QuantidadeEdit.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Strips mnemonic ampersands and collapses spaces, then peels trailing "R$" and ":" until nothing
// changes. For "&Renda: R$", the ampersand goes, the first pass chops "R$" and then ":", and the
// second pass finds no change, leaving "Renda".
QString limpo(QString t)
{
    t.remove(u'&');
    t = t.simplified();
    for (;;) {
        const QString antes = t;
        if (t.endsWith(QLatin1String("R$")))
            t.chop(2);
        t = t.trimmed();
        if (t.endsWith(u':'))
            t.chop(1);
        t = t.trimmed();
        if (t == antes)
            break;
    }
    return t;
}

// The label placed just before the box in its layout (the left cell of a grid row, the item
// before it in a row of boxes).
QLabel* rotuloNoLayout(const QWidget* caixa, QLayout* l)
{
    if (!l)
        return nullptr;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* it = l->itemAt(i);
        // A nested layout is searched in full. If it holds no label for the box, the search goes
        // on in this layout.
        if (QLayout* filho = it->layout()) {
            if (QLabel* r = rotuloNoLayout(caixa, filho))
                return r;
            continue;
        }
        if (it->widget() != caixa)
            continue;
        if (auto* g = qobject_cast<QGridLayout*>(l)) {
            int linha, coluna, rs, cs;
            g->getItemPosition(i, &linha, &coluna, &rs, &cs);
            // Nearest cell to the left first, then the cell right above the box, for captions
            // written over their box.
            for (int c = coluna - 1; c >= 0; --c)
                if (QLayoutItem* e = g->itemAtPosition(linha, c))
                    if (auto* r = qobject_cast<QLabel*>(e->widget()))
                        return r;
            if (linha > 0)
                if (QLayoutItem* e = g->itemAtPosition(linha - 1, coluna))
                    if (auto* r = qobject_cast<QLabel*>(e->widget()))
                        return r;
            return nullptr;
        }
        if (auto* f = qobject_cast<QFormLayout*>(l))
            return qobject_cast<QLabel*>(f->labelForField(const_cast<QWidget*>(caixa)));
        // Row layouts: the nearest earlier item that is a widget decides. A label is the caption,
        // any other widget ends the search, and spacers or sub-layouts (no widget) are passed
        // over.
        for (int k = i - 1; k >= 0; --k) {
            if (auto* r = qobject_cast<QLabel*>(l->itemAt(k)->widget()))
                return r;
            if (l->itemAt(k)->widget())
                break;
        }
        return nullptr;
    }
    return nullptr;
}

void trazerParaFrente(QWidget* caixa)
{
    // Every enclosing stack page is made current, through its tab widget when there is one so the
    // tab bar follows. Nested tabs therefore all come forward.
    for (QWidget* w = caixa; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget())) {
            if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget()))
                abas->setCurrentWidget(w);
            else
                pilha->setCurrentWidget(w);
        }
    }
}

// A box on a screen's part that is out of sight (a closed panel): not the user's to fill now.
// A page of tabs that is not in front still counts.
bool foraDeVista(const QWidget* caixa, const QWidget* tela)
{
    for (const QWidget* w = caixa; w && w != tela; w = w->parentWidget()) {
        // Only boxes hidden on their own count. A stacked page that is not in front is hidden by
        // its stack and is skipped here.
        if (!w->isHidden())
            continue;
        if (qobject_cast<QStackedWidget*>(w->parentWidget()))
            continue;
        return true;
    }
    return false;
}

} // namespace

QString nomeDaCaixa(const QWidget* caixa)
{
    // An explicit "rotulo" property wins over any label found around the box.
    const QVariant proprio = caixa->property("rotulo");
    if (proprio.isValid() && !proprio.toString().isEmpty())
        return proprio.toString();
    if (QWidget* pai = caixa->parentWidget()) {
        for (QLabel* l : pai->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->buddy() == caixa && !limpo(l->text()).isEmpty())
                return limpo(l->text());
        if (QLabel* r = rotuloNoLayout(caixa, pai->layout()); r && !limpo(r->text()).isEmpty())
            return limpo(r->text());
    }
    if (!caixa->accessibleName().isEmpty())
        return caixa->accessibleName();
    if (!caixa->toolTip().isEmpty())
        return limpo(caixa->toolTip());
    if (auto* le = qobject_cast<const QLineEdit*>(caixa); le && !le->placeholderText().isEmpty())
        return limpo(le->placeholderText());
    QString nome = caixa->objectName();
    // "edt" is tried before "ed", so "edtRenda" gives "Renda" rather than "tRenda". A name that is
    // only the prefix is kept whole.
    for (const char* prefixo : {"edt", "ed", "Edit"})
        if (nome.startsWith(QLatin1String(prefixo)) && nome.size() > int(qstrlen(prefixo)))
            return nome.mid(int(qstrlen(prefixo)));
    return nome;
}

QString recusaDaCaixa(const QWidget* caixa)
{
    if (auto* d = qobject_cast<const DataEdit*>(caixa))
        return d->valida() ? QString() : dataInexistente(caixa);
    if (auto* q = qobject_cast<const QuantidadeEdit*>(caixa)) {
        // A blank number box is accepted.
        if (q->text().trimmed().isEmpty())
            return {};
        // A text that is no number is each screen's own to refuse, with its own words.
        const std::optional<Money> v = q->valor();
        if (!v)
            return {};
        const Money maximo = q->maximo();
        // Negative values are compared by their size. With a maximum of 999, both 1000 and -1000
        // are refused.
        if (*v > maximo || (v->isNegative() && -*v > maximo))
            return QStringLiteral("O valor informado em \"%1\" é maior do que o campo aceita: o máximo é %2!")
                .arg(nomeDaCaixa(caixa), maximo.format(q->decimais()));
        return {};
    }
    return {};
}

QString dataInexistente(const QWidget* caixa)
{
    return QStringLiteral("A data informada em \"%1\" não existe no calendário: digite o dia, o mês e o ano "
                          "de uma data válida (dd/mm/aaaa)!")
        .arg(nomeDaCaixa(caixa));
}

bool conferirCaixas(QWidget* tela)
{
    QList<QWidget*> caixas;
    // A single box passed as `tela` is checked too, since findChildren only returns descendants.
    if (qobject_cast<DataEdit*>(tela) || qobject_cast<QuantidadeEdit*>(tela))
        caixas << tela;
    for (QWidget* w : tela->findChildren<QWidget*>())
        if (qobject_cast<DataEdit*>(w) || qobject_cast<QuantidadeEdit*>(w))
            caixas << w;
    for (QWidget* c : caixas) {
        if (!c->isEnabled() || c->property("semConferencia").toBool() || foraDeVista(c, tela))
            continue;
        const QString recusa = recusaDaCaixa(c);
        if (recusa.isEmpty())
            continue;
        showMessage(recusa);
        // The page comes forward before setFocus, so the refused box is on screen when it takes
        // the focus.
        trazerParaFrente(c);
        c->setFocus();
        return false;
    }
    return true;
}
