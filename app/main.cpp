// Orvalith 4: opens the database named by line 1 of Param.ini and shows the main window.

#include "FirebirdEnv.h"
#include "ParamIni.h"
#include "Sessao.h"
#include "Sql.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvalith 4"));
    QApplication::setApplicationVersion(QStringLiteral(ORV_VERSION));

    WidgetDialogs dialogs;
    Dialogs::install(&dialogs);

    const QString folder = programFolder();
    QString error;
    if (!FirebirdEnv::prepare(folder, &error)) {
        showError(error);
        return 1;
    }
    const ParamIni ini = ParamIni::read(QDir(folder).filePath(QStringLiteral("Param.ini")));
    Sessao::atual().auxTipoPC = ini.tipoPC;
    Sessao::atual().auxNomePC = ini.nomePC;

    Database conexao(QStringLiteral("Conexao"));
    if (ini.database.isEmpty() || !conexao.open(ConnectionSettings::load(folder, ini.database), &error)) {
        showError(QStringLiteral("Não foi possível conectar ao banco de dados %1.\r%2").arg(ini.database, error));
        return 1;
    }
    Database::setSession(&conexao);

    TFrmQEV main;
    main.show();
    const int rc = app.exec();
    Database::setSession(nullptr);
    return rc;
}
