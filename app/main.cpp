// Orvalith 4: one copy per program folder; Param.ini names the database (or the first-run
// form asks for it); the splash installs a pending update, checks the folders and files
// and connects; then the main window runs the session, starting with the login.

#include "FimPedido.h"
#include "InstanciaUnica.h"
#include "ParamIni.h"
#include "QtTranslations.h"
#include "Sessao.h"
#include "StartUp.h"
#include "TelasDoPrograma.h"
#include "UnitDM.h"
#include "UnitLocalizaBD.h"
#include "UnitQEV.h"
#include "UnitSplash.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QProcess>

int main(int argc, char** argv)
{
    // SIGTERM and SIGINT end the program, whenever they come.
    FimPedido::instalar();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvalith 4"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvalith 4"));
    QApplication::setApplicationVersion(QStringLiteral(ORV_VERSION));
    // Brazilian Portuguese whatever the machine's locale: dates, numbers, Qt's own dialogs.
    usarPortuguesDoBrasil(app);

    WidgetDialogs dialogs;
    Dialogs::install(&dialogs);

    // The screens the main window opens by name.
    registrarTelasDoPrograma();

    const QString pasta = programFolder();
    // A copy started again by log-off waits for the old one to let go.
    const bool reinicio = QCoreApplication::arguments().contains(QStringLiteral("--logoff"));
    InstanciaUnica instancia(pasta);
    if (!instancia.adquirir(reinicio ? 15000 : 0)) {
        instancia.avisarPrimeira();
        Dialogs::current().message(
            QStringLiteral("Atenção: O programa já está aberto, maximize através da barra iniciar do windows!"),
            MessageKind::Info, QStringLiteral("Atenção"));
        return 0;
    }

    StartUp startUp(pasta);
    if (!startUp.temParamIni()) {
        TFrmLocalizaBD primeiraVez(pasta);
        openModal(&primeiraVez);
        return 0;
    }

    TDM dm;
    DM = &dm;
    int rc = 0;
    bool reiniciar = false;
    {
        bool iniciou = false;
        {
            TFrmSplash splash(startUp, dm);
            iniciou = openModal(&splash) == QDialog::Accepted && !splash.falhou();
        }
        if (iniciou) {
            Sessao::atual().auxTipoPC = startUp.param().tipoPC;
            Sessao::atual().auxNomePC = startUp.param().nomePC;

            TFrmQEV principal;
            QObject::connect(&instancia, &InstanciaUnica::outraInstancia, &principal, [&principal] {
                principal.showMaximized();
                principal.raise();
                principal.activateWindow();
            });
            principal.showMaximized();
            rc = app.exec();
            reiniciar = principal.reiniciarAoSair();
        }
    }
    Database::setSession(nullptr);
    DM = nullptr;

    if (reiniciar) {
        instancia.liberar();
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("--logoff")});
    }
    return rc;
}
