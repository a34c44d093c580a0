/*
 * Lists the purchases of one Compras::Tipo in a ListForm grid keyed by ID_ENTRADA. Filter labels
 * read product or raw material according to that type. Loading, searching, deleting and opening
 * the editor all pass m_tipo to Compras. m_ordem, set by the show-all toggle, picks the order of
 * the full list.
 */
#include "UnitCompra.h"

#include "Clock.h"
#include "Dialogs.h"

using Compras::Tipo;

TFrmCompra::TFrmCompra(Tipo tipo, const QString& nome, const QString& titulo, QWidget* parent)
    : ListForm(nome, titulo, parent)
    , m_tipo(tipo)
{
    TextosLista t;
    t.incluir = QStringLiteral("Incluir (F2)");
    t.alterar = QStringLiteral("Alterar (Insert)");
    t.excluir = QStringLiteral("Excluir (Delete)");
    t.filtros = QStringLiteral("Filtros (F3)");
    t.sair = QStringLiteral("Fechar (Ctrl + X)");
    using C = ColunaGrade;
    const QList<ColunaGrade> colunas = {{"ID_ENTRADA", "Cód. Compra", C::Inteiro, 110},
                                        {"DATA", "Data da Compra", C::Data, 130},
                                        {"NOME", "Fornecedor", C::Texto, 380}};
    const bool produto = tipo == Tipo::Produto;
    const QList<OpcaoFiltro> filtros = {
        {QStringLiteral("rbData"), QStringLiteral("Data de Entrada")},
        {QStringLiteral("rbCodigo"), produto ? QStringLiteral("Código do Produto") : QStringLiteral("Código da Matéria-Prima")},
        {QStringLiteral("rbItem"), produto ? QStringLiteral("Produto") : QStringLiteral("Matéria-Prima")},
        {QStringLiteral("rbQuantidade"), QStringLiteral("Quantidade Comprada")},
        {QStringLiteral("rbValor"), QStringLiteral("Valor da Compra")}};
    montar(colunas, QStringLiteral("ID_ENTRADA"), t, {}, QString(), filtros, 90);
    // The callback only stores the order; the grid picks it up on the next carregarLista.
    ativarMostrarTodos([this](bool porCodigo) { m_ordem = porCodigo ? Compras::Ordem::Codigo : Compras::Ordem::Alfabetica; });
}

void TFrmCompra::carregarLista()
{
    modelo()->abrir(Compras::lista(m_tipo, m_ordem));
}

bool TFrmCompra::abrirEditor()
{
    int id = 0;
    // Any operation other than "I" needs the current row's key, and with no row the editor is not
    // opened. The key is also kept as text in Aux. For "I" the editor opens with id 0.
    if (OP != QLatin1String("I")) {
        const int r = linhaAtual();
        if (r < 0)
            return false;
        id = modelo()->inteiro(r, QStringLiteral("ID_ENTRADA"));
        Aux = QString::number(id);
    }
    return abrirEditorDe(id);
}

bool TFrmCompra::excluirRegistro(int linha)
{
    const int id = modelo()->inteiro(linha, QStringLiteral("ID_ENTRADA"));
    const QString n = Compras::nome(m_tipo);
    // Declining returns false, so the list is left as it is.
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir essa Compra de ") + n + u'?'))
        return false;
    if (!Compras::excluir(m_tipo, id))
        return true; // deleted meanwhile elsewhere: the list is reloaded without it
    showMessage(QStringLiteral("Compra de ") + n + QStringLiteral(" Excluída com Sucesso!"));
    return true;
}

void TFrmCompra::pesquisar(int opcao, const QString& texto)
{
    // The option is clamped to 0..4 before the cast, so 7 becomes 4 and -1 becomes 0.
    const auto filtro = static_cast<Compras::Filtro>(qBound(0, opcao, 4));
    // An empty date search shows today's purchases, while any other empty search reloads the full
    // list.
    if (filtro == Compras::Filtro::Data && texto.isEmpty()) {
        modelo()->abrir(Compras::pesquisaData(m_tipo, Clock::today()));
        return;
    }
    if (texto.isEmpty()) {
        carregarLista();
        return;
    }
    const std::optional<ListQuery> q = Compras::pesquisa(m_tipo, filtro, texto);
    // No query means the text did not parse for the chosen filter; the message names a date or a
    // number accordingly.
    if (!q) {
        showMessage(filtro == Compras::Filtro::Data ? QStringLiteral("Data Inválida!")
                                                    : QStringLiteral("Informe um Número Válido para a Pesquisa!"));
        return;
    }
    modelo()->abrir(*q);
}
