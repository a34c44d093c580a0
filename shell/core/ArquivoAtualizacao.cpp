#include "ArquivoAtualizacao.h"

#include "SafeFile.h"
#include "MotivoArquivo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <QHash>

#include <array>

#include <archive.h>
#include <archive_entry.h>

namespace ArquivoAtualizacao {

namespace {

struct Leitor {
    archive* a = nullptr;
    Leitor() : a(archive_read_new())
    {
        archive_read_support_format_all(a);
        archive_read_support_filter_all(a);
    }
    ~Leitor() { archive_read_free(a); }
    Leitor(const Leitor&) = delete;
    Leitor& operator=(const Leitor&) = delete;
};

QString nomeDaEntrada(archive_entry* e)
{
    if (const char* u = archive_entry_pathname_utf8(e))
        return QString::fromUtf8(u);
    if (const char* p = archive_entry_pathname(e))
        return QString::fromLocal8Bit(p);
    return {};
}

// "a\b//./c/" → "a/b/c": the path inside the program's folder.
QString caminhoRelativo(const QString& nome)
{
    QString n = nome;
    n.replace(u'\\', u'/');
    QStringList partes;
    for (const QString& p : n.split(u'/'))
        if (!p.isEmpty() && p != QLatin1String("."))
            partes << p;
    return partes.join(u'/');
}

// Work folder of the installation, and the folders an archive may not reach.
const QString kTrabalho = QStringLiteral(".atualizacao");

bool mesmoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The last bytes of the file, as they are on disk.
QByteArray finalDoArquivo(const QString& arquivo, qint64 n)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    f.seek(qMax<qint64>(0, f.size() - n));
    return f.read(n);
}

quint32 crc32(const char* dados, qsizetype n, quint32 crc = 0)
{
    static const auto tabela = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (qsizetype i = 0; i < n; ++i)
        crc = tabela[(crc ^ quint8(dados[i])) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// A little-endian 32-bit number at p.
quint32 le32(const QByteArray& b, qsizetype p)
{
    return quint8(b[p]) | quint32(quint8(b[p + 1])) << 8 | quint32(quint8(b[p + 2])) << 16 | quint32(quint8(b[p + 3])) << 24;
}

// A RAR 5 number: seven bits a byte, lowest first, the high bit set on all but the last.
// False when the bytes end first or it runs longer than a 64-bit number.
bool numeroRar5(const QByteArray& b, qsizetype& p, quint64& v)
{
    v = 0;
    for (int desloc = 0; desloc < 64 && p < b.size(); desloc += 7) {
        const quint8 c = quint8(b[p++]);
        v |= quint64(c & 0x7f) << desloc;
        if (!(c & 0x80))
            return true;
    }
    return false;
}

// A RAR 5 archive is whole when walking its blocks from the signature — each header's
// CRC32, its size and the size of the data after it — reaches the end-of-archive block
// (type 5) of its last volume. What an entry's data holds is stepped over, never read as
// a header, so bytes in it that look like the end block don't make a cut archive whole.
// `crcs`: the CRC32 each whole file's header gives for its data, by its name in lower case.
bool rar5Completo(const QString& arquivo, QHash<QString, quint32>* crcs = nullptr)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The signature opens the archive, after a self-extracting program if there is one.
    static const QByteArray assinatura("Rar!\x1a\x07\x01\x00", 8);
    const QByteArray inicio = f.read(qint64(1) << 20);
    const qsizetype at = inicio.indexOf(assinatura);
    if (at < 0)
        return false;
    const qint64 tamanhoArquivo = f.size();
    qint64 pos = at + assinatura.size();
    // The format keeps a header within 2 MB.
    constexpr quint64 maiorCabecalho = quint64(2) << 20;
    while (pos < tamanhoArquivo) {
        // CRC32 (4 bytes), then the header's size (a number of at most 3 bytes, by the
        // limit above), then that many bytes of header.
        if (!f.seek(pos))
            return false;
        const QByteArray prefixo = f.read(4 + 3);
        qsizetype p = 4;
        quint64 tamanho = 0;
        if (prefixo.size() < 5 || !numeroRar5(prefixo, p, tamanho) || tamanho == 0 || tamanho > maiorCabecalho)
            return false;
        const quint32 crcGuardado = le32(prefixo, 0);
        if (!f.seek(pos + p))
            return false;
        const QByteArray cabecalho = f.read(qint64(tamanho));
        if (cabecalho.size() != qsizetype(tamanho))
            return false;
        // The CRC covers the size and the header.
        if (crc32(cabecalho.constData(), cabecalho.size(), crc32(prefixo.constData() + 4, p - 4)) != crcGuardado)
            return false;
        qsizetype q = 0;
        quint64 tipo = 0, flags = 0, extra = 0, dados = 0;
        if (!numeroRar5(cabecalho, q, tipo) || !numeroRar5(cabecalho, q, flags))
            return false;
        if ((flags & 0x0001) && !numeroRar5(cabecalho, q, extra))
            return false;
        if ((flags & 0x0002) && !numeroRar5(cabecalho, q, dados))
            return false;
        if (tipo == 5) {
            // End of archive; its flag 0x0001 says another volume follows.
            quint64 fim = 0;
            return numeroRar5(cabecalho, q, fim) && !(fim & 0x0001);
        }
        // Headers after an encryption header can't be walked without the password.
        if (tipo == 4)
            return false;
        // A file (type 2), not split across volumes (header flags 0x0008, 0x0010): file flags,
        // unpacked size, attributes, the time (file flag 0x0002), the data's CRC32 (file flag
        // 0x0004), compression, host, the name.
        quint64 flagsArquivo = 0, ignorado = 0, tamanhoNome = 0;
        if (crcs && tipo == 2 && !(flags & 0x0018) && numeroRar5(cabecalho, q, flagsArquivo) && (flagsArquivo & 0x0004)
            && !(flagsArquivo & 0x0001) && numeroRar5(cabecalho, q, ignorado) && numeroRar5(cabecalho, q, ignorado)) {
            if (flagsArquivo & 0x0002)
                q += 4;
            const qsizetype posCrc = q;
            q += 4;
            if (q <= cabecalho.size() && numeroRar5(cabecalho, q, ignorado) && numeroRar5(cabecalho, q, ignorado)
                && numeroRar5(cabecalho, q, tamanhoNome) && tamanhoNome <= quint64(cabecalho.size() - q))
                crcs->insert(caminhoRelativo(QString::fromUtf8(cabecalho.mid(q, qsizetype(tamanhoNome)))).toLower(),
                             le32(cabecalho, posCrc));
        }
        const qint64 depois = pos + p + qint64(tamanho);
        if (dados > quint64(tamanhoArquivo - depois))
            return false;
        pos = depois + qint64(dados);
    }
    return false;
}

// A RAR (before version 5) archive is whole when walking its blocks from the marker — each
// block's header size, and the packed data a file block carries after it — reaches an
// end-of-archive block (type 0x7b, its header CRC right) that is not followed by another
// volume. An entry's data is stepped over, never read as a block.
// `crcs`: the CRC32 each whole file's header gives for its data, by its name in lower case.
bool rar4Completo(const QString& arquivo, QHash<QString, quint32>* crcs = nullptr)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray marca("Rar!\x1a\x07\x00", 7);
    const QByteArray inicio = f.read(qint64(1) << 20);
    const qsizetype at = inicio.indexOf(marca);
    if (at < 0)
        return false;
    const qint64 tamanhoArquivo = f.size();
    qint64 pos = at + marca.size();
    while (pos < tamanhoArquivo) {
        // HEAD_CRC (2), HEAD_TYPE (1), HEAD_FLAGS (2), HEAD_SIZE (2), then the rest of the header.
        if (!f.seek(pos))
            return false;
        const QByteArray base = f.read(7);
        if (base.size() < 7)
            return false;
        const quint8 tipo = quint8(base[2]);
        const quint16 flags = quint8(base[3]) | quint16(quint8(base[4])) << 8;
        const quint16 tamanho = quint8(base[5]) | quint16(quint8(base[6])) << 8;
        if (tamanho < 7 || !f.seek(pos))
            return false;
        const QByteArray cabecalho = f.read(tamanho);
        if (cabecalho.size() != tamanho)
            return false;
        if (tipo == 0x7b) {
            // End of archive; its flag 0x0001 says another volume follows.
            const quint16 crc = quint8(base[0]) | quint16(quint8(base[1])) << 8;
            return (crc32(cabecalho.constData() + 2, tamanho - 2) & 0xffff) == crc && !(flags & 0x0001);
        }
        // A file block (0x74), not split across volumes (0x0001, 0x0002), not encrypted (0x0004),
        // not a folder (0x00e0): PACK_SIZE, UNP_SIZE, HOST_OS, FILE_CRC at 16, …, NAME_SIZE at 26,
        // the high halves of the sizes (0x0100), the name (with 0x0200, a second form after a zero).
        if (crcs && tipo == 0x74 && !(flags & 0x0007) && (flags & 0x00e0) != 0x00e0 && tamanho >= 32) {
            const int tamanhoNome = quint8(cabecalho[26]) | int(quint8(cabecalho[27])) << 8;
            const int inicioNome = (flags & 0x0100) ? 40 : 32;
            if (inicioNome + tamanhoNome <= tamanho) {
                QByteArray nome = cabecalho.mid(inicioNome, tamanhoNome);
                if (const qsizetype zero = nome.indexOf('\0'); zero >= 0)
                    nome.truncate(zero);
                crcs->insert(caminhoRelativo(QString::fromLocal8Bit(nome)).toLower(), le32(cabecalho, 16));
            }
        }
        quint64 dados = 0;
        if (flags & 0x8000) {
            // A long block: the size of what follows the header (a file's packed size).
            if (tamanho < 11)
                return false;
            dados = le32(cabecalho, 7);
            // A file or service block of 4 GB or more keeps the high half further on.
            if ((tipo == 0x74 || tipo == 0x7a) && (flags & 0x0100)) {
                if (tamanho < 36)
                    return false;
                dados |= quint64(le32(cabecalho, 32)) << 32;
            }
        }
        const qint64 depois = pos + tamanho;
        if (dados > quint64(tamanhoArquivo - depois))
            return false;
        pos = depois + qint64(dados);
    }
    return false;
}

// The central directory's end record, within the last 64 KB (its comment) and 22 bytes.
bool zipTemFim(const QString& arquivo)
{
    const QByteArray fim = finalDoArquivo(arquivo, 65535 + 22);
    const qsizetype at = fim.lastIndexOf(QByteArray("PK\x05\x06", 4));
    return at >= 0 && fim.size() - at >= 22;
}

const QString kCortado = QStringLiteral("o arquivo está danificado: termina antes do fim (a cópia ou o download foi interrompido)");

// A reader stops quietly where the bytes run out between two entries, as when a download
// was cut short there: an archive counts as whole only when it ends the way its format
// ends one. `noFim`: bytes the reader took in the call that found the end.
// Empty when whole; otherwise what is missing.
QString fimDoArquivo(archive* a, const QString& arquivo, qint64 noFim)
{
    const int formato = archive_format(a);
    switch (formato & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_TAR:
        // Two blocks of zeros close a tar archive.
        if (noFim >= 1024)
            return {};
        break;
    case ARCHIVE_FORMAT_CPIO:
        // The entry named TRAILER!!! closes it.
        if (noFim > 0)
            return {};
        break;
    case ARCHIVE_FORMAT_ZIP:
        if (archive_filter_count(a) <= 1 && zipTemFim(arquivo))
            return {};
        break;
    case ARCHIVE_FORMAT_RAR:
        if (rar4Completo(arquivo))
            return {};
        break;
    case ARCHIVE_FORMAT_RAR_V5:
        if (rar5Completo(arquivo))
            return {};
        break;
    case ARCHIVE_FORMAT_7ZIP:
        // Its directory is at the end, and nothing of it reads without it.
        return {};
    case ARCHIVE_FORMAT_EMPTY:
        // Nothing at all: the copy or the download never got its bytes.
        break;
    default:
        qWarning("update archive %s: format %s can't be checked whole", qPrintable(arquivo), archive_format_name(a));
        return QStringLiteral("o formato do arquivo não permite conferir se ele está completo (use RAR, ZIP, 7z ou tar)");
    }
    return kCortado;
}

// Whether the archive the reader failed on is cut short. Where the format lets the bytes
// tell (ZIP, RAR), its end is looked for; otherwise the reader's failure says it ran out.
bool cortado(archive* a, const QString& arquivo, const QByteArray& textoDoLeitor)
{
    if (QFileInfo(arquivo).size() == 0)
        return true;
    QFile f(arquivo);
    const QByteArray inicio = f.open(QIODevice::ReadOnly) ? f.read(qint64(1) << 20) : QByteArray();
    const int formato = archive_format(a) & ARCHIVE_FORMAT_BASE_MASK;
    const bool semFiltro = archive_filter_count(a) <= 1;
    if (semFiltro && (formato == ARCHIVE_FORMAT_ZIP || (formato == 0 && inicio.startsWith("PK\x03\x04"))))
        return !zipTemFim(arquivo);
    if (formato == ARCHIVE_FORMAT_RAR_V5 || (formato == 0 && inicio.contains(QByteArray("Rar!\x1a\x07\x01\x00", 8))))
        return !rar5Completo(arquivo);
    if (formato == ARCHIVE_FORMAT_RAR || (formato == 0 && inicio.contains(QByteArray("Rar!\x1a\x07\x00", 7))))
        return !rar4Completo(arquivo);
    const QByteArray t = textoDoLeitor.toLower();
    for (const char* marca : {"truncat", "premature end", "unexpected end", "unexpected eof"})
        if (t.contains(marca))
            return true;
    return false;
}

QString motivoDanificado(const QString& entrada)
{
    return QStringLiteral("o arquivo está danificado: o conteúdo de %1 não confere (o arquivo foi alterado ou a cópia falhou)").arg(entrada);
}

// What the user is told when the reader fails (`entrada`: the entry being read, if any).
// The reader's own text goes to the log.
QString motivoDaFalha(archive* a, const QString& arquivo, const QString& entrada = {})
{
    const char* e = archive_error_string(a);
    const QByteArray texto = e ? QByteArray(e) : QByteArray();
    qWarning("update archive %s%s%s: %s", qPrintable(arquivo), entrada.isEmpty() ? "" : ", entry ", qPrintable(entrada),
             texto.isEmpty() ? "(no reason given)" : texto.constData());
    if (cortado(a, arquivo, texto))
        return kCortado;
    if (!entrada.isEmpty())
        return motivoDanificado(entrada);
    return QStringLiteral("o arquivo está danificado ou não é um arquivo compactado (RAR, ZIP, 7z ou tar)");
}

// What the user is told when an entry can't be written out; the system's own text goes to the log.
QString falhaAoGravar(const QFile& f, const QString& entrada)
{
    qWarning("update file %s: %s", qPrintable(f.fileName()), qPrintable(f.errorString()));
    return QStringLiteral("não foi possível gravar %1: %2").arg(entrada, MotivoArquivo::motivo(f));
}

} // namespace

