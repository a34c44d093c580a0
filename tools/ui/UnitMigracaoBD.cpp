/*
 * Builds the migration dialog: each of the two source buttons reveals a hidden panel made by
 * painel, holding a path box, a "..." browser and an "Iniciar" button. Each "Iniciar" checks the
 * UTILITARIOS right and strips quotes from the path. It then has MigracaoBD read the whole source:
 * a database file, read with the program folder, or a folder of text exports. Only when that read
 * succeeds does it pass the data to gravarETerminar, which writes it while moving the progress bar
 * and reports either success or the database's refusal. Only the database import closes the dialog
 * on success.
 */
#include "UnitMigracaoBD.h"

#include "Backup.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "MigracaoBD.h"
#include "ParamIni.h"
#include "Permissoes.h"
#include "Sessao.h"
#include "TelaLeitura.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A panel: its caption, a path box with its "..." button, and "Iniciar". Hidden at first.
QWidget* painel(QWidget* pai, const QString& rotulo, QLineEdit*& edit, const char* nomeEdit, QPushButton*& iniciar,
                const char* nomeIniciar, QToolButton*& procurar)
{
    auto* w = new QWidget(pai);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(rotulo, w));
    auto* linha = new QHBoxLayout;
    // edit, iniciar and procurar are references, so the constructor's member pointers are filled
    // through them.
    edit = new QLineEdit(w);
    edit->setObjectName(QString::fromLatin1(nomeEdit));
    procurar = new QToolButton(w);
    procurar->setText(QStringLiteral("..."));
    iniciar = botaoTela(w, QString::fromLatin1(nomeIniciar), QStringLiteral("Iniciar"));
    linha->addWidget(edit, 1);
    linha->addWidget(procurar);
    linha->addWidget(iniciar);
    l->addLayout(linha);
    // The panel stays hidden until btnNetClick or Button1Click shows it.
    w->hide();
    return w;
}

} // namespace

TFrmMigracaoBD::TFrmMigracaoBD(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMigracaoBD"));
    setWindowTitle(QStringLiteral("Migração de Banco de Dados"));
    resize(560, 260);

    btnNet = botaoTela(this, QStringLiteral("btnNet"), QStringLiteral("Net Informática -> Orvalith 4"));
    Button1 = botaoTela(this, QStringLiteral("Button1"), QStringLiteral("RESULTH (DOS) -> Orvalith 4"));
    // These two buttons are used only for the connects below, so they stay local and painel fills
    // them.
    QToolButton* procArquivo = nullptr;
    QToolButton* procPasta = nullptr;
    m_painelNet = painel(this, QStringLiteral("Informe a Localização do BD Antigo"), JvFilenameEdit1, "JvFilenameEdit1",
                         btnConfirmar, "btnConfirmar", procArquivo);
    m_painelDos = painel(this, QStringLiteral("Informe a Localização da Pasta TXT"), JvDirectoryEdit1, "JvDirectoryEdit1",
                         JvXPButton1, "JvXPButton1", procPasta);
    Progresso = new QProgressBar(this);
    Progresso->setObjectName(QStringLiteral("Progresso"));
    Progresso->setValue(0);

    auto* l = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnNet);
    botoes->addWidget(Button1);
    l->addLayout(botoes);
    l->addWidget(m_painelNet);
    l->addWidget(m_painelDos);
    l->addStretch(1);
    l->addWidget(Progresso);

    connect(btnNet, &QPushButton::clicked, this, &TFrmMigracaoBD::btnNetClick);
    connect(Button1, &QPushButton::clicked, this, &TFrmMigracaoBD::Button1Click);
    // textChanged also fires for the setText inside JvFilenameEdit1Change; the second call finds
    // nothing left to strip, so it does not call setText again.
    connect(JvFilenameEdit1, &QLineEdit::textChanged, this, &TFrmMigracaoBD::JvFilenameEdit1Change);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmMigracaoBD::btnConfirmarClick);
    connect(JvXPButton1, &QPushButton::clicked, this, &TFrmMigracaoBD::JvXPButton1Click);
    connect(procArquivo, &QToolButton::clicked, this, &TFrmMigracaoBD::procurarArquivo);
    connect(procPasta, &QToolButton::clicked, this, &TFrmMigracaoBD::procurarPasta);

    aplicarHabitos(this, false);
    aplicarFundo(this);
}

void TFrmMigracaoBD::btnNetClick()
{
    // Only this panel is shown; the other is left as it is, so both panels can be visible at once.
    m_painelNet->show();
    JvFilenameEdit1->setFocus();
}

void TFrmMigracaoBD::Button1Click()
{
    m_painelDos->show();
    JvDirectoryEdit1->setFocus();
}

void TFrmMigracaoBD::JvFilenameEdit1Change()
{
    const QString t = JvFilenameEdit1->text();
    const QString sem = DatabaseBackup::unquotePath(t);
    // setText is called only when something was stripped, so ordinary typing is not disturbed.
    if (sem != t)
        JvFilenameEdit1->setText(sem);
}

