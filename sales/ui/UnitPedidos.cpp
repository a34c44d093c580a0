/*
 * Lists sales in a ListForm grid with a five-way search. It adds delivery registration, an
 * optional manual delivery date and a button to the pending-items screen. The current search lives
 * in m_filtro: pesquisar sets it only after its text parses, carregarLista reuses it on every
 * reload, and "show all" empties it. estadoLinha decides whether delete and delivery are enabled
 * for the current row, running on row change, after each model reset, on show and after a
 * delivery. abrirEditor opens the order form with the mode, the register and the sale id set as
 * properties.
 */
#include "UnitPedidos.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Pedidos.h"
#include "Permissoes.h"
#include "RowModel.h"
#include "Sessao.h"
#include "Telas.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <memory>

namespace {
// Indexed by the search option 0..4, in the order of the radio choices, for pesquisar's messages;
// value() gives an empty title for any other index.
const QStringList TitulosFiltro{QStringLiteral("Código"), QStringLiteral("Data da Venda"), QStringLiteral("Previsão de Entrega"),
                                QStringLiteral("Valor Total"), QStringLiteral("Representante")};
}

TFrmPedidos::TFrmPedidos(QWidget* parent)
    : ListForm(QStringLiteral("FrmPedidos"), QStringLiteral("Vendas"), parent)
{
    TextosLista t;
    t.incluir = QStringLiteral("Nova Venda");
    t.alterar = QStringLiteral("Alterar Venda");
    t.excluir = QStringLiteral("Excluir Venda");
    t.menuFiltros = QStringLiteral("|| Localizar Venda - (F3) ||");
    montar({{"ID_PEDIDO", "Código", ColunaGrade::Inteiro, 70},
            {"DATA_PEDIDO", "Data da Venda", ColunaGrade::Data, 90},
            {"DATA_ENTREGA", "Previsão da Entrega", ColunaGrade::Data, 90},
            {"ENTREGUE", "Entregue (S/N)", ColunaGrade::Texto, 70},
            {"VALOR_TOTAL", "Valor Total", ColunaGrade::Dinheiro, 100},
            {"REPRESENTANTE", "Representante", ColunaGrade::Texto, 220},
            {"OBS", "Observações", ColunaGrade::Texto, 300}},
           QStringLiteral("ID_PEDIDO"), t,
           {{"Código", "ID_PEDIDO"}, {"Data da Venda", "DATA_PEDIDO"}, {"Previsão de Entrega", "DATA_ENTREGA"},
            {"Entregue (S/N)", "ENTREGUE"}, {"Valor Total", "VALOR_TOTAL"}, {"Representante", "REPRESENTANTE"}, {"Observação", "OBS"}},
           QStringLiteral("ORD_PEDIDOS"),
           {{"rbCodigo", TitulosFiltro[0]}, {"rbDataVenda", TitulosFiltro[1]}, {"rbDataEntrega", TitulosFiltro[2]},
            {"rbValor", TitulosFiltro[3]}, {"rbRepresentante", TitulosFiltro[4]}},
           10, true);
    // Show-all empties the filter, so the next carregarLista lists every sale.
    ativarMostrarTodos([this](bool) { m_filtro = {}; });

    btnEntrega = new QPushButton(QStringLiteral("Registrar Entrega"), this);
    btnEntrega->setObjectName(QStringLiteral("btnEntrega"));
    btnEntrega->setAutoDefault(false);
    chkDataManual = new QCheckBox(QStringLiteral("Informar Data de Entrega Manualmente"), this);
    chkDataManual->setObjectName(QStringLiteral("chkDataManual"));
    edtDataManual = new QDateEdit(this);
    edtDataManual->setObjectName(QStringLiteral("edtDataManual"));
    edtDataManual->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtDataManual->setCalendarPopup(true);
    edtDataManual->hide();
    auto* btnPendencias = new QPushButton(QStringLiteral("Pendências"), this);
    btnPendencias->setObjectName(QStringLiteral("btnPendencias"));
    btnPendencias->setAutoDefault(false);
    // Decided once, here: the button stays off when the pending-items screen is not registered.
    btnPendencias->setEnabled(telaRegistrada(QStringLiteral("TFrmPendencias")));
    barraBotoes()->addWidget(btnEntrega);
    barraBotoes()->addWidget(chkDataManual);
    barraBotoes()->addWidget(edtDataManual);
    barraBotoes()->addWidget(btnPendencias);
    connect(btnEntrega, &QPushButton::clicked, this, &TFrmPedidos::RegistrarEntrega);
    // Each toggle resets the manual date to today. The edit is visible only while the box is
    // checked, and RegistrarEntrega reads it only then.
    connect(chkDataManual, &QCheckBox::toggled, this, [this](bool on) {
        edtDataManual->setDate(Clock::today());
        edtDataManual->setVisible(on);
    });
    connect(btnPendencias, &QPushButton::clicked, this, [this] { abrirTela(QStringLiteral("TFrmPendencias"), this); });
    connect(grade()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { estadoLinha(); });
    // A zero-delay timer defers the row check until the work in progress for the reset has
    // finished.
    connect(modelo(), &QAbstractItemModel::modelReset, this, [this] { QTimer::singleShot(0, this, [this] { estadoLinha(); }); });
}

