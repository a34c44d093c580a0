/*
 * Runs the program's start steps: reading Param.ini, installing a pending update package, checking
 * the needed folders and files, and opening the database. Each step that fails shows its own
 * message and sets m_falhou. A database that won't open is explained from the engine's text in
 * plain words. The first-run helpers strip quotes from a typed database path and write it as
 * Param.ini's only line.
 */
#include "StartUp.h"

#include "ArquivoAtualizacao.h"
#include "AtualizacaoBanco.h"
#include "Dialogs.h"
#include "FirebirdEnv.h"
#include "SafeFile.h"
#include "Sql.h"
#include "UnitDM.h"
#include "MotivoArquivo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

// Appended to every missing-folder and missing-file message.
const QString kTailArquivoFaltando = QStringLiteral(
    "\n\nO Sistema não poderá funcionar corretamente!\n\nEntre em contato com o Suporte Brevanti e informe o nome do arquivo!");

namespace {

const QString kMsgServidor = QStringLiteral(
    "Servidor de Banco de Dados Firebird não iniciado!\n\nInicie Manualmente no: \nMenu Iniciar -> Programas -> "
    "Firebird 2.1 -> Firebird Guardian\nDepois tente iniciar o Quembrino 3 novamente!\n\n Caso não funcione, Entre em "
    "contato com o Suporte Brevanti e informe o erro!");

QString arquivoNaoEncontrado(const QString& nome)
{
    return QStringLiteral("Arquivo  >>   ") + nome + QStringLiteral("   << não encontrado!") + kTailArquivoFaltando;
}

} // namespace

QString motivoConexao(const QString& textoMotor, const QString& banco)
{
    // Checked case-insensitively in a fixed order, and the first match wins. A text with both
    // "login" and "network" is read as refused credentials; "connect" is checked before the broad
    // "open".
    const auto tem = [&](const char* marca) { return textoMotor.contains(QLatin1String(marca), Qt::CaseInsensitive); };
    const QString nome = QDir::toNativeSeparators(banco);
    if (tem("user name and password") || tem("password") || tem("login"))
        return QStringLiteral("O usuário ou a senha do banco de dados foram recusados (confira o arquivo Conexao.ini da pasta "
                              "do programa).");
    if (tem("network") || tem("connection refused") || tem("host") || tem("connect"))
        return QStringLiteral("O servidor do banco de dados não respondeu: %1").arg(nome);
    if (tem("no such file") || tem("not found") || tem("I/O error") || tem("open"))
        return QStringLiteral("O arquivo do banco de dados não foi encontrado ou não pôde ser aberto: %1").arg(nome);
    if (tem("not a valid database") || tem("unsupported on-disk structure") || tem("corrupt"))
        return QStringLiteral("O arquivo %1 não é um banco de dados que este programa possa abrir.").arg(nome);
    return QStringLiteral("O banco de dados %1 não pôde ser aberto.").arg(nome);
}

// m_programa is the path of the running executable, the file the update replaces.
StartUp::StartUp(const QString& pastaPrograma)
    : m_pasta(pastaPrograma)
    , m_programa(QCoreApplication::applicationFilePath())
{
}

QString StartUp::arquivoParamIni() const
{
    return QDir(m_pasta).filePath(QStringLiteral("Param.ini"));
}

bool StartUp::temParamIni() const
{
    return QFileInfo(arquivoParamIni()).isFile();
}

void StartUp::carregaParamIni()
{
    m_param = ParamIni::read(arquivoParamIni());
}

QStringList StartUp::linhasParamIni() const
{
    // Same order as the lines of Param.ini: database, workstation kind, machine name.
    return {m_param.database, m_param.tipoPC, m_param.nomePC};
}

// ------------------------------------------------------------------ update

QString StartUp::arquivoAtualizacao() const
{
    return QDir(m_pasta).filePath(QStringLiteral("Atualizador/new.rar"));
}

bool StartUp::temAtualizacao() const
{
    return QFileInfo(arquivoAtualizacao()).isFile();
}

