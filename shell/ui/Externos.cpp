/*
 * Keeps two replaceable hooks: one opens web addresses and one starts programs detached. Each is
 * an empty std::function until set, and while empty the desktop's browser and
 * QProcess::startDetached are used. abrirEndereco and iniciarPrograma read their hook on every
 * call, so a setter takes effect on the next call. iniciarCalculadora tries the known calculators
 * in order through iniciarPrograma and builds a message for the user when none starts.
 */
#include "Externos.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {
// Function-local statics are built on first use, so a setter called before any other function here
// still finds its hook ready.
AbridorEndereco& abridor()
{
    static AbridorEndereco a;
    return a;
}
IniciadorPrograma& iniciador()
{
    static IniciadorPrograma i;
    return i;
}
} // namespace

void setAbridorEndereco(AbridorEndereco a)
{
    abridor() = std::move(a);
}

void setIniciadorPrograma(IniciadorPrograma i)
{
    iniciador() = std::move(i);
}

QString enderecoNaoAberto(const QUrl& url)
{
    return QStringLiteral("Não foi possível abrir a página %1.\n\nVerifique se há um navegador de internet "
                          "instalado neste computador.")
        .arg(url.toString());
}

bool abrirEndereco(const QUrl& url, QString* erro)
{
    // An empty hook falls back to the desktop, so setting an empty function restores the real
    // opener.
    const bool aberto = abridor() ? abridor()(url) : QDesktopServices::openUrl(url);
    if (!aberto && erro)
        *erro = enderecoNaoAberto(url);
    return aberto;
}

bool iniciarPrograma(const QString& programa, const QStringList& argumentos)
{
    if (iniciador())
        return iniciador()(programa, argumentos);
    return QProcess::startDetached(programa, argumentos);
}

const QStringList& calculadorasConhecidas()
{
#ifdef Q_OS_WIN
    static const QStringList programas{QStringLiteral("calc.exe")};
#else
    static const QStringList programas{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                       QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
                                       QStringLiteral("qalculate-gtk"),    QStringLiteral("qalculate-qt"),
                                       QStringLiteral("speedcrunch"),      QStringLiteral("xcalc")};
#endif
    return programas;
}

bool iniciarCalculadora(QString* erro)
{
    QStringList falharam;
    // On Linux, with gnome-calculator absent and kcalc found but failing to start, kcalc is
    // recorded and the loop goes on to galculator.
    for (const QString& nome : calculadorasConhecidas()) {
        const QString caminho = QStandardPaths::findExecutable(nome);
        if (caminho.isEmpty())
            continue;
        if (iniciarPrograma(caminho))
            return true;
        falharam << nome;
    }
    // An empty falharam means nothing was found on the PATH, so the whole list is offered;
    // otherwise the message names only the calculators that failed to start.
    if (erro) {
        *erro = falharam.isEmpty()
            ? QStringLiteral("Nenhuma calculadora foi encontrada neste computador.\n\nInstale uma das calculadoras: %1.")
                  .arg(calculadorasConhecidas().join(QStringLiteral(", ")))
            : QStringLiteral("A calculadora (%1) não pôde ser iniciada.").arg(falharam.join(QStringLiteral(", ")));
    }
    return false;
}
