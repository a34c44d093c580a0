/*
 * Lists employee payments on ListForm. PagFuncionarios::lista filters them by the filter, text and
 * order kept in m_filtro, m_texto and m_ordem. The first load searches with the current month's
 * two digits. Moving the current row recomputes the month totals for that row's employee and due
 * month, and these decide whether "Efetuar Pagamento" is enabled. That button and "Gerar Folha de
 * Pagamento" write through PagFuncionarios and then reopen the list. Two context actions drop the
 * search and show every payment, sorted by due date or by name.
 */
#include "UnitPagFuncionarios.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Sessao.h"
#include "UnitCadPagFuncionarios.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// FiltrosDaLista and TitulosFiltro are read with the same option number as the radios built in the
// constructor, so all three lists must stay aligned in order and length.
const QList<PagFuncionarios::Filtro> FiltrosDaLista = {PagFuncionarios::Filtro::Funcionario, PagFuncionarios::Filtro::Cpf,
                                                PagFuncionarios::Filtro::Mes, PagFuncionarios::Filtro::Descricao,
                                                PagFuncionarios::Filtro::Valor};
const QStringList TitulosFiltro = {"Funcionário", "CPF", "Mês", "Descrição", "Valor"};

// Zero-pads to two digits: 3 gives "03", 12 gives "12".
QString doisDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

TFrmPagFuncionarios::TFrmPagFuncionarios(QWidget* parent)
    : ListForm(QStringLiteral("FrmPagFuncionarios"), QStringLiteral("Pagamento de Funcionários"), parent)
{
    TextosLista t;
    t.incluir = QStringLiteral("Novo Pagamento");
    t.alterar = QStringLiteral("Alterar Pagamento");
    t.excluir = QStringLiteral("Excluir Pagamento");
    t.menuIncluir = QStringLiteral("|| Novo Pag.  - (F2) ||");
    t.menuAlterar = QStringLiteral("|| Alterar Pag. - (Insert) ||");
    t.menuExcluir = QStringLiteral("|| Excluir Pag. - (Delete) ||");
    using C = ColunaGrade;
    const QList<ColunaGrade> colunas = {
        {"COD_GERAL_F_P", "Cód. Pag.", C::Inteiro, 70},
        {"ID_FUNCIONARIO_PAGAMENTO", "Cód. Funcionário", C::Texto, 110},
        {"NOME", "Funcionário", C::Texto, 220},
        {"DATA_VENC", "Vencimento", C::Data, 85},
        {"DATA_PAG", "Pagamento", C::Data, 85},
        {"TIPO", "Tipo (+/-)", C::Texto, 60},
        {"DESCRICAO", "Descrição", C::Texto, 240},
        {"VALOR", "Valor", C::Dinheiro, 90},
        {"SALARIO_BASE", "Salário Base", C::Dinheiro, 90},
    };
    QList<OpcaoOrdem> ordens;
    for (const ColunaGrade& c : colunas)
        ordens.append({c.titulo, c.campo});
    const QList<OpcaoFiltro> filtros = {{"rbFuncionario", "Funcionário"}, {"rbCPF", "CPF"}, {"rbMes", "Mês"},
                                        {"rbDescricao", "Descrição"}, {"rbValor", "Valor"}};
    montar(colunas, QStringLiteral("COD_GERAL_F_P"), t, ordens, QStringLiteral("ORD_PAG_FUNCIONARIOS"), filtros, 90);
    definirFiltroInicial(0);
    // Holds the current month as two digits, e.g. "03" in March, which the first carregarLista
    // passes to lista and logs.
    m_texto = doisDigitos(Clock::today().month());

    auto* totais = new QHBoxLayout;
    lblTotalMes = new QLabel(this);
    lblTotalMes->setObjectName(QStringLiteral("lblTotalMes"));
    lblTotalPagoMes = new QLabel(this);
    lblTotalPagoMes->setObjectName(QStringLiteral("lblTotalPagoMes"));
    totais->addWidget(lblTotalMes);
    totais->addStretch();
    totais->addWidget(lblTotalPagoMes);
    layoutPrincipal()->addLayout(totais);

    btnEfetuarPagamento = new QPushButton(QStringLiteral("Efetuar Pagamento"), this);
    btnEfetuarPagamento->setObjectName(QStringLiteral("btnEfetuarPagamento"));
    btnEfetuarPagamento->setAutoDefault(false);
    btnEfetuarPagamento->setEnabled(false);
    connect(btnEfetuarPagamento, &QPushButton::clicked, this, &TFrmPagFuncionarios::EfetuarPagamento);
    btnGerarFolha = new QPushButton(QStringLiteral("Gerar Folha de Pagamento"), this);
    btnGerarFolha->setObjectName(QStringLiteral("btnGerarFolha"));
    btnGerarFolha->setAutoDefault(false);
    connect(btnGerarFolha, &QPushButton::clicked, this, &TFrmPagFuncionarios::GerarFolha);
    // Each button is inserted before the bar's last widget, so both sit ahead of whatever ListForm
    // placed last, with Efetuar first.
    barraBotoes()->insertWidget(barraBotoes()->count() - 1, btnEfetuarPagamento);
    barraBotoes()->insertWidget(barraBotoes()->count() - 1, btnGerarFolha);

    // Adds one grid context-menu action that shows every payment in the given order.
    auto acao = [this](const char* nome, const QString& texto, PagFuncionarios::Ordem o) {
        auto* a = new QAction(texto, grade());
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, o] { mostrarTodos(o); });
        grade()->addAction(a);
    };
    acao("actMostrarPorVencimento", QStringLiteral("Mostrar Todos  - Organizar Por Data de Vencimento"),
         PagFuncionarios::Ordem::Vencimento);
    acao("actMostrarPorNome", QStringLiteral("Mostrar Todos  - Organizar Por Ordem Alfabética"),
         PagFuncionarios::Ordem::Alfabetica);
    grade()->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Every change of current row recomputes the totals and the pay button's state.
    connect(grade()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { atualizarTotais(); });
}

