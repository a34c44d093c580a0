/*
 * Lists raw materials on the ListForm grid, with five columns, a sort map, the saved sort key
 * ORD_MATERIAS and three search choices. Reloads go through Materias::lista, ordered by key or by
 * description. The editor receives the selected row's values, and deletion confirms first. A
 * search checks that the typed text is valid for the chosen field before it replaces the grid.
 */
#include "UnitMateria.h"

#include "Dialogs.h"
#include "Materia.h"
#include "Sessao.h"
#include "UnitCadMateria.h"
#include "WidgetDialogs.h"

#include <QTableView>

TFrmMateria::TFrmMateria(QWidget* parent)
    : ListForm(QStringLiteral("FrmMateria"), QStringLiteral("Matéria Prima"), parent)
{
    TextosLista t;
    t.incluir = QStringLiteral("Nova Matéria");
    t.alterar = QStringLiteral("Alterar Matéria");
    t.excluir = QStringLiteral("Excluir Matéria");
    t.menuIncluir = QStringLiteral("|| Nova Matéria - (F2) ||");
    t.menuAlterar = QStringLiteral("|| Alterar Matéria - (Insert) ||");
    t.menuExcluir = QStringLiteral("|| Excluir Matéria - (Delete) ||");
    montar({{"ID_MATERIA", "Código", ColunaGrade::Inteiro, 70},
            {"DESCRICAO", "Descrição", ColunaGrade::Texto, 380},
            {"QTD_ESTOQUE", "Qtd. no Estoque", ColunaGrade::Quantidade, 120},
            {"UN_MEDIDA", "Un. Medida", ColunaGrade::Texto, 90},
            {"AVISAR", "Avisar Restando", ColunaGrade::Quantidade, 120}},
           QStringLiteral("ID_MATERIA"), t,
           {{"Código", "ID_MATERIA"}, {"Descrição", "DESCRICAO"}, {"Qtd. no Estoque", "QTD_ESTOQUE"},
            {"Avisar Restando", "AVISAR"}},
           QStringLiteral("ORD_MATERIAS"),
           {{"rbCodigo", "Código"}, {"rbDescricao", "Descrição"}, {"rbQuantidade", "Quantidade no Estoque"}});

    ativarMostrarTodos([this](bool porCodigo) { m_porCodigo = porCodigo; });
}

void TFrmMateria::carregarLista()
{
    modelo()->abrir(Materias::lista(m_porCodigo));
}

bool TFrmMateria::abrirEditor()
{
    LinhaMateria linha;
    const int r = linhaAtual();
    // Inserting, or having no selected row, opens the editor with an empty LinhaMateria.
    if (OP != QLatin1String("I") && r >= 0) {
        linha.id = modelo()->inteiro(r, "ID_MATERIA");
        linha.dados.descricao = modelo()->valor(r, "DESCRICAO").toString();
        linha.dados.qtdEstoque = modelo()->dinheiro(r, "QTD_ESTOQUE");
        linha.dados.unMedida = modelo()->valor(r, "UN_MEDIDA").toString();
        linha.dados.avisar = modelo()->dinheiro(r, "AVISAR");
    }
    TFrmCadMateria editor(OP, linha, this);
    openModal(&editor);
    return editor.confirmado();
}

bool TFrmMateria::excluirRegistro(int linha)
{
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir essa Matéria-Prima?")))
        return false;
    Materias::excluir(modelo()->inteiro(linha, "ID_MATERIA"), modelo()->valor(linha, "DESCRICAO").toString());
    showMessage(QStringLiteral("Matéria-Prima Excluída com Sucesso!"));
    return true;
}

void TFrmMateria::pesquisar(int opcao, const QString& texto)
{
    static const char* titulos[] = {"Código", "Descrição", "Quantidade no Estoque"};
    // Empty text reloads the full list instead of running a search.
    if (texto.isEmpty()) {
        carregarLista();
    } else {
        // The option is clamped to 0..2, so an out-of-range 7 searches by quantity.
        const auto busca = static_cast<Materias::Busca>(qBound(0, opcao, 2));
        const std::optional<Sql> q = Materias::pesquisar(busca, texto);
        // No query means the text does not fit the field, for example letters for a code; the grid
        // is left as it was and nothing is logged.
        if (!q) {
            showMessage(QStringLiteral("'%1' não é um valor válido para %2!").arg(texto, QString::fromUtf8(titulos[int(busca)])));
            return;
        }
        modelo()->carregar(*q);
    }
    // Logged both for an empty search and for a successful one, under the same clamped title.
    RegistrarLog(QStringLiteral("Tentou Localizar Matéria-Prima de ") + QString::fromUtf8(titulos[qBound(0, opcao, 2)])
                 + QStringLiteral(" -> ") + texto);
}
