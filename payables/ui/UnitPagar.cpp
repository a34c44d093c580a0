/*
 * Accounts payable list. Each row's SITUACAO letter drives the text and colour of the computed
 * first column and whether "Registrar Pagamento" is enabled. The fourth filter swaps the search
 * box for a combo of suppliers, filled when that filter is chosen, and pesquisar then reads the
 * combo instead of the text. Registering a payment rechecks the row, asks for confirmation,
 * requires an open instalment and then runs the alter editor with OP set to "A". The event filter
 * on the grid, the search box and the combo adds the P shortcut, the money cleanup on entering the
 * value box, and Enter and Escape in the combo.
 */
#include "UnitPagar.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "Fornecedores.h"
#include "Helpers.h"
#include "Permissoes.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitCadPagar.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

// Titles of the four filters, indexed like the radios, escolherFiltro and the search log; index 2
// is the value and 3 the supplier.
const QStringList& titulosFiltro()
{
    static const QStringList t = {QStringLiteral("Código"), QStringLiteral("Descrição da Conta"), QStringLiteral("Valor"),
                                  QStringLiteral("Fornecedor")};
    return t;
}

} // namespace

TFrmPagar::TFrmPagar(QWidget* parent)
    : ListForm(QStringLiteral("FrmPagar"), QStringLiteral("Contas a Pagar"), parent)
{
    TextosLista t = TextosLista::comAtalhos();
    using C = ColunaGrade;
    // Column order matters: the delegate is set on column 0 and columns 5 and 6 are hidden by
    // index, so inserting a column means updating those indexes.
    montar({{"auxStatus", "Situação", C::Calculada, 80},
            {"ID_PAGAR", "Código", C::Inteiro, 70},
            {"DESCRICAO", "Descrição da Conta", C::Texto, 360},
            {"VALOR", "Valor ", C::Dinheiro, 110},
            {"FORNECEDOR", "Fornecedor", C::Texto, 260},
            {"SITUACAO", "SITUACAO", C::Texto, 10},
            {"PARCELAS_PAGAS", "PARCELAS_PAGAS", C::Inteiro, 10}},
           QStringLiteral("ID_PAGAR"), t,
           {{QStringLiteral("----------"), QStringLiteral("auxStatus")},
            {QStringLiteral("Código"), QStringLiteral("ID_PAGAR")},
            {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO")},
            {QStringLiteral("Valor"), QStringLiteral("VALOR")},
            {QStringLiteral("Fornecedor"), QStringLiteral("FORNECEDOR")}},
           QStringLiteral("ORD_PAGAR"),
           {{"rbCodigo", titulosFiltro()[0]}, {"rbDescricao", titulosFiltro()[1]}, {"rbValor", titulosFiltro()[2]},
            {"rbFornecedor", titulosFiltro()[3]}},
           90);

    // auxStatus is computed from the first letter of SITUACAO; an empty status gives an empty
    // cell.
    modelo()->setCalculo(QStringLiteral("auxStatus"), [this](int r) {
        const QString s = modelo()->texto(r, QStringLiteral("SITUACAO"));
        return s.isEmpty() ? QString() : Pagar::textoSituacao(s.at(0));
    });
    grade()->setItemDelegateForColumn(0, new ColorirPorLinha(
                                             [this](int r) {
                                                 const QString s = modelo()->texto(r, QStringLiteral("SITUACAO"));
                                                 // The colour depends only on the status letter; any
                                                 // letter other than A, V or O gets an invalid
                                                 // QColor.
                                                 if (s == QLatin1String("A"))
                                                     return QColor(0xFF, 0x4A, 0x4A);
                                                 if (s == QLatin1String("V"))
                                                     return QColor(0xFF, 0xFF, 0x80);
                                                 if (s == QLatin1String("O"))
                                                     return QColor(0x80, 0xFF, 0x80);
                                                 return QColor();
                                             },
                                             grade()));
    grade()->setColumnHidden(5, true); // the status letter the first column shows
    grade()->setColumnHidden(6, true); // how many instalments were paid when the list read the row
    enterComoDuploClique(grade());

    btnRegistrarPagamento = new QPushButton(QStringLiteral("Registrar Pagamento"), this);
    btnRegistrarPagamento->setObjectName(QStringLiteral("btnRegistrarPagamento"));
    btnRegistrarPagamento->setAutoDefault(false);
    connect(btnRegistrarPagamento, &QPushButton::clicked, this, &TFrmPagar::RegistrarPagamento);
    barraBotoes()->insertWidget(3, btnRegistrarPagamento);
    // The event filter gives the grid its P shortcut.
    grade()->installEventFilter(this);
    connect(grade()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFrmPagar::linhaMudou);

    // Pop-up selections.
    grade()->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto acao = [this](const char* nome, const QString& texto, Pagar::Mostrar m) {
        auto* a = new QAction(texto, grade());
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, m] { mostrar(m); });
        grade()->addAction(a);
    };
    acao("actMostrarTodas", QStringLiteral("Mostrar Todas  - Organizar Por Código"), Pagar::Mostrar::Todas);
    acao("actApenasPagas", QStringLiteral("Apenas Contas Pagas"), Pagar::Mostrar::Pagas);
    acao("actApenasAPagar", QStringLiteral("Apenas Contas a Pagar"), Pagar::Mostrar::APagar);

    // The supplier filter takes the place of the search box.
    cbFiltroFornecedor = new QComboBox(painelFiltros());
    cbFiltroFornecedor->setObjectName(QStringLiteral("cbFiltroFornecedor"));
    cbFiltroFornecedor->hide();
    cbFiltroFornecedor->installEventFilter(this);
    QHBoxLayout* fl = linhaBusca();
    // The combo sits right after the search box and takes its stretch; escolherFiltro shows only
    // one of the two at a time.
    fl->insertWidget(fl->indexOf(edtFiltro()) + 1, cbFiltroFornecedor, 1);
    // Index i of this array must match the filter order passed to montar, since escolherFiltro and
    // pesquisar treat 3 as the supplier.
    static const char* const radios[] = {"rbCodigo", "rbDescricao", "rbValor", "rbFornecedor"};
    for (int i = 0; i < 4; ++i) {
        if (auto* rb = painelFiltros()->findChild<QRadioButton*>(QString::fromLatin1(radios[i])))
            connect(rb, &QRadioButton::toggled, this, [this, i](bool marcado) {
                if (marcado)
                    escolherFiltro(i);
            });
    }
    // The value filter shows money: "0,00" when left empty, with its thousands dots when
    // left, without them while it is being typed.
    connect(edtFiltro(), &QLineEdit::editingFinished, this, [this] {
        if (filtroEscolhido() != 2)
            return;
        const QString t = edtFiltro()->text().trimmed();
        if (t.isEmpty()) {
            edtFiltro()->setText(QStringLiteral("0,00"));
        } else if (const std::optional<Money> m = Money::parse(t)) {
            edtFiltro()->setText(m->format());
        }
    });
    edtFiltro()->installEventFilter(this);
}

