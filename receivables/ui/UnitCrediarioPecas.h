#pragma once
// Small builders the store-credit desk's panels share: captions, boxes, the floating panels and
// the pair-of-options groups.

#include <QString>

#include <functional>

class DinheiroEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace CrediarioTela {

QLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto);
QLineEdit* edicao(QWidget* pai, const QString& nome, bool maiuscula = true);
DinheiroEdit* dinheiro(QWidget* pai, const QString& nome);
// An overlay panel: floats over the desk, hidden until its command opens it, closed by its "x".
QFrame* painelSobreposto(QWidget* pai, const QString& nome, const QString& titulo, QVBoxLayout** corpo,
                         std::function<void()> fechar);
// Shows an overlay panel centred on the desk, above the rest.
void mostrarSobre(QWidget* painel);
// Closes, as its "x" does, the overlay panel of `tela` shown above the others; false when none
// is open.
bool fecharPainelDoTopo(QWidget* tela);

struct Opcao {
    const char* nome;
    QString texto;
};
// A titled pair of options, the first one checked.
QGroupBox* duasOpcoes(QWidget* pai, const QString& titulo, const Opcao& a, const Opcao& b, QRadioButton** ra,
                      QRadioButton** rb);

QString semPontos(const QString& t);

} // namespace CrediarioTela
