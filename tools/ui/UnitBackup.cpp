/*
 * Backup-and-restore dialog with two tabs built alike: two path fields with choosers, a read-only
 * log and an action/exit button pair. On first show the database fields are filled from the
 * session or Param.ini. When the session has RealizarBackup set to "S", the backup starts by
 * itself once the dialog is up. Each action validates its fields and runs a DatabaseBackup service
 * synchronously on this thread, streaming its lines into the tab's log. While it runs, ocupar
 * blocks the buttons, tab switching and closing. A restore closes and reopens the session's
 * connection through hooks, then reloads the parameters and the user's rights.
 */
#include "UnitBackup.h"

#include "Backup.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "ParamIni.h"
#include "Permissoes.h"
#include "Sessao.h"
#include "UnitQEV.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kFiltroBanco = QStringLiteral("Arquivos de Banco de Dados do QEV - (*.GDB)");
const QString kFiltroBackup = QStringLiteral("Arquivos de Backup do QEV - (*.GBK)");

// The database this program works on: the session's connection, or line 1 of Param.ini.
QString bancoDaSessao()
{
    // An open session wins, so the fields show the database actually in use. Param.ini in the
    // program folder is read only when there is none.
    if (Database::hasSession() && Database::session().isOpen())
        return Database::session().databaseName();
    return ParamIni::read(QDir(programFolder()).filePath(QStringLiteral("Param.ini"))).database;
}

// The database is a file of this machine (a plain path, or host:path naming this machine).
bool bancoLocal(const QString& database)
{
    QString host, path;
    DatabaseBackup::splitDatabase(database, &host, &path);
    // An empty host means a plain path, taken as a file of this machine.
    if (host.isEmpty())
        return true;
    // Only the text before the first '/' is compared, so a host written "localhost/3050" counts as
    // "localhost".
    const QString h = host.section(u'/', 0, 0);
    return h.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || h == QStringLiteral("127.0.0.1")
        || h.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

// The store's trade name, from the cached parameters row (read from the database when the
// session has not loaded it).
QString nomeLoja()
{
    // The cached row saves a query. With no open session the name is empty and no query is tried.
    if (tParametros().carregado())
        return tParametros().text(QStringLiteral("NOME_FANTASIA"));
    if (!Database::hasSession() || !Database::session().isOpen())
        return QString();
    try {
        return DatabaseBackup::storeName();
    } catch (const SqlError&) {
        return QString();
    }
}

// Closing and reopening the session's connection around the replacement of the database
// file. It is reopened on the database it had, whatever database the restore replaced.
DatabaseBackup::RestoreHooks ganchosDaSessao()
{
    struct Estado {
        QString banco;
        bool fechou = false;
    };
    // Both hooks are copied into RestoreHooks and must share one record of what was closed, hence
    // the shared pointer.
    auto estado = std::make_shared<Estado>();
    DatabaseBackup::RestoreHooks h;
    h.closeConnections = [estado] {
        // With nothing open, fechou stays false, so the reopen hook does nothing.
        if (!Database::hasSession() || !Database::session().isOpen())
            return;
        estado->banco = Database::session().databaseName();
        estado->fechou = true;
        Database::session().close();
    };
    h.reopenConnections = [estado](QString* error) {
        // Only a connection this closed is reopened; otherwise it reports success.
        if (!estado->fechou || !Database::hasSession())
            return true;
        // Cleared before opening, so a second call cannot reopen it again.
        estado->fechou = false;
        return Database::session().open(ConnectionSettings::load(programFolder(), estado->banco), error);
    };
    return h;
}

} // namespace

