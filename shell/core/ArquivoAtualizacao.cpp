#include "ArquivoAtualizacao.h"

#include "SafeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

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
    QString erro() const
    {
        const char* e = archive_error_string(a);
        return e ? QString::fromLocal8Bit(e) : QStringLiteral("arquivo ilegível");
    }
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
    case ARCHIVE_FORMAT_ZIP: {
        // The central directory's end record, within the last 64 KB (its comment) and 22 bytes.
        if (archive_filter_count(a) > 1)
            break;
        const QByteArray fim = finalDoArquivo(arquivo, 65535 + 22);
        const qsizetype at = fim.lastIndexOf(QByteArray("PK\x05\x06", 4));
        if (at >= 0 && fim.size() - at >= 22)
            return {};
        break;
    }
    case ARCHIVE_FORMAT_RAR: {
        // The end-of-archive block (type 0x7b, 7 to 13 bytes) is the file's last.
        const QByteArray fim = finalDoArquivo(arquivo, 13);
        for (int n = 7; n <= 13 && n <= fim.size(); ++n) {
            const qsizetype at = fim.size() - n;
            const int tamanho = quint8(fim[at + 5]) | (quint8(fim[at + 6]) << 8);
            if (quint8(fim[at + 2]) == 0x7b && tamanho == n)
                return {};
        }
        break;
    }
    case ARCHIVE_FORMAT_RAR_V5: {
        // The end-of-archive header (CRC32, size, type 5, flags) is the file's last.
        const QByteArray fim = finalDoArquivo(arquivo, 16);
        for (int n = 3; n <= 8 && n + 5 <= fim.size(); ++n) {
            const qsizetype at = fim.size() - n - 1;
            if (quint8(fim[at]) == n && quint8(fim[at + 1]) == 5)
                return {};
        }
        break;
    }
    case ARCHIVE_FORMAT_7ZIP:
        // Its directory is at the end, and nothing of it reads without it.
        return {};
    default:
        return QStringLiteral("o formato do arquivo (%1) não permite conferir se ele está completo")
            .arg(QString::fromLatin1(archive_format_name(a)));
    }
    return QStringLiteral("o arquivo está danificado: termina antes do fim (a cópia ou o download foi interrompido)");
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
    if (archive_read_open_filename(l.a, QFile::encodeName(m_arquivo).constData(), 64 * 1024) != ARCHIVE_OK) {
        m_erro = l.erro();
        return false;
    }
    const QDir destino(novos());
    if (!destino.mkpath(QStringLiteral("."))) {
        m_erro = QStringLiteral("não foi possível criar a pasta %1").arg(novos());
        return false;
    }
    QSet<QString> vistos;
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
            m_erro = QStringLiteral("não foi possível gravar %1: %2").arg(rel, f.errorString());
            return false;
        }
        qint64 tamanho = 0;
        char buf[64 * 1024];
        la_ssize_t n;
        // The format's checksum is checked as the data is read: a damaged entry ends in an error.
        while ((n = archive_read_data(l.a, buf, sizeof buf)) > 0) {
            tamanho += n;
            total += n;
            if (tamanho > m_limites.porArquivo || total > m_limites.total) {
                m_erro = QStringLiteral("o arquivo é maior do que o permitido para uma atualização (%1)").arg(rel);
                return false;
            }
            if (f.write(buf, n) != n) {
                m_erro = QStringLiteral("não foi possível gravar %1: %2").arg(rel, f.errorString());
                return false;
            }
        }
        if (n < 0) {
            m_erro = QStringLiteral("%1 está danificado: %2").arg(rel, l.erro());
            return false;
        }
        if (archive_entry_size_is_set(e) && archive_entry_size(e) != tamanho) {
            m_erro = QStringLiteral("%1 está incompleto no arquivo").arg(rel);
            return false;
        }
        if (!f.flush()) {
            m_erro = QStringLiteral("não foi possível gravar %1: %2").arg(rel, f.errorString());
            return false;
        }
        f.close();
        if (archive_entry_perm(e) & 0111)
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        m_arquivos << rel;
    }
    if (st != ARCHIVE_EOF) {
        m_erro = l.erro();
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
