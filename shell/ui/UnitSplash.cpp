/*
 * Runs start-up behind a frameless splash dialog. The first show posts FormShow to the event loop.
 * FormShow starts Timer1 and loads Param.ini's lines into the hidden memo; when an update is
 * pending it stops the timer, installs the update and rejects the dialog. Otherwise each timer
 * tick in Timer1Timer moves the progress bar up by one. At the values 1, 10 and 50 it stops the
 * timer, runs one step of the shared StartUp object, marks that step's label and restarts the
 * timer after 100 ms. At 100 it accepts the dialog, or rejects it when StartUp reports a failure.
 */
#include "UnitSplash.h"

#include "StartUp.h"
#include "UnitDM.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

TFrmSplash::TFrmSplash(StartUp& startUp, TDM& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_startUp(startUp)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("FrmSplash"));
    setWindowTitle(QStringLiteral("Orvalith 4"));
    setFixedSize(516, 499);
    setStyleSheet(QStringLiteral("QDialog#FrmSplash { background: white; }"));

    imagem = new QLabel(this);
    imagem->setObjectName(QStringLiteral("imagem"));
    imagem->setAlignment(Qt::AlignCenter);
    imagem->setMinimumHeight(260);
    // The picture is looked up under img in the folder StartUp reports. A missing or unreadable
    // file falls back to a 28-point bold text title.
    QPixmap figura(QDir(m_startUp.pasta()).filePath(QStringLiteral("img/Orvalith4.jpg")));
    if (!figura.isNull())
        imagem->setPixmap(figura.scaled(496, 260, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else {
        imagem->setText(QStringLiteral("Orvalith 4"));
        QFont f = imagem->font();
        f.setPointSize(28);
        f.setBold(true);
        imagem->setFont(f);
    }

    ProgBar = new QProgressBar(this);
    ProgBar->setObjectName(QStringLiteral("ProgBar"));
    ProgBar->setRange(0, 100);
    ProgBar->setValue(0);
    ProgBar->setFormat(QStringLiteral("%p%"));

    const auto rotulo = [this](const char* nome, const QString& texto) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    Label2 = rotulo("Label2", QStringLiteral("-> Limpeza de arquivos temporários"));
    Label3 = rotulo("Label3", QStringLiteral("-> Verificando existência de arquivos e pastas essenciais"));
    Label6 = rotulo("Label6", QStringLiteral("-> Iniciando Banco de Dados"));
    Label4 = rotulo("Label4", QStringLiteral("-> Verificando Atualizações"));
    Label5 = rotulo("Label5", QStringLiteral("-> Iniciando Orvalith 4..."));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Receives Param.ini's lines in FormShow but stays hidden; nothing here shows it.
    Memo1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A 1 ms interval: between the step values a tick only moves the bar by one, so the gauge runs
    // quickly through the values that do no work.
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TFrmSplash::Timer1Timer);

    auto* l = new QVBoxLayout(this);
    l->addWidget(imagem);
    l->addWidget(ProgBar);
    // The labels are added in the order the steps run, with Label6 (the database) before Label4.
    // Timer1Timer never marks Label5.
    for (QLabel* r : {Label2, Label3, Label6, Label4, Label5})
        l->addWidget(r);
    l->addStretch(1);
}

bool TFrmSplash::falhou() const
{
    // Also true after an update was installed, so a caller that checks falhou() treats an
    // installed update like a failed start-up.
    return m_startUp.falhou() || m_atualizou;
}

void TFrmSplash::keyPressEvent(QKeyEvent* e)
{
    // Start-up can't be left half-way: Esc doesn't close the splash.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFrmSplash::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The guard keeps a later show of the same dialog from starting the steps again.
    if (!m_mostrado) {
        m_mostrado = true;
        // After the splash is on the screen.
        QTimer::singleShot(0, this, &TFrmSplash::FormShow);
    }
}

void TFrmSplash::FormShow()
{
    // The timer starts before Param.ini is read, but its first tick can't run until this function
    // returns to the event loop. So a pending update stops the timer before any step runs.
    Timer1->start();
    m_startUp.carregaParamIni();
    Memo1->setPlainText(m_startUp.linhasParamIni().join(u'\n'));
    if (m_startUp.temAtualizacao()) {
        Timer1->stop();
        m_startUp.instalaAtualizacao();
        m_atualizou = true;
        // Rejects with m_atualizou set, so falhou() is true even though StartUp itself didn't
        // fail.
        reject();
    }
}

void TFrmSplash::marcaFeito(QLabel* l)
{
    // A finished step is shown bold, underlined and green.
    QFont f = l->font();
    f.setBold(true);
    f.setUnderline(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #008000;"));
}

void TFrmSplash::Timer1Timer()
{
    // The bar's value is the step counter, and the switch acts on the value before this tick's
    // increment. For example, the tick that reads 10 runs the file check and then sets the bar to
    // 11.
    const int v = ProgBar->value();
    QLabel* feito = nullptr;
    switch (v) {
    case 1:
        // Each step stops the timer first, so no tick arrives while the step works or during the
        // 100 ms pause after it.
        Timer1->stop();
        m_startUp.limpezaTemporarios();
        feito = Label2;
        break;
    case 10:
        Timer1->stop();
        m_startUp.verificaArquivosEPastas();
        feito = Label3;
        break;
    case 50:
        Timer1->stop();
        // After a failed check the connection isn't tried: the program ends with the splash.
        if (!m_startUp.falhou())
            m_startUp.iniciaBancoDeDados(m_dm);
        feito = Label6;
        break;
    case 70:
        Timer1->stop();
        // No work at this value: a pending update was already dealt with in FormShow, so only the
        // label is marked.
        feito = Label4;
        break;
    case 100:
        Timer1->stop();
        // The outcome is decided only at 100, so after a failed check at 10 the bar still runs to
        // the end before the dialog is rejected.
        if (m_startUp.falhou())
            reject();
        else
            accept();
        // Returns before the increment, so the bar stays at 100 and the timer stays stopped.
        return;
    default:
        break;
    }
    ProgBar->setValue(v + 1);
    if (feito) {
        marcaFeito(feito);
        // The timer restarts after 100 ms so the marked label shows before the bar moves on.
        // qOverload picks the start() that takes no arguments.
        QTimer::singleShot(100, Timer1, qOverload<>(&QTimer::start));
    }
}
