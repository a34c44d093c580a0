/*
 * Enters, changes or shows a customer's pendency: its date, a customer picked from a searchable
 * list, and a description. The constructor places the fields on the EditForm's panel and, unless
 * op is "I", fills them from the given data. Confirmar checks the fields and saves them inside
 * gravar, with Pendencias::incluir for a new record or Pendencias::alterar for the one in m_id.
 * After an alteration the form closes. After an insert it can be cleared with limpar for the next
 * pendency, and m_incluidas counts the inserts made while it is open.
 */
#include "UnitCadPendencias.h"

#include "Clock.h"
#include "ComboBusca.h"
#include "Dialogs.h"
#include "QuantidadeEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

// op "I" inserts and "V" only shows, since Confirmar returns at once for it. Any other op loads
// dados and saves through alterar on m_id.
TFrmCadPendencias::TFrmCadPendencias(const QString& op, int id, const Pendencias::Dados& dados, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadPendencias"), op, parent)
    , m_id(id)
{
    definirTitulos(QStringLiteral("Nova Pendência"), QStringLiteral("Alterar Pendência"), QStringLiteral("Ver Pendência"));
    definirMenu(QStringLiteral("|| Confirmar - (F10) ||"), QStringLiteral("|| Cancelar - (F12) ||"));
    auto* form = new QFormLayout(painelCampos());
    if (op == QLatin1String("I"))
        form->addRow(new QLabel(QStringLiteral("O Código será Atribuído Automáticamente"), painelCampos()));
    edtData = new QDateEdit(painelCampos());
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setCalendarPopup(true);
    edtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Today's date is the starting value for an insert; it is replaced by the stored date below
    // for any other op.
    edtData->setDate(Clock::today());
    form->addRow(QStringLiteral("Data da Pendência:"), edtData);
    cbCliente = new ComboBusca(painelCampos());
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    form->addRow(QStringLiteral("Cliente:"), cbCliente);
    edtDescricao = new QLineEdit(painelCampos());
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(200);
    maiusculas(edtDescricao);
    form->addRow(QStringLiteral("Descrição:"), edtDescricao);

    // Every customer by name, read a page at a time as the list is scrolled or a name typed;
    // opened on the pendency's customer.
    try {
        ListaBusca l;
        l.select = Pendencias::clientes();
        l.texto = [](const Sql& c) { return c.text(QStringLiteral("ORDEM")); };
        l.linhaVazia = true;
        // An insert opens the list with no customer chosen (empty id); other ops open it on the
        // pendency's own customer.
        cbCliente->abrir(l, op != QLatin1String("I") ? dados.idCliente : QString());
    } catch (const SqlError& e) {
        // A failed customer load is reported, and the form still opens with its other fields.
        showError(e.message());
    }
    if (op != QLatin1String("I")) {
        edtData->setDate(dados.data);
        edtDescricao->setText(dados.descricao);
    }
    finalizar();
    // finalizar runs after the fields are filled, and the date then takes the focus.
    edtData->setFocus();
}

void TFrmCadPendencias::limpar()
{
    edtData->setDate(Clock::today());
    edtDescricao->clear();
    // Going back to the first entry clears the customer, which Confirmar refuses until a new one
    // is picked.
    cbCliente->setCurrentIndex(0);
    edtData->setFocus();
}

void TFrmCadPendencias::Confirmar()
{
    if (OP() == QLatin1String("V"))
        return;
    Pendencias::Dados d;
    d.idCliente = cbCliente->currentData().toString();
    // The description is saved as typed; only the check below trims it, so a description of spaces
    // alone is refused.
    d.descricao = edtDescricao->text();
    d.data = edtData->date();
    if (d.idCliente.isEmpty()) {
        falha(cbCliente, QStringLiteral("Cliente Inválido!"));
        return;
    }
    if (d.descricao.trimmed().isEmpty()) {
        falha(edtDescricao, QStringLiteral("Descrição da Pendência Inválida!"));
        return;
    }
    // The customer's displayed name is stored along with the id.
    const QString nome = cbCliente->currentText();
    const bool nova = OP() == QLatin1String("I");
    // When gravar reports a failure, the form stays open with everything entered.
    if (!gravar([&] {
            if (nova)
                Pendencias::incluir(d, nome);
            else
                Pendencias::alterar(m_id, d, nome);
        }))
        return;
    if (!nova) {
        showMessage(QStringLiteral("Pendência Atualizada com Sucesso!"));
        concluir();
        return;
    }
    // Counts each insert, including those followed by limpar for another pendency.
    ++m_incluidas;
    if (askYesNo(QStringLiteral("Pendência Incluída com Sucesso! Deseja Incluir Outra Pendência?")))
        limpar();
    else
        concluir();
}