bool nomeSeguro(const QString& nome)
{
    if (nome.isEmpty() || nome.contains(QChar(0)))
        return false;
    QString n = nome;
    n.replace(u'\\', u'/');
    if (n.startsWith(u'/'))
        return false;
    if (n.size() >= 2 && n[1] == u':' && n[0].isLetter())
        return false;
    const QStringList partes = n.split(u'/');
    for (const QString& p : partes)
        if (p == QLatin1String(".."))
            return false;
    return true;
}

bool nomeProtegido(const QString& caminho)
{
    static const QStringList proprios = {QStringLiteral("Param.ini"), QStringLiteral("Conexao.ini"),
                                         QStringLiteral("firebird"), QStringLiteral("BANCO DE DADOS"),
                                         QStringLiteral("img")};
    const QStringList partes = caminho.split(u'/', Qt::SkipEmptyParts);
    for (const QString& p : partes)
        for (const QString& q : proprios)
            if (mesmoNome(p, q))
                return true;
    // The updater's folder (the archive itself) and the installation's work folder.
    return !partes.isEmpty() && (mesmoNome(partes.first(), QStringLiteral("Atualizador")) || mesmoNome(partes.first(), kTrabalho));
}

Instalacao::Instalacao(const QString& arquivo, const QString& pastaPrograma, Limites limites)
    : m_arquivo(arquivo)
    , m_pasta(QDir(pastaPrograma).absolutePath())
    , m_limites(limites)
{
}

