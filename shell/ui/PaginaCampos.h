#pragma once
// A page of an editor's tabs laid out as a grid of caption / box pairs, two pairs a row.

#include <QString>

class QGridLayout;
class QTabWidget;
class QWidget;

struct PaginaCampos {
    QWidget* w = nullptr;
    QGridLayout* g = nullptr;
    int n = 0; // pairs placed so far

    // A new page named `nome` (its objectName), added to `abas` under `titulo`.
    static PaginaCampos nova(QTabWidget* abas, const char* nome, const QString& titulo);

    // Places the next pair: left half of a row, then the right half. The box is never narrower
    // than what it holds (larguraDoConteudo).
    void colocar(QWidget* rotulo, QWidget* campo);

    // Makes a text box at least as wide as its mask (a CPF, a date, a phone) or, for a free
    // text, a dozen characters; again after its mask changes.
    static void larguraDoConteudo(QWidget* campo);
};
