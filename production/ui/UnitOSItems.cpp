/*
 * Supplies the service-order hooks of the generic item selector: the product list comes from
 * OrdensServico::produtos, and each product, colour and upholstery choice is written through
 * OrdensServico using the order key and journal given to the constructor.
 */
#include "UnitOSItems.h"

#include "OrdensServico.h"

#include <QHBoxLayout>
#include <QLabel>

TFrmOSItems::TFrmOSItems(int os, DiarioAlteracao* diario, std::function<void()> aoMudar, QWidget* parent)
    : SeletorItens(QStringLiteral("FrmOSItems"), QStringLiteral("Adicione os Itens a serem Fabricados:"),
                   QStringLiteral("ORD_OS_ITENS"), std::move(aoMudar), parent)
    , m_os(os)
    , m_diario(diario)
{
    // The label goes in at position 0 so it sits before whatever the base class already placed in
    // the top row.
    linhaTopo()->insertWidget(0, new QLabel(QStringLiteral("Adicione os Itens a serem Fabricados:"), this));
    // Each entry gives the column's field, caption, kind and width: the product ID, its reference
    // and its description.
    iniciar({{"ID", "Código", ColunaGrade::Inteiro, 70},
             {"REFERENCIA", "Ref.", ColunaGrade::Texto, 70},
             {"DESCRICAO", "Descrição", ColunaGrade::Texto, 380}});
}

Sql TFrmOSItems::listar()
{
    return OrdensServico::produtos();
}

int TFrmOSItems::gravar(int chave, int qtd)
{
    // The journal pointer is passed on exactly as the constructor received it.
    return OrdensServico::adicionarItem(m_os, chave, qtd, m_diario);
}

void TFrmOSItems::gravarCor(int item, int idCor)
{
    OrdensServico::definirCor(item, idCor);
}

void TFrmOSItems::gravarEstofado(int item, int idEstofado)
{
    OrdensServico::definirEstofado(item, idEstofado);
}
