/*
 * Prints the employee records report on a ReportForm. For the chosen active employee, or for every
 * one in the combo, it prints the personal, bank and schedule data, the ID badge image, or both,
 * as picked by three radio buttons. The constructor fills the combo with an "all" entry followed
 * by the active employees, and escolherFuncionario lets a caller preselect one. montar turns the
 * choices into a list of keys and two flags, then returns a builder that rereads each employee
 * through the Montagem's database.
 */
#include "UnitRelFuncionarios.h"

#include "Cracha.h"
#include "Dialogs.h"
#include "Funcionarios.h"
#include "ParamIni.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTime>

namespace {

// A null or invalid time prints as 00:00:00, so a blank shift still shows a value.
QString hora(const QVariant& v)
{
    const QTime t = v.toTime();
    return (t.isValid() ? t : QTime(0, 0)).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

TFrmRelFuncionarios::TFrmRelFuncionarios(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelFuncionarios"), QStringLiteral("Relatório - Funcionários"),
                 QStringLiteral("Funcionários"), parent)
{
    auto* g = new QGridLayout(painelOpcoes());
    cbFuncionarios = new QComboBox(painelOpcoes());
    cbFuncionarios->setObjectName(QStringLiteral("cbFuncionarios"));
    // The "all" entry carries empty data; montar reads that as every employee listed after it.
    cbFuncionarios->addItem(QStringLiteral("T O D O S   O S   F U N C I O N Á R I O S"), QString());
    try {
        for (const Funcionarios::Escolha& e : Funcionarios::ativos())
            cbFuncionarios->addItem(e.nome, e.chave);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    g->addWidget(new QLabel(QStringLiteral("Funcionário:"), painelOpcoes()), 0, 0);
    g->addWidget(cbFuncionarios, 0, 1);
    rbApenasCadastro = new QRadioButton(QStringLiteral("Imprimir Apenas Cadastro"), painelOpcoes());
    rbApenasCadastro->setObjectName(QStringLiteral("rbApenasCadastro"));
    rbApenasCadastro->setChecked(true);
    rbCadastroCracha = new QRadioButton(QStringLiteral("Imprimir Cadastro + Crachá + Código de Barras"), painelOpcoes());
    rbCadastroCracha->setObjectName(QStringLiteral("rbCadastroCracha"));
    rbApenasCracha = new QRadioButton(QStringLiteral("Imprimir Apenas Crachá + Código de Barras"), painelOpcoes());
    rbApenasCracha->setObjectName(QStringLiteral("rbApenasCracha"));
    g->addWidget(rbApenasCadastro, 1, 0, 1, 2);
    g->addWidget(rbCadastroCracha, 2, 0, 1, 2);
    g->addWidget(rbApenasCracha, 3, 0, 1, 2);
    imprimirComEnter(cbFuncionarios);
    finalizar();
}

void TFrmRelFuncionarios::escolherFuncionario(const QString& chave)
{
    // findData gives -1 for a key not in the combo; qMax turns that into index 0, the "all" entry,
    // instead of leaving no selection.
    cbFuncionarios->setCurrentIndex(qMax(0, cbFuncionarios->findData(chave)));
}

ReportForm::Montador TFrmRelFuncionarios::montar()
{
    QStringList chaves;
    const QString escolhido = cbFuncionarios->currentData().toString();
    if (!escolhido.isEmpty()) {
        chaves << escolhido;
    } else {
        // The loop starts at 1 to skip the "all" entry. The keys are the ones loaded when the form
        // was built.
        for (int i = 1; i < cbFuncionarios->count(); ++i)
            chaves << cbFuncionarios->itemData(i).toString();
    }
    // The checked option's own text becomes the report's subtitle.
    const QString opcao = rbApenasCracha->isChecked()     ? rbApenasCracha->text()
                          : rbCadastroCracha->isChecked() ? rbCadastroCracha->text()
                                                          : rbApenasCadastro->text();
    // The two flags cover three options: Apenas Cadastro prints the record only, Apenas Crachá the
    // badge only, and the combined option sets both flags.
    const bool cadastro = !rbApenasCracha->isChecked();
    const bool cracha = !rbApenasCadastro->isChecked();
    const QString pasta = programFolder();
    return [chaves, opcao, cadastro, cracha, pasta](ReportContent& r, Montagem& m) {
        m.cabecalho(r, QStringLiteral("Relatório de Funcionários"), opcao);
        // Label and value columns exist only for the record layout; a badges-only report adds
        // images alone.
        if (cadastro)
            r.columns = {{QString(), 1.6}, {QString(), 4.0}};
        for (const QString& chave : chaves) {
            const Funcionarios::Dados d = Funcionarios::ler(chave, m.db);
            // Each key is read again when the report is built. An employee whose record is gone,
            // or is marked DEMITIDO = "S" by then, is skipped without a message.
            if (d.isEmpty() || d.value("DEMITIDO").toString() == QLatin1String("S"))
                continue;
            // Both helpers hold d by reference and are used only within this iteration; dinheiro
            // reads the field as Money before formatting it.
            auto t = [&d](const char* c) { return d.value(QString::fromLatin1(c)).toString(); };
            auto dinheiro = [&d](const char* c) { return d.value(QString::fromLatin1(c)).value<Money>().format(); };
            if (cadastro) {
                r.addGroupHeader(QStringLiteral("DADOS PESSOAIS"));
                const QList<QPair<QString, QString>> pessoais = {
                    {QStringLiteral("FUNCIONÁRIO:"), t("NOME")},   {QStringLiteral("CPF:"), t("ID_FUNCIONARIO")},
                    {QStringLiteral("RG:"), t("RG")},              {QStringLiteral("CTPS:"), t("CTPS")},
                    {QStringLiteral("SÉRIE:"), t("SERIE")},        {QStringLiteral("ENDEREÇO:"), t("ENDERECO")},
                    {QStringLiteral("CEP:"), t("CEP")},            {QStringLiteral("BAIRRO:"), t("COMPLEMENTO")},
                    {QStringLiteral("CIDADE:"), t("CIDADE")},      {QStringLiteral("ESTADO:"), t("ESTADO")},
                    {QStringLiteral("TELEFONE:"), t("FONE")},      {QStringLiteral("OBSERVAÇÕES:"), t("OBSERVACAO")}};
                for (const auto& [rotulo, valor] : pessoais)
                    r.addDetail({rotulo, valor});
                r.addGroupHeader(QStringLiteral("DADOS BANCÁRIOS E FINANCEIROS"));
                const QList<QPair<QString, QString>> financeiros = {
                    {QStringLiteral("NÚMERO DA ANGÊNCIA:"), t("AGENCIA")},
                    {QStringLiteral("NÚMERO DA CONTA:"), t("CONTA")},
                    {QStringLiteral("VENDEDOR?"), t("REPRESENTANTE")},
                    {QStringLiteral("SALÁRIO-BASE (R$):"), dinheiro("SALARIO_BASE")},
                    {QStringLiteral("COMISSÃO (%):"), dinheiro("COMISSAO")},
                    {QStringLiteral("DESCONTO INSS (%):"), dinheiro("INSS")}};
                for (const auto& [rotulo, valor] : financeiros)
                    r.addDetail({rotulo, valor});
                r.addGroupHeader(QStringLiteral("HORÁRIOS"));
                r.addDetail({QStringLiteral("MARCA PONTO?"), t("SOLICITA_PONTO")});
                // Three shifts are printed for everyone: i = 2 reads TURNO_2_ENT and TURNO_2_SAI,
                // and a missing time shows as 00:00:00.
                for (int i = 1; i <= 3; ++i) {
                    const QString n = QString::number(i);
                    r.addDetail({QStringLiteral("TURNO ") + n,
                                 QStringLiteral("ENTRADA -> ") + hora(d.value(QStringLiteral("TURNO_") + n + QStringLiteral("_ENT")))
                                     + QStringLiteral("   SAÍDA -> ")
                                     + hora(d.value(QStringLiteral("TURNO_") + n + QStringLiteral("_SAI")))});
                }
            }
            if (cracha) {
                Cracha::Dados c;
                c.cpf = t("ID_FUNCIONARIO");
                c.nome = t("NOME");
                c.rg = t("RG");
                c.nomeCracha = t("NOME_CRACHA");
                c.funcao = t("FUNCAO");
                c.foto = t("FOTO");
                // The badge header appears only when a record comes before it, to separate the
                // two.
                if (cadastro)
                    r.addGroupHeader(QStringLiteral("CRACHÁ  -  FRENTE  /  VERSO"));
                // The badge is drawn from the program folder and the six fields above. lado_a_lado
                // then places its sides next to each other as one image.
                r.addImage(Cracha::lado_a_lado(Cracha::desenhar(pasta, c)), 14);
            }
        }
        return true;
    };
}