void TFrmMigracaoBD::procurarArquivo()
{
    // The dialog starts from the box's current text. A cancelled dialog returns an empty string,
    // and the box is left unchanged.
    const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Arquivo de Importação"), JvFilenameEdit1->text(),
                                                   QStringLiteral("Arquivo de Banco de Dados (*.GDB *.gdb)"));
    if (!f.isEmpty())
        JvFilenameEdit1->setText(f);
}

void TFrmMigracaoBD::procurarPasta()
{
    // The dialog has no title and starts in the folder typed so far.
    const QString p = QFileDialog::getExistingDirectory(this, QString(), JvDirectoryEdit1->text());
    if (!p.isEmpty())
        JvDirectoryEdit1->setText(p);
}

bool TFrmMigracaoBD::podeIniciar()
{
    // Both "Iniciar" buttons go through this check first; a false result ends the click before
    // anything is read.
    return confereDireito(Sessao::atual().UTILITARIOS, QStringLiteral("Migrar Banco de Dados"));
}

namespace {

// Writes what was read and tells the user, table by table, once it is committed.
bool gravarETerminar(QProgressBar* progresso, const MigracaoBD::Dados& d, const QString& origem)
{
    try {
        // The bar keeps its value from an earlier run, so it is reset before each write.
        progresso->setValue(0);
        MigracaoBD::gravar(d, origem, [progresso](int feitos, int total) {
            // The total comes from gravar on every call, so the bar's range follows whatever count
            // the writer reports.
            progresso->setMaximum(total);
            progresso->setValue(feitos);
            // Every 200 records (and at record 0) pending events are processed so the bar repaints
            // during the write. User input is excluded, so no click is handled in the middle of
            // the transaction. With 1000 records this happens at 0, 200, 400, 600, 800 and 1000.
            if (feitos % 200 == 0)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const SqlError& e) {
        // Another workstation's change has a sentence of ours; the engine's own words only
        // go to the program's log.
        if (e.isConflict()) {
            showError(QStringLiteral("A migração não foi feita; nada foi alterado.\n%1").arg(e.message()));
        } else {
            // The database's own text is logged when it has one; otherwise the error's message is
            // logged.
            qWarning("MigracaoBD: %s", qPrintable(e.databaseText().isEmpty() ? e.message() : e.databaseText()));
            showError(QStringLiteral("A migração não foi feita; nada foi alterado. O banco de dados recusou um dos "
                                     "registros lidos."));
        }
        // false tells btnConfirmarClick not to close the dialog.
        return false;
    }
    // The five confirmations are fixed texts, shown one box after another in this order and only
    // after gravar has returned without an exception.
    for (const char* texto : {"Tabela de Clientes Transferida com Sucesso!", "Tabela de Fornecedores Transferida com Sucesso!",
                              "Tabela de Produtos e Estoque Transferida com Sucesso!",
                              "Tabela de Contas de Clientes Transferida com Sucesso!", "Migração concluída com Sucesso!"})
        showMessage(QString::fromUtf8(texto));
    return true;
}

} // namespace

void TFrmMigracaoBD::btnConfirmarClick()
{
    if (!podeIniciar())
        return;
    // The text is trimmed before the quotes are stripped, so a box holding only spaces counts as
    // empty.
    const QString arquivo = DatabaseBackup::unquotePath(JvFilenameEdit1->text().trimmed());
    if (arquivo.isEmpty()) {
        showMessage(QStringLiteral("Informe a Localização do BD Antigo"));
        JvFilenameEdit1->setFocus();
        return;
    }
    QString erro;
    // The result is tested and dereferenced like an optional; on failure erro holds the reason
    // shown to the user, and nothing has been written yet.
    const auto dados = MigracaoBD::lerBancoNet(arquivo, programFolder(), &erro);
    if (!dados) {
        showError(QStringLiteral("A migração não foi feita; nada foi alterado.\n%1").arg(erro));
        return;
    }
    // The import of the other program's database closes the form after its last message; the
    // import of the text exports leaves it open.
    if (gravarETerminar(Progresso, *dados, QStringLiteral("Net Informática")))
        accept();
}

void TFrmMigracaoBD::JvXPButton1Click()
{
    if (!podeIniciar())
        return;
    // The folder path gets the same trimming and quote stripping as the file path.
    const QString pasta = DatabaseBackup::unquotePath(JvDirectoryEdit1->text().trimmed());
    if (pasta.isEmpty()) {
        showMessage(QStringLiteral("Informe a Localização da Pasta TXT"));
        JvDirectoryEdit1->setFocus();
        return;
    }
    QString erro;
    const auto dados = MigracaoBD::lerArquivosDos(pasta, &erro);
    if (!dados) {
        showError(QStringLiteral("A migração não foi feita; nada foi alterado.\n%1").arg(erro));
        return;
    }
    // The result is not used here, so the dialog stays open after a text import whether or not it
    // succeeded.
    gravarETerminar(Progresso, *dados, QStringLiteral("RESULTH (DOS)"));
}
