#pragma once
// The report screen (TFrmRel<Topic>): its filter options, and Print: the audit row, the
// content (title band from the parameters, columns, rows, totals), "Nenhum Registro
// Encontrado!" when empty, otherwise the preview on the page size of the parameters.

#include "Report.h"

#include <QDialog>

class QVBoxLayout;
class QFrame;

// The parameters a report's title band reads.
struct ParametrosRelatorio {
    QString nomeFantasia;
    bool logoLargo = false;
    QSizeF paginaMm; // width × length
    static ParametrosRelatorio ler();
};

// Fills the title band of a content from the parameters, the logo and the clock.
void prepararCabecalho(ReportContent& r, const QString& titulo, const QString& filtro);

class ReportForm : public QDialog {
    Q_OBJECT
public:
    // The last content built (what the preview shows).
    const ReportContent& ultimoRelatorio() const { return m_ultimo; }

public slots:
    void Imprimir();

protected:
    // `topico` completes the audit row "Imprimiu Relatório de <topico>".
    ReportForm(const QString& nome, const QString& titulo, const QString& topico, QWidget* parent = nullptr);

    // Builds the content's title, filter, columns, rows and summary. Returns false to stop
    // (the screen has said why).
    virtual bool montar(ReportContent& r) = 0;
    // Asked before anything is written or built, after the right to print reports that every
    // report needs: false stops the print (the screen has said why). A report whose printing
    // needs another right of the user checks it here.
    virtual bool permitirImpressao() { return true; }

    // Whether the content built has nothing to print ("Nenhum Registro Encontrado!"); a report
    // that may print its totals alone says so here.
    virtual bool semRegistros(const ReportContent& r) const { return r.isEmpty(); }
    // True: the report goes straight to the printer instead of the preview.
    virtual bool imprimirDireto() const { return false; }

    // The whole audit text, for a report whose row doesn't read "Imprimiu Relatório de …".
    void definirAuditoria(const QString& texto) { m_auditoria = texto; }

    QFrame* painelOpcoes() const { return m_painel; }
    // Enter in the control prints, Esc in it leaves the screen; Enter in a date followed by
    // another date of the screen (a period's "De" and "Até") goes on to it instead.
    void imprimirComEnter(QWidget* controle);
    void finalizar();
    void showEvent(QShowEvent* e) override;

private:
    QString m_topico;
    QString m_auditoria;
    QFrame* m_painel = nullptr;
    QObject* m_teclas = nullptr;
    ReportContent m_ultimo;
};
