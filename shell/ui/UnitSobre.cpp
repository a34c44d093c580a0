/*
 * Builds the about box: labels with the program's name, description, contact and versions, a combo
 * of the release history, the chosen release's summary line, and an underlined label that works as
 * a link to that release's notes. The combo's change signal fills lblMelhorias by matching the
 * chosen text against the history table. On the first show, the first release is selected with the
 * signal blocked, and the label is then filled once by hand. A click on the link label is caught
 * by the dialog's event filter, which builds the notes address and hands it to the installed
 * opener, or to abrirEndereco when none is installed. The opener is a function-local static shared
 * by every about box, so setAbridorUrl affects later clicks in all of them.
 */
#include "UnitSobre.h"

#include "Dialogs.h"
#include "Externos.h"

#include "Estilo.h"
#include "Helpers.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Built on first use and starts empty; Label8Click reads an empty opener as "use abrirEndereco".
AbridorUrl& abridor()
{
    static AbridorUrl a;
    return a;
}

// One release: the number shown in the combo and passed to enderecoNotas, and the summary line
// shown under it.
struct Versao {
    const char* numero;
    const char* resumo;
};

// The history of releases, newest first.
const Versao historico[] = {
    {"4.1.0.120", "Versão do dia 17/04/2010 - [9] Melhorias \\|/ [3] Correções"},
};

// The label is owned by pai and gets an object name, so findChild can reach it by that name.
QLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

} // namespace

void setAbridorUrl(AbridorUrl a)
{
    // Moving an empty function in restores the default, because Label8Click tests the opener
    // before each call.
    abridor() = std::move(a);
}

TFrmSobre::TFrmSobre(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSobre"));
    setWindowTitle(QStringLiteral("Sobre o Orvalith 4"));

    auto* l = new QVBoxLayout(this);
    auto* nome = rotulo(this, QStringLiteral("lblSistema"), QStringLiteral("Orvalith 4"));
    QFont f = nome->font();
    // The program's name is eight points above the default size, and bold.
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    nome->setFont(f);
    l->addWidget(nome);
    l->addWidget(rotulo(this, QStringLiteral("lblDescricao"), QStringLiteral("Sistema de Gestão para Fábricas e Lojas de Móveis")));
    l->addWidget(rotulo(this, QStringLiteral("lblSite"), QStringLiteral("Site: ") + site()));
    l->addWidget(rotulo(this, QStringLiteral("lblEmail"), QStringLiteral("E-mail: suporte@orvalith.com.br")));
    l->addSpacing(8);
    l->addWidget(rotulo(this, QStringLiteral("lblVersao"), QStringLiteral("Versão Atual: Orvalith 4 de 17/04/2010")));
    l->addWidget(rotulo(this, QStringLiteral("lblVersaoArquivo"), QStringLiteral("Versão do Programa: ") + qev::GetVersaoArq()));
    l->addSpacing(8);
    l->addWidget(rotulo(this, QStringLiteral("lblHistorico"), QStringLiteral("Histórico de Atualizações")));
    // Items are filled in table order, so index 0 is the newest release. The signal is connected
    // only after filling, because adding the first item makes it current; connecting earlier would
    // call ComboBox1Change before lblMelhorias exists.
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const Versao& v : historico)
        ComboBox1->addItem(QString::fromUtf8(v.numero));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFrmSobre::ComboBox1Change);
    l->addWidget(ComboBox1);
    // This placeholder stays until the first show replaces it with the chosen release's summary.
    lblMelhorias = rotulo(this, QStringLiteral("lblMelhorias"), QStringLiteral("Versão do dia XX/XX/XXXXX - [0] MELHORIAS - [0] CORREÇÕES"));
    l->addWidget(lblMelhorias);
    Label8 = rotulo(this, QStringLiteral("Label8"), QStringLiteral("Quero ver os detalhes desta atualização acima"));
    QFont lf = Label8->font();
    lf.setUnderline(true);
    Label8->setFont(lf);
    QPalette p = Label8->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    Label8->setPalette(p);
    Label8->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the dialog filters the label's events and treats a
    // left-button release as the click.
    Label8->installEventFilter(this);
    l->addWidget(Label8);
    l->addWidget(rotulo(this, QStringLiteral("Label9"), QStringLiteral("(Necessário Conexão com a Internet)")));

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    botoes->addWidget(ok);
    l->addLayout(botoes);

    aplicarHabitos(this, false);
}

QUrl TFrmSobre::enderecoNotas(const QString& versao)
{
    return QUrl(site() + QStringLiteral("/version/Orvalith/") + qev::TiraPontoTracoBarra(versao) + QStringLiteral(".pdf"));
}

void TFrmSobre::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show does this set-up; later shows of the same dialog keep the user's choice.
    if (m_aberto)
        return;
    m_aberto = true;
    aplicarFundo(this);
    if (ComboBox1->count() > 0) {
        // The signal is blocked so the index change doesn't call ComboBox1Change here. The
        // explicit call below then fills the label exactly once, even when the index was already 0
        // and no signal would have fired.
        const QSignalBlocker b(ComboBox1);
        ComboBox1->setCurrentIndex(0);
    }
    ComboBox1Change();
}

void TFrmSobre::ComboBox1Change()
{
    // Scans the whole table, and the last match wins. A text that matches no release leaves the
    // label as it was, for example the placeholder when the combo is empty.
    const QString escolhida = ComboBox1->currentText();
    for (const Versao& v : historico)
        if (escolhida == QLatin1String(v.numero))
            lblMelhorias->setText(QString::fromUtf8(v.resumo));
}

void TFrmSobre::Label8Click()
{
    // The address follows the combo's text at click time, not the text shown when the dialog
    // opened.
    const QUrl url = enderecoNotas(ComboBox1->currentText());
    // No browser to open the notes with: the user is told, not left wondering.
    const bool aberto = abridor() ? abridor()(url) : abrirEndereco(url);
    // A false result from either opener shows the text from enderecoNaoAberto for that address as
    // a warning.
    if (!aberto)
        showWarning(enderecoNaoAberto(url));
}

bool TFrmSobre::eventFilter(QObject* o, QEvent* e)
{
    // Only a left-button release on Label8 counts. The event is consumed by returning true, so the
    // label itself never sees that release.
    if (o == Label8 && e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Label8Click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}
