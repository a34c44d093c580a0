/*
 * Shows a report in a preview dialog and prints it without freezing the window. AreaPaginas draws
 * each page only when it scrolls into view, at the current zoom, and keeps up to six drawn images.
 * VisualizacaoRelatorio builds the command bar and keeps its page box in step with the scroll
 * position through the aoMudarPagina callback. A partial layout shown with emLeitura can later be
 * swapped for the full one with completar. Printing runs in imprimirSemTravar: layout and
 * rendering happen on a QThread while a local event loop waits, and an event filter lets input
 * reach only the progress bar. The free functions send reports to replaceable hooks stored in
 * namespace globals, and fall back to the real preview or the default printer when those hooks are
 * empty.
 */
#include "ReportPreview.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <atomic>
#include <cmath>

namespace {
// These hooks are set by setReportViewer, setReportPrinter and setReportPrinterOutcome. An empty
// hook means the real preview or printer runs.
ReportViewer g_viewer;
ReportViewer g_printer;
ReportPrinterOutcome g_printerOutcome;
}

// The pages one under another in a scrolled view: a page is laid out and drawn when it comes
// into view, at the view's zoom, and the last few drawn are kept.
class AreaPaginas : public QAbstractScrollArea {
public:
    // The pages are held by address, not copied. The dialog owns them in m_pages and calls trocar
    // before it replaces them.
    AreaPaginas(const ReportLayout::Pages& pages, QSizeF pagina, double dpi, QWidget* parent)
        : QAbstractScrollArea(parent)
        , m_pages(&pages)
        , m_pagina(pagina)
        , m_dpi(dpi)
    {
        setObjectName(QStringLiteral("areaPaginas"));
        // Strong focus lets Ctrl+Home and Ctrl+End reach keyPressEvent once the dialog gives this
        // area the focus.
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setBackgroundRole(QPalette::Dark);
        viewport()->setAutoFillBackground(true);
        // Every scroll move reports the page in view, so the page box follows scrolling, dragging
        // and keys alike.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (aoMudarPagina)
                aoMudarPagina(paginaAtual());
        });
    }

    std::function<void(int)> aoMudarPagina;
    // This counter is never reset. It counts cache misses only and is read by paginasDesenhadas.
    int desenhadas = 0;

    int guardadas() const { return int(m_guardadas.size()); }
    // Another layout of the same report in the place of this one (the whole report after its
    // first look): the page in view stays in view, drawn again from the new layout.
    void trocar(const ReportLayout::Pages& pages)
    {
        // The page is read before the swap, because paginaAtual clamps against the current
        // layout's page count.
        const int pagina = paginaAtual();
        m_pages = &pages;
        // The cache is cleared here because the kept images come from the old layout. definirZoom
        // clears the cache only when the zoom itself changes.
        m_guardadas.clear();
        // Calling definirZoom with the same zoom still recomputes the scroll ranges for the new
        // page count.
        definirZoom(m_zoom);
        irPara(pagina);
    }
    // Fits the page's width in the view (true) or the whole page (false); or a zoom of its own.
    void ajustar(bool largura)
    {
        m_ajuste = largura ? Largura : Inteira;
        recalcular();
    }
    void ampliar(double fator)
    {
        m_ajuste = Livre;
        // Repeated "+" stops at 2.0. For example, 1.8 × 1.25 = 2.25, which is clamped to 2.0.
        definirZoom(std::clamp(m_zoom * fator, 0.02, 2.0));
    }
    int paginaAtual() const
    {
        // The current page is the one whose slot holds the point a third of the way down the
        // viewport. Example: page height 800 gives a step of 812. With the scroll at 1600 and a
        // viewport 600 high, the middle point is 1800, 1800/812 = 2, so page 3.
        const int passo = alturaPagina() + Espaco;
        const int meio = verticalScrollBar()->value() + viewport()->height() / 3;
        return std::clamp(meio / std::max(1, passo) + 1, 1, std::max(1, m_pages->pageCount()));
    }
    void irPara(int pagina)
    {
        pagina = std::clamp(pagina, 1, std::max(1, m_pages->pageCount()));
        // The top of page k sits at Espaco + (k-1)·step, so this value shows the page with its
        // 12-pixel gap above it.
        verticalScrollBar()->setValue((pagina - 1) * (alturaPagina() + Espaco));
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QAbstractScrollArea::resizeEvent(e);
        recalcular();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Other keys (arrows, PageUp, PageDown) go to the base class, which moves the scroll bars
        // using the steps set in definirZoom.
        if (e->key() == Qt::Key_Home && e->modifiers() & Qt::ControlModifier)
            irPara(1);
        else if (e->key() == Qt::Key_End && e->modifiers() & Qt::ControlModifier)
            irPara(m_pages->pageCount());
        else
            QAbstractScrollArea::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(viewport());
        const int passo = alturaPagina() + Espaco;
        const int topo = verticalScrollBar()->value();
        // The page is centred while it is narrower than the view. Otherwise it starts Espaco from
        // the left edge, shifted by the horizontal scroll.
        const int x = std::max(Espaco, (viewport()->width() - larguraPagina()) / 2) - horizontalScrollBar()->value();
        // This is the index of the first page whose slot can reach the top of the view. Pages
        // above it are skipped without being drawn.
        const int primeira = std::max(0, (topo - Espaco) / std::max(1, passo));
        for (int k = primeira; k < m_pages->pageCount(); ++k) {
            const int y = Espaco + k * passo - topo;
            // Once a page starts below the view, the pages after it are not visible, so the loop
            // ends. Only visible pages are ever laid out.
            if (y > viewport()->height())
                break;
            const QRect onde(x, y, larguraPagina(), alturaPagina());
            // The shadow is painted first, offset by 3 pixels, so the page image covers all of it
            // except its right and bottom edges.
            p.fillRect(onde.translated(3, 3), QColor(0, 0, 0, 80));
            p.drawImage(onde.topLeft(), imagem(k + 1));
        }
    }