bool StartUp::instalaAtualizacao()
{
    showMessage(QStringLiteral("O atualizador encontrou uma versão mais atual do Orvalith 4\n\nA versão será instalada "
                               "automáticamente agora, por favor, aguarde a mensagem de conclusão da atualização!"));
    const QString arquivo = arquivoAtualizacao();
    const QDir pasta(m_pasta);
    const QString novo = pasta.filePath(QStringLiteral("new.exe"));

    // Returns false so callers can write return falha(...). Renaming the package keeps the next
    // start from trying it again.
    const auto falha = [&](const QString& motivo) {
        // Set aside, so that the next launch runs the program in place instead of failing again.
        const QString separado = arquivo + QStringLiteral(".invalido");
        // A leftover .invalido is removed first, because QFile::rename fails when the target
        // exists.
        QFile::remove(separado);
        QFile::rename(arquivo, separado);
        showError(QStringLiteral("Não foi possível instalar a atualização do Orvalith 4: %1.\n\nO arquivo de atualização "
                                 "foi separado como new.rar.invalido e a próxima inicialização usará a versão atual.")
                      .arg(motivo));
        m_falhou = true;
        return false;
    };

    // Everything is extracted and checked before the folder changes; the files then go in
    // with their folders, and any failure up to the program's own swap puts them all back.
    ArquivoAtualizacao::Instalacao instalacao(arquivo, m_pasta);
    if (!instalacao.prepara())
        return falha(instalacao.erro());
    // A package without new.exe is refused before any file of the folder is touched.
    if (!instalacao.arquivos().contains(QStringLiteral("new.exe")))
        return falha(QStringLiteral("o arquivo não contém o programa new.exe"));
    if (!instalacao.instala())
        return falha(instalacao.erro());

    // The program file is never missing: old.exe is a second name of the running program
    // (a copy where the disk can't give one), and new.exe then takes the program's name
    // in one rename.
    const QFileInfo programa(m_programa);
    const QString antigo = programa.absoluteDir().filePath(QStringLiteral("old.exe"));
    // The running program's permissions are read before the swap. new.exe gets them plus owner
    // read, write and execute, so the replaced program can still be started.
    const QFile::Permissions permissoes = QFile::permissions(m_programa);
    // link() fails when the target exists, so an old old.exe is removed first.
    QFile::remove(antigo);
    // A hard link gives old.exe without copying; the copy is used only where linking fails.
    if (::link(QFile::encodeName(m_programa).constData(), QFile::encodeName(antigo).constData()) != 0
        && !QFile::copy(m_programa, antigo)) {
        instalacao.desfaz();
        return falha(QStringLiteral("o programa atual (%1) não pôde ser guardado como old.exe").arg(QDir::toNativeSeparators(m_programa)));
    }
    QFile::setPermissions(novo, permissoes | QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
    QString porque;
    if (!SafeFile::replace(novo, m_programa, &porque)) {
        // The extra name is dropped and the installed files are undone, leaving the folder as
        // before the install.
        QFile::remove(antigo);
        instalacao.desfaz();
        return falha(QStringLiteral("o programa novo não pôde ser colocado em %1: %2").arg(QDir::toNativeSeparators(m_programa), porque));
    }
    instalacao.conclui();
    // Deleting the package keeps the next start from installing it again.
    QFile::remove(arquivo);
    showMessage(QStringLiteral("O Sistema foi atualizado com Sucesso! A próxima inicialização já iniciará na versão atualizada!"));
    return true;
}

// ------------------------------------------------------------------ steps

void StartUp::limpezaTemporarios()
{
    // atual.txt is simply removed at each start when present.
    const QString atual = QDir(m_pasta).filePath(QStringLiteral("atual.txt"));
    if (QFileInfo::exists(atual))
        QFile::remove(atual);
}

QStringList StartUp::pastasNecessarias()
{
    return {QStringLiteral("img"), QStringLiteral("img/cracha"), QStringLiteral("img/func"), QStringLiteral("img/cli"),
            QStringLiteral("img/pnt"), QStringLiteral("BANCO DE DADOS"), QStringLiteral("BANCO DE DADOS/Backups")};
}

QStringList StartUp::arquivosNecessarios()
{
    return {QStringLiteral("img/nofoto.jpg"), QStringLiteral("img/Orvalith4.jpg"), QStringLiteral("img/Orvalith4_Tela.jpg")};
}

// A path is local unless it names another machine. Examples: "/x.fdb", "C:\x.fdb" and "x.fdb" are
// local; "srv:/x.fdb" and "C:x.fdb" are not, since they hold a colon without a drive-letter
// prefix; empty is not.
bool StartUp::bancoLocal(const QString& linha1)
{
    if (linha1.isEmpty())
        return false;
    if (linha1.startsWith(u'/') || linha1.startsWith(u'\\'))
        return true;
    if (linha1.size() >= 3 && linha1[0].isLetter() && linha1[1] == u':' && (linha1[2] == u'\\' || linha1[2] == u'/'))
        return true; // a drive letter
    return !linha1.contains(u':');
}

bool StartUp::verificaArquivosEPastas()
{
    bool ok = true;
    const QDir pasta(m_pasta);
    // mkpath also creates parent folders. The loops go on after a failure, so every missing piece
    // is reported in one start.
    for (const QString& p : pastasNecessarias()) {
        if (!pasta.exists(p) && !pasta.mkpath(p)) {
            showError(QStringLiteral("Pasta  >>   ") + QDir::toNativeSeparators(p) + QStringLiteral("   << não pôde ser criada!")
                      + kTailArquivoFaltando);
            ok = false;
        }
    }
    for (const QString& a : arquivosNecessarios()) {
        if (!QFileInfo(pasta.filePath(a)).isFile()) {
            // Only the file name is shown, not its folder.
            showError(arquivoNaoEncontrado(QFileInfo(a).fileName()));
            ok = false;
        }
    }
    // The database file itself, when it lives on this machine (a server's isn't ours to see).
    if (bancoLocal(m_param.database) && !QFileInfo(m_param.database).isFile()) {
        showError(QStringLiteral("Arquivo de Banco de Dados  >>   ") + QFileInfo(m_param.database).fileName()
                  + QStringLiteral("   << não encontrado!") + kTailArquivoFaltando);
        ok = false;
    }
    if (!ok)
        m_falhou = true;
    return ok;
}

bool StartUp::iniciaBancoDeDados(TDM& dm)
{
    QString erro;
    // The engine environment is prepared first; any failure, there or in opening, ends in the same
    // server message plus its reason.
    bool ok = FirebirdEnv::prepare(m_pasta, &erro);
    if (ok) {
        if (m_param.database.isEmpty()) {
            erro = QStringLiteral("A primeira linha do arquivo Param.ini (o banco de dados) está vazia.");
            ok = false;
        } else {
            QString motor;
            ok = dm.Conexao.open(ConnectionSettings::load(m_pasta, m_param.database), &motor);
            if (!ok) {
                // The engine's words go to the program's log for support; the user is told
                // in plain words.
                qWarning("database %s not opened: %s", qPrintable(m_param.database), qPrintable(motor));
                erro = motivoConexao(motor, m_param.database);
            }
        }
    }
    if (!ok) {
        showError(kMsgServidor + QStringLiteral("\n\n") + erro);
        m_falhou = true;
        return false;
    }
    // The session database is set only after a successful open, so default Database::session()
    // arguments never reach a closed connection.
    Database::setSession(&dm.Conexao);
    // A database made by an earlier version gets what this one adds (indexes). A failure only
    // costs speed: the start goes on and the next one tries again.
    const AtualizacaoBanco::Resultado atualizacao = AtualizacaoBanco::atualizar(dm.Conexao);
    if (!atualizacao.ok)
        qWarning("database upgrade not done: %s", qPrintable(atualizacao.erro));
    return true;
}

// ------------------------------------------------------------------ first run

QString LimpaCaminhoBanco(const QString& texto)
{
    // Removes one pair of surrounding quotes: "\"C:\x.fdb\"" becomes C:\x.fdb. A lone quote is
    // kept because it is shorter than two characters.
    if (texto.size() >= 2 && texto.startsWith(u'"') && texto.endsWith(u'"'))
        return texto.mid(1, texto.size() - 2);
    return texto;
}

bool GravaParamIniPrimeiraVez(const QString& pastaPrograma, const QString& caminhoBanco, QString* erro)
{
    // QSaveFile writes aside and replaces Param.ini only on commit, so a failed write leaves any
    // existing file untouched.
    QSaveFile f(QDir(pastaPrograma).filePath(QStringLiteral("Param.ini")));
    if (!f.open(QIODevice::WriteOnly)) {
        if (erro)
            *erro = MotivoArquivo::motivo(f);
        return false;
    }
    // Only the first line, the database, is written, ending in CRLF and in the local 8-bit
    // encoding.
    f.write((caminhoBanco + QStringLiteral("\r\n")).toLocal8Bit());
    if (!f.commit()) {
        if (erro)
            *erro = MotivoArquivo::motivo(f);
        return false;
    }
    return true;
}