void TFrmPagFuncionarios::carregarLista()
{
    modelo()->abrir(PagFuncionarios::lista(m_filtro, m_texto, m_ordem));
    // m_primeira makes the log line appear only on the first load, not on later reopens.
    if (m_primeira) {
        // The list opens on the current month, as a search of "Mês" would.
        m_primeira = false;
        RegistrarLog(QStringLiteral("Tentou Localizar Pagamento de Funcionário de Mês -> ") + m_texto);
    }
}

// Clears the search and keeps the chosen order for later reopens. If lista fails, the error is
// shown and the grid keeps its previous rows. Row 0 is then selected when there is one, and
// aplicarPermissoes also refreshes the totals.
void TFrmPagFuncionarios::mostrarTodos(PagFuncionarios::Ordem o)
{
    m_filtro = PagFuncionarios::Filtro::Todos;
    m_texto.clear();
    m_ordem = o;
    try {
        modelo()->abrir(PagFuncionarios::lista(m_filtro, m_texto, m_ordem));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    if (modelo()->rowCount() > 0)
        grade()->selectRow(0);
    aplicarPermissoes();
}

void TFrmPagFuncionarios::pesquisar(int opcao, const QString& texto)
{
    // Clamps the option to 0..4. An invalid "Mês" gets its own 1-to-12 message, and other filters
    // echo the rejected text.
    const int i = qBound(0, opcao, int(FiltrosDaLista.size()) - 1);
    const PagFuncionarios::Filtro f = FiltrosDaLista[i];
    try {
        modelo()->abrir(PagFuncionarios::lista(f, texto, PagFuncionarios::Ordem::Vencimento));
    } catch (const std::invalid_argument&) {
        showMessage(f == PagFuncionarios::Filtro::Mes ? QStringLiteral("Mês Inválido! Digite um Mês de 1 a 12.")
                                                      : QStringLiteral("'%1' não é um valor válido!").arg(texto));
        return;
    }
    // State changes only after lista succeeded. The order is reset to due date, so later reopens
    // keep this search sorted by Vencimento.
    m_filtro = f;
    m_texto = texto;
    m_ordem = PagFuncionarios::Ordem::Vencimento;
    RegistrarLog(QStringLiteral("Tentou Localizar Pagamento de Funcionário de ") + TitulosFiltro[i] + QStringLiteral(" -> ")
                 + texto);
}

void TFrmPagFuncionarios::aplicarPermissoes()
{
    ListForm::aplicarPermissoes();
    // Generating the payroll needs the INCLUI permission. The totals are refreshed here because
    // that permission also gates the pay button.
    btnGerarFolha->setEnabled(Sessao::atual().INCLUI);
    atualizarTotais();
}

void TFrmPagFuncionarios::atualizarTotais()
{
    const int r = linhaAtual();
    // With no current row, the employee, month, labels and pay button are all cleared, so
    // EfetuarPagamento's guard rejects the call.
    if (r < 0) {
        m_funcionario.clear();
        m_mes = 0;
        lblTotalMes->clear();
        lblTotalPagoMes->clear();
        btnEfetuarPagamento->setEnabled(false);
        return;
    }
    m_funcionario = modelo()->texto(r, QStringLiteral("ID_FUNCIONARIO_PAGAMENTO"));
    m_nome = modelo()->texto(r, QStringLiteral("NOME"));
    // A null or invalid DATA_VENC gives an invalid QDate, whose month() is 0.
    m_mes = modelo()->valor(r, QStringLiteral("DATA_VENC")).toDate().month();
    PagFuncionarios::TotaisMes t;
    try {
        // If totaisMes fails, the error is shown and the labels still show t as
        // default-constructed.
        t = PagFuncionarios::totaisMes(m_funcionario, m_mes);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    lblTotalMes->setText(QStringLiteral("Total a Receber / Descontar no Mês ") + doisDigitos(m_mes) + QStringLiteral(": R$ ")
                         + t.aPagar.format());
    lblTotalPagoMes->setText(QStringLiteral("Total Recebido / Descontado no Mês ") + doisDigitos(m_mes)
                             + QStringLiteral(": R$ ") + t.pago.format());
    // The button is enabled only when something is left to pay for that month and the user has
    // INCLUI; an aPagar of 0,00 disables it.
    btnEfetuarPagamento->setEnabled(!t.aPagar.isZero() && Sessao::atual().INCLUI);
}

void TFrmPagFuncionarios::EfetuarPagamento()
{
    // Re-checks every condition because the slot can be invoked directly, not only by a click on
    // an enabled button.
    if (!btnEfetuarPagamento->isEnabled() || m_funcionario.isEmpty() || !Sessao::atual().INCLUI)
        return;
    ReapontarGrid(QStringLiteral("AntesAbrir"));
    try {
        const Money pago = PagFuncionarios::pagarMes(m_funcionario, m_nome, m_mes);
        // The success message appears only when a nonzero amount was actually paid; the list
        // reopens in every case.
        if (!pago.isZero())
            showMessage(QStringLiteral("Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"));
    } catch (const PagFuncionarios::Recusa&) {
        // The register said why; nothing was written.
    } catch (const SqlError& e) {
        showError(e.message());
    }
    reabrir();
}

void TFrmPagFuncionarios::GerarFolha()
{
    if (!Sessao::atual().INCLUI)
        return;
    // The due day comes from the DATAFOLHAPAG parameter; the 1-to-31 rule is reported only when
    // gerarFolha answers DiaInvalido.
    const int dia = tParametros().integer(QStringLiteral("DATAFOLHAPAG"));
    try {
        bool regerar = false;
        // First call with regerar false. An answer other than the three refusals and Gerada means
        // the month is already generated. If the user agrees, the loop calls again with regerar
        // true: "already generated", Yes, then Gerada leads to break and the success message. Each
        // early return skips reabrir.
        for (;;) {
            const PagFuncionarios::Geracao g = PagFuncionarios::gerarFolha(Clock::today(), dia, regerar);
            if (g == PagFuncionarios::Geracao::DiaInvalido) {
                showMessage(QStringLiteral("O Dia de Vencimento da Folha de Pagamento (DATAFOLHAPAG) nos Parâmetros "
                                           "deve estar entre 1 e 31!"));
                return;
            }
            if (g == PagFuncionarios::Geracao::SemFuncionarios) {
                showMessage(QStringLiteral("Nenhum Funcionário Ativo para Gerar a Folha de Pagamento!"));
                return;
            }
            if (g == PagFuncionarios::Geracao::JaPaga) {
                showMessage(QStringLiteral("A Folha de Pagamento desse Mês Já foi Paga! Nada foi Gerado Novamente."));
                return;
            }
            if (g == PagFuncionarios::Geracao::Gerada)
                break;
            if (!askYesNo(QStringLiteral("A Folha de Pagamento Já se Encontra Gerada Para esse Mês! Deseja Gerá-la Novamente "
                                         "para Esse Mês?")))
                return;
            regerar = true;
        }
        showMessage(QStringLiteral("Folha de Pagamento Gerada com Sucesso!"));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    reabrir();
}

bool TFrmPagFuncionarios::abrirEditor()
{
    // Code 0 is passed for a new payment; other modes need a current row.
    int codigo = 0;
    if (OP != QLatin1String("I")) {
        const int r = linhaAtual();
        if (r < 0)
            return false;
        codigo = modelo()->inteiro(r, QStringLiteral("COD_GERAL_F_P"));
    }
    TFrmCadPagFuncionarios editor(OP, codigo, this);
    openModal(&editor);
    // Aux takes the saved code only when the editor wrote something, and that same flag is the
    // result.
    if (editor.gravou)
        Aux = QString::number(editor.codigoGravado);
    return editor.gravou;
}

bool TFrmPagFuncionarios::excluirRegistro(int linha)
{
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir esse Pagamento?")))
        return false;
    const int codigo = modelo()->inteiro(linha, QStringLiteral("COD_GERAL_F_P"));
    // The payment counts as paid only when DATA_PAG is non-null and a valid date, and excluir
    // receives that flag. The cash message appears only for paid rows.
    const bool pago = !modelo()->valor(linha, QStringLiteral("DATA_PAG")).isNull()
                      && modelo()->valor(linha, QStringLiteral("DATA_PAG")).toDate().isValid();
    try {
        PagFuncionarios::excluir(codigo, pago);
    } catch (const PagFuncionarios::Recusa&) {
        return false;
    }
    if (pago)
        showMessage(QStringLiteral("Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"));
    // The filter text is set to "code (name)" from the deleted row's NOME, read after excluir
    // returned.
    edtFiltro()->setText(QString::number(codigo) + QStringLiteral(" (") + modelo()->texto(linha, QStringLiteral("NOME")) + u')');
    return true;
}