private:
    // Largura fits the page's width, Inteira fits the whole page, and Livre keeps the zoom chosen
    // with ampliar through resizes.
    enum Ajuste { Largura, Inteira, Livre };
    static constexpr int Espaco = 12;
    static constexpr int Guardar = 6;   // pages kept drawn

    // Both sizes are at least 1 pixel, so the step divisions and the QImage are never zero-sized.
    int larguraPagina() const { return std::max(1, int(std::lround(m_pagina.width() * m_zoom))); }
    int alturaPagina() const { return std::max(1, int(std::lround(m_pagina.height() * m_zoom))); }

    void recalcular()
    {
        // In Livre mode the zoom is kept, but the scroll ranges still depend on the new viewport
        // size.
        if (m_ajuste == Livre) {
            definirZoom(m_zoom);
            return;
        }
        // Example: a viewport 824 pixels wide and a page 8000 printer units wide give (824 - 24) /
        // 8000 = 0.1.
        const double largura = double(viewport()->width() - 2 * Espaco) / m_pagina.width();
        const double inteira = std::min(largura, double(viewport()->height() - 2 * Espaco) / m_pagina.height());
        // The 0.02 floor guards against a tiny or empty viewport. These fits have no upper bound,
        // unlike ampliar.
        definirZoom(std::max(0.02, m_ajuste == Largura ? largura : inteira));
    }
    void definirZoom(double zoom)
    {
        // The page is read at the old zoom so that it stays in view after the scroll ranges
        // change.
        const int pagina = paginaAtual();
        if (zoom != m_zoom) {
            m_zoom = zoom;
            // Kept images are only valid at the zoom they were drawn with.
            m_guardadas.clear();
        }
        const int n = m_pages->pageCount();
        // The range is the height of n pages with their gaps, plus the bottom gap, minus the
        // viewport height. It is 0 when everything fits.
        verticalScrollBar()->setRange(0, std::max(0, n * (alturaPagina() + Espaco) + Espaco - viewport()->height()));
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setSingleStep(std::max(1, alturaPagina() / 20));
        horizontalScrollBar()->setRange(0, std::max(0, larguraPagina() + 2 * Espaco - viewport()->width()));
        horizontalScrollBar()->setPageStep(viewport()->width());
        irPara(pagina);
        viewport()->update();
    }
    // The page drawn at the view's zoom: kept among the last few, else laid out now.
    QImage imagem(int pagina)
    {
        // A cache hit moves the image to the front, so the list stays ordered from most to least
        // recently used.
        for (qsizetype i = 0; i < m_guardadas.size(); ++i)
            if (m_guardadas[i].first == pagina) {
                m_guardadas.move(i, 0);
                return m_guardadas.first().second;
            }
        QImage img(larguraPagina(), alturaPagina(), QImage::Format_RGB32);
        img.fill(Qt::white);
        // The text measured as on the printer: the image has the printer's resolution, drawn scaled.
        const int ppm = int(std::lround(m_dpi / 0.0254));
        img.setDotsPerMeterX(ppm);
        img.setDotsPerMeterY(ppm);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // drawPage works in printer units. The scale maps them onto the image's pixels.
            p.scale(m_zoom, m_zoom);
            m_pages->drawPage(pagina, p);
        }
        ++desenhadas;
        m_guardadas.prepend({pagina, img});
        // This keeps at most Guardar (6) images and drops the least recently used ones.
        while (m_guardadas.size() > Guardar)
            m_guardadas.removeLast();
        return img;
    }

    const ReportLayout::Pages* m_pages;
    QSizeF m_pagina;    // in the printer's units
    double m_dpi;
    double m_zoom = 0.1;
    Ajuste m_ajuste = Largura;
    QList<QPair<int, QImage>> m_guardadas;
};

