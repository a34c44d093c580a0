/*
 * Lists receivables in a grid coloured by a status computed from each row's SITUACAO letter. It
 * offers search options, one of which swaps the text box for a customer picker, plus a context
 * menu of views: all, received, and to receive. carregar reads a Selecao and keeps it in
 * m_selecao; carregarLista fills the customer picker once, then reloads that same selection. Every
 * row change reruns the delete and register rules on the buttons. The entry form opens in the
 * current mode OP, and the P and Enter keys on the grid register a payment or open a view.
 */
#include "UnitReceber.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Helpers.h"
#include "Anulacoes.h"
#include "CadReceber.h"
#include "Cheques.h"
#include "ComboBusca.h"
#include "Permissoes.h"
#include "Receber.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitRelReceber.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using ListaReceber::Visao;

namespace {

// Maps the computed status text to a row colour. Any other text gives a default-constructed
// QColor.
QColor corDaSituacao(const QString& s)
{
    if (s == QLatin1String("Atraso"))
        return QColor(255, 34, 34);
    if (s == QLatin1String("A Vencer"))
        return QColor(243, 255, 164);
    if (s == QLatin1String("OK"))
        return QColor(159, 255, 159);
    return {};
}

// Positions of the value and customer options, counted in the same order as camposBusca.
const int OpcaoValor = 2;
const int OpcaoCliente = 3;

} // namespace

TFrmReceber::TFrmReceber(QWidget* parent)
    : ListForm(QStringLiteral("FrmReceber"), QStringLiteral("Contas a Receber"), parent)
{
    TextosLista t = TextosLista::comAtalhos();
    QList<OpcaoFiltro> filtros;
    // One filter option per search field, in order, so an option's index is also its camposBusca
    // index.
    for (const ListaReceber::CampoBusca& c : ListaReceber::camposBusca())
        filtros.append({c.nome, c.titulo});
    // Column order matters: columns 7 (SITUACAO) and 8 (ID_CLIENTE) are hidden by index in
    // montarTela.
    montar({{"auxStatus", "Situação", ColunaGrade::Calculada, 80},
            {"ID_RECEBER", "Código", ColunaGrade::Inteiro, 60},
            {"ID_PEDIDO", "Cód. Pedido", ColunaGrade::Inteiro, 80},
            {"DESCRICAO", "Descrição da Conta", ColunaGrade::Texto, 280},
            {"VALOR", "Valor ", ColunaGrade::Dinheiro, 100},
            {"CLIENTE", "Cliente", ColunaGrade::Texto, 220},
            {"CONSUMIDOR", "Consumidor Final", ColunaGrade::Texto, 180},
            {"SITUACAO", "SITUACAO", ColunaGrade::Texto, 10},
            {"ID_CLIENTE", "ID_CLIENTE", ColunaGrade::Texto, 10}},
           QStringLiteral("ID_RECEBER"), t,
           // Item n sorts grid column n; the first stands over the status, which doesn't sort.
           {{"----------", ""}, {"Código", "ID_RECEBER"}, {"Cód. Pedido", "ID_PEDIDO"}, {"Descrição", "DESCRICAO"},
            {"Valor", "VALOR"}, {"Cliente", "CLIENTE"}, {"Consumidor Final", "CONSUMIDOR"}},
           QStringLiteral("ORD_RECEBER"), filtros, ListaReceber::TamanhoBusca, false);
    // The shown status is derived from the SITUACAO letter, and corDaSituacao colours each row by
    // that derived text.
    modelo()->setCalculo(QStringLiteral("auxStatus"),
                         [this](int r) { return ListaReceber::auxStatus(modelo()->texto(r, QStringLiteral("SITUACAO"))); });
    // A receivable whose entry form died before its first line is left empty: it goes now.
    try {
        Receber::descartarAbandonadas();
    } catch (const SqlError&) {
        // the next opening tries again
    }
    montarTela();
}

