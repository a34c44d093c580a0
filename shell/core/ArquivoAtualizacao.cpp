/*
 * Extracts an update archive into a work folder, checks every entry, and only then moves the files
 * into the program's folder with a way back. prepara() clears its state, puts back files an
 * interrupted run left in anteriores, extracts into novos through extrai() and checks each
 * destination through verificaDestinos(); only then is m_preparada set, which instala() requires.
 * instala() records each replaced file in m_movidos and each folder it makes in m_pastasCriadas,
 * which desfaz() walks backwards. conclui() forgets both and removes the work folder. The
 * destructor calls desfaz() unless conclui() ran, so an Instalacao dropped after instala() puts
 * the folder back.
 */
#include "ArquivoAtualizacao.h"

#include "ConferenciaArquivo.h"

#include "SafeFile.h"
#include "MotivoArquivo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <QHash>

#include <archive.h>
#include <archive_entry.h>

namespace ArquivoAtualizacao {

using namespace Conferencia;

// Backslashes become slashes before the checks, so a Windows-style name is judged like any other:
// "..\x" becomes "../x" and fails on its ".." step. The name itself is only tested, never changed.
bool nomeSeguro(const QString& nome)
{
    if (nome.isEmpty() || nome.contains(QChar(0)))
        return false;
    QString n = nome;
    n.replace(u'\\', u'/');
    if (n.startsWith(u'/'))
        return false;
    // A drive letter is refused even without a slash after it: "c:x" fails here.
    if (n.size() >= 2 && n[1] == u':' && n[0].isLetter())
        return false;
    const QStringList partes = n.split(u'/');
    for (const QString& p : partes)
        if (p == QLatin1String(".."))
            return false;
    return true;
}

// Every step of the path is compared with the protected names, so "sub/Param.ini" and "img/a.png"
// are both refused. Only the first step is compared with the updater's folder and the work folder.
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

// The folder is made absolute once, against the current directory at construction, and every later
// path is built from it.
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

// Each file under anteriores goes back to the same relative place in the program's folder,
// recreating missing folders. Afterwards the whole work folder, novos included, is removed. A link
// standing in place of anteriores is not walked.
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

// The lists are cleared so that a second call starts over.
bool Instalacao::prepara()
{
    m_arquivos.clear();
    m_movidos.clear();
    m_pastasCriadas.clear();
    // A link standing in place of the work folder is refused before recuperaInterrompida() removes
    // anything under it.
    if (QFileInfo(trabalho()).isSymLink()) {
        m_erro = QStringLiteral("a pasta %1 é um vínculo").arg(kTrabalho);
        return false;
    }
    recuperaInterrompida();
    // On failure the partial extraction is removed and arquivos() is left empty. m_preparada stays
    // false, so instala() will refuse.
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
    // Opening with QFile first gives a plain message for a missing or unreadable file before
    // libarchive opens it by name.
    if (!QFile(m_arquivo).open(QIODevice::ReadOnly)) {
        m_erro = QStringLiteral("não foi possível abrir o arquivo");
        return false;
    }
    if (archive_read_open_filename(l.a, QFile::encodeName(m_arquivo).constData(), 64 * 1024) != ARCHIVE_OK) {
        m_erro = motivoDaFalha(l.a, m_arquivo, limiteDescompactado(), compressaoPelosBytes(m_arquivo));
        return false;
    }
    // Only a compression whose own checksums are checked after the archive's end.
    const int filtro = compressaoDe(l.a);
    if (filtro != ARCHIVE_FILTER_NONE && !compressaoConferida(filtro)) {
        qWarning("update archive %s: compression %s", qPrintable(m_arquivo), filtro < 0 ? "(several)" : archive_filter_name(l.a, 0));
        m_erro = kCompressaoSemConferencia;
        return false;
    }
    const QDir destino(novos());
    if (!destino.mkpath(QStringLiteral("."))) {
        m_erro = QStringLiteral("não foi possível criar a pasta %1").arg(novos());
        return false;
    }
    // Names are kept in lower case, so "A.txt" and "a.txt" count as the same file given twice.
    QSet<QString> vistos;
    // The reader doesn't check the CRC of a RAR file stored without compression: the data read
    // is checked here against the CRC its header gives.
    QHash<QString, quint32> crcsRar;
    bool crcsLidos = false;
    qint64 total = 0;
    archive_entry* e = nullptr;
    int st;
    qint64 lido = 0;
    // lido holds the compressed byte count from before each header read. When the loop ends it
    // holds the count from before the end was read, so the difference passed to fimDoArquivo is
    // what reading the end took.
    while ((lido = archive_filter_bytes(l.a, 0)), (st = archive_read_next_header(l.a, &e)) == ARCHIVE_OK || st == ARCHIVE_WARN) {
        // The format is known once the first header is read; nothing is written before.
        if (vistos.isEmpty() && !dadosConferidos(l.a, filtro)) {
            qWarning("update archive %s: format %s keeps no checksum of its data", qPrintable(m_arquivo), archive_format_name(l.a));
            m_erro = kDadosSemConferencia;
            return false;
        }
        const QString nome = nomeDaEntrada(e);
        if (!nomeSeguro(nome)) {
            m_erro = QStringLiteral("o arquivo contém um caminho não permitido (%1)").arg(nome);
            return false;
        }
        const auto tipo = archive_entry_filetype(e);
        // Hard links are refused along with links, devices and every other kind of entry.
        if ((tipo != AE_IFREG && tipo != AE_IFDIR) || (tipo == AE_IFREG && archive_entry_hardlink(e))) {
            m_erro = QStringLiteral("o arquivo contém uma entrada que não é arquivo comum (%1)").arg(nome);
            return false;
        }
        const QString rel = caminhoRelativo(nome);
        // Folders are never created from their own entries; they come from the paths of the files.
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
        // The CRC table is read once, from the archive file itself, after the first file entry has
        // made the format known.
        if (!crcsLidos) {
            crcsLidos = true;
            const int formato = archive_format(l.a) & ARCHIVE_FORMAT_BASE_MASK;
            if (formato == ARCHIVE_FORMAT_RAR)
                rar4Fim(m_arquivo, &crcsRar);
            else if (formato == ARCHIVE_FORMAT_RAR_V5)
                rar5Fim(m_arquivo, &crcsRar);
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
            // Limits are checked as each block arrives. With the defaults, a 600 MiB entry stops
            // once it passes 512 MiB, and two 600 MiB entries stop once their sum passes 1 GiB.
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
            m_erro = motivoDaFalha(l.a, m_arquivo, limiteDescompactado(), filtro, rel);
            return false;
        }
        // The table is looked up in lower case, the same way vistos keys are stored.
        const auto crcRar = crcsRar.constFind(rel.toLower());
        // A RAR 5 file's header may leave its CRC32 out: nothing would check a stored file's data.
        if (crcRar == crcsRar.cend() && (archive_format(l.a) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_RAR_V5) {
            qWarning("update archive %s, entry %s: no CRC32 in its header", qPrintable(m_arquivo), qPrintable(rel));
            m_erro = kDadosSemConferencia;
            return false;
        }
        if (crcRar != crcsRar.cend() && *crcRar != crc) {
            qWarning("update archive %s, entry %s: CRC32 %08x, its header gives %08x", qPrintable(m_arquivo), qPrintable(rel), crc, *crcRar);
            m_erro = motivoDanificado(rel);
            return false;
        }
        // A header that gives a size must agree with the bytes actually read.
        if (archive_entry_size_is_set(e) && archive_entry_size(e) != tamanho) {
            m_erro = QStringLiteral("%1 está incompleto no arquivo").arg(rel);
            return false;
        }
        if (!f.flush()) {
            m_erro = falhaAoGravar(f, rel);
            return false;
        }
        f.close();
        // Any execute bit in the archive grants all three execute bits on the extracted file.
        if (archive_entry_perm(e) & 0111)
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        m_arquivos << rel;
    }
    // A loop that ends on anything other than the archive's end is a failure, even after every
    // entry read well.
    if (st != ARCHIVE_EOF) {
        m_erro = motivoDaFalha(l.a, m_arquivo, limiteDescompactado(), filtro);
        return false;
    }
    m_erro = fimDoArquivo(l.a, m_arquivo, archive_filter_bytes(l.a, 0) - lido);
    // Archives without compression, and those refused by fimDoArquivo, return here without the
    // second pass over the file.
    if (!m_erro.isEmpty() || filtro == ARCHIVE_FILTER_NONE)
        return m_erro.isEmpty();
    // The reader stopped at the archive's end: the compression's own checksums (a gzip's CRC32
    // and length in its trailer) are only read now, over the whole file.
    switch (conferirCompressao(m_arquivo, filtro, limiteDescompactado())) {
    case Compressao::Integra:
        return true;
    case Compressao::Cortada:
        m_erro = kCortado;
        break;
    case Compressao::SemConferencia:
        m_erro = kCompressaoSemConferencia;
        break;
    case Compressao::Grande:
        m_erro = QStringLiteral("o arquivo é maior do que o permitido para uma atualização");
        break;
    case Compressao::Danificada:
        m_erro = kCompressaoDanificada;
        break;
    }
    qWarning("update archive %s: its compression's checksum or end does not agree", qPrintable(m_arquivo));
    return false;
}

// With the default total of 1 GiB this limit is 2 GiB plus 1 MiB.
qint64 Instalacao::limiteDescompactado() const
{
    // The files and what the archive's format adds to them (headers, padding, its end).
    return m_limites.total * 2 + (qint64(1) << 20);
}

// For "bin/app" this checks that "bin" is neither a link nor a file, and that "bin/app" is neither
// a link nor a folder.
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
        // The loop walks upward while a folder is missing, prepending each one. For a missing
        // "a/b" it gives "a" before "a/b", so mkdir always finds the parent.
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
            // The new file gets the old file's permissions added to its own, so a file that was
            // executable stays executable.
            QFile::setPermissions(novo, QFile::permissions(destino) | QFile::permissions(novo));
            // The old file is set aside before the new one takes its place.
            if (!QDir().mkpath(QFileInfo(m.anterior).absolutePath()) || !SafeFile::replace(destino, m.anterior, &porque)) {
                m_erro = QStringLiteral("não foi possível substituir %1: %2").arg(rel, porque);
                desfaz();
                return false;
            }
        }
        // This file is not yet in m_movidos, so its set-aside file is put back here. desfaz() then
        // undoes only the files moved earlier.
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

// Files are undone newest first: a new file is deleted, and a replaced one comes back from
// anteriores. Created folders go innermost first, and rmdir only takes away empty ones. A later
// instala() needs prepara() again, because m_preparada is cleared.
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

// m_concluida keeps the destructor from undoing the update; the set-aside files are dropped with
// the work folder.
void Instalacao::conclui()
{
    m_movidos.clear();
    m_pastasCriadas.clear();
    QDir(trabalho()).removeRecursively();
    m_preparada = false;
    m_concluida = true;
}

} // namespace ArquivoAtualizacao
