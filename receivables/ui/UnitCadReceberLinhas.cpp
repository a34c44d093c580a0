// The receivable entry form's payment lines: the grid read from the database with each line's
// status and colour, and a line added or removed.

#include "UnitCadReceber.h"

#include "CadReceberComum.h"
#include "ConferenciaCaixas.h"
#include "Clock.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Receber.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace CadReceber;
using namespace CadReceberTela;

// Shows a receivable's payment lines and lets lines be added and removed, always by reloading the
// whole grid from RECEBER_DETALHE (joined to its cheque) instead of editing rows in place. Each
// row's first cell carries the line key and its payment date. linhaAtual reads the key and
// linhaMudou reads the payment date to decide which buttons apply. Adding and removing go through
// m_lanc. Afterwards abrirDetalhe is given the key to land on: the new line, the neighbour of the
// removed one, or the same line when a step was refused. m_somaLinhas is rebuilt with the grid on
// every load.
void TFrmCadReceber::abrirDetalhe(int manterLinha)
{
    // Grid and sum are cleared first. Without m_lanc the grid stays empty. On a database error the
    // rows read so far, and their sum, are what stays shown.
    DBGrid1->setRowCount(0);
    m_somaLinhas = Money();
    if (!m_lanc)
        return;
    // Today is taken once, so every line's status is judged against the same day.
    const QDate hoje = Clock::today();
    try {
        Sql q(QStringLiteral("SELECT D.ID_RECEBER_DETALHE, D.DATA_VENC, D.VALOR, D.DATA_PAG, D.FORMA_PAG, D.DATA_BAIXA, "
                             "C.ID_CONTA, C.ID_CHEQUE, C.TITULAR FROM RECEBER_DETALHE D "
                             "LEFT JOIN CHEQUE C ON C.COD_GERAL_CHEQUE = D.COD_GERAL_CHEQUE "
                             "WHERE D.ID_RECEBER = :R ORDER BY D.ID_RECEBER, D.ID_RECEBER_DETALHE"));
        q.bind(QStringLiteral("R"), m_lanc->idReceber()).exec();
        int alvo = -1;
        while (q.next()) {
            const int row = DBGrid1->rowCount();
            DBGrid1->insertRow(row);
            const int id = q.integer(0);
            // The status comes from the due date (column 1) and DATA_BAIXA (column 5), not from
            // the payment date.
            const QChar sit = Receber::situacaoLinha(q.date(1), q.date(5), hoje);
            const Money valor = q.money(2);
            m_somaLinhas += valor;
            // Eight cells in grid order: status, due date, account, cheque number, value, payment
            // date, kind, holder.
            const QStringList cel{Receber::textoSituacao(sit),
                                  q.date(1).toString(QStringLiteral("dd/MM/yyyy")),
                                  q.text(6),
                                  q.isNull(7) ? QString() : q.text(7),
                                  valor.format(),
                                  q.isNull(3) ? QString() : q.date(3).toString(QStringLiteral("dd/MM/yyyy")),
                                  q.text(4),
                                  q.text(8)};
            const QColor cor = corDaSituacao(sit);
            for (int c = 0; c < cel.size(); ++c) {
                auto* it = new QTableWidgetItem(cel[c]);
                // Every cell gets the status colour; the row delegate set in the constructor reads
                // it back from column 0.
                it->setBackground(cor);
                if (c == 0) {
                    // UserRole holds the key for linhaAtual. UserRole + 1 holds the payment date
                    // for linhaMudou, invalid when the line is unpaid.
                    it->setData(Qt::UserRole, id);
                    it->setData(Qt::UserRole + 1, q.isNull(3) ? QVariant() : QVariant(q.date(3)));
                }
                DBGrid1->setItem(row, c, it);
            }
            // A key not found (for instance the default 0) leaves the last row selected.
            if (id == manterLinha)
                alvo = row;
        }
        if (DBGrid1->rowCount() > 0)
            DBGrid1->selectRow(alvo >= 0 ? alvo : DBGrid1->rowCount() - 1);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // The included-total label is only refreshed while the total box holds text.
    if (!edtValorTotal->text().isEmpty())
        lblTotalIncluso->setText(TextoIncluso + m_somaLinhas.format());
    // Buttons are re-judged after every load, including an empty grid, where both get disabled.
    linhaMudou();
}

int TFrmCadReceber::linhaAtual() const
{
    const int r = DBGrid1->currentRow();
    // 0 stands for no usable row; every caller in these files treats it as nothing selected.
    if (r < 0 || r >= DBGrid1->rowCount() || !DBGrid1->item(r, 0))
        return 0;
    return DBGrid1->item(r, 0)->data(Qt::UserRole).toInt();
}

void TFrmCadReceber::linhaMudou()
{
    const int r = DBGrid1->currentRow();
    const bool tem = DBGrid1->rowCount() > 0 && r >= 0;
    QDate pago;
    if (tem && DBGrid1->item(r, 0))
        pago = DBGrid1->item(r, 0)->data(Qt::UserRole + 1).toDate();
    // Payment can be registered only on an unpaid line. Removal is allowed on an unpaid line or
    // one paid today, so a line paid yesterday has both buttons off.
    btnRegPag->setEnabled(tem && !pago.isValid());
    btnRemDetalhe->setEnabled(tem && (!pago.isValid() || pago == Clock::today()));
}

// ---- lines

void TFrmCadReceber::AdicionarDetalhe()
{
    if (!m_lanc)
        return;
    // A due date that is no calendar date, or a value its column can't hold, is refused with
    // its box named before anything is written.
    if (!conferirCaixas(edtDataVenc) || !conferirCaixas(edtValorParcela))
        return;
    // An empty value box gives a zero value in the line handed to adicionarLinha.
    const std::optional<Money> v = edtValorParcela->valor();
    NovaLinha l;
    l.valor = v.value_or(Money());
    l.vencimento = edtDataVenc->data();
    // Cheque data goes with the line only while the cheque box is ticked.
    if (JvCheckBox3->isChecked())
        l.cheque = CadReceber::Cheque{edtNumCheque->text(), edtNumConta->text(), edtBanco->text(), edtTitular->text()};
    if (!executar([&] {
            const int id = m_lanc->adicionarLinha(l, clienteEscolhido(), edtDescricao->text());
            abrirDetalhe(id);
            // Must follow abrirDetalhe, whose linhaMudou would otherwise leave Register payment
            // enabled on the new, unpaid cheque line.
            if (l.cheque)
                btnRegPag->setEnabled(false);
        }))
        return;
    // The boxes are cleared only after a successful add, so a refused line keeps what was typed
    // for correction. The cheque box stays ticked.
    for (QLineEdit* e : {static_cast<QLineEdit*>(edtValorParcela), edtNumCheque, edtNumConta, edtBanco, edtTitular})
        e->clear();
    edtDataVenc->setData(Clock::today());
    edtDataVenc->setFocus();
}

void TFrmCadReceber::RemoverDetalhe()
{
    const int id = linhaAtual();
    if (!m_lanc || id == 0)
        return;
    // The grid comes back on the line that followed the one removed (the one before it when
    // it was the last).
    int seguinte = 0;
    const int linha = DBGrid1->currentRow();
    // The row after is tried first and the row before second; item() gives null past either end.
    // Example: four rows with the last one current gives row 2's key.
    for (const int r : {linha + 1, linha - 1})
        if (const QTableWidgetItem* it = DBGrid1->item(r, 0); it && seguinte == 0)
            seguinte = it->data(Qt::UserRole).toInt();
    const bool removida = executar([&] { m_lanc->removerLinha(id, edtDescricao->text()); });
    // A refused removal reloads on the same line.
    abrirDetalhe(removida ? seguinte : id);
}
