// The checks of an update archive: the container reaches its own end, its compression's
// checksums hold, and what the user is told when they don't. The installation that uses them
// is ArquivoAtualizacao.cpp.

#include "ConferenciaArquivo.h"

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
#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>

namespace ArquivoAtualizacao::Conferencia {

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

quint32 crc32(const char* dados, qsizetype n, quint32 crc)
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


// The file's last bytes are a RAR 5 end block (its CRC right, no volume after it).
bool terminaComFimRar5(const QString& arquivo)
{
    const QByteArray b = finalDoArquivo(arquivo, 8);
    return b.size() == 8 && quint8(b[4]) == 3 && quint8(b[5]) == 5 && !(quint8(b[7]) & 0x01)
        && crc32(b.constData() + 4, 4) == le32(b, 0);
}

// The file's last bytes are a RAR 4 end block of the common form (seven bytes, its CRC right,
// no volume after it).
bool terminaComFimRar4(const QString& arquivo)
{
    const QByteArray b = finalDoArquivo(arquivo, 7);
    return b.size() == 7 && quint8(b[2]) == 0x7b && !(quint8(b[3]) & 0x01) && quint8(b[5]) == 7 && quint8(b[6]) == 0
        && (crc32(b.constData() + 2, 5) & 0xffff) == (quint8(b[0]) | quint32(quint8(b[1])) << 8);
}

// A RAR 5 archive is whole when walking its blocks from the signature — each header's
// CRC32, its size and the size of the data after it — reaches the end-of-archive block
// (type 5) of its last volume. What an entry's data holds is stepped over, never read as
// a header, so bytes in it that look like the end block don't make a cut archive whole.
// A header whose CRC or numbers don't agree is damage, wherever the file ends.
// `crcs`: the CRC32 each whole file's header gives for its data, by its name in lower case.
FimRar rar5Fim(const QString& arquivo, QHash<QString, quint32>* crcs)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return FimRar::Danificado;
    // The signature opens the archive, after a self-extracting program if there is one.
    static const QByteArray assinatura("Rar!\x1a\x07\x01\x00", 8);
    const QByteArray inicio = f.read(qint64(1) << 20);
    const qsizetype at = inicio.indexOf(assinatura);
    if (at < 0)
        return FimRar::Danificado;
    const qint64 tamanhoArquivo = f.size();
    // Bytes run out: cut short, unless the file still ends with the end block (a size in a
    // header was damaged into one beyond the end).
    const auto faltou = [&] { return terminaComFimRar5(arquivo) ? FimRar::Danificado : FimRar::Cortado; };
    qint64 pos = at + assinatura.size();
    // The format keeps a header within 2 MB.
    constexpr quint64 maiorCabecalho = quint64(2) << 20;
    while (pos < tamanhoArquivo) {
        // CRC32 (4 bytes), then the header's size (a number of at most 3 bytes, by the
        // limit above), then that many bytes of header.
        if (!f.seek(pos))
            return faltou();
        const QByteArray prefixo = f.read(4 + 3);
        qsizetype p = 4;
        quint64 tamanho = 0;
        if (prefixo.size() < 5)
            return faltou();
        if (!numeroRar5(prefixo, p, tamanho)) {
            if (prefixo.size() < 7)
                return faltou();
            return FimRar::Danificado;
        }
        if (tamanho == 0 || tamanho > maiorCabecalho)
            return FimRar::Danificado;
        const quint32 crcGuardado = le32(prefixo, 0);
        if (!f.seek(pos + p))
            return faltou();
        const QByteArray cabecalho = f.read(qint64(tamanho));
        if (cabecalho.size() != qsizetype(tamanho))
            return faltou();
        // The CRC covers the size and the header.
        if (crc32(cabecalho.constData(), cabecalho.size(), crc32(prefixo.constData() + 4, p - 4)) != crcGuardado)
            return FimRar::Danificado;
        qsizetype q = 0;
        quint64 tipo = 0, flags = 0, extra = 0, dados = 0;
        if (!numeroRar5(cabecalho, q, tipo) || !numeroRar5(cabecalho, q, flags))
            return FimRar::Danificado;
        if ((flags & 0x0001) && !numeroRar5(cabecalho, q, extra))
            return FimRar::Danificado;
        if ((flags & 0x0002) && !numeroRar5(cabecalho, q, dados))
            return FimRar::Danificado;
        if (tipo == 5) {
            // End of archive; its flag 0x0001 says another volume follows.
            quint64 fim = 0;
            if (!numeroRar5(cabecalho, q, fim))
                return FimRar::Danificado;
            return (fim & 0x0001) ? FimRar::Cortado : FimRar::Inteiro;
        }
        // Headers after an encryption header can't be walked without the password.
        if (tipo == 4)
            return FimRar::Danificado;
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
            return faltou();
        pos = depois + qint64(dados);
    }
    return FimRar::Cortado;
}