VisualizacaoRelatorio::VisualizacaoRelatorio(const ReportContent& content, QWidget* parent)
    : QDialog(parent)
    , m_content(content)
    , m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("VisualizacaoRelatorio"));
    setWindowTitle(content.title);
    // The page is prepared before the layout is built, because the layout takes the printer's page
    // width and height.
    ReportLayout::preparePage(m_content, m_printer);
    m_pages = std::make_unique<ReportLayout::Pages>(m_content, &m_printer, QSizeF(m_printer.width(), m_printer.height()));
    const int n = m_pages->pageCount();

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    auto* barra = new QHBoxLayout;
    // Buttons are not auto-default, so Enter in the page box does not trigger "Imprimir..." or
    // "Fechar".
    auto botao = [&](const char* nome, const QString& texto, const QString& dica, auto acao) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, acao);
        barra->addWidget(b);
        return b;
    };
    m_btnImprimir = botao("btnImprimir", QStringLiteral("Imprimir..."), QStringLiteral("Imprimir todas as páginas"),
                          [this] { imprimirClick(); });
    barra->addSpacing(12);
    botao("btnPrimeira", QStringLiteral("|<"), QStringLiteral("Primeira página"), [this] { irPara(1); });
    botao("btnAnterior", QStringLiteral("<"), QStringLiteral("Página anterior"), [this] { irPara(paginaAtual() - 1); });
    m_pagina = new QSpinBox(this);
    m_pagina->setObjectName(QStringLiteral("edtPagina"));
    // The range is at least 1, even when the layout has no pages.
    m_pagina->setRange(1, std::max(1, n));
    // The value changes only on Enter or when focus leaves the box, not on each digit typed.
    m_pagina->setKeyboardTracking(false);
    barra->addWidget(m_pagina);
    m_total = new QLabel(QStringLiteral("de %1").arg(n), this);
    m_total->setObjectName(QStringLiteral("lblPaginas"));
    barra->addWidget(m_total);
    m_lendoTexto = new QLabel(QStringLiteral("Lendo os registros do relatório..."), this);
    m_lendoTexto->setObjectName(QStringLiteral("lblLendo"));
    m_lendoTexto->hide();
    botao("btnProxima", QStringLiteral(">"), QStringLiteral("Próxima página"), [this] { irPara(paginaAtual() + 1); });
    botao("btnUltima", QStringLiteral(">|"), QStringLiteral("Última página"), [this] { irPara(paginas()); });
    barra->addSpacing(12);
    // Reducing by 1/1.25 exactly undoes one "+".
    botao("btnReduzir", QStringLiteral("-"), QStringLiteral("Reduzir"), [this] { m_area->ampliar(1 / 1.25); });
    botao("btnAmpliar", QStringLiteral("+"), QStringLiteral("Ampliar"), [this] { m_area->ampliar(1.25); });
    botao("btnLargura", QStringLiteral("Largura"), QStringLiteral("Ajustar à largura"), [this] { m_area->ajustar(true); });
    botao("btnPaginaInteira", QStringLiteral("Página Inteira"), QStringLiteral("Mostrar a página inteira"),
          [this] { m_area->ajustar(false); });
    barra->addStretch(1);
    botao("btnFechar", QStringLiteral("Fechar"), QStringLiteral("Fechar a visualização"), [this] { reject(); });
    l->addLayout(barra);

    // The printer's DPI becomes the resolution of the images, so their text is measured as on
    // paper.
    m_area = new AreaPaginas(*m_pages, QSizeF(m_printer.width(), m_printer.height()), m_printer.logicalDpiY(), this);
    m_area->aoMudarPagina = [this](int p) { atualizarPagina(p); };
    l->addWidget(m_area, 1);
    // The reading notice on a line of its own under the pages: the commands keep their room.
    m_lendoTexto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    l->addWidget(m_lendoTexto);
    // The area scrolls only when the typed page differs from the one in view.
    connect(m_pagina, &QSpinBox::valueChanged, this, [this](int p) {
        if (p != paginaAtual())
            m_area->irPara(p);
    });
    // As large as the screen allows, never past it.
    if (const QScreen* tela = screen())
        resize(tela->availableGeometry().size() * 0.9);
    // The 90% size is the window's size when it is restored from maximised.
    setWindowState(Qt::WindowMaximized);
    m_area->setFocus();
}

