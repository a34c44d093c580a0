/*
 * The recycle bin screen. One radio button is built for each entry of Anulacoes::definicoes().
 * Clicking a button calls mostrarLista, which takes that list's columns from its definition and
 * loads its rows. Restaurar asks for confirmation, lets Anulacoes::recusaRestauracao refuse,
 * restores the current row through Anulacoes::restaurar, then reloads the list. m_lista stays
 * empty until a list is chosen, and while it is empty recarregar and Restaurar do nothing. The
 * file also registers the audit screens by class name for abrirTela.
 */
#include "UnitAnulacoes.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "RowModel.h"
#include "TelaLeitura.h"
#include "Telas.h"
#include "UnitLog.h"
#include "UnitRelLog.h"
#include "UnitSobre.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using Anulacoes::Lista;

namespace {

// The grid shows the list's two columns under their own names; the kind of each column
// decides how it is written.
ColunaGrade::Tipo tipoDaColuna(const QString& coluna, bool chaveTexto, bool chave)
{
    // A key column is Texto or Inteiro, depending on chaveTexto. Any other column whose name
    // starts with "DATA" is a date, "VALOR" is money, and everything else is text. For example,
    // "DATAX" becomes Data and "NOME" becomes Texto.
    if (chave)
        return chaveTexto ? ColunaGrade::Texto : ColunaGrade::Inteiro;
    if (coluna.startsWith(QLatin1String("DATA")))
        return ColunaGrade::Data;
    if (coluna == QLatin1String("VALOR"))
        return ColunaGrade::Dinheiro;
    return ColunaGrade::Texto;
}

} // namespace

TFrmAnulacoes::TFrmAnulacoes(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAnulacoes"));
    setWindowTitle(QStringLiteral("Restaurar Anulações (Lixeira)"));
    resize(820, 560);

    auto* layout = new QVBoxLayout(this);
    connect(menuSair(this, layout, QStringLiteral("actSair")), &QAction::triggered, this, &TFrmAnulacoes::Sair);

    auto* grupo = new QGroupBox(this);
    grupo->setObjectName(QStringLiteral("gbListas"));
    auto* g = new QGridLayout(grupo);
    const auto& defs = Anulacoes::definicoes();
    // Four buttons per row: button i goes to row i/4, column i%4, so i = 5 lands at row 1, column
    // 1. The lambda copies the Lista value, so each button loads its own list.
    for (int i = 0; i < defs.size(); ++i) {
        auto* rb = new QRadioButton(defs[i].titulo, grupo);
        rb->setObjectName(defs[i].nome);
        const Lista l = defs[i].lista;
        connect(rb, &QRadioButton::clicked, this, [this, l] { mostrarLista(l); });
        m_radios << rb;
        g->addWidget(rb, i / 4, i % 4);
    }
    layout->addWidget(grupo);

    m_modelo = new RowModel(this);
    DBGrid1 = gradeLeitura(this, m_modelo); // its columns come with the list chosen
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Restaurar(); });
    layout->addWidget(DBGrid1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* btnSair = botaoTela(this, QStringLiteral("btnSair"), QStringLiteral("Sair"));
    connect(btnSair, &QPushButton::clicked, this, &TFrmAnulacoes::Sair);
    botoes->addWidget(btnSair);
    layout->addLayout(botoes);

    aplicarHabitos(this, false);
}

void TFrmAnulacoes::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
}

void TFrmAnulacoes::mostrarLista(Lista lista)
{
    const Anulacoes::Definicao& d = Anulacoes::definicao(lista);
    // The list's enum value is used as an index into m_radios, so this relies on definicoes()
    // giving the kinds in Lista order. The bounds check keeps an out-of-range value from touching
    // the buttons.
    const int i = static_cast<int>(lista);
    // Checking the button keeps the radios in step when a list is loaded from code rather than by
    // a click.
    if (i < m_radios.size() && !m_radios[i]->isChecked())
        m_radios[i]->setChecked(true);
    m_lista = lista;
    // The key column is 160 wide and the description 400. A kind column is added only when the
    // definition names one.
    QList<ColunaGrade> colunas = {{d.colunaChave, d.colunaChave, tipoDaColuna(d.colunaChave, d.chaveTexto, true), 160},
                                  {d.colunaDescricao, d.colunaDescricao, tipoDaColuna(d.colunaDescricao, d.chaveTexto, false), 400}};
    if (!d.colunaTipo.isEmpty())
        colunas.append({d.colunaTipo, d.colunaTipo, ColunaGrade::Texto, 160});
    m_modelo->setColunas(colunas);
    DBGrid1->setColumnWidth(0, 160);
    recarregar();
    // The first row is selected so that Restaurar has a current row to act on straight away.
    if (m_modelo->rowCount() > 0)
        DBGrid1->selectRow(0);
}

void TFrmAnulacoes::recarregar()
{
    // No list has been chosen yet, so there is nothing to load.
    if (!m_lista)
        return;
    try {
        m_modelo->carregar(Anulacoes::listar(*m_lista));
    } catch (const SqlError& e) {
        // On a failed read the grid is emptied rather than left with the previous list's rows.
        m_modelo->limpar();
        showError(e.message());
    }
}

void TFrmAnulacoes::Restaurar()
{
    if (!m_lista || m_modelo->rowCount() == 0)
        return;
    const QModelIndex atual = DBGrid1->currentIndex();
    // The row is read before the question is asked. With no valid current index, the first row is
    // used.
    const int linha = atual.isValid() ? atual.row() : 0;
    if (!askYesNo(QStringLiteral("Deseja Realmente Restaurar essa Anulação?")))
        return;
    const Anulacoes::Definicao& d = Anulacoes::definicao(*m_lista);
    const QString chave = m_modelo->valor(linha, d.colunaChave).toString();
    // A list without a kind column passes an empty kind to restaurar.
    const QString tipo = d.colunaTipo.isEmpty() ? QString() : m_modelo->valor(linha, d.colunaTipo).toString();
    bool restaurado = false;
    try {
        // A non-empty refusal message stops the restore before anything is written.
        if (const QString recusa = Anulacoes::recusaRestauracao(*m_lista, chave); !recusa.isEmpty()) {
            showMessage(recusa);
            return;
        }
        restaurado = Anulacoes::restaurar(*m_lista, chave, tipo);
    } catch (const SqlError& e) {
        // Nothing was written; the list stays as it was.
        showError(e.message());
        return;
    }
    // Reloaded in both cases: a record restored meanwhile at another workstation leaves too.
    recarregar();
    // The same position is reselected, clamped to the new size. For example, restoring row 5 of 6
    // leaves 5 rows, and row 4 is selected.
    if (m_modelo->rowCount() > 0)
        DBGrid1->selectRow(qMin(linha, m_modelo->rowCount() - 1));
    // When restaurar returns false, no message is shown, but the list has still been reloaded.
    if (restaurado)
        showMessage(QStringLiteral("Informação Restaurada com Sucesso!"));
}

void registrarTelasAuditoria()
{
    registrarTela(QStringLiteral("TFrmAnulacoes"), [](QWidget* p) { return new TFrmAnulacoes(p); });
    registrarTela(QStringLiteral("TFrmLog"), [](QWidget* p) { return new TFrmLog(p); });
    registrarTela(QStringLiteral("TFrmRelLog"), [](QWidget* p) { return new TFrmRelLog(p); });
    registrarTela(QStringLiteral("TFrmSobre"), [](QWidget* p) { return new TFrmSobre(p); });
}