Instalacao::~Instalacao()
{
    // Neither concluded nor undone (an early return of the caller): the folder goes back.
    if (!m_concluida)
        desfaz();
}

QString Instalacao::trabalho() const
{
    return QDir(m_pasta).filePath(kTrabalho);
}

QString Instalacao::novos() const
{
    return trabalho() + QStringLiteral("/novos");
}

QString Instalacao::anteriores() const
{
    return trabalho() + QStringLiteral("/anteriores");
}

void Instalacao::recuperaInterrompida()
{
    // Files set aside by an installation that never ended go back to their places.
    const QString base = anteriores();
    if (QFileInfo(base).isDir() && !QFileInfo(base).isSymLink()) {
        QDirIterator it(base, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString de = it.next();
            const QString rel = QDir(base).relativeFilePath(de);
            const QString para = QDir(m_pasta).filePath(rel);
            QDir().mkpath(QFileInfo(para).absolutePath());
            SafeFile::replace(de, para);
        }
    }
    QDir(trabalho()).removeRecursively();
}

bool Instalacao::prepara()
{
    m_arquivos.clear();
    m_movidos.clear();
    m_pastasCriadas.clear();
    if (QFileInfo(trabalho()).isSymLink()) {
        m_erro = QStringLiteral("a pasta %1 é um vínculo").arg(kTrabalho);
        return false;
    }
    recuperaInterrompida();
    if (!extrai() || !verificaDestinos()) {
        QDir(trabalho()).removeRecursively();
        m_arquivos.clear();
        return false;
    }
    m_preparada = true;
    return true;
}

