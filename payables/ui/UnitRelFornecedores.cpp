#include "UnitRelFornecedores.h"

#include "Dialogs.h"
#include "Fornecedores.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {
const QString Todos = QStringLiteral("T O D O S   O S   F O R N E C E D O R E S");
}

TFrmRelFornecedores::TFrmRelFornecedores(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelFornecedores"), QStringLiteral("Relatório - Fornecedores"), QStringLiteral("Fornecedores"),
                 parent)
{
    auto* l = new QHBoxLayout(painelOpcoes());
    l->addWidget(new QLabel(QStringLiteral("Fornecedor:"), painelOpcoes()));
    cbFornecedor = new QComboBox(painelOpcoes());
    cbFornecedor->setObjectName(QStringLiteral("cbFornecedor"));
    cbFornecedor->addItem(Todos, QString());
    try {
        for (const Fornecedores::Escolha& e : Fornecedores::todos()) {
            cbFornecedor->addItem(e.nome, e.chave);
            // Each supplier's tooltip shows its key and name joined by " - ".
            cbFornecedor->setItemData(cbFornecedor->count() - 1, e.chave + QStringLiteral(" - ") + e.nome, Qt::ToolTipRole);
        }
    } catch (const SqlError& e) {
        // A failed query is shown, and the combo keeps the entries added before it.
        showError(e.message());
    }
    l->addWidget(cbFornecedor, 1);
    imprimirComEnter(cbFornecedor);
    // finalizar is called last, once the options panel is complete.
    finalizar();
}

ReportForm::Montador TFrmRelFornecedores::montar()
{
    const QString chave = cbFornecedor->currentData().toString();
    const QString filtro = cbFornecedor->currentText();
    // Key and caption are copied into the builder when montar runs, so changing the combo
    // afterwards does not alter a report already being built.
    return [chave, filtro](ReportContent& r, Montagem& m) {
        m.cabecalho(r, QStringLiteral("Relatório de Fornecedores"), filtro);
        // Two unnamed columns, label and value, with the value column about 2.9 times as wide (4.0
        // against 1.4).
        r.columns = {{QString(), 1.4}, {QString(), 4.0}};
        Sql q = Fornecedores::relatorio(chave, m.db);
        int n = 0;
        while (q.next()) {
            ++n;
            r.addGroupHeader(QStringLiteral("NOME FANTASIA: ") + q.text(QStringLiteral("NOME_FANTASIA")));
            const QList<QPair<QString, QString>> campos = {
                {QStringLiteral("RAZÃO SOCIAL:"), QStringLiteral("NOME")},
                {QStringLiteral("CNPJ / CPF..........:"), QStringLiteral("ID_FORNECEDOR")},
                {QStringLiteral("RG / INSCRIÇÃO ESTADUAL:"), QStringLiteral("RG_INSC_EST")},
                {QStringLiteral("UF:"), QStringLiteral("ESTADO")},
                {QStringLiteral("CEP:"), QStringLiteral("CEP")},
                {QStringLiteral("ENDEREÇO...........:"), QStringLiteral("ENDERECO")},
                {QStringLiteral("CIDADE:"), QStringLiteral("CIDADE")},
                {QStringLiteral("BAIRRO:"), QStringLiteral("COMPLEMENTO")},
                {QStringLiteral("CONTATO.............:"), QStringLiteral("CONTATO")},
                {QStringLiteral("FONE(1):"), QStringLiteral("FONE_1")},
                {QStringLiteral("FAX:"), QStringLiteral("FAX")},
                {QStringLiteral("RAMAL:"), QStringLiteral("RAMAL")},
                {QStringLiteral("OBSERVAÇÕES.....:"), QStringLiteral("OBSERVACAO")}};
            // Each supplier gets thirteen label and value lines under a heading with its trade
            // name.
            for (const auto& [rotulo, coluna] : campos)
                r.addDetail({rotulo, q.text(coluna)});
        }
        // One block per supplier: the count is of suppliers, not of lines.
        r.summary = {QStringLiteral("TOTAL DE FORNECEDORES: %1").arg(n)};
        // If no supplier was found, any lines already in the report are dropped, leaving the
        // summary with 0.
        if (n == 0)
            r.lines.clear();
        return true;
    };
}
