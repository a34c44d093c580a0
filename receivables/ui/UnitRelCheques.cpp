/*
 * Builds the cheque report's option panel and turns its choices into a report builder. The
 * constructor lays out two date editors, both starting at today, and two radio groups: which
 * cheques, and which date the period applies to. montar reads those widgets once and returns a
 * lambda that holds only copies of them. That lambda writes the header, nine columns, one detail
 * row per cheque that RelatorioCheques::ler returns, and six summary lines from its totals.
 */
#include "UnitRelCheques.h"

#include "Clock.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace RelatorioCheques;

TFrmRelCheques::TFrmRelCheques(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelCheques"), QStringLiteral("Relatório - Cheques"), QStringLiteral("Cheques"), parent)
{
    auto* l = new QVBoxLayout(painelOpcoes());
    auto* periodo = new QGroupBox(QStringLiteral("  Período:  "), painelOpcoes());
    auto* pl = new QHBoxLayout(periodo);
    // Makes one date editor inside the period box with its label in front of it, and registers it
    // with imprimirComEnter.
    auto data = [&](const char* nome, const QString& rotulo) {
        auto* e = new QDateEdit(periodo);
        e->setObjectName(QString::fromLatin1(nome));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setDate(Clock::today());
        pl->addWidget(new QLabel(rotulo, periodo));
        pl->addWidget(e);
        imprimirComEnter(e);
        return e;
    };
    edtData1 = data("edtData1", QStringLiteral("De"));
    edtData2 = data("edtData2", QStringLiteral("Até"));
    l->addWidget(periodo);

    // Builds one titled box of radio buttons joined in a QButtonGroup, so only one of them can be
    // checked, and returns them in the order given.
    auto grupo = [&](const QString& titulo, std::initializer_list<std::pair<const char*, QString>> opcoes) {
        auto* g = new QGroupBox(titulo, painelOpcoes());
        auto* gl = new QHBoxLayout(g);
        auto* bg = new QButtonGroup(g);
        QList<QRadioButton*> out;
        for (const auto& [nome, texto] : opcoes) {
            auto* rb = new QRadioButton(texto, g);
            rb->setObjectName(QString::fromLatin1(nome));
            bg->addButton(rb);
            gl->addWidget(rb);
            out << rb;
        }
        l->addWidget(g);
        return out;
    };
    const auto tipos = grupo(QStringLiteral("  Cheques:  "), {{"rbTodos", QStringLiteral("TODOS")},
                                                             {"rbEmitidos", QStringLiteral("EMITIDOS")},
                                                             {"rbRecebidos", QStringLiteral("RECEBIDOS")}});
    // Indexes 0, 1 and 2 follow the order of the list above, so reordering that list would swap
    // the buttons these members point to.
    rbTodos = tipos[0];
    rbEmitidos = tipos[1];
    rbRecebidos = tipos[2];
    // Defaults are every kind of cheque, with the period applied to the due date (chkVenc below).
    rbTodos->setChecked(true);
    const auto bases = grupo(QStringLiteral("  Data:  "), {{"chkEmissao", QStringLiteral("EMISSÃO/RECEBIMENTO")},
                                                          {"chkVenc", QStringLiteral("VENCIMENTO")}});
    chkEmissao = bases[0];
    chkVenc = bases[1];
    chkVenc->setChecked(true);
    l->addStretch();
    finalizar();
}

ReportForm::Montador TFrmRelCheques::montar()
{
    const Tipo tipo = rbEmitidos->isChecked() ? Tipo::Emitidos : rbRecebidos->isChecked() ? Tipo::Recebidos : Tipo::Todos;
    const QDate de = edtData1->date(), ate = edtData2->date();
    const Base base = chkEmissao->isChecked() ? Base::Emissao : Base::Vencimento;
    return [tipo, de, ate, base](ReportContent& r, Montagem& m) {
        const QString legendaTipo = tipo == Tipo::Emitidos ? QStringLiteral("EMITIDOS")
            : tipo == Tipo::Recebidos                      ? QStringLiteral("RECEBIDOS")
                                                           : QStringLiteral("TODOS");
        // An invalid date prints as an empty string instead of a formatted one.
        const auto data = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
        // For example, with RECEBIDOS chosen the subtitle reads "RECEBIDOS (De: dd/MM/yyyy   Até:
        // dd/MM/yyyy)" with the two chosen dates.
        m.cabecalho(r, QStringLiteral("Relatório de Cheques"),
                    legendaTipo + QStringLiteral(" (De: ") + data(de) + QStringLiteral("   Até: ") + data(ate) + QStringLiteral(")"));
        r.columns = {{QStringLiteral("EMISSÂO"), 1.0}, {QStringLiteral("N.º CHEQUE"), 1.0},
                     {QStringLiteral("N.º CONTA"), 1.0}, {QStringLiteral("BANCO"), 1.6},
                     {QStringLiteral("CLIENTE / FORNECEDOR"), 2.6}, {QStringLiteral("VALOR R$"), 1.1, Qt::AlignRight},
                     {QStringLiteral("PRÉ-DATADO"), 1.0}, {QStringLiteral("TIPO(E/R)"), 0.7, Qt::AlignCenter},
                     {QStringLiteral("COMPENSAÇÃO"), 1.1}};
        // Today's date is read at this point, when the report is built, and is handed to ler along
        // with the period, the kind and the date base.
        const Resultado res = ler(de, ate, tipo, base, Clock::today(), m.db);
        for (const Linha& c : res.linhas)
            r.addDetail({data(c.emissao), QString::number(c.numero), c.conta, c.banco, c.nome, c.valor.format(),
                         data(c.predatado), QString(c.tipo), data(c.compensacao)});
        const Totais& t = res.totais;
        // Six summary lines: the grand total first, then the amounts ler split out in its totals.
        r.summary = {QStringLiteral("VALOR TOTAL DOS CHEQUES R$ ") + t.total.format(),
                     QStringLiteral("Compensados: R$ ") + t.compensados.format(),
                     QStringLiteral("Atrasados: R$ ") + t.atrasados.format(),
                     QStringLiteral("Agendados: R$ ") + t.agendados.format(),
                     QStringLiteral("Depositados: R$ ") + t.depositados.format(),
                     QStringLiteral("Devolvidos: R$ ") + t.devolvidos.format()};
        return true;
    };
}