TFrmBackup::TFrmBackup(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmBackup"));
    setWindowTitle(QStringLiteral("Backup"));
    resize(640, 480);

    auto* layout = new QVBoxLayout(this);
    // Page 0 is "Criar" and page 1 is "Restaurar"; the validation code switches to these indexes.
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    layout->addWidget(pages);

    const auto montarPagina = [&](const QString& titulo, const QString& nome) {
        auto* pagina = new QWidget;
        pagina->setObjectName(nome);
        pages->addTab(pagina, titulo);
        return pagina;
    };
    // The label goes on row linha and the log on linha + 1. That row stretches, so the log takes
    // the spare height.
    const auto montarLog = [&](QWidget* pagina, QGridLayout* grade, int linha, const QString& nome) {
        auto* rotulo = new QLabel(QStringLiteral("Andamento da Operação:"), pagina);
        grade->addWidget(rotulo, linha, 0, 1, 2);
        auto* log = new QPlainTextEdit(pagina);
        log->setObjectName(nome);
        log->setReadOnly(true);
        log->setLineWrapMode(QPlainTextEdit::NoWrap);
        grade->addWidget(log, linha + 1, 0, 1, 2);
        grade->setRowStretch(linha + 1, 1);
        return log;
    };
    const auto montarBotoes = [&](QWidget* pagina, QGridLayout* grade, int linha, const QString& acao,
                                  const QString& nomeAcao, const QString& nomeSair) {
        auto* linhaBotoes = new QHBoxLayout;
        linhaBotoes->addStretch();
        auto* botaoAcao = new QPushButton(acao, pagina);
        botaoAcao->setObjectName(nomeAcao);
        // Not auto-default, so Enter in a path field does not press the action button; Enter is
        // handled by aplicarHabitos instead.
        botaoAcao->setAutoDefault(false);
        auto* botaoSair = new QPushButton(QStringLiteral("Sair"), pagina);
        botaoSair->setObjectName(nomeSair);
        botaoSair->setAutoDefault(false);
        linhaBotoes->addWidget(botaoAcao);
        linhaBotoes->addWidget(botaoSair);
        grade->addLayout(linhaBotoes, linha, 0, 1, 2);
        return std::pair{botaoAcao, botaoSair};
    };

    // ---- "Criar"
    {
        QWidget* pagina = montarPagina(QStringLiteral("Criar"), QStringLiteral("pageBackup"));
        auto* grade = new QGridLayout(pagina);
        // Each tab uses rows 0–1 and 2–3 for its fields, 4–5 for the log and 6 for the buttons.
        edtBDCriar = campoCaminho(pagina, grade, 0, QStringLiteral("Localização do Banco de Dados:"),
                                  QStringLiteral("edtBDCriar"), QStringLiteral("btnBrowseBackupDatabase"));
        edtDirGrav = campoCaminho(pagina, grade, 2, QStringLiteral("Caminho para Gravação do Backup:"),
                                  QStringLiteral("edtDirGrav"), QStringLiteral("btnBrowseBackupFolder"));
        LogCriar = montarLog(pagina, grade, 4, QStringLiteral("LogCriar"));
        const auto [criar, sair] = montarBotoes(pagina, grade, 6, QStringLiteral("Criar"),
                                                QStringLiteral("btnConfirmar"), QStringLiteral("JvXPButton6"));
        btnConfirmar = criar;
        JvXPButton6 = sair;
    }
    // ---- "Restaurar"
    {
        QWidget* pagina = montarPagina(QStringLiteral("Restaurar"), QStringLiteral("pageRestore"));
        auto* grade = new QGridLayout(pagina);
        edtBackup = campoCaminho(pagina, grade, 0, QStringLiteral("Arquivo de Backup:"), QStringLiteral("edtBackup"),
                                 QStringLiteral("btnBrowseBackupFile"));
        edtBDRest = campoCaminho(pagina, grade, 2, QStringLiteral("Banco de Dados:"), QStringLiteral("edtBDRest"),
                                 QStringLiteral("btnBrowseRestoreDatabase"));
        LogRestaurar = montarLog(pagina, grade, 4, QStringLiteral("LogRestaurar"));
        const auto [restaurar, sair] = montarBotoes(pagina, grade, 6, QStringLiteral("Restaurar"),
                                                    QStringLiteral("JvXPButton1"), QStringLiteral("JvXPButton2"));
        JvXPButton1 = restaurar;
        JvXPButton2 = sair;
    }

    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmBackup::btnConfirmarClick);
    connect(JvXPButton1, &QPushButton::clicked, this, &TFrmBackup::JvXPButton1Click);
    connect(JvXPButton6, &QPushButton::clicked, this, &TFrmBackup::JvXPButton6Click);
    connect(JvXPButton2, &QPushButton::clicked, this, &TFrmBackup::JvXPButton2Click);

    // The file and folder choosers.
    const auto escolherArquivo = [this](QLineEdit* campo, const QString& filtro) {
        // The chooser opens at the field's current path with its quotes removed.
        const QString atual = DatabaseBackup::unquotePath(campo->text().trimmed());
        const QString escolhido = QFileDialog::getOpenFileName(this, QString(), atual, filtro);
        // A cancelled chooser returns an empty string and leaves the field as it was.
        if (!escolhido.isEmpty())
            campo->setText(QDir::toNativeSeparators(escolhido));
    };
    // These names must match those given to campoCaminho, as findChild looks the buttons up by
    // object name.
    connect(findChild<QToolButton*>(QStringLiteral("btnBrowseBackupDatabase")), &QToolButton::clicked, this,
            [this, escolherArquivo] { escolherArquivo(edtBDCriar, kFiltroBanco); });
    connect(findChild<QToolButton*>(QStringLiteral("btnBrowseBackupFolder")), &QToolButton::clicked, this, [this] {
        const QString escolhida = QFileDialog::getExistingDirectory(
            this, QString(), DatabaseBackup::unquotePath(edtDirGrav->text().trimmed()));
        if (!escolhida.isEmpty())
            edtDirGrav->setText(QDir::toNativeSeparators(escolhida));
    });
    connect(findChild<QToolButton*>(QStringLiteral("btnBrowseBackupFile")), &QToolButton::clicked, this,
            [this, escolherArquivo] { escolherArquivo(edtBackup, kFiltroBackup); });
    connect(findChild<QToolButton*>(QStringLiteral("btnBrowseRestoreDatabase")), &QToolButton::clicked, this,
            [this, escolherArquivo] { escolherArquivo(edtBDRest, kFiltroBanco); });

    // The filter catches FocusOut on these fields to strip quotes from the typed paths.
    for (QLineEdit* campo : {edtBDCriar, edtDirGrav, edtBackup, edtBDRest})
        campo->installEventFilter(this);

    // Focus colouring; Enter moves on in the fields and presses a button that has the focus.
    aplicarHabitos(this, true);
}

