/*
 * Lists the rows of the NovoPedidos table in a ListForm grid, searches them by code, sale date or
 * seller, and opens the order form for a new sale. The alter and delete buttons are hidden in the
 * constructor. Each time permissions are applied, those buttons and their actions are also
 * disabled, so only inclusion and searching do anything here. carregarLista and pesquisar both
 * replace the whole content of the model.
 */
#include "UnitNovoPedidos.h"

#include "Dialogs.h"
#include "NovoPedidos.h"
#include "Sessao.h"
#include "Telas.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QPushButton>
#include <memory>

TFrmNovoPedidos::TFrmNovoPedidos(QWidget* parent)
    : ListForm(QStringLiteral("FrmNovoPedidos"), QStringLiteral("Pedidos"), parent)
{
    TextosLista t;
    t.incluir = QStringLiteral("Nova Venda");
    t.alterar = QStringLiteral("Alterar Venda");
    t.excluir = QStringLiteral("Excluir Venda");
    t.menuIncluir = QStringLiteral("|| Nova Venda - (F2) ||");
    t.menuAlterar = QStringLiteral("|| Alterar Venda - (Insert) ||");
    t.menuExcluir = QStringLiteral("|| Excluir Venda - (Delete) ||");
    // The sort combo sorts by the grid column at the chosen item's place, and shares its saved
    // choice with the sales list.
    montar({{QStringLiteral("ID_NOVOPEDIDO"), QStringLiteral("Código"), ColunaGrade::Inteiro, 70},
            {QStringLiteral("DATA_PEDIDO"), QStringLiteral("Data do Pedido"), ColunaGrade::Data, 90},
            {QStringLiteral("ENTREGA_QUINZENA"), QStringLiteral("Entrega Quinzena"), ColunaGrade::Texto, 100},
            {QStringLiteral("ENTREGA_MES"), QStringLiteral("Entrega Mês"), ColunaGrade::Texto, 80},
            {QStringLiteral("CONDICAO"), QStringLiteral("Condição de Pagamento"), ColunaGrade::Texto, 200},
            {QStringLiteral("FRETE"), QStringLiteral("Frete"), ColunaGrade::Texto, 50},
            {QStringLiteral("COMPRADOR"), QStringLiteral("Comprador"), ColunaGrade::Texto, 200},
            {QStringLiteral("COMISSAO"), QStringLiteral("Comissão"), ColunaGrade::Dinheiro, 80}},
           QStringLiteral("ID_NOVOPEDIDO"), t,
           {{QStringLiteral("Código"), QStringLiteral("ID_NOVOPEDIDO")},
            {QStringLiteral("Data da Venda"), QStringLiteral("DATA_PEDIDO")},
            {QStringLiteral("Previsão de Entrega"), QStringLiteral("ENTREGA_QUINZENA")},
            {QStringLiteral("Entregue (S/N)"), QStringLiteral("ENTREGA_MES")},
            {QStringLiteral("Valor Total"), QStringLiteral("CONDICAO")},
            {QStringLiteral("Representante"), QStringLiteral("FRETE")},
            {QStringLiteral("Observação"), QStringLiteral("COMPRADOR")}},
           QStringLiteral("ORD_PEDIDOS"),
           {{QStringLiteral("rbCodigo"), QStringLiteral("Código")},
            {QStringLiteral("rbDataVenda"), QStringLiteral("Data da Venda")},
            {QStringLiteral("rbRepresentante"), QStringLiteral("Representante")}});
    // This list keeps no filter state, so showing everything needs no reset.
    ativarMostrarTodos([](bool) {});
    for (const char* nome : {"btnAlterar", "btnExcluir"})
        if (auto* b = findChild<QPushButton*>(QLatin1String(nome)))
            b->hide();
}

void TFrmNovoPedidos::showEvent(QShowEvent* e)
{
    // Caixa is emptied on each show unless the widget carries a true orvAberta property.
    if (!property("orvAberta").toBool())
        Caixa.clear();
    ListForm::showEvent(e);
}

void TFrmNovoPedidos::carregarLista() { modelo()->carregar(NovoPedidos::lista()); }

void TFrmNovoPedidos::aplicarPermissoes()
{
    ListForm::aplicarPermissoes();
    // A row of this list is no order: nothing here changes or deletes it.
    for (const char* nome : {"btnAlterar", "btnExcluir", "actAlterar", "actExcluir"}) {
        // Both a widget and an action may carry the name, so both lookups are tried. A disabled
        // action also stops its shortcut.
        if (auto* w = findChild<QWidget*>(QLatin1String(nome)))
            w->setEnabled(false);
        if (auto* a = findChild<QAction*>(QLatin1String(nome)))
            a->setEnabled(false);
    }
}

bool TFrmNovoPedidos::abrirEditor()
{
    // Only inclusion opens anything, and the method returns false in every case.
    if (OP != QLatin1String("I"))
        return false;
    std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmCadPedidos"), this));
    // A null screen returns at once; otherwise the unique_ptr deletes the form when the modal run
    // ends.
    if (!tela)
        return false;
    // A session whose auxTipoPC is "VENDA" opens the form in PREVENDA mode; any other session
    // opens it in I.
    tela->setProperty("OP", Sessao::atual().auxTipoPC == QLatin1String("VENDA") ? QStringLiteral("PREVENDA") : QStringLiteral("I"));
    openModal(tela.get());
    return false;
}

void TFrmNovoPedidos::pesquisar(int opcao, const QString& texto)
{
    static const char* titulos[] = {"Código", "Data da Venda", "Representante"};
    // The option is clamped to 0..2 before it picks both the log title and the Busca value: 5
    // becomes 2 (Representante) and -1 becomes 0 (Código).
    const int i = qBound(0, opcao, 2);
    modelo()->carregar(NovoPedidos::pesquisar(static_cast<NovoPedidos::Busca>(i), texto));
    // The log records the attempt with the untrimmed text, whatever the search found.
    RegistrarLog(QStringLiteral("Tentou Localizar Pedido de ") + QString::fromUtf8(titulos[i]) + QStringLiteral(" -> ") + texto);
}
