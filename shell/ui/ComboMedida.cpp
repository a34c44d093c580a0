#include "ComboMedida.h"

#include <QAbstractItemModel>
#include <QEvent>

ComboMedida::ComboMedida(QWidget* parent)
    : QComboBox(parent)
{
}

// Any change to the model's rows or texts counts as a change of the entries; a combo that
// follows its contents always then measures again, as QComboBox does.
void ComboMedida::seguirModelo() const
{
    const QAbstractItemModel* m = model();
    if (m == m_modeloSeguido)
        return;
    auto* eu = const_cast<ComboMedida*>(this);
    if (m_modeloSeguido)
        disconnect(m_modeloSeguido, nullptr, eu, nullptr);
    m_modeloSeguido = m;
    ++m_geracao;
    if (!m)
        return;
    auto mudou = [eu] {
        ++eu->m_geracao;
        if (eu->sizeAdjustPolicy() == AdjustToContents)
            eu->m_pedida.valida = false;
    };
    connect(m, &QAbstractItemModel::modelReset, eu, mudou);
    connect(m, &QAbstractItemModel::rowsInserted, eu, mudou);
    connect(m, &QAbstractItemModel::rowsRemoved, eu, mudou);
    connect(m, &QAbstractItemModel::rowsMoved, eu, mudou);
    connect(m, &QAbstractItemModel::dataChanged, eu, mudou);
    connect(m, &QAbstractItemModel::layoutChanged, eu, mudou);
    connect(m, &QAbstractItemModel::destroyed, eu, [eu] {
        eu->m_modeloSeguido = nullptr;
        ++eu->m_geracao;
    });
}

// QComboBox measures again, for the size it asks for only, when its sizing policy or icon size
// changes, or its minimum length of contents while it sizes by that length or by its contents
// always. The other settings change a measure only when one is taken.
void ComboMedida::conferirAjustes() const
{
    const Ajustes a{sizeAdjustPolicy(), minimumContentsLength(), iconSize(), placeholderText(), modelColumn(),
                    QPersistentModelIndex(rootModelIndex()), model()};
    if (a.politica != m_ajustes.politica || a.icone != m_ajustes.icone
        || (a.minimoConteudo != m_ajustes.minimoConteudo
            && (a.politica == AdjustToContents || a.politica == AdjustToMinimumContentsLengthWithIcon)))
        m_pedida.valida = false;
    m_ajustes = a;
}

// A measure kept as QComboBox keeps its own; when QComboBox would measure again, the last fresh
// measure serves if nothing changed since it was taken. It is only ever taken with no minimum
// length of contents set, when the size asked for and the least size are measured alike.
QSize ComboMedida::medida(Medida& guardada, bool minima) const
{
    seguirModelo();
    conferirAjustes();
    if (!guardada.valida) {
        const bool igual = m_ultima.valida && m_ultima.ajustes == m_ajustes && m_ultima.geracao == m_geracao;
        guardada = {true, igual ? m_ultima.tamanho : minima ? QComboBox::minimumSizeHint() : QComboBox::sizeHint(), m_ajustes, m_geracao};
        if (!igual && m_ajustes.minimoConteudo == 0 && testAttribute(Qt::WA_WState_Polished))
            m_ultima = guardada;
    }
    return guardada.tamanho;
}

QSize ComboMedida::sizeHint() const
{
    return medida(m_pedida, false);
}

QSize ComboMedida::minimumSizeHint() const
{
    return medida(m_minima, true);
}

void ComboMedida::changeEvent(QEvent* e)
{
    QComboBox::changeEvent(e);
    switch (e->type()) {
    case QEvent::StyleChange:
        m_minima.valida = false;
        m_pedida.valida = false;
        ++m_geracao;
        break;
    case QEvent::FontChange:
        m_pedida.valida = false;
        ++m_geracao;
        break;
    default:
        break;
    }
}

void ComboMedida::showEvent(QShowEvent* e)
{
    if (!m_mostrado && sizeAdjustPolicy() == AdjustToContentsOnFirstShow)
        m_pedida.valida = false;
    m_mostrado = true;
    QComboBox::showEvent(e);
}