VisualizacaoRelatorio::~VisualizacaoRelatorio() = default;

void VisualizacaoRelatorio::emLeitura()
{
    // While the report is being read, printing is refused by imprimirClick and its button is
    // disabled.
    m_lendo = true;
    m_btnImprimir->setEnabled(false);
    m_lendoTexto->show();
}

void VisualizacaoRelatorio::completar(const ReportContent& content)
{
    // The new layout is made before the old one goes: the view holds the one it draws.
    auto pages = std::make_unique<ReportLayout::Pages>(content, &m_printer, QSizeF(m_printer.width(), m_printer.height()));
    pages->pageCount();
    // The view switches to the new layout before the assignment, because the assignment destroys
    // the old layout.
    m_area->trocar(*pages);
    m_pages = std::move(pages);
    m_content = content;
    m_lendo = false;
    m_lendoTexto->hide();
    m_btnImprimir->setEnabled(true);
    mostrarTotal();
}

void VisualizacaoRelatorio::mostrarTotal()
{
    const int n = m_pages->pageCount();
    // Signals are blocked so that updating the range and value does not call irPara.
    const QSignalBlocker b(m_pagina);
    m_pagina->setRange(1, std::max(1, n));
    m_pagina->setValue(paginaAtual());
    m_total->setText(QStringLiteral("de %1").arg(n));
}

