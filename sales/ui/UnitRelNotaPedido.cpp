/*
 * Shows the sale note screen and prints the chosen order in one of several layouts. The chooser
 * lists orders through listaPedidos, and setPedido can add an undated order to it. Choosing any
 * order clears the walk-in buyer's name and hides its panel. btnImprimirClick reads the order with
 * NotaPedido and builds the booklet, the full note or the economic notes. saida records each one
 * in m_impressos and then previews or prints it. For a walk-in buyer the first press only opens
 * the name panel, and Clique counts presses since the order was chosen.
 */
#include "UnitRelNotaPedido.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "PapelVendas.h"
#include "QuantidadeEdit.h"
#include "ReportPreview.h"
#include "RowModel.h"
#include "Sessao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Text of the chooser's empty line; the print log also uses it when no order is chosen.
const QString Selecione = QStringLiteral("S E L E C I O N E     U M A     V E N D A");
}

TFrmRelNotaPedido::TFrmRelNotaPedido(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRelNotaPedido"));
    setWindowTitle(QStringLiteral("Nota de Venda"));
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Nota de Venda"), this);
    QFont f = titulo->font();
    f.setBold(true);
    // The title font is 1.4 times the default size, so 10 pt becomes 14 pt.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    titulo->setFont(f);
    raiz->addWidget(titulo);

    cbPedido = new ComboBusca(this);
    cbPedido->setObjectName(QStringLiteral("cbPedido"));
    // The dialog filters the chooser's keys: Enter prints and Escape closes the screen.
    cbPedido->installEventFilter(this);
    raiz->addWidget(cbPedido);

    auto* opcoes = new QGroupBox(QStringLiteral("  Opções de Impressão:  "), this);
    auto* ol = new QVBoxLayout(opcoes);
    auto check = [&](const char* nome, const QString& texto) {
        auto* c = new QCheckBox(texto, opcoes);
        c->setObjectName(QLatin1String(nome));
        ol->addWidget(c);
        return c;
    };
    chkEconom = check("chkEconom", QStringLiteral("Imprimir em Modo Econômico"));
    chkBoleto = check("chkBoleto", QStringLiteral("Imprimir em Forma de Boleto"));
    chk1Via = check("chk1Via", QStringLiteral("Imprimir Apenas 1ª Via"));
    chkCarne = check("chkCarne", QStringLiteral("Imprimir em Modo \"Carnê de Pagamento\""));
    chkZerado = check("chkZerado", QStringLiteral("Não Mostrar Valores na Nota de Venda"));
    chkBoleto->setEnabled(false);
    chk1Via->setEnabled(false);
    // Boleto and single-copy apply only to the economic note. Switching it off unchecks and
    // disables both, and switching it on enables them.
    connect(chkEconom, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            chkBoleto->setChecked(false);
            chk1Via->setChecked(false);
        }
        chkBoleto->setEnabled(on);
        chk1Via->setEnabled(on);
    });
    auto* saidaBox = new QHBoxLayout;
    auto* grupo = new QButtonGroup(this);
    rbTela = new QRadioButton(QStringLiteral("Tela"), opcoes);
    rbTela->setObjectName(QStringLiteral("rbTela"));
    rbImpressora = new QRadioButton(QStringLiteral("Impressora"), opcoes);
    rbImpressora->setObjectName(QStringLiteral("rbImpressora"));
    grupo->addButton(rbTela);
    grupo->addButton(rbImpressora);
    rbTela->setChecked(true);
    saidaBox->addWidget(rbTela);
    saidaBox->addWidget(rbImpressora);
    saidaBox->addStretch();
    ol->addLayout(saidaBox);
    raiz->addWidget(opcoes);

    PanelConsFinal = new QFrame(this);
    PanelConsFinal->setObjectName(QStringLiteral("PanelConsFinal"));
    PanelConsFinal->setFrameShape(QFrame::StyledPanel);
    auto* pl = new QHBoxLayout(PanelConsFinal);
    pl->addWidget(new QLabel(QStringLiteral("Nome do Consumidor:"), PanelConsFinal));
    edtConsFinal = new QLineEdit(PanelConsFinal);
    edtConsFinal->setObjectName(QStringLiteral("edtConsFinal"));
    edtConsFinal->setMaxLength(90);
    maiusculas(edtConsFinal);
    // Enter in the name box prints, so the typed name goes into the next press.
    edtConsFinal->installEventFilter(this);
    pl->addWidget(edtConsFinal, 1);
    // The name panel starts hidden; btnImprimirClick opens it for walk-in buyers.
    PanelConsFinal->hide();
    raiz->addWidget(PanelConsFinal);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    // Neither button becomes the dialog's default, so Enter does not fall through to a button
    // click.
    btnImprimir->setAutoDefault(false);
    auto* btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setAutoDefault(false);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnSair);
    raiz->addLayout(botoes);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmRelNotaPedido::btnImprimirClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);

    aplicarHabitos(this, false);
    try {
        // A failed load shows the error and leaves the chooser as it is.
        cbPedido->abrir(listaPedidos());
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // activated fires only on a user's choice, not on programmatic index changes, so setPedido
    // calls pedidoEscolhido itself.
    connect(cbPedido, qOverload<int>(&QComboBox::activated), this, [this] { pedidoEscolhido(); });
}

