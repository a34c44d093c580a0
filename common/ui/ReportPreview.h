#pragma once
// The report preview (print, zoom, pages). Tests replace the viewer to read the content.

#include "Report.h"

#include <QDialog>
#include <QPrinter>

#include <functional>
#include <memory>

void mostrarRelatorio(const ReportContent& content);
using ReportViewer = std::function<void(const ReportContent&)>;
void setReportViewer(ReportViewer viewer); // empty: the real preview

// Prints straight to the default printer, without preview (receipts at the counter); with no
// printer installed the preview opens instead, so the user can still print or save it.
enum class DestinoRelatorio {
    Impressora,   // the printer took the report
    Visualizacao, // no printer: the preview was shown, from where the user prints it
    Falha,        // the printer failed: nothing came out
};
DestinoRelatorio imprimirOuVisualizar(const ReportContent& content);
// True when the printer took the report (false when the preview opened instead, or the
// printer failed).
bool imprimirRelatorio(const ReportContent& content);
void setReportPrinter(ReportViewer printer); // empty: the real printer
// Tests: what the printer does with a report (Visualizacao hands it to the viewer, as when no
// printer is installed). Set, it takes the place of setReportPrinter's printer; empty: none.
using ReportPrinterOutcome = std::function<DestinoRelatorio(const ReportContent&)>;
void setReportPrinterOutcome(ReportPrinterOutcome printer);

class QLabel;
class QProgressDialog;
class QSpinBox;
class AreaPaginas;

// The preview of a report: its pages one under another, each laid out and drawn only when it
// comes into view (a few are kept drawn, so memory does not grow with the pages seen), with
// the commands to move between pages, zoom and print every page.
class VisualizacaoRelatorio : public QDialog {
    Q_OBJECT
public:
    explicit VisualizacaoRelatorio(const ReportContent& content, QWidget* parent = nullptr);
    ~VisualizacaoRelatorio() override;

    // A first look at a long report whose rows are still being read: its first pages are shown
    // at once, "Imprimir..." waits for the whole report, which completar() then puts in their
    // place (the page in view stays in view).
    void emLeitura();
    bool lendo() const { return m_lendo; }
    void completar(const ReportContent& content);

    int paginas() const;
    int paginaAtual() const;
    void irPara(int pagina);
    // Pages drawn since it opened, a page drawn again counted again, and those kept drawn.
    int paginasDesenhadas() const;
    int paginasGuardadas() const;
    // Prints every page on the printer (as set up by its dialog), laid out on a thread of its
    // own while a bar with "Cancelar" shows the page being printed; returns the page count (0
    // when cancelled or failed).
    int imprimir(QPrinter& printer);

private:
    void imprimirClick();
    void atualizarPagina(int pagina);
    void mostrarTotal();

    ReportContent m_content;
    QPrinter m_printer;
    std::unique_ptr<ReportLayout::Pages> m_pages;
    AreaPaginas* m_area = nullptr;
    QSpinBox* m_pagina = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_lendoTexto = nullptr;
    QWidget* m_btnImprimir = nullptr;
    bool m_lendo = false;
};

// Lays every page of the content out on the printer on a thread of its own, the window going
// on answering; after a moment a bar over `dono` says which page is being printed, and its
// "Cancelar" aborts the job. Returns the page count, 0 when cancelled or failed.
int imprimirSemTravar(const ReportContent& content, QPrinter& printer, QWidget* dono);
// A wait's bar, for work the window does not wait for: modal to its window, hidden until it
// shows by itself after 400 ms, never reset or closed by its figures; "Cancelar" and Esc call
// `aoCancelar`.
void prepararBarraDeEspera(QProgressDialog& barra, const QString& nome, const QString& titulo,
                           const std::function<void()>& aoCancelar);
// Tests: called on the printing thread before each page is laid out (to hold it there).
std::function<void(int pagina)>& antesDeImprimirPagina();

// Whether a report goes to the program's own preview (false: a test or the benchmark took
// the preview's place with setReportViewer).
bool visualizacaoPropria();
