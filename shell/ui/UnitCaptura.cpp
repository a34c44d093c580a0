/*
 * Camera capture for the photo forms. Frames come from a FonteCaptura. criarFonteCaptura returns
 * the installed factory's source, otherwise FonteCameraQt on the default camera, otherwise
 * FonteSimulada with a file or a generated picture. TCamera redraws its label on each quadroNovo
 * and saves the current frame to FichierImage as a BMP. TFrmCaptura starts the camera on its first
 * show. When the session has FotoOculta set, it confirms itself on the first frame, or cancels
 * once the wait set by definirEsperaPrimeiroQuadro runs out.
 */
#include "UnitCaptura.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Sessao.h"

#include <QCamera>
#include <QCameraDevice>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include <stdexcept>

namespace {

// The machine's camera through Qt Multimedia: frames arrive on a video sink.
class FonteCameraQt : public FonteCaptura {
public:
    explicit FonteCameraQt(const QCameraDevice& dispositivo)
        : m_dispositivo(dispositivo)
    {
    }
    ~FonteCameraQt() override { parar(); }

    bool iniciar(QString* erro) override
    {
        // A second iniciar drops the previous camera, session and sink before building new ones.
        parar();
        m_camera = std::make_unique<QCamera>(m_dispositivo);
        m_sessao = std::make_unique<QMediaCaptureSession>();
        m_sink = std::make_unique<QVideoSink>();
        m_sessao->setCamera(m_camera.get());
        m_sessao->setVideoSink(m_sink.get());
        QObject::connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& f) {
            // Each frame is converted to a QImage and kept, so quadro() always returns the latest
            // frame.
            m_quadro = f.toImage();
            emit quadroNovo();
        });
        m_camera->start();
        // The error is checked right after start. On failure everything is released and the
        // camera's own message is reported.
        if (m_camera->error() != QCamera::NoError) {
            if (erro)
                *erro = m_camera->errorString();
            parar();
            return false;
        }
        return true;
    }
    void parar() override
    {
        if (m_camera)
            m_camera->stop();
        // The session is released first, while the sink and camera it refers to still exist.
        m_sessao.reset();
        m_sink.reset();
        m_camera.reset();
    }
    QImage quadro() const override { return m_quadro; }

private:
    QCameraDevice m_dispositivo;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QMediaCaptureSession> m_sessao;
    std::unique_ptr<QVideoSink> m_sink;
    QImage m_quadro;
};

FabricaFonteCaptura& fabricaInstalada()
{
    // A function-local static holds the factory. An empty factory means no override is installed.
    static FabricaFonteCaptura f;
    return f;
}

// The wait for the first frame, in milliseconds, shared by every TFrmCaptura.
int g_esperaPrimeiroQuadro = TFrmCaptura::EsperaPrimeiroQuadroPadrao;

} // namespace

FonteSimulada::FonteSimulada(const QString& arquivo)
    : m_arquivo(arquivo)
{
}