ListaBusca TFrmRelNotaPedido::listaPedidos(const QList<int>& avulsos)
{
    ListaBusca l;
    // The select gets one placeholder per extra order, and valores binds them by the names from
    // NotaPedido::nomeAvulso, in list order.
    l.select = NotaPedido::selectPedidos(int(avulsos.size()));
    l.texto = [](const Sql& q) {
        const QString numero = q.text(QStringLiteral("CHAVE"));
        // A row with no ORDEM shows only the number; otherwise the number is followed by " / " and
        // the date text.
        return q.isNull(QStringLiteral("ORDEM"))
                   ? numero
                   : numero + QStringLiteral(" / ") + RowModel::textoData(q.value(QStringLiteral("ORDEM")));
    };
    l.linhaVazia = true;
    l.textoVazio = Selecione;
    // The empty line carries key 0, which pedido() and btnImprimirClick treat as no order.
    l.chaveVazia = 0;
    // Typing finds an order by its number.
    l.buscaNaChave = true;
    if (!avulsos.isEmpty())
        l.valores = [avulsos](Sql& q) {
            for (int i = 0; i < avulsos.size(); ++i)
                q.bind(NotaPedido::nomeAvulso(i), avulsos[i]);
        };
    return l;
}

int TFrmRelNotaPedido::pedido() const
{
    // Index -1 (nothing selected) gives 0, the same as the empty line.
    return cbPedido->currentIndex() >= 0 ? cbPedido->currentData().toInt() : 0;
}

void TFrmRelNotaPedido::setPedido(int pedido)
{
    try {
        // A non-positive number is looked up as an empty key and is never added to m_avulsos.
        const QString chave = pedido > 0 ? QString::number(pedido) : QString();
        // The contains check stops the same order from being appended twice when escolherChave
        // still fails after a reload.
        if (!cbPedido->escolherChave(chave) && pedido > 0 && !m_avulsos.contains(pedido)) {
            // An order without a sale date is not listed, but its opener may still print it:
            // the list takes it in from now on.
            m_avulsos.append(pedido);
            cbPedido->abrir(listaPedidos(m_avulsos), chave);
        }
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // Runs whether or not the number was found, so the name panel resets on every call.
    pedidoEscolhido();
}

void TFrmRelNotaPedido::pedidoEscolhido()
{
    // The name in the box was the buyer of the order chosen before: another order starts
    // without it, and its first press shows the name stored at that sale.
    Clique = 0;
    edtConsFinal->clear();
    esconderPainel();
}

void TFrmRelNotaPedido::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
    // Only the first show resets Clique and may start the automatic print; aplicarFundo runs on
    // every show.
    if (m_mostrada)
        return;
    m_mostrada = true;
    Clique = 0;
    if (m_imprimirAoMostrar)
        QTimer::singleShot(0, this, &TFrmRelNotaPedido::btnImprimirClick);
}

bool TFrmRelNotaPedido::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            btnImprimirClick();
            return true;
        }
        // Escape is caught only on the chooser; in the name box it goes on to the default
        // handling.
        if (k == Qt::Key_Escape && o == cbPedido) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrmRelNotaPedido::mostrarPainel(const QString& nome)
{
    // A name already typed is kept; the stored buyer fills the box only when it is empty.
    if (edtConsFinal->text().isEmpty())
        edtConsFinal->setText(nome);
    PanelConsFinal->show();
    edtConsFinal->setFocus();
}

