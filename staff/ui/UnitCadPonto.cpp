/*
 * Runs the time-clock punch dialog. An employee is chosen from the box, or in card mode the card
 * reader types a code that is matched on the card field. A password or the card confirms them, and
 * Ponto::registrar writes the punch, optionally with a camera photo. The mode string picks the
 * flow: 'AUTO' becomes 'I' with card reading on, 'I' registers, and 'A' and 'V' show an existing
 * punch read from PONTO, with 'V' read-only and showing both photos. Timer2 copies the clock into
 * the date and time fields every second while the automatic box is ticked, and Timer1 hides the
 * confirmation panel five seconds after a punch. In automatic mode the dialog stays open and
 * resets after each punch; otherwise a punch accepts it.
 */
#include "UnitCadPonto.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Helpers.h"
#include "ParamIni.h"
#include "Sessao.h"
#include "UnitCaptura.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

namespace {

// Used both on the kiosk's confirmation panel and in a warning box, depending on the mode.
const QString SemFotoTexto = QStringLiteral("Marcação Registrada sem Foto: a Câmera não Enviou Imagem!");

// A fixed 160x160 box, which mostrarFoto scales pictures to fit.
QLabel* imagem(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFixedSize(160, 160);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    return l;
}

// textEdited fires only on user typing, so the setText here does not re-enter. The cursor position
// is restored because setText would move it to the end.
void maiusculas(QLineEdit* e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

} // namespace

TFrmCadPonto::TFrmCadPonto(const ModoCadPonto& modo, QWidget* parent)
    : QDialog(parent)
    , m_op(modo.OP)
    , m_automatica(modo.MarcacaoAutomatica)
    , m_id(modo.idPonto)
{
    setObjectName(QStringLiteral("FrmCadPonto"));
    setWindowTitle(QStringLiteral("Marcação de Ponto"));
    auto* layout = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    menu->addAction(QStringLiteral("ATALHOS:"))->setEnabled(false);
    auto* confirmar = new QAction(QStringLiteral("|| Confirmar - (F10) ||"), this);
    confirmar->setObjectName(QStringLiteral("FinalizaVenda1"));
    confirmar->setShortcut(QKeySequence(Qt::Key_F10));
    // F10 acts only while Confirmar is enabled, so it does nothing in view mode, where
    // mostrarRegistro disables the button.
    connect(confirmar, &QAction::triggered, this, [this] {
        if (btnConfirmar->isEnabled())
            btnConfirmarClick();
    });
    auto* cancelar = new QAction(QStringLiteral("|| Cancelar - (F12) ||"), this);
    cancelar->setObjectName(QStringLiteral("CancelarVendaEsc1"));
    cancelar->setShortcut(QKeySequence(Qt::Key_F12));
    connect(cancelar, &QAction::triggered, this, &TFrmCadPonto::btnCancelarClick);
    menu->addAction(confirmar);
    menu->addAction(cancelar);
    addAction(confirmar);
    addAction(cancelar);
    layout->setMenuBar(menu);

    Label1 = new QLabel(QStringLiteral("Marcar Ponto"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    Label1->setFont(f);
    layout->addWidget(Label1);

    auto* topo = new QHBoxLayout;
    PanelEntrada = new QFrame(this);
    PanelEntrada->setObjectName(QStringLiteral("PanelEntrada"));
    auto* form = new QFormLayout(PanelEntrada);
    lblCodPonto = new QLabel(PanelEntrada);
    lblCodPonto->setObjectName(QStringLiteral("lblCodPonto"));
    form->addRow(QStringLiteral("Código:"), lblCodPonto);
    cbFunc = new QComboBox(PanelEntrada);
    cbFunc->setObjectName(QStringLiteral("cbFunc"));
    cbFunc->setMinimumWidth(320);
    form->addRow(QStringLiteral("Funcionário:"), cbFunc);
    edtSenha = new QLineEdit(PanelEntrada);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setMaxLength(10);
    maiusculas(edtSenha);
    form->addRow(QStringLiteral("Senha:"), edtSenha);
    edtObs = new QLineEdit(PanelEntrada);
    edtObs->setObjectName(QStringLiteral("edtObs"));
    edtObs->setMaxLength(250);
    maiusculas(edtObs);
    form->addRow(QStringLiteral("Observação:"), edtObs);
    chkAtualizarHora = new QCheckBox(QStringLiteral("Atualizar Data e Hora Automáticamente"), PanelEntrada);
    chkAtualizarHora->setObjectName(QStringLiteral("chkAtualizarHora"));
    chkAtualizarHora->setChecked(true);
    form->addRow(chkAtualizarHora);
    edtDataSistema = new QDateEdit(PanelEntrada);
    edtDataSistema->setObjectName(QStringLiteral("edtDataSistema"));
    edtDataSistema->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtDataSistema->setCalendarPopup(true);
    edtHoraSistema = new QTimeEdit(PanelEntrada);
    edtHoraSistema->setObjectName(QStringLiteral("edtHoraSistema"));
    edtHoraSistema->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* quando = new QHBoxLayout;
    quando->addWidget(edtDataSistema);
    quando->addWidget(edtHoraSistema);
    form->addRow(QStringLiteral("Data / Hora:"), quando);
    topo->addWidget(PanelEntrada, 1);
    Image2 = imagem(this, "Image2");
    topo->addWidget(Image2);
    layout->addLayout(topo);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* dica = new QVBoxLayout(Panel2);
    dica->addWidget(new QLabel(QStringLiteral("Para Marcação Automática: Posicione o Cartão de Identificação Sobre a Luz do Leitor"),
                               Panel2));
    Panel2->hide();
    layout->addWidget(Panel2);

    // Viewing a punch: the employee's registered photo beside the one taken.
    PanelVerifica1 = new QFrame(this);
    PanelVerifica1->setObjectName(QStringLiteral("PanelVerifica1"));
    auto* verifica = new QHBoxLayout(PanelVerifica1);
    PanelVerifica2 = new QFrame(PanelVerifica1);
    PanelVerifica2->setObjectName(QStringLiteral("PanelVerifica2"));
    auto* v2 = new QVBoxLayout(PanelVerifica2);
    v2->addWidget(new QLabel(QStringLiteral("Foto do Funcionário"), PanelVerifica2));
    ImageFuncionario = imagem(PanelVerifica2, "ImageFuncionario");
    v2->addWidget(ImageFuncionario);
    PanelVerifica3 = new QFrame(PanelVerifica1);
    PanelVerifica3->setObjectName(QStringLiteral("PanelVerifica3"));
    auto* v3 = new QVBoxLayout(PanelVerifica3);
    v3->addWidget(new QLabel(QStringLiteral("Foto Capturada"), PanelVerifica3));
    ImageCapturada = imagem(PanelVerifica3, "ImageCapturada");
    v3->addWidget(ImageCapturada);
    verifica->addWidget(PanelVerifica2);
    verifica->addWidget(PanelVerifica3);
    PanelVerifica1->hide();
    layout->addWidget(PanelVerifica1);

    // The confirmation of a punch, over the form for five seconds.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    Panel1->setFrameShape(QFrame::Box);
    auto* confirmacao = new QVBoxLayout(Panel1);
    lblDetalhesPonto = new QLabel(Panel1);
    lblDetalhesPonto->setObjectName(QStringLiteral("lblDetalhesPonto"));
    lblDetalhesPonto->setAlignment(Qt::AlignCenter);
    confirmacao->addWidget(lblDetalhesPonto);
    // Panel1 is not added to the layout; mostrarConfirmacao sets its geometry to cover the dialog.
    Panel1->hide();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnConfirmar->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmCadPonto::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmCadPonto::btnCancelarClick);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Single shot: each punch restarts the five-second count, so a quick second punch keeps the
    // panel up for five seconds from its own confirmation.
    Timer1->setSingleShot(true);
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &TFrmCadPonto::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &TFrmCadPonto::Timer2Timer);

    connect(chkAtualizarHora, &QCheckBox::toggled, this, &TFrmCadPonto::chkAtualizarHoraClick);

    // ---- opening
    const Sessao& s = Sessao::atual();
    m_cfg = Ponto::Config::ler();
    // 'AUTO' turns into an insert with card reading. m_cartao must be set before
    // carregarFuncionarios, which builds the box differently for the card.
    if (m_op == QLatin1String("AUTO")) {
        m_cartao = true;
        m_op = QStringLiteral("I");
    }
    carregarFuncionarios();
    // Fills the date and time at once instead of waiting for the first tick; chkAtualizarHoraClick
    // then decides whether they can be edited.
    Timer2Timer();
    chkAtualizarHoraClick();
    // Connected only after the box is filled, so loading it does not run cbFuncChange. The later
    // setCurrentIndex in mostrarRegistro does run it.
    connect(cbFunc, &QComboBox::currentIndexChanged, this, &TFrmCadPonto::cbFuncChange);
    if (m_cartao)
        Panel2->show();
    if (m_op == QLatin1String("I")) {
        // On insert, only a user with ACESSO_TOTAL may untick the box and type a date and time by
        // hand.
        chkAtualizarHora->setEnabled(s.ACESSO_TOTAL);
        try {
            // The code shown comes from Ponto::codigoPrevisto; cbFuncChange may replace it once an
            // employee is chosen.
            lblCodPonto->setText(QString::number(Ponto::codigoPrevisto()));
        } catch (const SqlError& e) {
            showError(e.message());
        }
        Label1->setText(QStringLiteral("Marcar Ponto"));
    } else {
        chkAtualizarHora->setEnabled(false);
        mostrarRegistro();
    }
    aplicarHabitos(this, true);
    if (m_cartao)
        cbFunc->lineEdit()->installEventFilter(this);   // after the habits: Enter reads the card
    Timer2->start();
}

TFrmCadPonto::~TFrmCadPonto()
{
    // Undoes the FotoOculta flag that showEvent sets.
    Sessao::atual().FotoOculta = false;
}

void TFrmCadPonto::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Sessao::atual().FotoOculta = true;
    aplicarFundo(this);
    cbFunc->setFocus();
}

