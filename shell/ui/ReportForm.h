#pragma once
// The report screen (TFrmRel<Topic>): its filter options, and Print: the audit row, the
// content (title band from the parameters, columns, rows, totals), "Nenhum Registro
// Encontrado!" when empty, otherwise the preview on the page size of the parameters.

#include "Report.h"
#include "TrabalhoDeFundo.h"

#include <QDialog>
#include <QImage>

#include <atomic>
#include <functional>
#include <memory>

class QVBoxLayout;
class QFrame;
class QProgressDialog;

// The parameters a report's title band reads.
struct ParametrosRelatorio {
    QString nomeFantasia;
    bool logoLargo = false;
    QSizeF paginaMm; // width × length
    static ParametrosRelatorio ler(Database& db = Database::session());
};

// Fills the title band of a content from the parameters, the logo and the clock.
void prepararCabecalho(ReportContent& r, const QString& titulo, const QString& filtro);

// A report's build, run on a thread and connection of its own: what it reads with, and what
// it hands back to the screen besides the content (a message that stops the print, reports
// shown before this one).
class Montagem {
public:
    Montagem(Database& db, const QImage& logo) : db(db), m_logo(logo) {}
    Database& db;
    // The title band (see prepararCabecalho), its parameters read on this connection.
    void cabecalho(ReportContent& r, const QString& titulo, const QString& filtro) const;
    // Stops the print: the screen shows the text (an error box when `erro`) once the build ends.
    bool parar(const QString& texto, bool erro = false)
    {
        saida.aviso = texto;
        saida.avisoErro = erro;
        return false;
    }
    // A report shown in the preview before the one built.
    void mostrarAntes(ReportContent r) { saida.antes.append(std::move(r)); }
    // A first look at the report while its rows are still read (its first pages, no totals):
    // the preview opens on it at once and takes the whole report when the build ends. Empty
    // when the report goes elsewhere (straight to the printer, a test's viewer) or is built on
    // the window's thread: a build asks for a first look only when someone will see it.
    std::function<void(const ReportContent&)> primeiraVista;

    struct Saida {
        QString aviso;
        bool avisoErro = false;
        QList<ReportContent> antes;
    } saida;

private:
    QImage m_logo;
};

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

    // The build of the content's title, filter, columns, rows and summary: it returns false to
    // stop (saying why through Montagem::parar). It runs on a thread and connection of its own
    // (the window goes on answering, a progress bar with "Cancelar" shows while it reads), so it
    // reads only what it was given: montar() reads the screen's boxes on the window's thread and
    // returns the build holding their values. An empty build stops the print (the screen has
    // said why).
    using Montador = std::function<bool(ReportContent& r, Montagem& m)>;
    virtual Montador montar() = 0;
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
public:
    // While a report is built, leaving the screen (Esc, "Sair", closing it) cancels the build.
    void reject() override;
    // A report being built (the progress bar's "Cancelar" and Esc stop it).
    bool montando() const { return m_montando; }
    void cancelarMontagem();
    // Tests: called on the build's thread before it starts reading (to hold it there).
    static std::function<void()>& antesDeMontar();
    // Tests: called on the build's thread once its first look is handed over (to hold the rest).
    static std::function<void()>& depoisDaPrimeiraVista();

protected:
    // Runs the build off the window's thread and waits for it in a local event loop, the
    // progress bar shown after a moment; false when cancelled. With no second connection to
    // be had, it builds on the session's connection, as before. A screen that prints in
    // another way than Imprimir (a round of reports, what the list shows) builds through it too.
    // `aoVerPrimeira` takes the build's first look (Montagem::primeiraVista) on the window's
    // thread, while the build goes on.
    bool construir(const Montador& montador, ReportContent& r, Montagem::Saida& saida,
                   std::function<void(ReportContent&&)> aoVerPrimeira = {});
    // Whether the last build was cancelled by the user (a round of reports stops there).
    bool montagemCancelada() const { return m_cancelada; }

private:

    QString m_topico;
    QString m_auditoria;
    QFrame* m_painel = nullptr;
    QObject* m_teclas = nullptr;
    ReportContent m_ultimo;
    TrabalhoDeFundo m_fundo;
    bool m_montando = false;
    bool m_cancelada = false;
    std::function<void()> m_cancelar;   // while a build runs
};
