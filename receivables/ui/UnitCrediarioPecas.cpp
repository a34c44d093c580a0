/*
 * Builds the small widgets the desk's panels share, each named by its caller so it can be found by
 * object name. The overlay helpers work as a set. painelSobreposto makes a hidden framed panel
 * marked by a property, with a bold title and an "x" named after the panel plus "Fechar" that only
 * runs the caller's callback. mostrarSobre centres and raises a panel. fecharPainelDoTopo finds
 * the topmost visible panel and clicks its "x", so closing by key and by mouse take the same path.
 * duasOpcoes and the box builders stand alone.
 */
#include "UnitCrediarioPecas.h"

#include "Helpers.h"
#include "QuantidadeEdit.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace CrediarioTela {

namespace {
// Dynamic property that marks overlay frames; fecharPainelDoTopo only considers children carrying
// it as true.
const char* const Sobreposto = "orvSobreposto";
}

QLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

QLineEdit* edicao(QWidget* pai, const QString& nome, bool maiuscula)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (maiuscula)
        maiusculas(e);
    return e;
}

DinheiroEdit* dinheiro(QWidget* pai, const QString& nome)
{
    auto* e = new DinheiroEdit(pai);
    e->setObjectName(nome);
    // Starts at 0,00, the same text the panels reset these boxes to.
    e->setText(QStringLiteral("0,00"));
    return e;
}

// The caller gets the frame's vertical layout through corpo, already holding the title row, and
// adds its content below it.
QFrame* painelSobreposto(QWidget* pai, const QString& nome, const QString& titulo, QVBoxLayout** corpo,
                         std::function<void()> fechar)
{
    auto* f = new QFrame(pai);
    f->setObjectName(nome);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    f->setProperty(Sobreposto, true);
    auto* v = new QVBoxLayout(f);
    auto* topo = new QHBoxLayout;
    auto* t = new QLabel(titulo, f);
    QFont fonte = t->font();
    fonte.setBold(true);
    t->setFont(fonte);
    topo->addWidget(t, 1);
    auto* x = new QPushButton(QStringLiteral("x"), f);
    x->setObjectName(nome + QStringLiteral("Fechar"));
    x->setToolTip(QStringLiteral("Fechar"));
    x->setFlat(true);
    x->setAutoDefault(false);
    x->setFixedWidth(24);
    // The "x" neither hides nor clears anything by itself, so fechar must hide the panel. The
    // frame is the connection's context, so the connection ends with the frame.
    QObject::connect(x, &QPushButton::clicked, f, [fechar] { fechar(); });
    topo->addWidget(x);
    v->addLayout(topo);
    *corpo = v;
    f->hide();
    return f;
}

void mostrarSobre(QWidget* painel)
{
    QWidget* pai = painel->parentWidget();
    painel->adjustSize();
    // Centres the panel on its parent, and only the top is kept from going negative. Example: a
    // 1000×700 parent and an 820×420 panel give (90, 140); a panel 800 high under a 700 parent
    // gets y 0, since (700−800)/2 = −50 is raised to 0.
    painel->move((pai->width() - painel->width()) / 2, qMax(0, (pai->height() - painel->height()) / 2));
    painel->show();
    painel->raise();
}

bool fecharPainelDoTopo(QWidget* tela)
{
    // The children in their stacking order: the last one shown is raised to the end.
    QWidget* topo = nullptr;
    // Only tela's direct children are scanned, so a panel built under another parent is never
    // found.
    for (QObject* o : tela->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->property(Sobreposto).toBool() && w->isVisible())
            topo = w;
    if (!topo)
        return false;
    // Clicking the "x" runs the panel's own fechar, with whatever clearing it does; a panel
    // without that button is only hidden.
    if (auto* x = topo->findChild<QPushButton*>(topo->objectName() + QStringLiteral("Fechar")))
        x->click();
    else
        topo->hide();
    return true;
}

QGroupBox* duasOpcoes(QWidget* pai, const QString& titulo, const Opcao& a, const Opcao& b, QRadioButton** ra,
                      QRadioButton** rb)
{
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QHBoxLayout(g);
    for (auto [o, r] : {std::pair{&a, ra}, std::pair{&b, rb}}) {
        *r = new QRadioButton(o->texto, g);
        (*r)->setObjectName(QLatin1String(o->nome));
        l->addWidget(*r);
    }
    (*ra)->setChecked(true);
    return g;
}

QString semPontos(const QString& t)
{
    // Callers run a box's text through this before handing it to Money::parse.
    return qev::TiraPontoTracoBarra(t);
}

} // namespace CrediarioTela