void TFrmPagar::escolherFiltro(int opcao)
{
    // Any option other than 3 brings the text box back and hides the combo, which keeps its items.
    const bool fornecedor = opcao == 3;
    edtFiltro()->setVisible(!fornecedor);
    cbFiltroFornecedor->setVisible(fornecedor);
    if (fornecedor) {
        // The supplier choices are read again each time this filter is chosen; on a query error
        // the combo keeps whatever was added before the error.
        cbFiltroFornecedor->clear();
        try {
            for (const Fornecedores::Escolha& e : Fornecedores::escolhas())
                cbFiltroFornecedor->addItem(e.nome, e.chave);
        } catch (const SqlError& e) {
            showError(e.message());
        }
        // No supplier is preselected, so a search run at once finds nothing and is not logged.
        cbFiltroFornecedor->setCurrentIndex(-1);
        cbFiltroFornecedor->setFocus();
    }
}

// m_mostrar is set before MostrarTodos so that carregarLista reads the chosen selection.
void TFrmPagar::mostrar(Pagar::Mostrar m)
{
    m_mostrar = m;
    MostrarTodos(true);
}

void TFrmPagar::carregarLista()
{
    modelo()->abrir(Pagar::lista(m_mostrar));
}

bool TFrmPagar::abrirEditor()
{
    // An insert passes id 0; alter and view need a current row.
    int id = 0;
    if (OP != QLatin1String("I")) {
        const int r = linhaAtual();
        if (r < 0)
            return false;
        id = modelo()->inteiro(r, QStringLiteral("ID_PAGAR"));
    }
    TFrmCadPagar editor(OP, id, this);
    openModal(&editor);
    return editor.confirmado();
}

