/*
 * Keeps photo files in a folder below the program's folder and journals, per digits, what the open
 * editor has touched. Each write first calls tocar, which records on the first touch whether D.jpg
 * existed. guardar then pushes the current D.jpg to the next numbered version before the new file
 * is placed. confirmar and cancelar replay that journal and empty it: confirmed digits lose their
 * versions, and any other touched digits get their earlier D.jpg back or lose it.
 */
#include "FotosCliente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// Moves or copies a file onto `destino` through a temporary name in the destination's
// folder, so a half-written photo is never left under the real name.
bool colocar(const QString& origem, const QString& destino, bool mover)
{
    const QString temp = destino + QStringLiteral(".tmp");
    QFile::remove(temp);
    if (mover) {
        // When the rename fails, the file is copied and the origin removed; if either step fails,
        // destino is untouched and the result is false.
        if (!QFile::rename(origem, temp) && !(QFile::copy(origem, temp) && QFile::remove(origem)))
            return false;
    } else if (!QFile::copy(origem, temp)) {
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old destino must go first.
    QFile::remove(destino);
    return QFile::rename(temp, destino);
}

QString canonico(const QString& caminho)
{
    return QFileInfo(caminho).canonicalFilePath();
}

} // namespace

FotosCliente::FotosCliente(const QString& pastaPrograma, const QString& subpasta)
    : m_pasta(pastaPrograma)
    , m_subpasta(subpasta)
{
}

QString FotosCliente::pastaCli() const
{
    return QDir(m_pasta).filePath(m_subpasta);
}

QString FotosCliente::semFoto() const
{
    return QDir(m_pasta).filePath(QStringLiteral("img/nofoto.jpg"));
}

QString FotosCliente::atual(const QString& d) const
{
    return QDir(pastaCli()).filePath(d + QStringLiteral(".jpg"));
}

QString FotosCliente::versao(const QString& d, int n) const
{
    return QDir(pastaCli()).filePath(d + u'x' + QString::number(n) + QStringLiteral(".jpg"));
}

QString FotosCliente::caminhoSeguro(const QString& foto) const
{
    if (foto.trimmed().isEmpty())
        return {};
    const QString pasta = canonico(pastaCli());
    const QString arquivo = canonico(foto);
    // Canonical paths resolve links and "..", and are empty for a missing file; the added '/'
    // keeps a sibling such as img/cliX/a.jpg from passing as inside img/cli.
    if (pasta.isEmpty() || arquivo.isEmpty() || !arquivo.startsWith(pasta + u'/'))
        return {};
    QImageReader leitor(arquivo);
    if (!leitor.canRead())
        return {};
    return arquivo;
}

FotosCliente::Estado& FotosCliente::tocar(const QString& d)
{
    auto it = m_tocados.find(d);
    if (it == m_tocados.end()) {
        Estado e;
        // Read only on the first touch, so existia reflects the folder before the editor changed
        // it.
        e.existia = QFileInfo::exists(atual(d));
        it = m_tocados.insert(d, e);
    }
    return *it;
}

bool FotosCliente::guardar(const QString& d, const QString& origem, bool mover)
{
    if (d.isEmpty())
        return false;
    QDir().mkpath(pastaCli());
    Estado& e = tocar(d);
    const QString destino = atual(d);
    if (QFileInfo::exists(destino)) {
        // With D.jpg existing at first touch, the first push makes it Dx1.jpg with x = 2, the next
        // Dx2.jpg with x = 3, so Dx1.jpg holds the original.
        const QString anterior = versao(d, e.x);
        QFile::remove(anterior);
        if (!QFile::rename(destino, anterior))
            return false;
        ++e.x;
    }
    return colocar(origem, destino, mover);
}

bool FotosCliente::guardarCaptura(const QString& d, const QString& jpeg)
{
    return guardar(d, jpeg, true);
}

QString FotosCliente::gravar(const QString& d, const QString& origem)
{
    const QString destino = atual(d);
    const QString fonte = origem.isEmpty() ? semFoto() : origem;
    // Canonical comparison also catches another spelling of D.jpg; the emptiness check stops two
    // missing files from matching.
    if (!origem.isEmpty() && canonico(origem) == canonico(destino) && !canonico(destino).isEmpty()) {
        tocar(d);
        return destino;
    }
    // The picture shown may be the current D.jpg's own earlier version: copy from where it is now.
    return guardar(d, fonte, false) ? destino : QString();
}

void FotosCliente::apagarVersoes(const QString& d, const Estado& e)
{
    // Versions run from 1 to x - 1; a Dx1.jpg already moved back by restaurar is simply absent.
    for (int n = 1; n < e.x; ++n)
        QFile::remove(versao(d, n));
}

void FotosCliente::restaurar(const QString& d, const Estado& e)
{
    if (e.existia) {
        // An x of 1 means nothing was pushed, so D.jpg is still the original.
        if (e.x > 1)
            colocar(versao(d, 1), atual(d), true);
    } else {
        QFile::remove(atual(d));
    }
    apagarVersoes(d, e);
}

void FotosCliente::confirmar(const QString& d)
{
    for (auto it = m_tocados.cbegin(); it != m_tocados.cend(); ++it) {
        // The confirmed digits keep their D.jpg; a d that was never touched is not in the journal
        // and is left alone.
        if (it.key() == d)
            apagarVersoes(it.key(), it.value());
        else
            restaurar(it.key(), it.value());
    }
    m_tocados.clear();
}

void FotosCliente::cancelar()
{
    for (auto it = m_tocados.cbegin(); it != m_tocados.cend(); ++it)
        restaurar(it.key(), it.value());
    m_tocados.clear();
}
