/*
 * Builds a report screen and drives its printing. The constructor lays out a menu bar and two
 * buttons, each leading to Imprimir or reject, around an options panel the screen fills. Imprimir
 * writes the audit row, takes a Montador from montar() and hands it to construir. construir runs
 * it through m_fundo on a connection of its own and waits in a local event loop while a progress
 * bar may show; a first look can open the preview before the build ends. m_montando, set only
 * inside construir, makes Imprimir refuse to start and makes reject cancel the build instead of
 * closing.
 */
#include "ReportForm.h"

#include "Clock.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Permissoes.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "Sql.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool caixaDeData(QWidget* w)
{
    // Only these two kinds of widget count as date boxes, the only ones Enter steps past.
    return qobject_cast<QDateTimeEdit*>(w) || qobject_cast<DataEdit*>(w);
}

// Enter prints, Esc leaves. In a period, Enter in the first date goes on to the second, and
// prints from there.
class TeclasRelatorio : public QObject {
public:
    explicit TeclasRelatorio(ReportForm* f) : QObject(f), m_f(f) {}
    void adicionar(QWidget* w) { m_controles.append(w); }
    // Only key presses are looked at; every other event and key goes on to the control. Returning
    // true swallows Enter and Esc, so the control never sees them.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // TabFocusReason makes the next date box enter as if reached with Tab.
            if (QWidget* seguinte = dataSeguinte(qobject_cast<QWidget*>(o))) {
                seguinte->setFocus(Qt::TabFocusReason);
                return true;
            }
            m_f->Imprimir();
            return true;
        }
        if (k == Qt::Key_Escape) {
            m_f->reject();
            return true;
        }
        return false;
    }

private:
    // Looks only forward in the order controls were added: with [De, Até, Tipo], Enter in De
    // returns Até; Enter in Até finds no later date and returns null, so the report prints.
    // Disabled or hidden dates are passed over.
    QWidget* dataSeguinte(QWidget* w) const
    {
        if (!w || !caixaDeData(w))
            return nullptr;
        const qsizetype i = m_controles.indexOf(w);
        if (i < 0)
            return nullptr;
        for (qsizetype j = i + 1; j < m_controles.size(); ++j) {
            QWidget* c = m_controles[j];
            if (c && caixaDeData(c) && c->isEnabled() && c->isVisibleTo(m_f))
                return c;
        }
        return nullptr;
    }

    ReportForm* m_f;
    // QPointer: a control destroyed after being added reads as null and is skipped.
    QList<QPointer<QWidget>> m_controles;
};

} // namespace

// Only the first row of PARAMETROS is read; with no row the defaults stand (empty name, narrow
// logo, empty page size). The logo is wide only for exactly "S".
ParametrosRelatorio ParametrosRelatorio::ler(Database& db)
{
    ParametrosRelatorio p;
    Sql q(QStringLiteral("SELECT NOME_FANTASIA, LOGORELLARGO, IMPRESSAOLARGURA, IMPRESSAOCOMPRIMENTO FROM PARAMETROS"), db);
    q.exec();
    if (q.next()) {
        p.nomeFantasia = q.text(QStringLiteral("NOME_FANTASIA"));
        p.logoLargo = q.text(QStringLiteral("LOGORELLARGO")) == QLatin1String("S");
        const Money w = q.money(QStringLiteral("IMPRESSAOLARGURA"));
        const Money h = q.money(QStringLiteral("IMPRESSAOCOMPRIMENTO"));
        // Dividing the fixed-point units by Money::Scale gives the millimetres as a double.
        p.paginaMm = QSizeF(double(w.units()) / Money::Scale, double(h.units()) / Money::Scale);
    }
    return p;
}

