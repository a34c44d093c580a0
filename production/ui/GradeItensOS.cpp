#include "GradeItensOS.h"

#include <QHeaderView>
#include <QTableView>

QTableView* gradeItensOS(QWidget* pai, const char* nome, RowModel* modelo)
{
    using C = ColunaGrade;
    modelo->setColunas({{"ID_PRODUTO", "Código", C::Inteiro, 60},
                        {"REFERENCIA", "Ref.", C::Texto, 60},
                        {"DESCRICAO", "Descrição", C::Texto, 280},
                        {"SIGLACOR", "Cor Produto", C::Texto, 80},
                        {"SIGLAESTOFADO", "Cor Estofado", C::Texto, 80},
                        {"QTD", "Qtd.", C::Inteiro, 50},
                        {"VALOR", "Valor Unit. R$", C::Dinheiro, 100},
                        {"VALORTOTAL", "Valor Total R$", C::Dinheiro, 100},
                        {"ID_OS_ITEM", "", C::Inteiro, 0}});
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    for (int c = 0; c < modelo->colunas().size(); ++c)
        g->setColumnWidth(c, modelo->colunas()[c].largura);
    g->setColumnHidden(modelo->colunaDoCampo(QStringLiteral("ID_OS_ITEM")), true);
    return g;
}
