/*
 * Helpers that a dedicated workstation screen calls from its Sair, log-off and report actions. The
 * session work goes through the main window FrmQEV when one exists.
 */
#include "TelasDedicadas.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"

#include <QDateEdit>
#include <QDialog>
#include <memory>

bool sairDaTelaDedicada(const QString& tipoPC, const QString& modo, bool backup)
{
    Sessao& s = Sessao::atual();
    // On another PC type, or for a user with full access, the function returns true without
    // asking, and the screen just closes.
    if (s.auxTipoPC != tipoPC || s.ACESSO_TOTAL)
        return true;
    if (!askYesNo(QStringLiteral("Tem Certeza que deseja sair do modo \"") + modo
                  + QStringLiteral("\"?! AVISO: O SISTEMA SERÁ FINALIZADO!")))
        return false;
    showMessage(QStringLiteral("Modo \"") + modo + QStringLiteral("\" Encerrado! O Sistema será Finalizado!"));
    if (FrmQEV) {
        // The backup runs before the session is ended, with RealizarBackup set to "S" first, and
        // only on the server machine.
        if (backup && s.ehServidor()) {
            s.RealizarBackup = QStringLiteral("S");
            FrmQEV->Backup1Click();
        }
        FrmQEV->EncerrarSessao();
    }
    return true;
}

bool logOffDaTela()
{
    if (!askYesNo(QStringLiteral("Deseja Realmente Fazer LogOff do Sistema...?")))
        return false;
    if (FrmQEV) {
        FrmQEV->EfetuarLogOff();
    } else {
        try {
            RegistrarLog(QStringLiteral("Efetuou LogOff..."));
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    return true;
}

bool abrirRelMovFinanceiroDeHoje(QWidget* parent)
{
    try {
        // The screen is created rather than opened through abrirTela, so its dates can be set
        // before the modal run; the unique_ptr releases it afterwards.
        std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmRelMovFinanceiro"), parent));
        if (!tela)
            return false;
        const QDate hoje = Clock::today();
        for (const char* nome : {"edtData1", "edtData2"})
            if (auto* d = tela->findChild<QDateEdit*>(QString::fromLatin1(nome)))
                d->setDate(hoje);
        openModal(tela.get());
    } catch (const SqlError& e) {
        showError(e.message());
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
    return true;
}