QLineEdit* TFrmBackup::campoCaminho(QWidget* pagina, QGridLayout* grade, int linha, const QString& rotulo,
                                    const QString& nome, const QString& nomeBotao)
{
    // The label spans both columns on row linha. The field and its "..." button share row linha +
    // 1.
    grade->addWidget(new QLabel(rotulo, pagina), linha, 0, 1, 2);
    auto* campo = new QLineEdit(pagina);
    campo->setObjectName(nome);
    grade->addWidget(campo, linha + 1, 0);
    auto* procurar = new QToolButton(pagina);
    procurar->setObjectName(nomeBotao);
    procurar->setText(QStringLiteral("..."));
    // No focus, so Tab moves between the path fields without stopping on the choosers.
    procurar->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(procurar, linha + 1, 1);
    return campo;
}

// ------------------------------------------------------------------ showing

void TFrmBackup::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // showEvent comes on every show. FormShow runs only the first time, so showing again keeps any
    // paths the user edited.
    if (m_mostrado)
        return;
    m_mostrado = true;
    FormShow();
}

void TFrmBackup::FormShow()
{
    aplicarFundo(this);
    const QString banco = bancoDaSessao();
    edtBDCriar->setText(banco);
    edtBDRest->setText(banco);
    edtDirGrav->setText(QDir::toNativeSeparators(DatabaseBackup::defaultFolder(programFolder())));
    // The end of the working day: the backup runs by itself once the screen is up.
    if (Sessao::atual().RealizarBackup == QLatin1String("S")) {
        pages->setCurrentIndex(0);
        // The zero-delay timer lets the dialog finish showing before the backup runs.
        // m_automaticoRodando is set only for that call: it skips the "Realizar Backup" right
        // check and lets success set m_automaticoConcluido.
        QTimer::singleShot(0, this, [this] {
            m_automaticoRodando = true;
            btnConfirmarClick();
            m_automaticoRodando = false;
        });
    }
}

// ------------------------------------------------------------------ path fields

bool TFrmBackup::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        if (o == edtBDCriar)
            edtBDCriarExit();
        else if (o == edtDirGrav)
            edtDirGravExit();
        else if (o == edtBackup)
            edtBackupExit();
        else if (o == edtBDRest)
            edtBDRestExit();
    }
    // The event is still passed on, so focus handling is unchanged.
    return QDialog::eventFilter(o, e);
}

void TFrmBackup::tiraAspas(QLineEdit* campo)
{
    const QString sem = DatabaseBackup::unquotePath(campo->text());
    // A field whose text has no quotes is left untouched.
    if (sem != campo->text())
        campo->setText(sem);
}

void TFrmBackup::edtBDCriarExit() { tiraAspas(edtBDCriar); }
void TFrmBackup::edtDirGravExit() { tiraAspas(edtDirGrav); }
void TFrmBackup::edtBackupExit() { tiraAspas(edtBackup); }
void TFrmBackup::edtBDRestExit() { tiraAspas(edtBDRest); }