bool FonteSimulada::iniciar(QString* erro)
{
    // If the named file cannot be read, iniciar fails and the error is the file's path.
    if (!m_arquivo.isEmpty()) {
        QImage img(m_arquivo);
        if (img.isNull()) {
            if (erro)
                *erro = m_arquivo;
            return false;
        }
        m_imagem = img;
    } else {
        // A picture of its own: a gradient with the date and time it was taken.
        QImage img(320, 240, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, 320, 240);
        g.setColorAt(0, QColor(0x00, 0x40, 0x80));
        g.setColorAt(1, QColor(0xC0, 0xC0, 0xC0));
        p.fillRect(img.rect(), g);
        p.setPen(Qt::white);
        p.drawText(img.rect(), Qt::AlignCenter, Clock::now().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
        p.end();
        m_imagem = img;
    }
    m_ativa = true;
    // The signal is emitted at once, so a connected TCamera shows the picture without waiting.
    emit quadroNovo();
    return true;
}

bool FonteSimulada::usarArquivo(const QString& caminho)
{
    QImage img(caminho);
    // An unreadable file leaves the previous file and image in place.
    if (img.isNull())
        return false;
    m_arquivo = caminho;
    m_imagem = img;
    emit quadroNovo();
    return true;
}

void definirFonteCaptura(FabricaFonteCaptura fabrica)
{
    fabricaInstalada() = std::move(fabrica);
}

std::unique_ptr<FonteCaptura> criarFonteCaptura()
{
    // An installed factory takes precedence over any camera on the machine.
    if (fabricaInstalada())
        return fabricaInstalada()();
    const QCameraDevice camera = QMediaDevices::defaultVideoInput();
    if (!camera.isNull())
        return std::make_unique<FonteCameraQt>(camera);
    return std::make_unique<FonteSimulada>();
}

TCamera::TCamera(QWidget* parent)
    : QWidget(parent)
    , m_fonte(criarFonteCaptura())
{
    resize(260, 180);
    setMinimumSize(260, 180);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_visor = new QLabel(this);
    m_visor->setObjectName(QStringLiteral("lblVisor"));
    m_visor->setAlignment(Qt::AlignCenter);
    m_visor->setStyleSheet(QStringLiteral("background: black;"));
    l->addWidget(m_visor);
    connect(m_fonte.get(), &FonteCaptura::quadroNovo, this, &TCamera::mostrarQuadro);
}

TCamera::~TCamera()
{
    // The source is stopped only if setActif(true) succeeded and was not undone.
    if (m_ativa)
        m_fonte->parar();
}

void TCamera::setActif(bool ativo)
{
    // Asking for the state already held does nothing.
    if (ativo == m_ativa)
        return;
    if (!ativo) {
        m_fonte->parar();
        m_ativa = false;
        m_visor->clear();
        return;
    }
    QString erro;
    if (!m_fonte->iniciar(&erro))
        throw std::runtime_error(erro.toStdString());
    m_ativa = true;
    mostrarQuadro();
}

void TCamera::mostrarQuadro()
{
    const QImage q = m_fonte->quadro();
    if (q.isNull())
        return;
    // The frame is scaled to the label's size, but never below 260×180, keeping its aspect ratio.
    m_visor->setPixmap(QPixmap::fromImage(q.scaled(m_visor->size().expandedTo(QSize(260, 180)), Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation)));
}

bool TCamera::CaptureImageDisque()
{
    if (!m_ativa)
        return false;
    const QImage q = m_fonte->quadro();
    if (q.isNull())
        return false;
    // Written under a temporary name and renamed when complete.
    const QString temp = FichierImage + QStringLiteral(".tmp");
    QFile::remove(temp);
    if (!q.save(temp, "BMP"))
        return false;
    QFile::remove(FichierImage);
    return QFile::rename(temp, FichierImage);
}

TFrmCaptura::TFrmCaptura(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("FrmCaptura"));
    auto* l = new QVBoxLayout(this);
    Camera = new TCamera(this);
    Camera->setObjectName(QStringLiteral("Camera"));
    Camera->FichierImage = QStringLiteral("Imagem.bmp");
    l->addWidget(Camera, 1);
    auto* botoes = new QHBoxLayout;
    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnConfirmar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Canc&elar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnArquivo = new QPushButton(QStringLiteral("Abrir Imagem..."), this);
    btnArquivo->setObjectName(QStringLiteral("btnArquivo"));
    // The file button appears only for a source that accepts files.
    btnArquivo->setVisible(Camera->fonte()->aceitaArquivo());
    connect(btnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnArquivo, &QPushButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                       QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp)"));
        if (!f.isEmpty())
            Camera->fonte()->usarArquivo(f);
    });
    botoes->addWidget(btnArquivo);
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    l->addLayout(botoes);
}

TFrmCaptura::~TFrmCaptura()
{
    // The camera is stopped here, before the dialog's child widgets are destroyed.
    Camera->setActif(false);
}

void TFrmCaptura::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show starts the camera, so showing the dialog again does not restart it.
    if (m_mostrado)
        return;
    m_mostrado = true;
    setWindowTitle(windowTitle() + Camera->FichierImage);
    try {
        Camera->setActif(true);
    } catch (const std::exception&) {
        // The time-clock punch goes on without its photo: nobody is there to answer a box.
        if (Sessao::atual().FotoOculta) {
            // The cancel is queued because this runs inside showEvent, so the dialog finishes
            // showing before it closes.
            QTimer::singleShot(0, this, &QDialog::reject);
            return;
        }
        Dialogs::current().message(QStringLiteral("Ocorreu um erro ao tentar ativar a Camera!\n"
                                                  "Certifique-se de que a câmera esteja conectada e corretamente configurada."),
                                   MessageKind::Error);
        return;
    }
    if (Sessao::atual().FotoOculta)
        confirmarNoPrimeiroQuadro();
}

// The time-clock punch takes its photo without the user: as soon as the camera has sent its
// first picture (a camera takes a moment to send it after starting). One that sends none in
// time leaves the form cancelled, and the punch without its photo.
void TFrmCaptura::confirmarNoPrimeiroQuadro()
{
    FonteCaptura* fonte = Camera->fonte();
    // A source that already has a frame, such as FonteSimulada after iniciar, is confirmed at
    // once.
    if (!fonte->quadro().isNull()) {
        QTimer::singleShot(0, btnConfirmar, &QPushButton::click);
        return;
    }
    auto* espera = new QTimer(this);
    espera->setSingleShot(true);
    connect(espera, &QTimer::timeout, this, &QDialog::reject);
    // The connection lives on the timer, so it ends with the timer. Frames that arrive after the
    // timeout, or that are null, are ignored.
    connect(fonte, &FonteCaptura::quadroNovo, espera, [this, espera, fonte] {
        if (!espera->isActive() || fonte->quadro().isNull())
            return;
        espera->stop();
        QTimer::singleShot(0, btnConfirmar, &QPushButton::click);
    });
    // The wait starts from the value set by definirEsperaPrimeiroQuadro, or from
    // EsperaPrimeiroQuadroPadrao by default.
    espera->start(g_esperaPrimeiroQuadro);
}

void TFrmCaptura::definirEsperaPrimeiroQuadro(int ms)
{
    g_esperaPrimeiroQuadro = ms;
}