// A RAR (before version 5) archive is whole when walking its blocks from the marker — each
// block's header size, and the packed data a file block carries after it — reaches an
// end-of-archive block (type 0x7b, its header CRC right) that is not followed by another
// volume. An entry's data is stepped over, never read as a block.
// The archive, file and service headers' CRC is checked: one that doesn't agree is damage.
// `crcs`: the CRC32 each whole file's header gives for its data, by its name in lower case.
FimRar rar4Fim(const QString& arquivo, QHash<QString, quint32>* crcs)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return FimRar::Danificado;
    static const QByteArray marca("Rar!\x1a\x07\x00", 7);
    const QByteArray inicio = f.read(qint64(1) << 20);
    const qsizetype at = inicio.indexOf(marca);
    if (at < 0)
        return FimRar::Danificado;
    const qint64 tamanhoArquivo = f.size();
    const auto faltou = [&] { return terminaComFimRar4(arquivo) ? FimRar::Danificado : FimRar::Cortado; };
    qint64 pos = at + marca.size();
    while (pos < tamanhoArquivo) {
        // HEAD_CRC (2), HEAD_TYPE (1), HEAD_FLAGS (2), HEAD_SIZE (2), then the rest of the header.
        if (!f.seek(pos))
            return faltou();
        const QByteArray base = f.read(7);
        if (base.size() < 7)
            return faltou();
        const quint8 tipo = quint8(base[2]);
        const quint16 flags = quint8(base[3]) | quint16(quint8(base[4])) << 8;
        const quint16 tamanho = quint8(base[5]) | quint16(quint8(base[6])) << 8;
        if (tamanho < 7)
            return FimRar::Danificado;
        if (!f.seek(pos))
            return faltou();
        const QByteArray cabecalho = f.read(tamanho);
        if (cabecalho.size() != tamanho)
            return faltou();
        const quint16 crc = quint8(base[0]) | quint16(quint8(base[1])) << 8;
        if ((tipo == 0x73 || tipo == 0x74 || tipo == 0x7a || tipo == 0x7b)
            && (crc32(cabecalho.constData() + 2, tamanho - 2) & 0xffff) != crc)
            return FimRar::Danificado;
        if (tipo == 0x7b) {
            // End of archive; its flag 0x0001 says another volume follows.
            return (flags & 0x0001) ? FimRar::Cortado : FimRar::Inteiro;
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
                return FimRar::Danificado;
            dados = le32(cabecalho, 7);
            // A file or service block of 4 GB or more keeps the high half further on.
            if ((tipo == 0x74 || tipo == 0x7a) && (flags & 0x0100)) {
                if (tamanho < 36)
                    return FimRar::Danificado;
                dados |= quint64(le32(cabecalho, 32)) << 32;
            }
        }
        const qint64 depois = pos + tamanho;
        if (dados > quint64(tamanhoArquivo - depois))
            return faltou();
        pos = depois + qint64(dados);
    }
    return FimRar::Cortado;
}

// The central directory's end record, within the last 64 KB (its comment) and 22 bytes.
bool zipTemFim(const QString& arquivo)
{
    const QByteArray fim = finalDoArquivo(arquivo, 65535 + 22);
    const qsizetype at = fim.lastIndexOf(QByteArray("PK\x05\x06", 4));
    return at >= 0 && fim.size() - at >= 22;
}

// The kinds of archive an update may come in: each keeps a checksum of its files' data (RAR,
// ZIP, 7z) or of the whole stream (gzip, xz, bzip2) that is checked before anything is installed.
const QString kTiposAceitos = QStringLiteral("RAR, ZIP, 7z, tar.gz, tar.xz ou tar.bz2");

