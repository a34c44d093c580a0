#pragma once
// The product editor's "Código de Barras": the main program does not print the label
// itself. It writes the label's five lines into barra.txt in the label program's folder
// and starts the label program (labrovex), which reads the file and prints.
//
// Where the label program lives:
//   ORVALITH_LABEL_PROGRAM  full path of the label program, when set;
//   otherwise               labrovex beside the main program's own executable.
// The label folder (barra.txt and rvsCodigoBarras.rav) is the folder of the label program,
// or ORVALITH_LABEL_DIR when set (the label program honours the same variable).

#include "Sql.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the label carries, as the editor shows it: the label of a new product can be
// printed before it is saved, and changed values print before they are confirmed.
struct BarcodeLabelValues {
    QString descricao;    // the "Descrição:" box
    QString valorVenda1;  // the "Valor Venda 1" box as shown ("2.345,67")
    QString valorVenda2;  // the "Valor Venda 2" box as shown
    qint64 idProduto = 0; // the product's key (the predicted key for a new product)
};

class BarcodeLabelHandoff {
public:
    static inline const QString LayoutFileName = QStringLiteral("rvsCodigoBarras.rav");
    static inline const QString HandoffFileName = QStringLiteral("barra.txt");
    static inline const QString BarcodePrefix = QStringLiteral("8852000");

    static QString msgLayoutMissing() { return QStringLiteral("Arquivo rvsCodigoBarras.rav não encontrado! Contate o Suporte!"); }
    static QString msgCannotWrite() { return QStringLiteral("Não foi possível gravar o arquivo barra.txt!"); }
    static QString msgCannotStart() { return QStringLiteral("Não foi possível iniciar o programa de etiquetas!"); }

    struct Result {
        bool started = false;
        QString message; // for the caller to show when not started; empty otherwise
    };

    // The five lines of barra.txt:
    // 1 characters 1-19 of the description, 2 characters 20-38 (empty when shorter),
    // 3 "8852000" + the first 10 characters of "Valor Venda 1" without its commas,
    // 4 "Valor Venda 2" as shown, 5 "P" + the product's key.
    static QStringList lines(const BarcodeLabelValues& v);

    // The label program's path and the folder that holds barra.txt and the layout file.
    static QString labelProgramPath();
    static QString labelFolder();

    // Checks that the label layout is installed, writes barra.txt anew (Windows-1252,
    // CR LF) and starts the label program without waiting for it. Nothing is written or
    // started when the layout is missing; nothing is started when the file can't be written.
    static Result handOff(const BarcodeLabelValues& v);

    // A saved product's values as the editor shows them (prices as '#,##0.00'); nullopt
    // when no product has that key. Throws SqlError.
    static std::optional<BarcodeLabelValues> valuesOfProduct(qint64 idProduto,
                                                              Database& db = Database::session());
};
