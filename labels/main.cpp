// Labrovex: prints one product's barcode label. The main program writes barra.txt into
// this program's folder and starts it; it reads the file, lays the label out as
// rvsCodigoBarras.rav says, prints it and ends.
//
//   labrovex              prints through the printer the layout asks for
//   labrovex --pdf FILE   writes the label into a PDF file instead, with messages on the
//                         standard error stream (no window waits for anyone)

#include "ConsoleDialogs.h"
#include "FimPedido.h"
#include "LabelJob.h"
#include "QtTranslations.h"
#include "Sql.h"
#include "UnitPrincipal.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    // SIGTERM and SIGINT end the program, whenever they come.
    FimPedido::instalar();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Labrovex"));
    QApplication::setApplicationVersion(QStringLiteral(ORV_VERSION));
    // Brazilian Portuguese whatever the machine's locale: dates, numbers, Qt's own dialogs.
    usarPortuguesDoBrasil(app);

    QCommandLineParser args;
    args.addHelpOption();
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("Grava a etiqueta em um arquivo PDF."),
                                 QStringLiteral("arquivo"));
    args.addOption(pdf);
    args.process(app);

    WidgetDialogs boxes;
    ConsoleDialogs console;
    const bool toPdf = args.isSet(pdf);
    Dialogs::install(toPdf ? static_cast<Dialogs*>(&console) : &boxes);

    int rc = 1;
    {
        Database conexao(QStringLiteral("Conexao"));
        QString error;
        if (!Labrovex::openDatabase(conexao, &error)) {
            showError(error);
        } else {
            Database::setSession(&conexao);
            TForm1 form;
            form.pdfPath = args.value(pdf);
            if (!toPdf) {
                form.show();
                QApplication::processEvents();
            }
            rc = form.imprimir(Labrovex::labelFolder());
            form.close();
            Database::setSession(nullptr);
        }
    }
    Dialogs::install(nullptr);
    return rc;
}
