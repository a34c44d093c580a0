#include "ArquivoAtualizacao.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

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

QString ultimoNome(const QString& nome)
{
    QString n = nome;
    n.replace(u'\\', u'/');
    while (n.endsWith(u'/'))
        n.chop(1);
    const qsizetype barra = n.lastIndexOf(u'/');
    return barra >= 0 ? n.mid(barra + 1) : n;
}

bool abrir(Leitor& l, const QString& arquivo, QString* erro)
{
    if (archive_read_open_filename(l.a, QFile::encodeName(arquivo).constData(), 64 * 1024) != ARCHIVE_OK) {
        *erro = l.erro();
        return false;
    }
    return true;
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

Resultado extrairSemPastas(const QString& arquivo, const QString& pastaDestino)
{
    Resultado r;
    // First pass: every entry is looked at before anything is written.
    {
        Leitor l;
        if (!abrir(l, arquivo, &r.erro))
            return r;
        archive_entry* e = nullptr;
        int st;
        while ((st = archive_read_next_header(l.a, &e)) == ARCHIVE_OK || st == ARCHIVE_WARN) {
            const QString nome = nomeDaEntrada(e);
            if (!nomeSeguro(nome)) {
                r.erro = QStringLiteral("o arquivo contém um caminho não permitido (%1)").arg(nome);
                return r;
            }
            const auto tipo = archive_entry_filetype(e);
            if (tipo != AE_IFREG && tipo != AE_IFDIR) {
                r.erro = QStringLiteral("o arquivo contém uma entrada que não é arquivo comum (%1)").arg(nome);
                return r;
            }
            if (tipo == AE_IFREG && archive_entry_hardlink(e)) {
                r.erro = QStringLiteral("o arquivo contém um vínculo (%1)").arg(nome);
                return r;
            }
            archive_read_data_skip(l.a);
        }
        if (st != ARCHIVE_EOF) {
            r.erro = l.erro();
            return r;
        }
    }
    // Second pass: the regular files, without their folders.
    Leitor l;
    if (!abrir(l, arquivo, &r.erro))
        return r;
    const QDir destino(pastaDestino);
    archive_entry* e = nullptr;
    int st;
    while ((st = archive_read_next_header(l.a, &e)) == ARCHIVE_OK || st == ARCHIVE_WARN) {
        if (archive_entry_filetype(e) != AE_IFREG) {
            archive_read_data_skip(l.a);
            continue;
        }
        const QString nome = ultimoNome(nomeDaEntrada(e));
        if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) {
            archive_read_data_skip(l.a);
            continue;
        }
        QSaveFile f(destino.filePath(nome));
        if (!f.open(QIODevice::WriteOnly)) {
            r.erro = QStringLiteral("não foi possível gravar %1: %2").arg(f.fileName(), f.errorString());
            return r;
        }
        char buf[64 * 1024];
        la_ssize_t n;
        while ((n = archive_read_data(l.a, buf, sizeof buf)) > 0) {
            if (f.write(buf, n) != n) {
                r.erro = QStringLiteral("não foi possível gravar %1: %2").arg(f.fileName(), f.errorString());
                f.cancelWriting();
                return r;
            }
        }
        if (n < 0) {
            r.erro = l.erro();
            f.cancelWriting();
            return r;
        }
        if (!f.commit()) {
            r.erro = QStringLiteral("não foi possível gravar %1: %2").arg(f.fileName(), f.errorString());
            return r;
        }
        r.arquivos << nome;
    }
    if (st != ARCHIVE_EOF) {
        r.erro = l.erro();
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace ArquivoAtualizacao