void TFrmPagar::RegistrarPagamento()
{
    const int r = linhaAtual();
    // The button state is checked too, since the public slot and the P key can reach this while
    // the button is disabled.
    if (!btnRegistrarPagamento->isEnabled() || r < 0)
        return;
    if (!podeRegistrarPagamento())
        return;
    if (!askYesNo(QStringLiteral("Deseja Registrar o Pagamento desta Conta?")))
        return;
    try {
        // A payable with no open instalment ends quietly; a query error is shown and no editor is
        // opened.
        if (!Pagar::temParcelaAberta(modelo()->inteiro(r, QStringLiteral("ID_PAGAR"))))
            return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // The payment is registered through the alter editor. If the editor is not confirmed OP is
    // cleared, and the list reopens either way.
    OP = QStringLiteral("A");
    if (!abrirEditor())
        OP.clear();
    reabrir();
}

bool TFrmPagar::excluirRegistro(int linha)
{
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir essa Conta a Pagar?")))
        return false;
    // PARCELAS_PAGAS is the count read along with the list, and it is passed to Pagar::excluir
    // together with the code.
    const std::optional<QList<Money>> devolvidos = Pagar::excluir(modelo()->inteiro(linha, QStringLiteral("ID_PAGAR")),
                                                                  modelo()->inteiro(linha, QStringLiteral("PARCELAS_PAGAS")));
    // An empty result is taken as no deletion, so false is returned.
    if (!devolvidos)
        return false;
    // One message is shown per returned amount: two amounts give two messages, an empty list gives
    // none.
    for (int i = 0; i < devolvidos->size(); ++i)
        showMessage(QStringLiteral("Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"));
    return true;
}

void TFrmPagar::pesquisar(int opcao, const QString& texto)
{
    const int i = qBound(0, opcao, 3);
    // For the supplier filter the log shows the chosen supplier's name, not the typed text.
    QString mostrado = texto;
    if (i == 3) {
        mostrado = cbFiltroFornecedor->currentText();
        const QString chave = cbFiltroFornecedor->currentData().toString();
        // No supplier chosen: no payable is of no supplier, and nothing was looked for to log.
        modelo()->abrir(Pagar::pesquisa(Pagar::Filtro::Fornecedor, chave));
        if (chave.isEmpty())
            return;
    } else if (texto.isEmpty() || texto == QLatin1String("0,00")) {
        carregarLista();
    } else if (i == 0) {
        bool ok = false;
        // A code that is not a whole number is reported and neither searched nor logged.
        const int k = texto.toInt(&ok);
        if (!ok) {
            showMessage(QStringLiteral("'%1' não é um código válido!").arg(texto));
            return;
        }
        modelo()->abrir(Pagar::pesquisa(Pagar::Filtro::Codigo, k));
    } else if (i == 1) {
        modelo()->abrir(Pagar::pesquisa(Pagar::Filtro::Descricao, texto));
    } else {
        const std::optional<Money> m = Money::parse(texto);
        if (!m) {
            showMessage(QStringLiteral("'%1' não é um valor válido!").arg(texto));
            return;
        }
        // A value that parses to zero also reloads the current selection instead of searching.
        if (m->isZero())
            carregarLista();
        else
            modelo()->abrir(Pagar::pesquisa(Pagar::Filtro::Valor, QVariant::fromValue(*m)));
    }
    RegistrarLog(QStringLiteral("Tentou Localizar Conta a Pagar de ") + titulosFiltro()[i] + QStringLiteral(" -> ") + mostrado);
}

void TFrmPagar::imprimir()
{
    // Printing opens the TFrmRelPagar screen by name.
    abrirTela(QStringLiteral("TFrmRelPagar"), this);
}

void TFrmPagar::aplicarPermissoes()
{
    // The button is recomputed after the base permissions so it follows the INCLUI right.
    ListForm::aplicarPermissoes();
    linhaMudou();
}

void TFrmPagar::linhaMudou()
{
    const int r = linhaAtual();
    // The button is enabled only with a current row, the INCLUI right and a status other than O;
    // for example, a row with SITUACAO "A" and INCLUI set enables it.
    btnRegistrarPagamento->setEnabled(r >= 0 && Sessao::atual().INCLUI
                                      && modelo()->texto(r, QStringLiteral("SITUACAO")) != QLatin1String("O"));
}

bool TFrmPagar::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && o == edtFiltro() && filtroEscolhido() == 2) {
        // Entering the box drops the dots, dashes and slashes, as every money filter does.
        const QString t = edtFiltro()->text();
        const QString limpo = qev::TiraPontoTracoBarra(t);
        if (limpo != t)
            edtFiltro()->setText(limpo);
    }
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // P or Shift+P on the grid registers a payment; with any other modifier the key passes
        // through.
        if (o == grade() && k->key() == Qt::Key_P && (k->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) { // P or p
            RegistrarPagamento();
            return true;
        }
        // Enter in the combo runs the search through the panel's btnLocalizar button, if there is
        // one, and the key is consumed either way.
        if (o == cbFiltroFornecedor && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (auto* b = painelFiltros()->findChild<QPushButton*>(QStringLiteral("btnLocalizar")))
                b->click();
            return true;
        }
        if (o == cbFiltroFornecedor && k->key() == Qt::Key_Escape) {
            painelFiltros()->hide();
            return true;
        }
    }
    // Every other event goes to ListForm's own filter.
    return ListForm::eventFilter(o, e);
}