void TFrmPedidos::showEvent(QShowEvent* e)
{
    // The register is emptied on every show, and estadoLinha runs after the base show.
    Caixa.clear();
    ListForm::showEvent(e);
    estadoLinha();
}

void TFrmPedidos::carregarLista()
{
    modelo()->abrir(Pedidos::lista(m_filtro));
}

int TFrmPedidos::pedidoDaLinha() const
{
    const int r = linhaAtual();
    // Having no current row gives sale 0, which each caller here treats as no sale.
    return r < 0 ? 0 : modelo()->inteiro(r, QStringLiteral("ID_PEDIDO"));
}

// Delete only with the right and while none of the sale's lines was settled on another day
// (a line of the open register never blocks it, whatever its date);
// delivery only for a sale not yet delivered.
void TFrmPedidos::estadoLinha()
{
    const int r = linhaAtual();
    bool excluir = false;
    if (r >= 0 && PermissaoTela(true).excluir) {
        try {
            // A database error during the check leaves delete disabled instead of reaching the
            // user.
            excluir = Pedidos::podeExcluir(pedidoDaLinha(), Clock::today());
        } catch (const SqlError&) {
            excluir = false;
        }
    }
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnExcluir")))
        b->setEnabled(excluir);
    if (auto* a = findChild<QAction*>(QStringLiteral("actExcluir")))
        a->setEnabled(excluir);
    // Delivery needs a row whose ENTREGUE, once trimmed, is not "S": "S " blocks it, while "N", an
    // empty value or a lowercase "s" leave it enabled.
    btnEntrega->setEnabled(r >= 0 && modelo()->texto(r, QStringLiteral("ENTREGUE")).trimmed() != QLatin1String("S"));
}

bool TFrmPedidos::abrirEditor()
{
    std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmCadPedidos"), this));
    if (!tela)
        return false;
    QString modo = OP;
    // A new sale becomes PREVENDA when the session's auxTipoPC is "VENDA"; every other mode passes
    // through unchanged.
    if (modo == QLatin1String("I") && Sessao::atual().auxTipoPC == QLatin1String("VENDA"))
        modo = QStringLiteral("PREVENDA");
    tela->setProperty("OP", modo);
    tela->setProperty("Caixa", Caixa);
    if (modo == QLatin1String("A") || modo == QLatin1String("V")) {
        const int p = pedidoDaLinha();
        // Change or view with no sale selected opens nothing, and the unique_ptr deletes the
        // unused form.
        if (p <= 0)
            return false;
        tela->setProperty("pedido", p);
        Aux = QString::number(p);
    }
    openModal(tela.get());
    // A sale looked at leaves no mode behind: "Alterar Venda" afterwards opens it for change.
    return modo != QLatin1String("V");
}

bool TFrmPedidos::excluirRegistro(int linha)
{
    const int p = modelo()->inteiro(linha, QStringLiteral("ID_PEDIDO"));
    // Deletability is checked again here against today, since the enabled state came from an
    // earlier estadoLinha. The delete right is checked next, then the user is asked to confirm.
    if (!Pedidos::podeExcluir(p, Clock::today()) || !confereDireito(Sessao::atual().EXCLUI, QStringLiteral("Excluir")))
        return false;
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir esta Venda?")))
        return false;
    switch (Pedidos::excluir(p)) {
    case Pedidos::Exclusao::Feita:
        showMessage(QStringLiteral("Venda Excluída com Sucesso!"));
        return true;
    case Pedidos::Exclusao::JaExcluida:
        // deleted from another workstation since this list was read: the list is read again
        showMessage(QStringLiteral("Esta Venda já foi Excluída! Nada foi Alterado."));
        return true;
    // A refused deletion returns false, as does a failed check or a "no".
    case Pedidos::Exclusao::Recusada:
        break;
    }
    return false;
}

