/*
 * Fills the screen registry with a factory for each maintenance tool, keyed by its class name, and
 * installs the main window's backup hook. The backup and support factories first ask podeAbrir and
 * give no dialog when it refuses.
 */
#include "TelasFerramentas.h"

#include "Telas.h"
#include "UnitBackup.h"
#include "UnitChat.h"
#include "UnitMigracaoBD.h"
#include "UnitQEV.h"
#include "UnitSuporte.h"
#include "UnitTotalDeReg.h"
#include "UnitUniaoBD.h"
#include "WidgetDialogs.h"

#include <QCoreApplication>

void registrarTelasFerramentas()
{
    registrarTela(QStringLiteral("TFrmBackup"),
                  [](QWidget* p) -> QDialog* { return TFrmBackup::podeAbrir() ? new TFrmBackup(p) : nullptr; });
    registrarTela(QStringLiteral("TFrmChat"), [](QWidget* p) { return new TFrmChat(p); });
    registrarTela(QStringLiteral("TFrmTotalDeReg"), [](QWidget* p) { return new TFrmTotalDeReg(p); });
    registrarTela(QStringLiteral("TFrmSuporte"),
                  [](QWidget* p) -> QDialog* { return TFrmSuporte::podeAbrir() ? new TFrmSuporte(p) : nullptr; });
    registrarTela(QStringLiteral("TFrmMigracaoBD"), [](QWidget* p) { return new TFrmMigracaoBD(p); });
    registrarTela(QStringLiteral("TFrmUniaoBD"), [](QWidget* p) { return new TFrmUniaoBD(p); });

    // The main window's backup command, and the end of the working day on SERVIDOR: after an
    // automatic backup that was made, the program ends.
    TFrmQEV::telas().backup = [] {
        if (!TFrmBackup::podeAbrir())
            return;
        bool encerrar = false;
        {
            // The dialog lives in its own block, so it is destroyed before the program is asked to
            // quit.
            TFrmBackup tela(FrmQEV);
            openModal(&tela);
            encerrar = tela.backupAutomaticoConcluido();
        }
        // FrmQEV may be null. The session is ended only if it is still open, and then the event
        // loop is told to quit.
        if (encerrar && FrmQEV) {
            if (!FrmQEV->encerrada())
                FrmQEV->EncerrarSessao();
            QCoreApplication::quit();
        }
    };
}