void TFrmCadPonto::carregarFuncionarios()
{
    // m_funcs is the source for both modes. In card mode the box holds no items and serves only as
    // a text field.
    cbFunc->clear();
    try {
        m_funcs = Ponto::ativos();
    } catch (const SqlError& e) {
        showError(e.message());
        // On error m_funcs is emptied, so every lookup in funcionarioAtual returns -1.
        m_funcs.clear();
    }
    if (m_cartao) {
        // The card reader types the code: no list, no completion, only an exact code counts.
        cbFunc->setEditable(true);
        cbFunc->setCompleter(nullptr);
        cbFunc->setInsertPolicy(QComboBox::NoInsert);
        cbFunc->lineEdit()->setMaxLength(12);
        return;
    }
    cbFunc->addItem(QString(), QString());
    for (const Ponto::Funcionario& f : std::as_const(m_funcs))
        cbFunc->addItem(f.nome, f.chave);
    cbFunc->setCurrentIndex(0);
}

// Returns an index into m_funcs, or -1. Card mode compares the trimmed typed text with each card
// code, so " 00123 " matches card "00123", and an empty text never matches. List mode compares the
// chosen entry's key, so the empty first entry gives -1.
int TFrmCadPonto::funcionarioAtual() const
{
    if (m_cartao) {
        const QString codigo = cbFunc->currentText().trimmed();
        for (int i = 0; i < m_funcs.size(); ++i)
            if (!codigo.isEmpty() && m_funcs[i].cartao == codigo)
                return i;
        return -1;
    }
    const QString chave = cbFunc->currentData().toString();
    for (int i = 0; i < m_funcs.size(); ++i)
        if (!chave.isEmpty() && m_funcs[i].chave == chave)
            return i;
    return -1;
}

