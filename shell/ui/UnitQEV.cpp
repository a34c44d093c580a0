#include "UnitQEV.h"

#include "Sql.h"

#include <QLabel>
#include <QStatusBar>

TFrmQEV::TFrmQEV(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmQEV"));
    setWindowTitle(QStringLiteral("Orvalith 4"));
    resize(1024, 700);
    auto* banco = new QLabel(this);
    banco->setObjectName(QStringLiteral("lblBanco"));
    if (Database::hasSession())
        banco->setText(Database::session().databaseName());
    statusBar()->addPermanentWidget(banco);
}
