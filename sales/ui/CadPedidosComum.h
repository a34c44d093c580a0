#pragma once
// What the order form's files share: the description box's model, the way its boxes are made
// and shown, and the small text helpers of its money boxes.

#include "ControlesVendas.h"
#include "ItensPedido.h"

#include <QAbstractListModel>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QTableView>

namespace CadPedidos {

// The description box's rows, read from the form's list of the current letter: a box of
// twenty thousand products fills in one step instead of item by item.
class ModeloDescricoes : public QAbstractListModel {
public:
    ModeloDescricoes(const QList<ItemCatalogo>& itens, QObject* pai) : QAbstractListModel(pai), m_itens(itens) {}
    int rowCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : int(m_itens.size()); }
    QVariant data(const QModelIndex& i, int papel) const override
    {
        if (!i.isValid() || i.row() >= m_itens.size())
            return {};
        if (papel == Qt::DisplayRole || papel == Qt::EditRole)
            return m_itens[i.row()].descricao;
        if (papel == Qt::UserRole)
            return m_itens[i.row()].codigo.chave;
        return {};
    }
    void recarregar()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const QList<ItemCatalogo>& m_itens;
};

inline const QString SemVendedorTexto = QStringLiteral("N E N H U M     V E N D E D O R     S E L E C I O N A D O");
inline const QString SemDireitoTexto = QStringLiteral("N E N H U M     D I R E I T O     S E L E C I O N A D O");

inline QLineEdit* edit(QWidget* pai, const char* nome, int max = 0)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (max > 0)
        e->setMaxLength(max);
    return e;
}

inline int linhaAtual(QTableView* g)
{
    const QModelIndex i = g->currentIndex();
    return i.isValid() ? i.row() : -1;
}

inline QString semPontos(QString t)
{
    t.remove(u'.').remove(u'-').remove(u'/');
    return t;
}

// Shows or hides a box together with its caption (the caption of its row, or its own label).
inline void mostrarCampo(QWidget* tela, QWidget* campo, bool visivel, const char* rotulo = nullptr)
{
    campo->setVisible(visivel);
    if (rotulo) {
        if (auto* l = tela->findChild<QLabel*>(QLatin1String(rotulo)))
            l->setVisible(visivel);
        return;
    }
    for (QFormLayout* f : tela->findChildren<QFormLayout*>())
        if (QWidget* l = f->labelForField(campo))
            l->setVisible(visivel);
}

} // namespace CadPedidos