void TFrmCadPonto::mostrarFoto(QLabel* l, const QString& arquivo)
{
    // A missing or unreadable file gives a null pixmap, which clears the box. Otherwise the
    // picture is scaled to the box, keeping its proportions.
    const QPixmap p(arquivo);
    if (p.isNull())
        l->clear();
    else
        l->setPixmap(p.scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFrmCadPonto::cbFuncChange()
{
    const int i = funcionarioAtual();
    if (i < 0) {
        Image2->clear();
        return;
    }
    mostrarFoto(Image2, Ponto::fotoFuncionario(programFolder(), m_funcs[i].foto));
    // With a configured schedule, a nonzero result from Ponto::vagaAberta replaces the shown code;
    // zero leaves the code that was already shown.
    if (m_cfg.definido && m_op == QLatin1String("I")) {
        try {
            if (const int vaga = Ponto::vagaAberta(m_funcs[i].chave))
                lblCodPonto->setText(QString::number(vaga));
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
}

void TFrmCadPonto::mostrarRegistro()
{
    Label1->setText(m_op == QLatin1String("V") ? QStringLiteral("Ver Ponto") : QStringLiteral("Alterar Ponto"));
    lblCodPonto->setText(QString::number(m_id));
    QString chave, foto;
    try {
        // If there is no row, the key stays empty, so the box falls back to index 0.
        Sql q(QStringLiteral("SELECT ID_FUNCIONARIO, OBS, FOTO FROM PONTO WHERE ID_PONTO = :ID"));
        q.bind(QStringLiteral("ID"), m_id).exec();
        if (q.next()) {
            chave = q.text(0);
            edtObs->setText(q.text(1));
            foto = q.text(2);
        }
    } catch (const SqlError& e) {
        showError(e.message());
    }
    cbFunc->setCurrentIndex(qMax(0, cbFunc->findData(chave)));
    if (m_op == QLatin1String("V")) {
        PanelEntrada->setEnabled(false);
        btnConfirmar->setEnabled(false);
        const int i = funcionarioAtual();
        // An employee no longer among the active ones gets an empty photo name, which leaves the
        // box cleared unless Ponto::fotoFuncionario supplies a file for it.
        mostrarFoto(ImageFuncionario, Ponto::fotoFuncionario(programFolder(), i >= 0 ? m_funcs[i].foto : QString()));
        mostrarFoto(ImageCapturada, Ponto::fotoPonto(programFolder(), foto));
        PanelVerifica1->show();
    }
}

void TFrmCadPonto::chkAtualizarHoraClick()
{
    const bool automatico = chkAtualizarHora->isChecked();
    // Ticking the box copies the clock at once, so the disabled fields never keep a hand-typed
    // time.
    if (automatico)
        Timer2Timer();
    edtDataSistema->setEnabled(!automatico);
    edtHoraSistema->setEnabled(!automatico);
}

void TFrmCadPonto::Timer2Timer()
{
    if (!chkAtualizarHora->isChecked())
        return;
    const QDateTime agora = Clock::now();
    edtDataSistema->setDate(agora.date());
    // The time is rebuilt from hour, minute and second, dropping the milliseconds.
    edtHoraSistema->setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
}

bool TFrmCadPonto::eventFilter(QObject* o, QEvent* e)
{
    // Enter from the card reader ends the code. It is consumed here, so it reaches neither the box
    // nor the dialog's own key handling.
    if (m_cartao && o == cbFunc->lineEdit() && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            cartaoLido();
            return true;
        }
    }
    if (m_cartao && o == cbFunc->lineEdit() && e->type() == QEvent::FocusOut && isVisible()) {
        // The card reader's typing always lands in the employee box.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !QApplication::activeModalWidget())
                cbFunc->setFocus();
        });
    }
    return QDialog::eventFilter(o, e);
}

void TFrmCadPonto::cartaoLido()
{
    // An unknown card clears the typed code, so the next card starts from an empty box.
    if (funcionarioAtual() < 0) {
        showMessage(QStringLiteral("Funcionário Inválido!"));
        cbFunc->setEditText(QString());
        cbFunc->setFocus();
        return;
    }
    // A recognised card counts as identification, so no password is asked.
    marcar(false);
}

void TFrmCadPonto::btnConfirmarClick()
{
    // From the button or F10, the password is checked except in card mode.
    marcar(!m_cartao);
}

void TFrmCadPonto::marcar(bool pelaSenha)
{
    const int i = funcionarioAtual();
    if (i < 0) {
        showMessage(QStringLiteral("Funcionário Inválido!"));
        if (m_cartao)
            cbFunc->setEditText(QString());
        cbFunc->setFocus();
        return;
    }
    const Ponto::Funcionario func = m_funcs[i];
    if (m_cartao)
        mostrarFoto(Image2, Ponto::fotoFuncionario(programFolder(), func.foto));
    try {
        if (pelaSenha && !Ponto::senhaConfere(func.chave, edtSenha->text())) {
            showMessage(QStringLiteral("Senha do Funcionário Inválida!"));
            edtSenha->setFocus();
            return;
        }
        // Only 'I' registers; in any other mode, marcar stops after the password check.
        if (m_op != QLatin1String("I"))
            return;
        // With a configured schedule, an employee with no open slot for today is refused before
        // any photo is taken.
        if (m_cfg.definido && Ponto::vagaAberta(func.chave) == 0) {
            showMessage(QStringLiteral("O Funcionário Já Cumpriu a Carga Horária Diária Hoje!"));
            return;
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }

    Ponto::Pedido p;
    p.funcionario = func.chave;
    p.nome = func.nome;
    // With the automatic box ticked, the time is read anew at this moment rather than from the
    // fields, which can lag by up to a second.
    if (chkAtualizarHora->isChecked()) {
        const QDateTime agora = Clock::now();
        p.data = agora.date();
        p.hora = agora.time();
    } else {
        p.data = edtDataSistema->date();
        p.hora = edtHoraSistema->time();
    }
    p.obs = edtObs->text();
    p.usuario = Sessao::atual().usuario;
    p.pastaPrograma = programFolder();
    if (m_cfg.foto)
        p.fotoJpeg = tirarFoto();

    Ponto::Registro r;
    try {
        r = Ponto::registrar(p, m_cfg);
    } catch (const SqlError& e) {
        // The photo file is removed when the row could not be written, so no unused capture is
        // left in the folder.
        if (!p.fotoJpeg.isEmpty())
            QFile::remove(p.fotoJpeg);
        showError(e.message());
        return;
    }
    // registrar can still report no open slot; the same message is shown and the counters stay as
    // they were.
    if (r.semVaga) {
        showMessage(QStringLiteral("O Funcionário Já Cumpriu a Carga Horária Diária Hoje!"));
        return;
    }
    ++m_marcacoes;
    m_tipo = r.tipo;
    mostrarConfirmacao(func.nome, r);
    // A punch whose photo could not be taken (no camera, or no picture in time) stands without
    // it; the one punching is told, on the confirmation panel in the kiosk (nobody has to answer
    // it before the next card), in a box elsewhere, as the form closes.
    const bool semFoto = m_cfg.foto && p.fotoJpeg.isEmpty();
    if (semFoto && m_automatica)
        lblDetalhesPonto->setText(lblDetalhesPonto->text() + QStringLiteral("\n\n") + SemFotoTexto);
    else if (semFoto)
        showWarning(SemFotoTexto);
    // The kiosk stays open: the next expected code is shown and the fields are cleared for the
    // next employee. The confirmation panel hides itself when Timer1 fires.
    if (m_automatica) {
        try {
            lblCodPonto->setText(QString::number(Ponto::codigoPrevisto()));
        } catch (const SqlError& e) {
            showError(e.message());
        }
        cbFunc->setEditText(QString());
        // In card mode the box has no items, so only its text is cleared.
        if (!m_cartao)
            cbFunc->setCurrentIndex(0);
        edtSenha->clear();
        edtObs->clear();
        cbFunc->setFocus();
        return;
    }
    accept();
}

QString TFrmCadPonto::tirarFoto()
{
    // Taken under a name of its own; the punch's key names it once the row is written.
    const QString pasta = QDir(programFolder()).filePath(QStringLiteral("img/pnt"));
    QDir().mkpath(pasta);
    const QString base = QDir(pasta).filePath(QStringLiteral("captura-") + QUuid::createUuid().toString(QUuid::Id128));
    TFrmCaptura captura(this);
    captura.Camera->FichierImage = base + QStringLiteral(".bmp");
    // The chain stops at the first failure: if the camera window is not accepted, both the capture
    // and the conversion are skipped.
    const bool ok = openModal(&captura) == QDialog::Accepted && captura.Camera->CaptureImageDisque()
                    && qev::ConverteParaJpeg(base);
    // The bitmap is only an intermediate and is removed in every case. On failure the JPEG goes
    // too, and the empty path tells marcar there is no photo.
    QFile::remove(base + QStringLiteral(".bmp"));
    if (!ok) {
        QFile::remove(base + QStringLiteral(".jpg"));
        return {};
    }
    return base + QStringLiteral(".jpg");
}

void TFrmCadPonto::mostrarConfirmacao(const QString& nome, const Ponto::Registro& r)
{
    lblDetalhesPonto->setText(QStringLiteral("\n\n\n\n\nMarcação Efetuada com Sucesso! \n\nFuncionário: ") + nome
                              + QStringLiteral("\nTipo: ") + r.tipo + QStringLiteral("\nData: ")
                              + r.data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\nHora: ")
                              + r.hora.toString(QStringLiteral("HH:mm:ss"))
                              + QStringLiteral("\n\n\n          Por Favor, Aguarde...!"));
    // Panel1 sits outside the layout, so it is sized to the whole dialog and raised over the form.
    Panel1->setGeometry(rect());
    Panel1->raise();
    Panel1->show();
    Timer1->start();
}

void TFrmCadPonto::Timer1Timer()
{
    Panel1->hide();
    lblDetalhesPonto->clear();
    // m_tipo, set by marcar, is cleared together with the panel.
    m_tipo.clear();
}

void TFrmCadPonto::btnCancelarClick()
{
    // Only in the session's ModoPonto with automatic marking does cancelling end the whole
    // session, after a confirmation; answering no keeps the dialog open.
    if (Sessao::atual().ModoPonto && m_automatica) {
        if (!askYesNo(QStringLiteral("Tem Certeza que deseja sair do modo \"Marcação de Ponto\"?! AVISO: O SISTEMA SERÁ "
                                     "FINALIZADO!")))
            return;
        showMessage(QStringLiteral("Modo \"Marcação de Ponto\" Encerrado! O Sistema será Finalizado!"));
        if (FrmQEV)
            FrmQEV->EncerrarSessao();
        // QDialog::reject is called directly because reject() is overridden to come back to this
        // method.
        QDialog::reject();
        return;
    }
    QDialog::reject();
}

void TFrmCadPonto::reject()
{
    // Esc and the window's close button leave as "Cancelar" does.
    btnCancelarClick();
}