bool TFrmBackup::pastaAceita(const QString& folder, const QString& database)
{
    const QString pasta = DatabaseBackup::unquotePath(folder.trimmed());
    // An empty path and the bare "C:\" are both refused.
    if (pasta.isEmpty() || pasta == QLatin1String("C:\\"))
        return false;
    if (!bancoLocal(database)) {
        // The server's folder: a full path of that machine, not just a drive.
        static const QRegularExpression absoluta(QStringLiteral(R"(^(/.+|\\\\.+|[A-Za-z]:[\\/].+)$)"));
        return absoluta.match(pasta).hasMatch();
    }
    if (!QDir::isAbsolutePath(pasta))
        return false;
    QString atual = QDir::cleanPath(pasta);
    const QFileInfo alvo(atual);
    // A path that exists must be a directory.
    if (alvo.exists())
        return alvo.isDir();
    // Not there yet: it can be made when its nearest existing parent is a folder we may write into.
    while (!QFileInfo::exists(atual)) {
        const QString pai = QFileInfo(atual).path();
        // The parent of a root is the root itself, so a path whose root is missing ends here with
        // false.
        if (pai == atual)
            return false;
        atual = pai;
    }
    const QFileInfo pai(atual);
    return pai.isDir() && pai.isWritable();
}

// ------------------------------------------------------------------ running