namespace {

// Reads the parameters on the connection it is given, so a build on its own thread never touches
// the session's.
void cabecalho(ReportContent& r, const QString& titulo, const QString& filtro, Database& db, const QImage& logo)
{
    const ParametrosRelatorio p = ParametrosRelatorio::ler(db);
    r.company = p.nomeFantasia;
    r.wideLogo = p.logoLargo;
    r.pageMillimetres = p.paginaMm;
    r.logo = logo;
    r.title = titulo;
    r.filter = filtro;
    r.printedAt = QStringLiteral("Impresso em ") + Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

// For the window's thread: the session's connection and the current report logo.
void prepararCabecalho(ReportContent& r, const QString& titulo, const QString& filtro)
{
    cabecalho(r, titulo, filtro, Database::session(), logoRelatorio());
}

// The logo is the one captured when the build began, so the build thread never calls
// logoRelatorio.
void Montagem::cabecalho(ReportContent& r, const QString& titulo, const QString& filtro) const
{
    ::cabecalho(r, titulo, filtro, db, m_logo);
}

ReportForm::ReportForm(const QString& nome, const QString& titulo, const QString& topico, QWidget* parent)
    : QDialog(parent)
    , m_topico(topico)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    menu->addAction(QStringLiteral("ATALHOS:"))->setEnabled(false);
    auto* imprimir = new QAction(QStringLiteral("|| Imprimir - (Ctrl + I) ||"), this);
    imprimir->setObjectName(QStringLiteral("actImprimir"));
    // The actions are added to the dialog as well, so their shortcuts work wherever the focus is
    // inside it.
    imprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(imprimir, &QAction::triggered, this, &ReportForm::Imprimir);
    auto* sair = new QAction(QStringLiteral("|| Sair - (Ctrl + X) ||"), this);
    sair->setObjectName(QStringLiteral("actSair"));
    sair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(sair, &QAction::triggered, this, &QDialog::reject);
    menu->addAction(imprimir);
    menu->addAction(sair);
    addAction(imprimir);
    addAction(sair);
    layout->setMenuBar(menu);

    m_painel = new QFrame(this);
    m_painel->setObjectName(QStringLiteral("pnlOpcoes"));
    m_painel->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(m_painel, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    // Neither button becomes the default one Enter would press; Enter is left to TeclasRelatorio.
    btnImprimir->setAutoDefault(false);
    connect(btnImprimir, &QPushButton::clicked, this, &ReportForm::Imprimir);
    auto* btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setAutoDefault(false);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnSair);
    layout->addLayout(botoes);
}

void ReportForm::imprimirComEnter(QWidget* controle)
{
    // One filter for the whole screen, made on first use and owned by the dialog.
    if (!m_teclas)
        m_teclas = new TeclasRelatorio(this);
    static_cast<TeclasRelatorio*>(m_teclas)->adicionar(controle);
    controle->installEventFilter(m_teclas);
}

void ReportForm::finalizar()
{
    aplicarHabitos(this, false);
}

void ReportForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
    // The buttons are made before the screen's own boxes: unless the screen chose its box, it
    // opens in its first one, where a date typed at once lands (Tab from the last box goes
    // on to "Imprimir").
    QWidget* foco = focusWidget();
    if (!foco || !m_painel->isAncestorOf(foco)) {
        // Walks the focus chain from the dialog and takes the first Tab-reachable, enabled,
        // visible widget inside the panel.
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
            if (m_painel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this)) {
                w->setFocus();
                break;
            }
    }
}

std::function<void()>& ReportForm::antesDeMontar()
{
    // One hook shared by every screen of the program; empty unless a test sets it.
    static std::function<void()> f;
    return f;
}

std::function<void()>& ReportForm::depoisDaPrimeiraVista()
{
    static std::function<void()> f;
    return f;
}

void ReportForm::reject()
{
    // While building, the first Esc only cancels and the screen stays; once the build ends, Esc
    // closes it.
    if (m_montando) {
        cancelarMontagem();
        return;
    }
    QDialog::reject();
}

void ReportForm::cancelarMontagem()
{
    // m_cancelar is set only while construir runs; at any other time this does nothing.
    if (m_cancelar)
        m_cancelar();
}

bool ReportForm::construir(const Montador& montador, ReportContent& r, Montagem::Saida& saida,
                           std::function<void(ReportContent&&)> aoVerPrimeira)
{
    // Shared through a shared_ptr between the window and the build thread, so it lives on if the
    // build ends after construir has returned.
    struct Fim {
        bool pronto = false;
        bool semConexao = false;
        QString erro;
        bool feito = false;
        ReportContent conteudo;
        Montagem::Saida saida;
        // On the window's thread, while this build is waited for.
        std::function<void(ReportContent&&)> primeiraVista;
    };
    auto fim = std::make_shared<Fim>();
    const bool querVista = bool(aoVerPrimeira);
    const QImage logo = logoRelatorio();
    QEventLoop espera;
    bool cancelado = false;
    m_cancelada = false;
    m_montando = true;
    // Runs on every return and throw. Clearing primeiraVista matters: it captures construir's
    // locals by reference, and a first look queued late must find it empty.
    const auto sair = qScopeGuard([this, fim] {
        m_montando = false;
        m_cancelar = nullptr;
        fim->primeiraVista = nullptr;
    });
    // Captures espera and cancelado by reference, valid only while construir runs; the guard above
    // clears it.
    m_cancelar = [&] {
        cancelado = true;
        m_cancelada = true;
        m_fundo.cancelar();
        espera.quit();
    };
    m_fundo.rodar(
        Database::session(), QStringLiteral("relatorio"), this,
        [montador, fim, logo, querVista](Database& db) {
            if (const auto& antes = antesDeMontar())
                antes();
            Montagem m(db, logo);
            if (querVista)
                m.primeiraVista = [fim](const ReportContent& vista) {
                    // Handed over through the program's event loop; dropped once the screen
                    // no longer waits for this build.
                    auto c = std::make_shared<ReportContent>(vista);
                    // The copy is made on the build thread and posted to the application's thread,
                    // where fim->primeiraVista is set, read and cleared.
                    QMetaObject::invokeMethod(
                        qApp,
                        [fim, c] {
                            if (fim->primeiraVista)
                                fim->primeiraVista(std::move(*c));
                        },
                        Qt::QueuedConnection);
                    if (const auto& depois = depoisDaPrimeiraVista())
                        depois();
                };
            // The window reads these only after the finishing callback has set pronto.
            fim->feito = montador(fim->conteudo, m);
            fim->saida = std::move(m.saida);
        },
        [fim, &espera](bool semConexao, const QString& erro) {
            // semConexao: no connection of its own could be had, so the build never ran.
            fim->pronto = true;
            fim->semConexao = semConexao;
            fim->erro = erro;
            espera.quit();
        });
    // The bar shows only when the build takes a moment; its "Cancelar" drops the build.
    QProgressDialog barra(QStringLiteral("Lendo os registros do relatório..."), QStringLiteral("Cancelar"), 0, 0, this);
    prepararBarraDeEspera(barra, QStringLiteral("barraRelatorio"), windowTitle(), [this] { cancelarMontagem(); });
    QTimer mostrar;
    mostrar.setSingleShot(true);
    connect(&mostrar, &QTimer::timeout, &barra, &QWidget::show);
    // A build ending within 400 ms never shows the bar.
    mostrar.start(400);
    if (querVista)
        fim->primeiraVista = [&, aoVerPrimeira](ReportContent&& vista) {
            // A first look arriving after a cancel, or after the build has finished, is dropped.
            if (cancelado || fim->pronto)
                return;
            // The first pages take the bar's place, for good: reset() also stops the timer
            // with which the bar would show itself over them after a few seconds.
            mostrar.stop();
            barra.reset();
            barra.hide();
            aoVerPrimeira(std::move(vista));
        };
    // quit() called before exec() would not end a later exec(), so a build already finished must
    // not be waited for.
    if (!fim->pronto)
        espera.exec();
    barra.reset();
    // A cancel wins over any result that came in meanwhile.
    if (cancelado)
        return false;
    if (fim->semConexao) {
        // No second connection to be had (the server's limit, say): built here, as before.
        Montagem aqui(Database::session(), logo);
        // Built synchronously here, with no first look, since aqui.primeiraVista stays empty.
        const bool feito = montador(r, aqui);
        saida = std::move(aqui.saida);
        return feito;
    }
    if (!fim->erro.isEmpty())
        throw SqlError(fim->erro);
    r = std::move(fim->conteudo);
    saida = std::move(fim->saida);
    return fim->feito;
}