bool Instalacao::extrai()
{
    Leitor l;
    if (!QFile(m_arquivo).open(QIODevice::ReadOnly)) {
        m_erro = QStringLiteral("não foi possível abrir o arquivo");
        return false;
    }
    if (archive_read_open_filename(l.a, QFile::encodeName(m_arquivo).constData(), 64 * 1024) != ARCHIVE_OK) {
        m_erro = motivoDaFalha(l.a, m_arquivo);
        return false;
    }
    const QDir destino(novos());
    if (!destino.mkpath(QStringLiteral("."))) {
        m_erro = QStringLiteral("não foi possível criar a pasta %1").arg(novos());
        return false;
    }
    QSet<QString> vistos;
    // The reader doesn't check the CRC of a RAR file stored without compression: the data read
    // is checked here against the CRC its header gives.
    QHash<QString, quint32> crcsRar;
    bool crcsLidos = false;
    qint64 total = 0;
    archive_entry* e = nullptr;
    int st;
    qint64 lido = 0;
    while ((lido = archive_filter_bytes(l.a, 0)), (st = archive_read_next_header(l.a, &e)) == ARCHIVE_OK || st == ARCHIVE_WARN) {
        const QString nome = nomeDaEntrada(e);
        if (!nomeSeguro(nome)) {
            m_erro = QStringLiteral("o arquivo contém um caminho não permitido (%1)").arg(nome);
            return false;
        }
        const auto tipo = archive_entry_filetype(e);
        if ((tipo != AE_IFREG && tipo != AE_IFDIR) || (tipo == AE_IFREG && archive_entry_hardlink(e))) {
            m_erro = QStringLiteral("o arquivo contém uma entrada que não é arquivo comum (%1)").arg(nome);
            return false;
        }
        const QString rel = caminhoRelativo(nome);
        if (tipo == AE_IFDIR || rel.isEmpty()) {
            archive_read_data_skip(l.a);
            continue;
        }
        if (nomeProtegido(rel)) {
            m_erro = QStringLiteral("o arquivo substituiria configurações ou dados da instalação (%1)").arg(nome);
            return false;
        }
        if (vistos.contains(rel.toLower())) {
            m_erro = QStringLiteral("o arquivo contém %1 mais de uma vez").arg(rel);
            return false;
        }
        vistos.insert(rel.toLower());

        const QString caminho = destino.filePath(rel);
        if (!QDir().mkpath(QFileInfo(caminho).absolutePath())) {
            m_erro = QStringLiteral("não foi possível criar a pasta de %1").arg(rel);
            return false;
        }
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_erro = falhaAoGravar(f, rel);
            return false;
        }
        if (!crcsLidos) {
            crcsLidos = true;
            const int formato = archive_format(l.a) & ARCHIVE_FORMAT_BASE_MASK;
            if (formato == ARCHIVE_FORMAT_RAR)
                rar4Completo(m_arquivo, &crcsRar);
            else if (formato == ARCHIVE_FORMAT_RAR_V5)
                rar5Completo(m_arquivo, &crcsRar);
        }
        qint64 tamanho = 0;
        quint32 crc = 0;
        char buf[64 * 1024];
        la_ssize_t n;
        // The format's checksum is checked as the data is read: a damaged entry ends in an error.
        while ((n = archive_read_data(l.a, buf, sizeof buf)) > 0) {
            crc = crc32(buf, n, crc);
            tamanho += n;
            total += n;
            if (tamanho > m_limites.porArquivo || total > m_limites.total) {
                m_erro = QStringLiteral("o arquivo é maior do que o permitido para uma atualização (%1)").arg(rel);
                return false;
            }
            if (f.write(buf, n) != n) {
                m_erro = falhaAoGravar(f, rel);
                return false;
            }
        }
        if (n < 0) {
            m_erro = motivoDaFalha(l.a, m_arquivo, rel);
            return false;
        }
        if (const auto it = crcsRar.constFind(rel.toLower()); it != crcsRar.cend() && *it != crc) {
            qWarning("update archive %s, entry %s: CRC32 %08x, its header gives %08x", qPrintable(m_arquivo), qPrintable(rel), crc, *it);
            m_erro = motivoDanificado(rel);
            return false;
        }
        if (archive_entry_size_is_set(e) && archive_entry_size(e) != tamanho) {
            m_erro = QStringLiteral("%1 está incompleto no arquivo").arg(rel);
            return false;
        }
        if (!f.flush()) {
            m_erro = falhaAoGravar(f, rel);
            return false;
        }
        f.close();
        if (archive_entry_perm(e) & 0111)
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        m_arquivos << rel;
    }
    if (st != ARCHIVE_EOF) {
        m_erro = motivoDaFalha(l.a, m_arquivo);
        return false;
    }
    m_erro = fimDoArquivo(l.a, m_arquivo, archive_filter_bytes(l.a, 0) - lido);
    return m_erro.isEmpty();
}

