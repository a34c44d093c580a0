#pragma once
// The union of two installations' databases ("União de Bancos de Dados"): "Exportar (Enviar)"
// writes this database's sales data into exportacaobd<ddmmyyyy>.orvalith4 in a chosen folder;
// "Importar (Receber)" brings the orders, their items and their receivables of such a file
// into this database under new numbers (tools/core/UniaoBD.h). The folder and file choosers
// stay hidden until their button is first pressed.
//
// The import takes the UTILITARIOS right. It checks the whole file first and writes nothing
// when a line is wrong or when the file names products, colours, customers, employees or
// suppliers this database lacks (they are listed); a file imported before goes in again
// only after Yes.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

class TFrmUniaoBD : public QDialog {
    Q_OBJECT
public:
    explicit TFrmUniaoBD(QWidget* parent = nullptr);

    QPushButton* btnExportar = nullptr;   // "Exportar (Enviar)"
    QPushButton* btnImportar = nullptr;   // "Importar (Receber)"
    QPushButton* btnFechar = nullptr;     // "Fechar"
    QLineEdit* edtExportar = nullptr;     // the folder of the export
    QLineEdit* edtImportar = nullptr;     // the file to import

public slots:
    void btnExportarClick();
    void btnImportarClick();
    void btnFecharClick() { close(); }

private:
    void procurarPasta();
    void procurarArquivo();

    QWidget* m_linhaExportar = nullptr;
    QWidget* m_linhaImportar = nullptr;
};