void ReportForm::Imprimir()
{
    if (m_montando || !podeImprimir() || !permitirImpressao())
        return;
    try {
        RegistrarLog(m_auditoria.isEmpty() ? QStringLiteral("Imprimiu Relatório de ") + m_topico : m_auditoria);
        // Built afresh each time, so counters and totals are right on every printing.
        const Montador montador = montar();
        if (!montador)
            return;
        ReportContent r;
        Montagem::Saida m;
        // A long report's first pages open the preview while the rest is read; closing it
        // then drops the build.
        QPointer<VisualizacaoRelatorio> vista;
        // On every way out of Imprimir the preview opened by the first look is deleted; QPointer
        // makes this a no-op once it is gone.
        const auto fechar = qScopeGuard([&vista] { delete vista.data(); });
        std::function<void(ReportContent&&)> aoVerPrimeira;
        if (!imprimirDireto() && visualizacaoPropria())
            aoVerPrimeira = [this, &vista](ReportContent&& c) {
                // Only the first first look opens a preview.
                if (vista)
                    return;
                vista = new VisualizacaoRelatorio(c, this);
                vista->emLeitura();
                vista->setWindowModality(Qt::ApplicationModal);
                // Closing the preview while rows are still read cancels the build.
                connect(vista, &QDialog::finished, this, [this] {
                    if (m_montando)
                        cancelarMontagem();
                });
                vista->show();
            };
        const bool feito = construir(montador, r, m, std::move(aoVerPrimeira));
        // A build that stopped, or has something to say first, goes on as without a first look.
        if (vista && (!feito || !m.aviso.isEmpty() || !m.antes.isEmpty() || semRegistros(r)))
            delete vista.data();
        if (!m.aviso.isEmpty()) {
            if (m.avisoErro)
                showError(m.aviso);
            else
                showMessage(m.aviso);
        }
        // Reports queued with mostrarAntes are shown even when the build stopped.
        for (const ReportContent& antes : std::as_const(m.antes))
            mostrarRelatorio(antes);
        if (!feito)
            return;
        // Kept even when empty, so ultimoRelatorio always matches the last build that finished.
        m_ultimo = r;
        if (semRegistros(r)) {
            showMessage(QStringLiteral("Nenhum Registro Encontrado!"));
            return;
        }
        if (vista) {
            // The first look becomes the whole report, in the preview the user has open (closed
            // meanwhile: nothing to show again).
            if (vista->isVisible()) {
                vista->completar(r);
                QEventLoop espera;
                connect(vista, &QDialog::finished, &espera, &QEventLoop::quit);
                // Waits only if still visible: a dialog already finished would never quit the
                // loop.
                if (vista->isVisible())
                    espera.exec();
            }
            return;
        }
        if (imprimirDireto())
            imprimirRelatorio(r);
        else
            mostrarRelatorio(r);
    } catch (const SqlError& e) {
        // Errors from the background build and from the session connection end here as a message.
        showError(e.message());
    }
}
