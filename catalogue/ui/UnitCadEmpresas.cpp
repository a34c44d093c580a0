/*
 * Edits a store's name, folder identification and Matriz and Própria flags, and writes them
 * through Empresas on Confirm. The constructor builds the form and, for alter or view, loads the
 * list's row; Confirmar validates, includes or alters inside gravar, and for a new store records
 * its key and may clear the form for another.
 */
#include "UnitCadEmpresas.h"

#include "Dialogs.h"
#include "QuantidadeEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

// Makes a line edit turn what is typed into lower case (the server's folder names).
void minusculas(QLineEdit* edit)
{
    // textEdited fires only for typing, not for setText, so a loaded identification is shown as
    // stored; the cursor is put back because setText moves it to the end.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        const QString low = t.toLower();
        if (low != t) {
            const int pos = edit->cursorPosition();
            edit->setText(low);
            edit->setCursorPosition(pos);
        }
    });
}

} // namespace

TFrmCadEmpresas::TFrmCadEmpresas(const QString& op, const LinhaEmpresa& linha, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadEmpresas"), op, parent)
    , m_linha(linha)
{
    definirTitulos(QStringLiteral("Nova Empresa"), QStringLiteral("Alterar Empresa"), QStringLiteral("Ver Empresa"));
    definirMenu(QStringLiteral("|| Confirmar Empresa  - (F10) ||"), QStringLiteral("|| Cancelar Empresa - (F12) ||"));

    auto* form = new QFormLayout(painelCampos());

    edtNome = new QLineEdit(painelCampos());
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setMaxLength(50);
    maiusculas(edtNome);
    form->addRow(QStringLiteral("Nome:"), edtNome);

    edtIdentificacao = new QLineEdit(painelCampos());
    edtIdentificacao->setObjectName(QStringLiteral("edtIdentificacao"));
    edtIdentificacao->setMaxLength(50);
    minusculas(edtIdentificacao);
    form->addRow(QStringLiteral("Identificação:"), edtIdentificacao);

    chkMatriz = new QCheckBox(QStringLiteral("Matriz"), painelCampos());
    chkMatriz->setObjectName(QStringLiteral("chkMatriz"));
    chkPropria = new QCheckBox(QStringLiteral("Própria"), painelCampos());
    chkPropria->setObjectName(QStringLiteral("chkPropria"));
    auto* caixas = new QHBoxLayout;
    caixas->addWidget(chkMatriz);
    caixas->addWidget(chkPropria);
    caixas->addStretch();
    form->addRow(caixas);

    // Alter and view show the row the editor opened on; a new store starts empty and unchecked.
    if (op != QLatin1String("I")) {
        edtNome->setText(linha.dados.nome);
        edtIdentificacao->setText(linha.dados.identificacao);
        chkMatriz->setChecked(linha.dados.matriz);
        chkPropria->setChecked(linha.dados.propria);
    }
    resize(560, sizeHint().height());
    finalizar();
    edtNome->setFocus();
}

void TFrmCadEmpresas::limparCampos()
{
    edtNome->clear();
    edtIdentificacao->clear();
    chkMatriz->setChecked(false);
    chkPropria->setChecked(false);
    edtNome->setFocus();
}

void TFrmCadEmpresas::Confirmar()
{
    const QString nome = edtNome->text().trimmed().toUpper();
    // Lower-cased again here, since text set without typing bypasses minusculas.
    const QString identificacao = edtIdentificacao->text().trimmed().toLower();
    if (nome.isEmpty()) {
        falha(edtNome, QStringLiteral("Empresa Inválida!"));
        return;
    }
    // The identification names the store's folder on the server: one folder, nothing else.
    if (!Empresas::identificacaoValida(identificacao)) {
        falha(edtIdentificacao, QStringLiteral("Identificação Inválida!"));
        return;
    }
    const DadosEmpresa d{nome, identificacao, chkMatriz->isChecked(), chkPropria->isChecked()};
    if (OP() == QLatin1String("I")) {
        // m_ultimaChave holds the key of the latest store included, and it is kept when the form
        // is cleared for another.
        if (!gravar([&] { m_ultimaChave = Empresas::incluir(d); }))
            return;
        if (askYesNo(QStringLiteral("Empresa Cadastrada com Sucesso! Deseja Cadastrar Outra Empresa?"))) {
            limparCampos();
            return;
        }
        concluir();
    } else {
        // Alter writes under the id of the row the editor opened on.
        if (!gravar([&] { Empresas::alterar(m_linha.id, d); }))
            return;
        showMessage(QStringLiteral("Empresa Alterada com Sucesso!"));
        concluir();
    }
}
