/*
 * Builds a read-only list of cell points on top of ListForm. The add, alter and delete buttons and
 * actions are hidden and disabled, and abrirEditor returns false. The query to show is kept in
 * m_consulta: the constructor, pesquisar and the context-menu actions only replace it, and
 * carregarLista opens it in the model. Each change of current row runs linhaMudou. It writes the
 * row's cell total for the row's month into lblPontosMes and loads the row's service-order items
 * into the detail grid.
 */
#include "UnitDesempenhoCelulas.h"

#include "Clock.h"
#include "Desempenho.h"
#include "Dialogs.h"
#include "GradeItensOS.h"
#include "OrdensServico.h"
#include "Sessao.h"
#include "Telas.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString mesAtual() { return Clock::today().toString(QStringLiteral("MM/yyyy")); }

} // namespace

TFrmDesempenhoCelulas::TFrmDesempenhoCelulas(QWidget* parent)
    : ListForm(QStringLiteral("FrmDesempenhoCelulas"), QStringLiteral("Desempenho de Células"), parent)
{
    TextosLista t;
    t.imprimir = QStringLiteral("Relatório");
    using C = ColunaGrade;
    // pesquisar treats option 1 as Mês/Ano and any other option as Célula. These match the second
    // and first radio buttons given here.
    montar({{"ID_PONTOS_CELULA", "Cód. Geral", C::Inteiro, 80},
            {"ID_CELULA", "Cód. Célula", C::Inteiro, 90},
            {"DATA", "Data da Conclusão", C::Data, 120},
            {"ID_OS", "Cód. OS", C::Inteiro, 80},
            {"PONTOS", "Pontos", C::Dinheiro, 100}},
           QStringLiteral("ID_PONTOS_CELULA"), t,
           {{QStringLiteral("Cód. Geral"), QStringLiteral("ID_PONTOS_CELULA")},
            {QStringLiteral("Cód. Célula"), QStringLiteral("ID_CELULA")},
            {QStringLiteral("Cód. Célula e Data da Conclusão"), QStringLiteral("ID_CELULA")},
            {QStringLiteral("Cód. OS "), QStringLiteral("ID_OS")},
            {QStringLiteral("Pontos"), QStringLiteral("PONTOS")}},
           QStringLiteral("ORD_DESEMPENHO"),
           {{"rbCelula", QStringLiteral("Célula")}, {"rbMesAno", QStringLiteral("Mês/Ano (MM/AAAA)")}}, 90, true);
    // A browse: nothing is added, changed or deleted here.
    for (const char* nome : {"btnIncluir", "btnAlterar", "btnExcluir"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(nome)))
            b->hide();
    // The same actions are disabled again in aplicarPermissoes, after the base class has applied
    // its rights.
    for (const char* nome : {"actIncluir", "actAlterar", "actExcluir"})
        if (auto* a = findChild<QAction*>(QString::fromLatin1(nome)))
            a->setVisible(false);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnImprimir")))
        b->setToolTip(QStringLiteral("Imprimir relatório com as opções selecionadas"));

    lblPontosMes = new QLabel(this);
    lblPontosMes->setObjectName(QStringLiteral("lblPontosMes"));
    layoutPrincipal()->addWidget(lblPontosMes);
    auto* gb = new QGroupBox(QStringLiteral("Detalhes do Item Selecionado"), this);
    auto* l = new QVBoxLayout(gb);
    m_itens = new RowModel(this);
    dbgDetalhes = gradeItensOS(gb, "dbgDetalhes", m_itens);
    l->addWidget(dbgDetalhes);
    layoutPrincipal()->addWidget(gb);
    // Connected to the grid's selection model, so the label and detail grid follow keyboard moves
    // as well as clicks.
    connect(grade()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFrmDesempenhoCelulas::linhaMudou);

    grade()->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto acao = [this](const char* nome, const QString& texto, Desempenho::Ordem ordem) {
        auto* a = new QAction(texto, grade());
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, ordem] {
            // Each menu action swaps in the full list in its order. MostrarTodos gets true only
            // for Desempenho::Ordem::Codigo.
            m_consulta = Desempenho::lista(ordem);
            MostrarTodos(ordem == Desempenho::Ordem::Codigo);
        });
        grade()->addAction(a);
    };
    acao("actMostrarPorCodigo", QStringLiteral("Mostrar Todos  - Organizar Por Data de Vencimento"), Desempenho::Ordem::Codigo);
    acao("actMostrarPorCelula", QStringLiteral("Mostrar Todos  - Organizar Por Ordem Alfabética"), Desempenho::Ordem::CelulaData);

    // Opens on the current month.
    definirFiltroInicial(1);
    // The current month is formatted as MM/yyyy from Clock::today() and parsed back with
    // lerMesAno, giving the month and year passed to Desempenho::mes.
    const auto mes = OrdensServico::lerMesAno(mesAtual());
    m_consulta = Desempenho::mes(mes->first, mes->second);
    try {
        // Only the log write is guarded. If it fails, a message is shown and the screen still
        // opens on the month query.
        RegistrarLog(QStringLiteral("Tentou Localizar Desempenho de Pontuação de Mês/Ano (MM/AAAA) -> ") + mesAtual());
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

QString TFrmDesempenhoCelulas::textoPontosMes() const
{
    return lblPontosMes->text();
}

void TFrmDesempenhoCelulas::carregarLista()
{
    modelo()->abrir(m_consulta);
}

void TFrmDesempenhoCelulas::pesquisar(int opcao, const QString& texto)
{
    // caption only names the filter in the log line.
    const QString caption = opcao == 1 ? QStringLiteral("Mês/Ano (MM/AAAA)") : QStringLiteral("Célula");
    if (opcao == 1) {
        const auto mes = OrdensServico::lerMesAno(texto);
        // A month that lerMesAno cannot parse leaves m_consulta and the list unchanged, and
        // nothing is logged.
        if (!mes) {
            showMessage(QStringLiteral("Informe o Mês/Ano no formato MM/AAAA!"));
            return;
        }
        m_consulta = Desempenho::mes(mes->first, mes->second);
    } else if (texto.isEmpty()) {
        m_consulta = Desempenho::lista();
    } else {
        m_consulta = Desempenho::celulaContem(texto);
    }
    carregarLista();
    RegistrarLog(QStringLiteral("Tentou Localizar Desempenho de Pontuação de ") + caption + QStringLiteral(" -> ") + texto);
}

void TFrmDesempenhoCelulas::imprimir()
{
    // Only the screen name and this window are passed, so no filter or row from this list reaches
    // the report.
    abrirTela(QStringLiteral("TFrmRelDesempenho"), this);
}

void TFrmDesempenhoCelulas::aplicarPermissoes()
{
    ListForm::aplicarPermissoes();
    for (const char* nome : {"actIncluir", "actAlterar", "actExcluir"})
        if (auto* a = findChild<QAction*>(QString::fromLatin1(nome)))
            a->setEnabled(false);
    // Refreshing here gives the label and detail grid their first state, even before any row
    // change.
    linhaMudou();
}

void TFrmDesempenhoCelulas::linhaMudou()
{
    const int r = linhaAtual();
    if (r < 0) {
        // With no current row, the label shows "XX" and zero, and the detail grid is cleared.
        lblPontosMes->setText(QStringLiteral("Pontos Obtidos no Mês XX: 0,00"));
        m_itens->limpar();
        return;
    }
    // The month totalled comes from the row's DATA, not from the filter. Example: a row concluded
    // in month 5 of year Y asks totalMes(cell, 5, Y), even when all rows are listed.
    const QDate d = modelo()->valor(r, QStringLiteral("DATA")).toDate();
    try {
        const Money total = Desempenho::totalMes(modelo()->inteiro(r, QStringLiteral("ID_CELULA")), d.month(), d.year());
        lblPontosMes->setText(QStringLiteral("Pontos Obtidos no Mês ") + d.toString(QStringLiteral("MM/yyyy")) + QStringLiteral(": ")
                              + total.format());
        // Items are loaded only after the total succeeds. An error in totalMes leaves the previous
        // items on screen.
        m_itens->carregar(OrdensServico::itens(modelo()->inteiro(r, QStringLiteral("ID_OS"))));
    } catch (const SqlError& e) {
        showError(e.message());
    }
}
