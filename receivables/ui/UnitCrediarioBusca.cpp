// The store-credit desk: finding a customer, opening one, and going back to the search.
#include "UnitCrediario.h"
#include "UnitCrediarioPecas.h"

#include "Clock.h"
#include "Sessao.h"
#include "Dialogs.h"
#include "Helpers.h"
#include "RowModel.h"
#include "Sql.h"
#include "UnitQEV.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QRadioButton>

using namespace CrediarioTela;

// Runs the customer search and decides what confirming opens. A search fills the shared model
// m_clientes and sets its "aberta" property to record whether the query succeeded. It then selects
// the first row and refreshes the collection button. Confirming reads the current row and does one
// of four things: opens the customer panel, reports a cancelled customer, serves a pre-sale code
// typed in Edit3, or falls back to the reset. The reset hides every panel, empties the customer
// and both models, and returns focus to Edit1. trocarCliente puts a code in Edit2, searches by it
// and confirms at once.
void TFrmCrediario::trocarCliente()
{
    const QString codigo = edTNovoCliente->text();
    edTNovoCliente->hide();
    PanelHistorico->hide();
    // The flag is raised only around these programmatic edits, so any handler that checks it can
    // tell them from typing. The search below is then run directly with the code.
    m_mudandoBusca = true;
    Edit1->clear();
    Edit3->clear();
    Edit2->setText(codigo);
    m_mudandoBusca = false;
    buscar(Crediario::Busca::Codigo, codigo);
    // Confirm runs straight on the new result. A match on row 0 opens at once, and an empty or
    // failed search ends in "Cliente Não Encontrado!" and the reset, because Edit3 was just
    // cleared.
    btnConfirmarClick();
}

// ===================================================================== search and opening

void TFrmCrediario::buscar(Crediario::Busca busca, const QString& texto)
{
    try {
        // btnConfirmarClick refuses to open any row unless this property is true, so it marks the
        // model as holding a real result.
        m_clientes->abrir(Crediario::clientes(busca, texto));
        m_clientes->setProperty("aberta", true);
    } catch (const SqlError& e) {
        // The early return below also skips clienteMudou, so after a failed query the collection
        // button keeps whatever visibility it had.
        m_clientes->limpar();
        m_clientes->setProperty("aberta", false);
        showError(e.message());
        return;
    }
    // Selecting row 0 gives confirm a current row even before the user picks one.
    if (m_clientes->rowCount() > 0)
        DBGrid1->selectRow(0);
    clienteMudou();
}

int TFrmCrediario::linhaCliente() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    // Without a current index the first row stands in when there is one; -1 means the model is
    // empty.
    if (i.isValid())
        return i.row();
    return m_clientes->rowCount() > 0 ? 0 : -1;
}

int TFrmCrediario::linhaParcela() const
{
    const QModelIndex i = DBGrid3->currentIndex();
    // The index must also lie inside the model's row count. Failing either test, the first
    // instalment is used, or -1 when there are none.
    if (i.isValid() && i.row() < m_parcelas->rowCount())
        return i.row();
    return m_parcelas->rowCount() > 0 ? 0 : -1;
}

void TFrmCrediario::clienteMudou()
{
    const int r = linhaCliente();
    // The collection button shows when the row has SPC "S" or SITUACAO "A"; with no row it is
    // hidden.
    const bool cobranca = r >= 0
                          && (m_clientes->texto(r, QStringLiteral("SPC")) == QLatin1String("S")
                              || m_clientes->texto(r, QStringLiteral("SITUACAO")) == QLatin1String("A"));
    JvXPButton16->setVisible(cobranca);
}