const QString kCortado = QStringLiteral("o arquivo está danificado: termina antes do fim (a cópia ou o download foi interrompido)");
const QString kRarDanificado =
    QStringLiteral("o arquivo está danificado: um cabeçalho não confere (o arquivo foi alterado ou a cópia falhou)");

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
    case ARCHIVE_FORMAT_RAR_V5:
        switch ((formato & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_RAR ? rar4Fim(arquivo) : rar5Fim(arquivo)) {
        case FimRar::Inteiro:
            return {};
        case FimRar::Danificado:
            return kRarDanificado;
        case FimRar::Cortado:
            break;
        }
        break;
    case ARCHIVE_FORMAT_7ZIP:
        // Its directory is at the end, and nothing of it reads without it.
        return {};
    case ARCHIVE_FORMAT_EMPTY:
        // Nothing at all: the copy or the download never got its bytes.
        break;
    default:
        qWarning("update archive %s: format %s can't be checked whole", qPrintable(arquivo), archive_format_name(a));
        return QStringLiteral("o formato do arquivo não permite conferir se ele está completo (use %1)").arg(kTiposAceitos);
    }
    return kCortado;
}


// The compressions whose own checksums are checked before anything is installed; an archive
// in any other (compress, lzma, zstd, lz4 …) is refused.
bool compressaoConferida(int filtro)
{
    return filtro == ARCHIVE_FILTER_GZIP || filtro == ARCHIVE_FILTER_XZ || filtro == ARCHIVE_FILTER_BZIP2;
}

// The compression between the file and the archive's format (ARCHIVE_FILTER_NONE for none),
// or -1 when there are several, one inside another.
int compressaoDe(archive* a)
{
    const int n = archive_filter_count(a);
    if (n <= 1)
        return ARCHIVE_FILTER_NONE;
    return n == 2 ? archive_filter_code(a, 0) : -1;
}

// The compression the file's first bytes name, for when the reader could not even open it
// (the whole of a small stream is read at the open, and a fault in it fails the open).
int compressaoPelosBytes(const QString& arquivo)
{
    QFile f(arquivo);
    const QByteArray b = f.open(QIODevice::ReadOnly) ? f.read(6) : QByteArray();
    if (b.startsWith("\x1f\x8b"))
        return ARCHIVE_FILTER_GZIP;
    if (b.startsWith(QByteArray("\xfd" "7zXZ\x00", 6)))
        return ARCHIVE_FILTER_XZ;
    if (b.startsWith("BZh"))
        return ARCHIVE_FILTER_BZIP2;
    return ARCHIVE_FILTER_NONE;
}

