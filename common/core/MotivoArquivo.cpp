/*
 * Turns a failed file operation into a short Portuguese reason. A system error number is looked up
 * in kMotivos first. A number that is absent, or zero, falls back to a text chosen by Qt's error
 * kind. For a QFileDevice the number is recovered by matching its error text against
 * qt_error_string for each table entry. When that finds nothing, two checks on the target path
 * stand in for refusals made before any system call.
 */
#include "MotivoArquivo.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <iterator>

namespace MotivoArquivo {

namespace {

// One table entry: an errno value and its reason as UTF-8 text, read with fromUtf8 in motivo.
struct Motivo {
    int codigo;
    const char* texto;
};

// The numbers a file operation gives in practice; the rest fall back to the error's kind.
const Motivo kMotivos[] = {
    {EACCES, "sem permissão"},
    {EPERM, "sem permissão"},
    {EROFS, "o disco está protegido contra gravação"},
    {ENOSPC, "disco cheio"},
#ifdef EDQUOT
    {EDQUOT, "disco cheio (a cota do usuário acabou)"},
#endif
    {ENOENT, "arquivo ou pasta não encontrado"},
    {ENOTDIR, "uma parte do caminho não é uma pasta"},
    {EISDIR, "o caminho é de uma pasta, não de um arquivo"},
    {EEXIST, "o arquivo já existe"},
    {EBUSY, "o arquivo está em uso ou protegido"},
#ifdef ETXTBSY
    {ETXTBSY, "o arquivo está em uso ou protegido"},
#endif
    {EAGAIN, "o arquivo está em uso ou protegido"},
    {EIO, "erro de leitura/gravação no disco"},
    {EFBIG, "o arquivo é grande demais"},
    {ENAMETOOLONG, "o nome do arquivo é longo demais"},
    {EMFILE, "há arquivos abertos demais"},
    {ENFILE, "há arquivos abertos demais"},
    {ENOMEM, "memória insuficiente"},
    {EINVAL, "nome de arquivo inválido"},
#ifdef ELOOP
    {ELOOP, "o caminho tem atalhos demais"},
#endif
    {EXDEV, "o arquivo não pode ser movido para outro disco"},
    {ENXIO, "o dispositivo não está disponível"},
    {ENODEV, "o dispositivo não está disponível"},
#ifdef ESTALE
    {ESTALE, "a pasta de rede não está mais disponível"},
#endif
    {EINTR, "a operação foi interrompida"},
};

// NoError and UnspecifiedError, like any kind not listed, reach the general text at the end.
QString doTipo(QFileDevice::FileError erro)
{
    switch (erro) {
    case QFileDevice::ReadError: return QStringLiteral("erro de leitura");
    case QFileDevice::WriteError: return QStringLiteral("erro de gravação");
    case QFileDevice::FatalError: return QStringLiteral("erro grave no acesso ao arquivo");
    case QFileDevice::ResourceError: return QStringLiteral("faltam recursos ao sistema (disco cheio ou arquivos abertos demais)");
    case QFileDevice::OpenError: return QStringLiteral("o arquivo está em uso ou protegido");
    case QFileDevice::AbortError: return QStringLiteral("a operação foi cancelada");
    case QFileDevice::TimeOutError: return QStringLiteral("o tempo de espera acabou");
    case QFileDevice::RemoveError: return QStringLiteral("o arquivo não pôde ser apagado");
    case QFileDevice::RenameError: return QStringLiteral("o arquivo não pôde ser renomeado");
    case QFileDevice::PositionError: return QStringLiteral("erro de leitura/gravação");
    case QFileDevice::ResizeError: return QStringLiteral("o tamanho do arquivo não pôde ser mudado");
    case QFileDevice::PermissionsError: return QStringLiteral("sem permissão");
    case QFileDevice::CopyError: return QStringLiteral("o arquivo não pôde ser copiado");
    case QFileDevice::NoError:
    case QFileDevice::UnspecifiedError: break;
    }
    return QStringLiteral("erro no acesso ao arquivo");
}

// Linear scan where the first entry with the number wins; nullptr when none has it.
const Motivo* doCodigo(int codigo)
{
    for (const Motivo& m : kMotivos)
        if (m.codigo == codigo)
            return &m;
    return nullptr;
}

} // namespace

QString motivo(QFileDevice::FileError erro, int codigo)
{
    // A zero number skips the lookup. So motivo(WriteError, 0) gives "erro de gravação",
    // motivo(WriteError, ENOSPC) gives "disco cheio", and a number missing from the table also
    // gives "erro de gravação".
    if (const Motivo* m = codigo ? doCodigo(codigo) : nullptr)
        return QString::fromUtf8(m->texto);
    return doTipo(erro);
}

QString motivoSistema(int codigo)
{
    // With UnspecifiedError as the kind, a number missing from the table gives the general "erro
    // no acesso ao arquivo".
    return motivo(QFileDevice::UnspecifiedError, codigo);
}

int codigoDoTexto(const QString& textoDoSistema)
{
    const QString t = textoDoSistema.trimmed();
    if (t.isEmpty())
        return 0;
    for (const Motivo& m : kMotivos) {
        const QString s = qt_error_string(m.codigo);
        // Accepts the system text alone or at the end after ": ", so a prefix before it does not
        // hide the number. Entries whose system text is empty are skipped, since ": " alone would
        // match any text ending that way.
        if (!s.isEmpty() && (t == s || t.endsWith(QStringLiteral(": ") + s)))
            return m.codigo;
    }
    return 0;
}

QString motivo(const QFileDevice& f)
{
    // Qt keeps the system's number only in its text, made from that number with the same call.
    if (const int codigo = codigoDoTexto(f.errorString()))
        return motivo(f.error(), codigo);
    // Qt's own refusals, before the system is asked (a save over a folder or a read-only file).
    const QFileInfo alvo(f.fileName());
    // The path checks run only when the device has a name; a folder in place of the file reads as
    // EISDIR.
    if (!f.fileName().isEmpty() && alvo.isDir())
        return motivo(f.error(), EISDIR);
    // Only a QSaveFile over an existing file that can't be written reads as EACCES; other devices
    // get the kind's text.
    if (!f.fileName().isEmpty() && alvo.exists() && qobject_cast<const QSaveFile*>(&f) && !alvo.isWritable())
        return motivo(f.error(), EACCES);
    return doTipo(f.error());
}

} // namespace MotivoArquivo
