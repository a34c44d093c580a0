#include "Externos.h"

#include <QDesktopServices>
#include <QProcess>

namespace {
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

bool abrirEndereco(const QUrl& url)
{
    if (abridor())
        return abridor()(url);
    return QDesktopServices::openUrl(url);
}

bool iniciarPrograma(const QString& programa, const QStringList& argumentos)
{
    if (iniciador())
        return iniciador()(programa, argumentos);
    return QProcess::startDetached(programa, argumentos);
}

bool iniciarCalculadora()
{
#ifdef Q_OS_WIN
    static const QStringList programas{QStringLiteral("calc.exe")};
#else
    static const QStringList programas{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                       QStringLiteral("mate-calc"), QStringLiteral("galculator"),
                                       QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
#endif
    for (const QString& p : programas)
        if (iniciarPrograma(p))
            return true;
    return false;
}