void TFrmBackup::ocupar(bool sim)
{
    m_ocupado = sim;
    // All four buttons are disabled and the tab bar is locked, so no second operation can be
    // started from the other tab.
    for (QPushButton* b : {btnConfirmar, JvXPButton1, JvXPButton2, JvXPButton6})
        b->setEnabled(!sim);
    pages->tabBar()->setEnabled(!sim);
    if (sim)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void TFrmBackup::acrescentar(QPlainTextEdit* log, const QString& linha)
{
    log->appendPlainText(linha);
    // The service runs on this thread: let the log be painted while it works.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TFrmBackup::podeAbrir()
{
    // The end-of-day backup is the program's own and runs for whoever closes the day.
    const Sessao& s = Sessao::atual();
    // The end-of-day backup opens even without the "Acessar Backup e Restauração" right.
    return s.RealizarBackup == QLatin1String("S")
        || confereDireito(s.UTILITARIOS, QStringLiteral("Acessar Backup e Restauração"));
}

bool TFrmBackup::btnConfirmarClick()
{
    // Guards against re-entry while a run is pumping events through acrescentar.
    if (m_ocupado)
        return false;
    if (!m_automaticoRodando && !confereDireito(Sessao::atual().UTILITARIOS, QStringLiteral("Realizar Backup")))
        return false;
    // Quotes are stripped here too, as a field may never have lost focus, as in the automatic run.
    tiraAspas(edtBDCriar);
    tiraAspas(edtDirGrav);
    const QString banco = edtBDCriar->text().trimmed();
    const QString pasta = edtDirGrav->text().trimmed();
    if (banco.isEmpty()) {
        showMessage(QStringLiteral("Indique o Local do Banco de Dados que Deseja Realizar o Backup!"));
        pages->setCurrentIndex(0);
        edtBDCriar->setFocus();
        return false;
    }
    // The database is passed so pastaAceita can apply the server or local-folder rules.
    if (!pastaAceita(pasta, banco)) {
        showMessage(QStringLiteral("Indique o Local de Gravação do Backup!"));
        pages->setCurrentIndex(0);
        edtDirGrav->setFocus();
        return false;
    }

    // The service works synchronously, and each line it reports is appended to LogCriar.
    DatabaseBackup servico(banco, programFolder());
    servico.setLineSink([this](const QString& linha) { acrescentar(LogCriar, linha); });
    ocupar(true);
    const DatabaseBackup::Result r = servico.backup(pasta, nomeLoja());
    ocupar(false);
    if (!r.ok) {
        showError(r.error);
        return false;
    }
    // A blank line separates the service's own lines from the summary and the saved file path.
    LogCriar->appendPlainText(QString());
    LogCriar->appendPlainText(QStringLiteral("Backup Completado - Arquivo Salvo em:"));
    LogCriar->appendPlainText(r.file);
    // The backup stands; only its audit row is missing.
    if (!r.auditError.isEmpty())
        showError(r.auditError);
    showMessage(QStringLiteral("Backup Efetuado com Sucesso"));
    // Only the automatic run raises this flag. The main window's hook reads it through
    // backupAutomaticoConcluido to end the program.
    if (m_automaticoRodando)
        m_automaticoConcluido = true;
    // A successful backup closes the dialog in both modes.
    accept();
    return true;
}

bool TFrmBackup::JvXPButton1Click()
{
    if (m_ocupado)
        return false;
    // A restore replaces the whole database: never without the right, automatic mode or not.
    if (!confereDireito(Sessao::atual().UTILITARIOS, QStringLiteral("Restaurar Backup")))
        return false;
    tiraAspas(edtBackup);
    tiraAspas(edtBDRest);
    const QString arquivo = edtBackup->text().trimmed();
    const QString banco = edtBDRest->text().trimmed();
    if (arquivo.isEmpty()) {
        showMessage(QStringLiteral("Indique Onde se Encontra o Seu Arquivo de Backup!"));
        pages->setCurrentIndex(1);
        edtBackup->setFocus();
        return false;
    }
    if (banco.isEmpty()) {
        showMessage(QStringLiteral("Indique o Banco que o seu Backup Substituirá!"));
        pages->setCurrentIndex(1);
        edtBDRest->setFocus();
        return false;
    }

    // The service targets the typed database, while the hooks reopen whatever database the session
    // had.
    DatabaseBackup servico(banco, programFolder());
    servico.setLineSink([this](const QString& linha) { acrescentar(LogRestaurar, linha); });
    ocupar(true);
    // The hooks close the session's connection before the file is replaced and reopen it
    // afterwards.
    const DatabaseBackup::Result r = servico.restore(arquivo, ganchosDaSessao());
    ocupar(false);
    if (!r.ok) {
        showError(r.error);
        // A failed reopen is reported even when the restore failed, since the session may have
        // been left closed.
        if (!r.reopenError.isEmpty())
            showError(r.reopenError);
        return false;
    }
    // The session is reloaded only when its connection came back.
    if (!r.reopenError.isEmpty())
        showError(r.reopenError);
    else
        recarregarSessao();
    if (!r.auditError.isEmpty())
        showError(r.auditError);
    showMessage(QStringLiteral("Restauração Efetuada com Sucesso!"));
    accept();
    return true;
}

// After a restore the parameters and users may differ. The parameters are reloaded through the
// main window when there is one, and then the user's rights are read again from the restored
// database.
void TFrmBackup::recarregarSessao()
{
    Sessao& s = Sessao::atual();
    try {
        // The main window shows the parameters (trade name, pictures): it reloads and applies them.
        if (FrmQEV) {
            // If the main window cannot reopen the parameters, the user's rights are not touched.
            if (!FrmQEV->ReabreParametros())
                return;
        } else {
            tParametros().carregar();
        }
        // With no login in the session there is no user row to look up.
        if (s.usuario.isEmpty())
            return;
        // Users with a row in ANULACAO are left out, so an annulled user matches nothing.
        Sql q(QStringLiteral("SELECT ID_USUARIO, INCLUI, ALTERA, EXCLUI, CONSULTA, IMPRIME, UTILITARIOS, PARAMETROS, "
                             "MOVIMENTOS, USUARIOS, ACESSO_TOTAL, RELATORIOS_PARTIC FROM USUARIO U "
                             "WHERE LOGIN = :LOGIN AND NOT EXISTS "
                             "(SELECT 1 FROM ANULACAO A WHERE A.ID_USUARIO = U.ID_USUARIO)"));
        q.bind(QStringLiteral("LOGIN"), s.usuario).exec();
        // The logged-in user's row: the one with the same key, or the only one with the login.
        int linha = -1;
        // A row whose ID_USUARIO equals the session's key is preferred. With idUsuario 0 no row
        // can match here.
        while (q.next()) {
            if (s.idUsuario != 0 && q.integer(QStringLiteral("ID_USUARIO")) == s.idUsuario) {
                linha = q.row();
                break;
            }
        }
        // Failing a key match, a login with exactly one row is taken. Two rows with no matching
        // key leave linha at -1.
        if (linha < 0 && q.rowCount() == 1)
            linha = 0;
        if (linha >= 0) {
            // CarregaPermissoes reads from the current row, so the query is moved back to the
            // chosen one.
            q.seek(linha);
            s.idUsuario = q.integer(QStringLiteral("ID_USUARIO"));
            s.CarregaPermissoes(q);
        } else {
            // The restored database doesn't know this user: no rights until the next login.
            s.INCLUI = s.ALTERA = s.EXCLUI = s.CONSULTA = s.IMPRIME = s.UTILITARIOS = s.PARAMETROS = s.MOVIMENTOS =
                s.USUARIOS = s.ACESSO_TOTAL = s.RELATORIOS_PARTIC = false;
        }
    } catch (const SqlError& e) {
        // A query error is shown; the rights already loaded stay as they were.
        showError(e.message());
    }
}

// ------------------------------------------------------------------ closing

void TFrmBackup::reject()
{
    // Escape does nothing while an operation runs.
    if (m_ocupado)
        return;
    QDialog::reject();
}

void TFrmBackup::closeEvent(QCloseEvent* e)
{
    // The window's close button is refused for the same reason.
    if (m_ocupado) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