int VisualizacaoRelatorio::paginas() const { return m_pages->pageCount(); }
int VisualizacaoRelatorio::paginaAtual() const { return m_area->paginaAtual(); }
void VisualizacaoRelatorio::irPara(int pagina) { m_area->irPara(pagina); }
int VisualizacaoRelatorio::paginasDesenhadas() const { return m_area->desenhadas; }
int VisualizacaoRelatorio::paginasGuardadas() const { return m_area->guardadas(); }

void VisualizacaoRelatorio::atualizarPagina(int pagina)
{
    // The signal is blocked so that a value coming from the scroll position does not feed back
    // into a scroll.
    const QSignalBlocker b(m_pagina);
    m_pagina->setValue(pagina);
}

int VisualizacaoRelatorio::imprimir(QPrinter& printer)
{
    // This prints m_content, which completar replaces with the full report.
    return imprimirSemTravar(m_content, printer, this);
}

namespace {

// While a job prints, the keyboard and the mouse reach only its bar: the window goes on
// drawing itself, but nothing it offers (printing again, closing the preview, confirming the
// sale whose receipt prints) runs in the middle of the job.
class SoABarra : public QObject {
public:
    // The filter is application-wide for this object's lifetime and is removed in the destructor.
    explicit SoABarra(QWidget* barra) : m_barra(barra) { qApp->installEventFilter(this); }
    ~SoABarra() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Close: {
            auto* w = qobject_cast<QWidget*>(o);
            // Returning true swallows the event. That happens for every widget outside the bar,
            // including Close events, and also for objects that are not widgets.
            return !(w && (w == m_barra || m_barra->isAncestorOf(w)));
        }
        default:
            return false;
        }
    }

private:
    QWidget* m_barra;
};

} // namespace

void prepararBarraDeEspera(QProgressDialog& barra, const QString& nome, const QString& titulo,
                           const std::function<void()>& aoCancelar)
{
    barra.setObjectName(nome);
    barra.setWindowTitle(titulo);
    // Window-modal blocks only the owning window. SoABarra is what blocks input everywhere else.
    barra.setWindowModality(Qt::WindowModal);
    barra.setAutoReset(false);
    barra.setAutoClose(false);
    barra.setMinimumDuration(400);
    barra.hide();
    // Both the Cancelar button and a rejection, such as Esc, call aoCancelar.
    QObject::connect(&barra, &QProgressDialog::canceled, &barra, aoCancelar);
    QObject::connect(&barra, &QDialog::rejected, &barra, aoCancelar);
}

std::function<void(int pagina)>& antesDeImprimirPagina()
{
    // This is a single shared hook. It is copied by each print job when that job starts.
    static std::function<void(int)> f;
    return f;
}

