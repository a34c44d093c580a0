// The sweep of every text box for the screens of one subsystem (TEXTOS_SUBSISTEMA, set by
// the build for each program), or one part of them (TEXTOS_PARTE of TEXTOS_PARTES).

#include "TesteProtegido.h"
#include "Varredura.h"

#include <QApplication>
#include <QtTest>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TesteProtegido<TstTextos> teste(QStringLiteral(TEXTOS_SUBSISTEMA), TEXTOS_PARTE, TEXTOS_PARTES);
    return QTest::qExec(&teste, argc, argv);
}