void TFrmPedidos::pesquisar(int opcao, const QString& texto)
{
    Pedidos::FiltroLista f;
    const QString t = texto.trimmed();
    bool ok = true;
    switch (opcao) {
    case 0:
        // An empty code means all sales; any other text must be a whole number, so "12a" fails.
        if (t.isEmpty()) {
            f.campo = Pedidos::FiltroLista::Todos;
        } else {
            f.campo = Pedidos::FiltroLista::Codigo;
            f.codigo = t.toInt(&ok);
        }
        break;
    case 1:
    case 2:
        f.campo = opcao == 1 ? Pedidos::FiltroLista::DataVenda : Pedidos::FiltroLista::DataEntrega;
        // The text must be a real day in dd/MM/yyyy form; the 31st of February or a short year
        // gives an invalid date and fails.
        f.data = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        ok = f.data.isValid();
        break;
    case 3: {
        f.campo = Pedidos::FiltroLista::Valor;
        const std::optional<Money> v = Money::parse(t);
        // Empty text counts as invalid even when Money::parse accepts it.
        ok = v.has_value() && !t.isEmpty();
        if (v)
            f.valor = *v;
        break;
    }
    case 4: {
        // the seller by the code the shop knows them by
        f.campo = Pedidos::FiltroLista::Representante;
        Sql q(QStringLiteral("SELECT ID_FUNCIONARIO FROM FUNCIONARIO WHERE COD_FUNCIONARIO = :C AND REPRESENTANTE = 'S'"));
        // as typed: a code longer than the column's four characters names nobody
        const QString codigo = t.rightJustified(4, u'0');
        // "7" is padded to "0007" and looked up. "12345" stays five characters long, so the query
        // is skipped and idFuncionario keeps its default.
        if (codigo.size() == 4) {
            q.bind(QStringLiteral("C"), codigo).exec();
            f.idFuncionario = q.next() ? q.text(QStringLiteral("ID_FUNCIONARIO")) : QString();
        }
        break;
    }
    default:
        // Any other option returns without touching the filter or the list.
        return;
    }
    // A failed parse reports the trimmed text and the option's title. For options other than the
    // code, the list and the filter stay as they were.
    if (!ok) {
        showError(QStringLiteral("'%1' não é um valor válido para %2!").arg(t, TitulosFiltro.value(opcao)));
        // a code that isn't a number names no sale: the list shows none rather than what it
        // showed before, which would read as the answer
        if (opcao == 0) {
            m_filtro = {};
            m_filtro.campo = Pedidos::FiltroLista::Codigo;
            m_filtro.codigo = -1;
            modelo()->limpar();
            estadoLinha();
        }
        return;
    }
    // The filter is stored only after a successful parse, so later reloads repeat this search.
    m_filtro = f;
    modelo()->abrir(Pedidos::lista(m_filtro));
    RegistrarLog(QStringLiteral("Tentou Localizar Pedido de %1 -> %2").arg(TitulosFiltro.value(opcao), texto));
}

void TFrmPedidos::RegistrarEntrega()
{
    const int p = pedidoDaLinha();
    // The enabled check carries estadoLinha's rule, so a sale already shown as delivered is
    // refused.
    if (p <= 0 || !btnEntrega->isEnabled())
        return;
    if (!confereDireito(Sessao::atual().ALTERA, QStringLiteral("Registrar Entrega")))
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Registrar a Entrega dessa Venda?")))
        return;
    try {
        // The manual date is used only while the box is checked; otherwise the delivery is dated
        // today.
        Pedidos::registrarEntrega(p, chkDataManual->isChecked() ? edtDataManual->date() : Clock::today());
    } catch (const SqlError& e) {
        showError(e.message());
        // An error leaves the list as it was and shows no success message.
        return;
    }
    // After success the list is reopened, the message is shown, and the row state is recomputed
    // for the new ENTREGUE value.
    reabrir();
    showMessage(QStringLiteral("Venda Registrada como Entregue!"));
    estadoLinha();
}