void TFrmReceber::montarTela()
{
    // Columns 7 and 8 are SITUACAO and ID_CLIENTE: read by the row rules and the status
    // calculation, but not shown.
    grade()->setColumnHidden(7, true);
    grade()->setColumnHidden(8, true);
    const RowModel* m = modelo();
    // The painter captures the model pointer and reads each row's auxStatus when it paints.
    grade()->setItemDelegate(new ColorirPorLinha(
        [m](int linha) { return corDaSituacao(m->texto(linha, QStringLiteral("auxStatus"))); }, grade()));
    grade()->installEventFilter(this);
    connect(grade()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { linhaMudou(); });

    btnRegistrar = new QPushButton(QStringLiteral("Registrar Recebimento"), this);
    btnRegistrar->setObjectName(QStringLiteral("btnRegistrar"));
    btnRegistrar->setAutoDefault(false);
    connect(btnRegistrar, &QPushButton::clicked, this, &TFrmReceber::RegistrarRecebimento);
    // The button is inserted at position 3 of the button bar.
    barraBotoes()->insertWidget(3, btnRegistrar);

    // The customer box of the "Cliente" option stands where the text box is.
    cbClientes = new ComboBusca(painelFiltros());
    cbClientes->setObjectName(QStringLiteral("cbClientes"));
    cbClientes->setMinimumWidth(250);
    cbClientes->hide();
    QHBoxLayout* fl = linhaBusca();
    // The picker sits right after the text box on the same line, and escolheuOpcaoFiltro shows one
    // or the other.
    fl->insertWidget(fl->indexOf(edtFiltro()) + 1, cbClientes, 1);
    for (QRadioButton* rb : painelFiltros()->findChildren<QRadioButton*>())
        connect(rb, &QRadioButton::toggled, this, [this] { escolheuOpcaoFiltro(); });
    edtFiltro()->installEventFilter(this);
    // Both boxes are filtered: the text box to format values, the picker to forward Enter and Esc.
    cbClientes->installEventFilter(this);

    // Legend.
    auto* legenda = new QFrame(this);
    legenda->setObjectName(QStringLiteral("pnlLegenda"));
    auto* ll = new QHBoxLayout(legenda);
    // Each legend item pairs a status text with its caption. The colour comes from the same
    // function that paints the rows.
    const QList<QPair<QString, QString>> itens = {{"Atraso", "Atrasada"}, {"A Vencer", "A Vencer"}, {"OK", "OK"}};
    for (const auto& [situacao, texto] : itens) {
        auto* forma = new QFrame(legenda);
        forma->setFixedSize(16, 16);
        forma->setStyleSheet(QStringLiteral("background: %1;").arg(corDaSituacao(situacao).name()));
        ll->addWidget(forma);
        ll->addWidget(new QLabel(texto, legenda));
    }
    ll->addStretch();
    layoutPrincipal()->addWidget(legenda);

    // Pop-up views.
    grade()->setContextMenuPolicy(Qt::ActionsContextMenu);
    const QList<std::tuple<const char*, QString, Visao>> visoes = {
        {"actMostrarTodas", QStringLiteral("Mostrar Todas  - Organizar Por Código"), Visao::Todas},
        {"actRecebidas", QStringLiteral("Apenas Contas Recebidas"), Visao::Recebidas},
        {"actAReceber", QStringLiteral("Apenas Contas a Receber"), Visao::AReceber}};
    for (const auto& [nome, texto, v] : visoes) {
        auto* a = new QAction(texto, grade());
        a->setObjectName(QString::fromLatin1(nome));
        // The view is copied to a local before the lambda, because a structured binding cannot be
        // captured by a lambda before C++20.
        const Visao visao = v;
        connect(a, &QAction::triggered, this, [this, visao] { mostrarVisao(visao); });
        grade()->addAction(a);
    }
}

void TFrmReceber::carregar(const ListaReceber::Selecao& s)
{
    // m_selecao changes only after the read succeeds, so a failing read throws and leaves the
    // previous selection in place.
    modelo()->abrir(ListaReceber::lista(s));
    m_selecao = s;
}

void TFrmReceber::carregarLista()
{
    // The picker is filled only on the first load; later reloads keep its entries and current
    // choice.
    if (cbClientes->count() == 0) {
        // Customers not in the recycle bin, by name, for the "Cliente" option: read a page at a
        // time as the list is scrolled or a name typed, the first one chosen.
        ListaBusca l;
        l.select = QStringLiteral("SELECT C.ID_CLIENTE AS CHAVE, C.NOME AS ORDEM FROM CLIENTE C WHERE ")
                   + Anulacoes::naoAnulado("C.ID_CLIENTE");
        l.texto = [](const Sql& q) { return q.text(QStringLiteral("ORDEM")); };
        cbClientes->abrir(l);
        cbClientes->setCurrentIndex(0);
    }
    carregar(m_selecao);
}