int imprimirSemTravar(const ReportContent& content, QPrinter& printer, QWidget* dono)
{
    // The atomics cross between the printing thread and the timer. paginas is written only by the
    // thread and read after t->wait().
    struct Andamento {
        std::atomic<int> pagina{0};
        std::atomic<int> total{0};
        std::atomic<bool> parar{false};
        int paginas = 0;
    };
    // The progress state is shared between the thread, the timer's lambda and this function, and
    // it lives as long as any of them.
    auto a = std::make_shared<Andamento>();
    // The thread lays out its own copy (the lines are shared, not copied); the printer is the
    // caller's, which waits here for the end of the job in an event loop of its own.
    QThread* t = QThread::create([a, copia = content, &printer] {
        ReportLayout::preparePage(copia, printer);
        // This is a separate layout used only to count pages for the label. It is built before
        // printing starts.
        a->total = ReportLayout::Pages(copia, &printer, QSizeF(printer.width(), printer.height())).pageCount();
        const auto antes = antesDeImprimirPagina();
        a->paginas = ReportLayout::render(copia, printer, [&](int pagina) {
            a->pagina = pagina;
            if (antes)
                antes(pagina);
            if (!a->parar)
                return true;
            // Once cancelled, the job is aborted on the printer, and returning false stops the
            // rendering loop.
            printer.abort();
            return false;
        });
    });
    QEventLoop espera;
    QObject::connect(t, &QThread::finished, &espera, &QEventLoop::quit);
    // A range of 0..0 shows a busy indicator instead of a percentage.
    QProgressDialog barra(QStringLiteral("Imprimindo o relatório..."), QStringLiteral("Cancelar"), 0, 0, dono);
    prepararBarraDeEspera(barra, QStringLiteral("barraImpressao"), content.title, [a] { a->parar = true; });
    QTimer passo;
    // The clock starts on the first tick, about 100 ms in. The bar appears 400 ms later unless the
    // job was cancelled.
    QObject::connect(&passo, &QTimer::timeout, &barra, [&barra, a, inicio = QElapsedTimer()]() mutable {
        if (!inicio.isValid())
            inicio.start();
        if (a->total > 0)
            barra.setLabelText(QStringLiteral("Imprimindo a página %1 de %2...").arg(a->pagina.load()).arg(a->total.load()));
        if (inicio.elapsed() >= 400 && !barra.isVisible() && !a->parar)
            barra.show();
    });
    passo.start(100);
    // The filter stays active until the function returns, which covers the whole wait.
    const SoABarra soABarra(&barra);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    t->start();
    espera.exec();
    // The loop quits on finished. wait() makes sure the thread has fully ended before it is
    // deleted.
    t->wait();
    delete t;
    QApplication::restoreOverrideCursor();
    // A cancelled job returns 0 even if some pages were already printed.
    if (!a->parar)
        return a->paginas;
    // A file the user asked for and then cancelled is not left half written.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
    return 0;
}

void VisualizacaoRelatorio::imprimirClick()
{
    if (m_lendo)
        return;
    // The dialog edits m_printer itself, so the choices made carry over to the next print from
    // this preview.
    QPrintDialog dlg(&m_printer, this);
    dlg.setWindowTitle(QStringLiteral("Imprimir"));
    if (dlg.exec() == QDialog::Accepted)
        imprimir(m_printer);
}

void mostrarRelatorio(const ReportContent& content)
{
    // A set viewer hook takes the place of the dialog completely.
    if (g_viewer) {
        g_viewer(content);
        return;
    }
    VisualizacaoRelatorio dlg(content, QApplication::activeWindow());
    dlg.exec();
}

bool visualizacaoPropria()
{
    return !g_viewer;
}

void setReportViewer(ReportViewer viewer)
{
    g_viewer = std::move(viewer);
}

DestinoRelatorio imprimirOuVisualizar(const ReportContent& content)
{
    // The outcome hook takes precedence over the printer hook. When it returns Visualizacao, the
    // report also goes to the viewer.
    if (g_printerOutcome) {
        const DestinoRelatorio d = g_printerOutcome(content);
        if (d == DestinoRelatorio::Visualizacao)
            mostrarRelatorio(content);
        return d;
    }
    if (g_printer) {
        // The printer hook is always counted as a success.
        g_printer(content);
        return DestinoRelatorio::Impressora;
    }
    if (QPrinterInfo::defaultPrinter().isNull()) {
        mostrarRelatorio(content);
        return DestinoRelatorio::Visualizacao;
    }
    // Each call uses a new printer whose page size comes from the content. A cancelled or empty
    // job counts as Falha.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(content.title);
    printer.setPageSize(ReportLayout::pageSize(content));
    return imprimirSemTravar(content, printer, QApplication::activeWindow()) > 0 ? DestinoRelatorio::Impressora
                                                                                  : DestinoRelatorio::Falha;
}

bool imprimirRelatorio(const ReportContent& content)
{
    return imprimirOuVisualizar(content) == DestinoRelatorio::Impressora;
}

void setReportPrinter(ReportViewer printer)
{
    g_printer = std::move(printer);
}

void setReportPrinterOutcome(ReportPrinterOutcome printer)
{
    g_printerOutcome = std::move(printer);
}