// Reads the whole file through the decompressor, checking every checksum the compression
// keeps: each gzip member's CRC32 and length; each xz block's check, its index and stream
// footer; each bzip2 block's CRC and the stream's. The reader of the archive stops at the
// archive's own end and never looks at these. Members or streams one after another are read
// as one; any other bytes after the last are damage. `limite`: the most it may give out.
Compressao conferirCompressao(const QString& arquivo, int filtro, qint64 limite)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return Compressao::Danificada;
    std::vector<char> entrada(64 * 1024), saida(256 * 1024);
    qint64 produzido = 0;
    // Next input: false at the end of the file.
    const auto ler = [&](const char*& p, size_t& n) {
        const qint64 lido = f.read(entrada.data(), qint64(entrada.size()));
        p = entrada.data();
        n = lido > 0 ? size_t(lido) : 0;
        return lido > 0;
    };

    if (filtro == ARCHIVE_FILTER_GZIP) {
        z_stream z{};
        if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
            return Compressao::Danificada;
        Compressao r = Compressao::Integra;
        bool aberto = false, cheia = false;
        for (;;) {
            if (z.avail_in == 0 && !cheia) {
                const char* p = nullptr;
                size_t n = 0;
                if (!ler(p, n)) {
                    r = aberto ? Compressao::Cortada : Compressao::Integra;
                    break;
                }
                z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p));
                z.avail_in = uInt(n);
            }
            aberto = true;
            z.next_out = reinterpret_cast<Bytef*>(saida.data());
            z.avail_out = uInt(saida.size());
            const int st = inflate(&z, Z_NO_FLUSH);
            produzido += qint64(saida.size() - z.avail_out);
            cheia = z.avail_out == 0;
            if (produzido > limite) {
                r = Compressao::Grande;
                break;
            }
            if (st == Z_STREAM_END) {
                // The member's trailer agreed; another member may follow.
                inflateReset(&z);
                aberto = false;
                cheia = false;
            } else if (st != Z_OK && st != Z_BUF_ERROR) {
                r = Compressao::Danificada;
                break;
            }
        }
        inflateEnd(&z);
        return r;
    }

    if (filtro == ARCHIVE_FILTER_XZ) {
        lzma_stream s = LZMA_STREAM_INIT;
        // A stream that keeps no check of its data can't be told whole.
        if (lzma_stream_decoder(&s, UINT64_MAX, LZMA_CONCATENATED | LZMA_TELL_NO_CHECK | LZMA_TELL_UNSUPPORTED_CHECK) != LZMA_OK)
            return Compressao::Danificada;
        Compressao r = Compressao::Integra;
        bool fim = false, cheia = false;
        for (;;) {
            if (s.avail_in == 0 && !fim && !cheia) {
                const char* p = nullptr;
                size_t n = 0;
                fim = !ler(p, n);
                s.next_in = reinterpret_cast<const uint8_t*>(p);
                s.avail_in = n;
            }
            s.next_out = reinterpret_cast<uint8_t*>(saida.data());
            s.avail_out = saida.size();
            const lzma_ret st = lzma_code(&s, fim ? LZMA_FINISH : LZMA_RUN);
            produzido += qint64(saida.size() - s.avail_out);
            cheia = s.avail_out == 0;
            if (produzido > limite) {
                r = Compressao::Grande;
                break;
            }
            if (st == LZMA_STREAM_END)
                break;
            if (st == LZMA_NO_CHECK || st == LZMA_UNSUPPORTED_CHECK) {
                r = Compressao::SemConferencia;
                break;
            }
            if (st == LZMA_BUF_ERROR && fim) {
                r = Compressao::Cortada;
                break;
            }
            if (st != LZMA_OK && st != LZMA_BUF_ERROR) {
                r = Compressao::Danificada;
                break;
            }
        }
        lzma_end(&s);
        return r;
    }

    if (filtro == ARCHIVE_FILTER_BZIP2) {
        bz_stream b{};
        if (BZ2_bzDecompressInit(&b, 0, 0) != BZ_OK)
            return Compressao::Danificada;
        Compressao r = Compressao::Integra;
        bool aberto = false, cheia = false;
        for (;;) {
            if (b.avail_in == 0 && !cheia) {
                const char* p = nullptr;
                size_t n = 0;
                if (!ler(p, n)) {
                    r = aberto ? Compressao::Cortada : Compressao::Integra;
                    break;
                }
                b.next_in = const_cast<char*>(p);
                b.avail_in = unsigned(n);
            }
            aberto = true;
            b.next_out = saida.data();
            b.avail_out = unsigned(saida.size());
            const int st = BZ2_bzDecompress(&b);
            produzido += qint64(saida.size() - b.avail_out);
            cheia = b.avail_out == 0;
            if (produzido > limite) {
                r = Compressao::Grande;
                break;
            }
            if (st == BZ_STREAM_END) {
                // The stream's CRC agreed; another stream may follow.
                char* resto = b.next_in;
                const unsigned nResto = b.avail_in;
                BZ2_bzDecompressEnd(&b);
                b = bz_stream{};
                if (BZ2_bzDecompressInit(&b, 0, 0) != BZ_OK)
                    return Compressao::Danificada;
                b.next_in = resto;
                b.avail_in = nResto;
                aberto = false;
                cheia = false;
            } else if (st != BZ_OK) {
                r = Compressao::Danificada;
                break;
            }
        }
        BZ2_bzDecompressEnd(&b);
        return r;
    }
    return Compressao::SemConferencia;
}

const QString kCompressaoDanificada =
    QStringLiteral("o arquivo está danificado: o conteúdo compactado não confere (o arquivo foi alterado ou a cópia falhou)");
const QString kCompressaoSemConferencia =
    QStringLiteral("o arquivo está compactado de um modo que não permite conferir se ele está íntegro (use %1)").arg(kTiposAceitos);
