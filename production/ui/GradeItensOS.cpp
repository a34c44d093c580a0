/*
 * Builds the service-order item grid with gradeSeletor and a fixed column list. The last column
 * holds each row's item key, which callers read from the model while the column stays out of view.
 */
#include "GradeItensOS.h"

#include "SeletorItens.h"

#include <QTableView>

QTableView* gradeItensOS(QWidget* pai, const char* nome, RowModel* modelo)
{
    using C = ColunaGrade;
    auto* g = gradeSeletor(pai, nome, modelo,
                           {{"ID_PRODUTO", "Código", C::Inteiro, 60},
                            {"REFERENCIA", "Ref.", C::Texto, 60},
                            {"DESCRICAO", "Descrição", C::Texto, 280},
                            {"SIGLACOR", "Cor Produto", C::Texto, 80},
                            {"SIGLAESTOFADO", "Cor Estofado", C::Texto, 80},
                            {"QTD", "Qtd.", C::Inteiro, 50},
                            {"VALOR", "Valor Unit. R$", C::Dinheiro, 100},
                            {"VALORTOTAL", "Valor Total R$", C::Dinheiro, 100},
                            {"ID_OS_ITEM", "", C::Inteiro, 0}});
    // The column is found by its field name in the model, not by position, so it stays hidden if
    // the list above is reordered.
    g->setColumnHidden(modelo->colunaDoCampo(QStringLiteral("ID_OS_ITEM")), true);
    return g;
}