void TFrmReceber::mostrarVisao(Visao v)
{
    // A view is a selection with only its view set. An error is shown, and then the first row, if
    // any, is selected and the rules are reapplied.
    ListaReceber::Selecao s;
    s.visao = v;
    try {
        carregar(s);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    if (modelo()->rowCount() > 0)
        grade()->selectRow(0);
    aplicarPermissoes();
}

int TFrmReceber::idAtual() const
{
    const int r = linhaAtual();
    // With no current row, the id is 0, which abrirEditor treats as nothing to open.
    return r < 0 ? 0 : modelo()->inteiro(r, QStringLiteral("ID_RECEBER"));
}

bool TFrmReceber::regraExcluir(int linha) const
{
    // Deleting needs the screen's delete right, computed for a non-empty list, and the database's
    // consent for that receivable. A database error counts as no.
    if (linha < 0 || !PermissaoTela(modelo()->rowCount() > 0).excluir)
        return false;
    try {
        return ListaReceber::podeExcluir(modelo()->inteiro(linha, QStringLiteral("ID_RECEBER")));
    } catch (const SqlError&) {
        return false;
    }
}

bool TFrmReceber::regraRegistrar(int linha) const
{
    // Registering needs a row whose SITUACAO is not "O", plus the include right.
    return linha >= 0 && modelo()->texto(linha, QStringLiteral("SITUACAO")) != QLatin1String("O")
           && PermissaoTela(true).incluir;
}

void TFrmReceber::aplicarPermissoes()
{
    ListForm::aplicarPermissoes();
    linhaMudou();
}

// The row rules, each time the selection moves: they change the buttons and the keys alike.
void TFrmReceber::linhaMudou()
{
    const int r = linhaAtual();
    const bool excluir = regraExcluir(r);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnExcluir")))
        b->setEnabled(excluir);
    if (auto* a = findChild<QAction*>(QStringLiteral("actExcluir")))
        a->setEnabled(excluir);
    btnRegistrar->setEnabled(regraRegistrar(r));
}

bool TFrmReceber::abrirEditor()
{
    if (OP == QLatin1String("I")) {
        // New receivables come from a sale: only while an order is being entered.
        bool pedidoAberto = false;
        // Looks for a visible top-level window named FrmCadPedidos.
        for (QWidget* w : QApplication::topLevelWidgets())
            pedidoAberto = pedidoAberto || (w->objectName() == QLatin1String("FrmCadPedidos") && w->isVisible());
        if (!pedidoAberto) {
            showMessage(QStringLiteral("As Contas a Receber são Automáticamente lançadas após a realização de uma Venda!"));
            return false;
        }
    }
    const int id = OP == QLatin1String("I") ? 0 : idAtual();
    // Any mode other than include needs a current row with an id above 0.
    if (OP != QLatin1String("I") && id <= 0)
        return false;
    QDialog* editor = criarTela(QStringLiteral("TFrmCadReceber"), this);
    if (!editor)
        return false;
    CadReceber::definirModo(editor, OP, id);
    openModal(editor);
    // The outcome is read from the form's "confirmado" property before the form is deleted.
    const bool confirmado = editor->property("confirmado").toBool();
    delete editor;
    // The mode is handed over each time; a view never turns the next Alterar into a view.
    OP.clear();
    // Only a confirmed edit of an existing row sets Aux to its id. An inclusion has id 0 and
    // leaves Aux as it was.
    if (confirmado && id > 0)
        Aux = QString::number(id);
    return confirmado;
}

void TFrmReceber::RegistrarRecebimento()
{
    // The button follows the status letter; the P key reaches a receivable whatever its letter
    // says (the unpaid lines decide below), but never without the right to include. The payment
    // is registered in the entry form opened to alter, so the right to alter is asked too; a
    // missing right is named.
    const int r = linhaAtual();
    if (r < 0)
        return;
    if (!podeRegistrarPagamento())
        return;
    if (!askYesNo(QStringLiteral("Deseja Registrar o Recebimento desta Conta?")))
        return;
    try {
        // The method stops silently when the receivable has no line left to pay.
        if (!ListaReceber::temLinhaAPagar(idAtual()))
            return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // OP is cleared so Alterar starts with no mode left over.
    OP.clear();
    Alterar();
}

bool TFrmReceber::excluirRegistro(int linha)
{
    // The key and the menu item reach here too: the same right and row rule as the button.
    if (!confereDireito(Sessao::atual().EXCLUI, QStringLiteral("Excluir")) || !regraExcluir(linha))
        return false;
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir essa Conta a Receber?")))
        return false;
    const int id = modelo()->inteiro(linha, QStringLiteral("ID_RECEBER"));
    // true reports the row as gone and false keeps it. The refusals reopen the list to show the
    // database's current state.
    switch (ListaReceber::excluir(id)) {
    case ListaReceber::Exclusao::Excluida:
        showMessage(QStringLiteral("Conta Excluída com Sucesso!"));
        return true;
    case ListaReceber::Exclusao::NaoEncontrada:
        // Deleted at another workstation meanwhile: the list catches up.
        return true;
    case ListaReceber::Exclusao::ChequeFora:
        showMessage(Cheques::ForaDoCaixa);
        reabrir();
        return false;
    case ListaReceber::Exclusao::Recusada:
    case ListaReceber::Exclusao::CaixaRecusou:
        reabrir();
        return false;
    }
    // Reached only for a value outside the listed outcomes.
    return false;
}

void TFrmReceber::escolheuOpcaoFiltro()
{
    // The customer option shows the picker in place of the text box and gives it focus; any other
    // option does the reverse.
    const bool cliente = filtroEscolhido() == OpcaoCliente;
    cbClientes->setVisible(cliente);
    edtFiltro()->setVisible(!cliente);
    if (cliente)
        cbClientes->setFocus();
}

void TFrmReceber::pesquisar(int opcao, const QString& texto)
{
    const QList<ListaReceber::CampoBusca>& campos = ListaReceber::camposBusca();
    // The option is clamped to the field list. For example, with five fields, 7 becomes 4 and -1
    // becomes 0.
    const int i = qBound(0, opcao, int(campos.size()) - 1);
    ListaReceber::Selecao s;
    s.visao = Visao::Busca;
    s.campo = campos[i].campo;
    QString mostrado = texto;
    if (i == OpcaoCliente) {
        // The customer option searches by the chosen entry's key, the ID_CLIENTE, while the log
        // records the name shown.
        s.texto = cbClientes->currentData().toString();
        mostrado = cbClientes->currentText();
    } else {
        // Other options search by the typed text, cut to TamanhoBusca characters.
        s.texto = texto.left(ListaReceber::TamanhoBusca);
    }
    carregar(s);
    RegistrarLog(QStringLiteral("Tentou Localizar Conta a Receber de ") + campos[i].titulo + QStringLiteral(" -> ") + mostrado);
}

void TFrmReceber::imprimir()
{
    TFrmRelReceber rel(this);
    openModal(&rel);
}

bool TFrmReceber::eventFilter(QObject* o, QEvent* e)
{
    if (o == grade() && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // P with Shift still counts; only Ctrl and Alt combinations are left to other handlers.
        if (k->key() == Qt::Key_P && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            RegistrarRecebimento();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Ver();
            return true;
        }
    }
    if (o == edtFiltro() && filtroEscolhido() == OpcaoValor) {
        // The value option: a plain number while typing, '#,##0.00' once left.
        if (e->type() == QEvent::FocusIn)
            edtFiltro()->setText(qev::TiraPontoTracoBarra(edtFiltro()->text()));
        else if (e->type() == QEvent::FocusOut) {
            // Text that does not parse as money is reset to "0,00" when the box loses focus.
            const std::optional<Money> m = Money::parse(edtFiltro()->text());
            edtFiltro()->setText(m ? m->format() : QStringLiteral("0,00"));
        }
    }
    if (o == cbClientes && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
            // Enter applies and Esc closes, as in the text box.
            QKeyEvent copia(QEvent::KeyPress, k, Qt::NoModifier);
            // sendEvent delivers the key to the text box as if typed there, so its filters, this
            // one included, handle it.
            QApplication::sendEvent(edtFiltro(), &copia);
            return true;
        }
    }
    // Every other event goes on to the list form's own filter.
    return ListForm::eventFilter(o, e);
}