void TFrmCrediario::btnConfirmarClick()
{
    const int r = linhaCliente();
    const bool lista = m_clientes->property("aberta").toBool() && r >= 0;
    const QString excluido = lista ? m_clientes->texto(r, QStringLiteral("EXCLUIDO")) : QString();
    // EXCLUIDO "N" opens the customer and "S" reports the cancellation. Any other value, or no
    // usable row, falls through to the pre-sale and not-found branches.
    if (lista && excluido == QLatin1String("N")) {
        clienteMudou();
        try {
            // The customer is re-read by ID_CLIENTE. A failed read leaves m_cliente as it was and
            // opens nothing.
            m_cliente = Crediario::lerCliente(m_clientes->texto(r, QStringLiteral("ID_CLIENTE")));
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
        if (!m_cliente.valido) {
            showMessage(QStringLiteral("Cliente Não Encontrado!"));
            JvXPButton1Click();
            return;
        }
        // For code 123 and name ANA the header reads "Histórico - (C123) ANA".
        lblHistorico->setText(QStringLiteral("Histórico - (C") + m_cliente.codigo + QStringLiteral(") ") + m_cliente.nome);
        lblEndereco->setText(QStringLiteral("Endereço: ") + m_cliente.endereco);
        atualizarSaldo();
        // The gate is armed again for every customer opened: an override lasts for one only.
        m_portaoArmado = tParametros().flag(QStringLiteral("USAR_ACESSO_ESPECIAL"));
        JvXPButton4->setVisible(m_portaoArmado);
        PanelAcessoEspecial->hide();
        Panel1->show();
        Panel1->raise();
        // setChecked does not emit clicked, so no reload fires here. The explicit
        // recarregarParcelas below reads the radios and loads the "Apenas a Pagar" view.
        rbPagar->setChecked(true);
        recarregarParcelas();
        DBGrid3->setFocus();
        return;
    }
    if (lista && excluido == QLatin1String("S")) {
        QString motivo;
        try {
            // If the read fails, the error is shown and the cancellation notice still follows,
            // with an empty reason.
            motivo = Crediario::lerCliente(m_clientes->texto(r, QStringLiteral("ID_CLIENTE"))).motivoCancelamento;
        } catch (const SqlError& e) {
            showError(e.message());
        }
        showMessage(QStringLiteral(" --  ATENÇÃO  -- \n\nO CLIENTE (") + m_clientes->texto(r, QStringLiteral("COD_CLIENTE"))
                    + u'-' + m_clientes->texto(r, QStringLiteral("NOME")) + QStringLiteral(") FOI CANCELADO!\n\nMotivo: ")
                    + motivo);
        JvXPButton1Click();
        return;
    }
    if (!Edit3->text().trimmed().isEmpty()) {
        // The pre-sale route: the code is a number, handed over bound.
        const QString codigo = Edit3->text().trimmed();
        // Anything over nine digits is refused before toInt, so the code always fits an int:
        // 999999999 is below 2147483647.
        if (!qev::IsNumero(codigo) || codigo.size() > 9)
            showMessage(QStringLiteral("Pré-Venda do Tipo Crediário Não Encontrada!"));
        else
            atenderPreVenda(codigo.toInt());
        // Edit3 is emptied whether or not the pre-sale was found, ready for the next code.
        m_mudandoBusca = true;
        Edit3->clear();
        m_mudandoBusca = false;
        Edit3->setFocus();
        return;
    }
    showMessage(QStringLiteral("Cliente Não Encontrado!"));
    JvXPButton1Click();
}

void TFrmCrediario::JvXPButton1Click()
{
    PanelFormaPag->hide();
    PanelHistorico->hide();
    PanelAcessoEspecial->hide();
    PanelParcelamento->hide();
    Panel6->hide();
    Panel7->hide();
    Panel1->hide();
    m_cliente = Crediario::Cliente();
    m_parcelas->limpar();
    m_mudandoBusca = true;
    Edit1->clear();
    Edit2->clear();
    m_mudandoBusca = false;
    m_clientes->limpar();
    m_clientes->setProperty("aberta", false);
    Edit1->setFocus();
}