bool Instalacao::verificaDestinos()
{
    // Every step from the program's folder to each file: an existing link is never gone
    // through (nor replaced), an existing file never stands where a folder must be.
    const QDir pasta(m_pasta);
    for (const QString& rel : std::as_const(m_arquivos)) {
        const QStringList partes = rel.split(u'/');
        QString caminho;
        for (int i = 0; i < partes.size(); ++i) {
            caminho += (i ? QStringLiteral("/") : QString()) + partes[i];
            const QFileInfo fi(pasta.filePath(caminho));
            if (fi.isSymLink()) {
                m_erro = QStringLiteral("%1 é um vínculo na pasta do programa; a atualização não grava através dele").arg(caminho);
                return false;
            }
            const bool ultimo = i == partes.size() - 1;
            if (fi.exists() && (ultimo ? fi.isDir() : !fi.isDir())) {
                m_erro = QStringLiteral("%1 já existe na pasta do programa com outro tipo").arg(caminho);
                return false;
            }
        }
    }
    return true;
}

bool Instalacao::instala()
{
    if (!m_preparada) {
        m_erro = QStringLiteral("a atualização não foi preparada");
        return false;
    }
    const QDir pasta(m_pasta);
    for (const QString& rel : std::as_const(m_arquivos)) {
        const QString destino = pasta.filePath(rel);
        const QString novo = QDir(novos()).filePath(rel);
        // Folders made here, outermost first, so that an undo can take them away.
        QStringList faltando;
        for (QFileInfo d(QFileInfo(destino).absolutePath()); !d.exists(); d = QFileInfo(d.absolutePath()))
            faltando.prepend(d.absoluteFilePath());
        for (const QString& d : faltando) {
            if (!QDir().mkdir(d)) {
                m_erro = QStringLiteral("não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(d));
                desfaz();
                return false;
            }
            m_pastasCriadas << d;
        }
        Movido m{destino, {}};
        QString porque;
        if (QFileInfo::exists(destino)) {
            m.anterior = QDir(anteriores()).filePath(rel);
            QFile::setPermissions(novo, QFile::permissions(destino) | QFile::permissions(novo));
            if (!QDir().mkpath(QFileInfo(m.anterior).absolutePath()) || !SafeFile::replace(destino, m.anterior, &porque)) {
                m_erro = QStringLiteral("não foi possível substituir %1: %2").arg(rel, porque);
                desfaz();
                return false;
            }
        }
        if (!SafeFile::replace(novo, destino, &porque)) {
            if (!m.anterior.isEmpty())
                SafeFile::replace(m.anterior, destino);
            m_erro = QStringLiteral("não foi possível gravar %1: %2").arg(rel, porque);
            desfaz();
            return false;
        }
        m_movidos.push_back(m);
    }
    return true;
}

void Instalacao::desfaz()
{
    for (auto it = m_movidos.rbegin(); it != m_movidos.rend(); ++it) {
        if (it->anterior.isEmpty())
            QFile::remove(it->destino);
        else
            SafeFile::replace(it->anterior, it->destino);
    }
    m_movidos.clear();
    for (auto it = m_pastasCriadas.crbegin(); it != m_pastasCriadas.crend(); ++it)
        QDir().rmdir(*it);
    m_pastasCriadas.clear();
    if (m_preparada)
        QDir(trabalho()).removeRecursively();
    m_preparada = false;
}

void Instalacao::conclui()
{
    m_movidos.clear();
    m_pastasCriadas.clear();
    QDir(trabalho()).removeRecursively();
    m_preparada = false;
    m_concluida = true;
}

} // namespace ArquivoAtualizacao