void TFrmRelNotaPedido::esconderPainel()
{
    PanelConsFinal->hide();
    cbPedido->setFocus();
}

void TFrmRelNotaPedido::saida(const ReportContent& r)
{
    // Each content is recorded before output, so impressos() lists everything one press produced.
    m_impressos.append(r);
    if (rbImpressora->isChecked())
        imprimirRelatorio(r);
    else
        mostrarRelatorio(r);
}

void TFrmRelNotaPedido::btnImprimirClick()
{
    if (!podeImprimir())
        return;
    // Clearing first makes impressos() hold only this press's output, and an early return leaves
    // it empty.
    m_impressos.clear();
    const int numero = pedido();
    try {
        // The log line is written before the check, so a press with no order logs the empty-line
        // text.
        RegistrarLog(QStringLiteral("Imprimiu Nota de Venda de No. ") + (numero > 0 ? QString::number(numero) : Selecione));
        if (numero <= 0) {
            showMessage(QStringLiteral("Selecione uma Venda!"));
            return;
        }
        const NotaPedido::Loja loja = NotaPedido::Loja::ler();
        // The booklet ignores the other options and the output choice. It always goes to preview,
        // and the parameter FECHA_APOS_IMPRIMIR closes the screen afterwards.
        if (chkCarne->isChecked()) {
            ReportContent r = NotaPedido::carne(numero, NotaPedido::folhasCarne(numero), loja);
            r.logo = logoRelatorio();
            m_impressos.append(r);
            mostrarRelatorio(r);
            if (tParametros().flag(QStringLiteral("FECHA_APOS_IMPRIMIR")))
                accept();
            return;
        }

        const NotaPedido::Dados d = NotaPedido::ler(numero);
        const bool consumidor = d.consumidorFinal();
        // Clique counts presses for a walk-in sale since the order was chosen; the economic path
        // prints only once it is above 1.
        if (consumidor)
            ++Clique;
        NotaPedido::Opcoes o;
        o.zerado = chkZerado->isChecked();
        o.umaVia = chk1Via->isChecked();

        if (!chkEconom->isChecked()) {
            // First press for a walk-in sale: the box gets the stored buyer and the panel opens,
            // but nothing is printed yet.
            if (consumidor && PanelConsFinal->isHidden()) {
                edtConsFinal->setText(d.comprador());
                mostrarPainel(d.comprador());
                return;
            }
            // For other buyers the box is empty unless something was typed, and the note gets
            // whatever the box holds.
            o.consumidor = edtConsFinal->text();
            // The typed name belongs to the walk-in buyer's sale only.
            if (consumidor)
                NotaPedido::gravarConsumidor(numero, o.consumidor);
            ReportContent r = NotaPedido::notaCompleta(d, loja, o);
            r.logo = logoRelatorio();
            saida(r);
            esconderPainel();
            return;
        }

        // An order with no instalments prints no economic note and shows no message.
        const int n = int(d.parcelas.size());
        if (n == 0)
            return;
        if (consumidor && PanelConsFinal->isHidden()) {
            mostrarPainel(d.comprador());
            return;
        }
        // Trace for a walk-in sale: press 1 makes Clique 1 and opens the panel, press 2 makes
        // Clique 2 and prints. If the panel is already open on press 1, the press returns here.
        if (consumidor && Clique <= 1)
            return;
        o.consumidor = edtConsFinal->text();
        if (consumidor)
            NotaPedido::gravarConsumidor(numero, o.consumidor);
        const bool boleto = chkBoleto->isChecked();
        // With boleto, each instalment gets its own note, numbered 1 to n; without it, one note is
        // built with instalment 0. For example, 3 instalments with boleto give 3 saida calls.
        const int passes = boleto ? n : 1;
        for (int i = 1; i <= passes; ++i) {
            ReportContent r = NotaPedido::notaEconomica(d, loja, o, boleto ? i : 0);
            r.logo = logoRelatorio();
            saida(r);
        }
        // passes equals n when boleto is on or when there is a single instalment; then Clique
        // resets and the panel closes. Otherwise focus returns to the chooser and Clique keeps
        // counting.
        if (passes == n) {
            Clique = 0;
            esconderPainel();
        } else {
            cbPedido->setFocus();
        }
    } catch (const SqlError& e) {
        showError(e.message());
    }
}
