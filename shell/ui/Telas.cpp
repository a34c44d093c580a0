/*
 * Keeps a process-wide table from screen name to factory, and opens or creates screens by name.
 * Registering a name again replaces the earlier factory. An unknown name, or a factory that
 * returns nullptr, gives false from abrirTela and nullptr from criarTela.
 */
#include "Telas.h"

#include "WidgetDialogs.h"

#include <QDialog>
#include <QHash>
#include <memory>

namespace {
QHash<QString, FabricaTela>& fabricas()
{
    // A function-local static exists as soon as the first registration runs, whatever the order of
    // static initialisation at start-up.
    static QHash<QString, FabricaTela> f;
    return f;
}
} // namespace

void registrarTela(const QString& nome, FabricaTela fabrica)
{
    fabricas().insert(nome, std::move(fabrica));
}

bool telaRegistrada(const QString& nome)
{
    return fabricas().contains(nome);
}

QStringList telasRegistradas()
{
    QStringList nomes = fabricas().keys();
    nomes.sort();
    return nomes;
}

bool abrirTela(const QString& nome, QWidget* parent)
{
    auto it = fabricas().constFind(nome);
    if (it == fabricas().constEnd())
        return false;
    // The unique_ptr deletes the dialog once the modal run returns.
    std::unique_ptr<QDialog> tela((*it)(parent));
    if (!tela)
        return false;
    openModal(tela.get());
    return true;
}

QDialog* criarTela(const QString& nome, QWidget* parent)
{
    auto it = fabricas().constFind(nome);
    return it == fabricas().constEnd() ? nullptr : (*it)(parent);
}