const QString kDadosSemConferencia =
    QStringLiteral("o arquivo não guarda uma conferência do conteúdo dos seus arquivos, e um arquivo danificado não poderia "
                   "ser percebido (use %1)")
        .arg(kTiposAceitos);

// Whether what the reader gives of each file is checked against a checksum: the format's own for
// each file (RAR, ZIP, 7z), or the compression's over the whole stream. A plain tar or cpio keeps
// none: a changed byte of a file's data reads as well as the right one.
bool dadosConferidos(archive* a, int filtro)
{
    if (filtro != ARCHIVE_FILTER_NONE)
        return compressaoConferida(filtro);
    switch (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) {
    case ARCHIVE_FORMAT_ZIP:
    case ARCHIVE_FORMAT_RAR:
    case ARCHIVE_FORMAT_RAR_V5:
    case ARCHIVE_FORMAT_7ZIP:
        return true;
    default:
        return false;
    }
}

// Whether the archive the reader failed on is cut short. Where the format lets the bytes
// tell (ZIP, RAR), its end is looked for; otherwise the reader's failure says it ran out.
// `filtro`: the compression the reader found when it opened the file.
bool cortado(archive* a, const QString& arquivo, const QByteArray& textoDoLeitor, qint64 limite, int filtro)
{
    if (QFileInfo(arquivo).size() == 0)
        return true;
    // In a compressed stream its own decompressor tells where it ends.
    if (compressaoConferida(filtro))
        return conferirCompressao(arquivo, filtro, limite) == Compressao::Cortada;
    QFile f(arquivo);
    const QByteArray inicio = f.open(QIODevice::ReadOnly) ? f.read(qint64(1) << 20) : QByteArray();
    const int formato = archive_format(a) & ARCHIVE_FORMAT_BASE_MASK;
    const bool semFiltro = archive_filter_count(a) <= 1;
    if (semFiltro && (formato == ARCHIVE_FORMAT_ZIP || (formato == 0 && inicio.startsWith("PK\x03\x04"))))
        return !zipTemFim(arquivo);
    if (formato == ARCHIVE_FORMAT_RAR_V5 || (formato == 0 && inicio.contains(QByteArray("Rar!\x1a\x07\x01\x00", 8))))
        return rar5Fim(arquivo) == FimRar::Cortado;
    if (formato == ARCHIVE_FORMAT_RAR || (formato == 0 && inicio.contains(QByteArray("Rar!\x1a\x07\x00", 7))))
        return rar4Fim(arquivo) == FimRar::Cortado;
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
QString motivoDaFalha(archive* a, const QString& arquivo, qint64 limite, int filtro, const QString& entrada)
{
    const char* e = archive_error_string(a);
    const QByteArray texto = e ? QByteArray(e) : QByteArray();
    qWarning("update archive %s%s%s: %s", qPrintable(arquivo), entrada.isEmpty() ? "" : ", entry ", qPrintable(entrada),
             texto.isEmpty() ? "(no reason given)" : texto.constData());
    if (cortado(a, arquivo, texto, limite, filtro))
        return kCortado;
    // A compressed stream whose own checksums don't agree (one read whole when it was opened).
    if (entrada.isEmpty() && compressaoConferida(filtro) && conferirCompressao(arquivo, filtro, limite) == Compressao::Danificada)
        return kCompressaoDanificada;
    // A RAR header the reader found wrong.
    const int formato = archive_format(a) & ARCHIVE_FORMAT_BASE_MASK;
    if ((formato == ARCHIVE_FORMAT_RAR && rar4Fim(arquivo) == FimRar::Danificado)
        || (formato == ARCHIVE_FORMAT_RAR_V5 && rar5Fim(arquivo) == FimRar::Danificado))
        return kRarDanificado;
    if (!entrada.isEmpty())
        return motivoDanificado(entrada);
    return QStringLiteral("o arquivo está danificado ou não é um arquivo compactado (%1)").arg(kTiposAceitos);
}

// What the user is told when an entry can't be written out; the system's own text goes to the log.
QString falhaAoGravar(const QFile& f, const QString& entrada)
{
    qWarning("update file %s: %s", qPrintable(f.fileName()), qPrintable(f.errorString()));
    return QStringLiteral("não foi possível gravar %1: %2").arg(entrada, MotivoArquivo::motivo(f));
}

} // namespace ArquivoAtualizacao::Conferencia
