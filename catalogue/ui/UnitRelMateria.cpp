/*
 * Raw-material report form. Two check boxes, each of which unticks the other, choose either one
 * predefined material from a combo or a word filter on the description. The combo is filled on the
 * first show, and montar captures the chosen id, word condition and filter text into the lambda
 * that prints the report.
 */
#include "UnitRelMateria.h"

#include "Dialogs.h"
#include "Materia.h"
#include "OrdemTela.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QVBoxLayout>

TFrmRelMateria::TFrmRelMateria(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelMateria"), QStringLiteral("Relatório - Matéria-Prima"), QStringLiteral("Matéria-Prima"), parent)
{
    auto* l = new QVBoxLayout(painelOpcoes());
    chkPredefinidas = new QCheckBox(QStringLiteral("Matérias Pré-definidas"), painelOpcoes());
    chkPredefinidas->setObjectName(QStringLiteral("chkPredefinidas"));
    cbMateria = new QComboBox(painelOpcoes());
    cbMateria->setObjectName(QStringLiteral("cbMateria"));
    // The combo and the word box stay disabled until their check box is ticked.
    cbMateria->setEnabled(false);
    chkPalavras = new QCheckBox(QStringLiteral("Matérias com a(s) Palavra(s) (Separe com \" / \")"), painelOpcoes());
    chkPalavras->setObjectName(QStringLiteral("chkPalavras"));
    edtPalavras = new QLineEdit(painelOpcoes());
    edtPalavras->setObjectName(QStringLiteral("edtPalavras"));
    edtPalavras->setEnabled(false);
    l->addWidget(chkPredefinidas);
    l->addWidget(cbMateria);
    l->addWidget(chkPalavras);
    l->addWidget(edtPalavras);
    l->addStretch();

    // Ticking one box unticks the other.
    connect(chkPredefinidas, &QCheckBox::toggled, this, [this](bool on) {
        cbMateria->setEnabled(on);
        if (on)
            chkPalavras->setChecked(false);
    });
    connect(chkPalavras, &QCheckBox::toggled, this, [this](bool on) {
        edtPalavras->setEnabled(on);
        if (on)
            chkPredefinidas->setChecked(false);
    });
    imprimirComEnter(cbMateria);
    imprimirComEnter(edtPalavras);
    finalizar();
}

void TFrmRelMateria::showEvent(QShowEvent* e)
{
    ReportForm::showEvent(e);
    // The combo is filled only once. Even if the query fails, the "all" entry stays, so the query
    // is not tried again.
    if (cbMateria->count() > 0)
        return;
    // Index 0 is "all" and has no key; montar treats it as no material chosen.
    cbMateria->addItem(todas(), QVariant());
    try {
        Sql q = Materias::listar(false);
        while (q.next())
            cbMateria->addItem(QString::number(q.integer("ID_MATERIA")) + QStringLiteral(" - ") + q.text("DESCRICAO"),
                               q.integer("ID_MATERIA"));
    } catch (const SqlError& err) {
        showError(err.message());
    }
}

ReportForm::Montador TFrmRelMateria::montar()
{
    std::optional<int> id;
    CondicaoSql palavras;
    QString filtro = todas();
    if (chkPredefinidas->isChecked()) {
        if (cbMateria->currentIndex() > 0) {
            id = cbMateria->currentData().toInt();
            filtro = cbMateria->currentText();
        }
    } else if (chkPalavras->isChecked()) {
        // An empty word box is set to the "all" text, and that text adds no condition.
        if (edtPalavras->text().trimmed().isEmpty()) {
            edtPalavras->setText(todas());
        } else if (edtPalavras->text() != todas()) {
            // The condition is built by FormataConsultaMutipla from the words, using the DESCRICAO
            // field.
            palavras = FormataConsultaMutipla(edtPalavras->text(), QStringLiteral("DESCRICAO"));
            filtro = edtPalavras->text();
        }
    } else {
        // With neither box ticked, the report lists every material.
        showMessage(QStringLiteral("Nenhuma Opção de Filtragem Selecionada, Será Impresso o Relatório de Todos as Matérias!"));
    }
    // The values are captured by copy, so changes made in the form after montar returns don't
    // affect this report.
    return [id, palavras, filtro](ReportContent& r, Montagem& m) {
        m.cabecalho(r, QStringLiteral("Relatório de Matéria-Prima"), QStringLiteral("Filtro: ") + filtro);
        r.columns = {{QStringLiteral("CÓDIGO"), 1, Qt::AlignRight},
                     {QStringLiteral("DESCRIÇÃO"), 5, Qt::AlignLeft},
                     {QStringLiteral("QTD. NO ESTOQUE"), 2, Qt::AlignRight},
                     {QStringLiteral("ESTOQUE MÍNIMO"), 2, Qt::AlignRight},
                     {QStringLiteral("UN. MEDIDA"), 1.6, Qt::AlignLeft}};
        Sql q = Materias::relatorio(id, palavras, m.db);
        while (q.next())
            r.addDetail({QString::number(q.integer("ID_MATERIA")), q.text("DESCRICAO"), q.money("QTD_ESTOQUE").format(3),
                         q.money("AVISAR").format(3), q.text("UN_MEDIDA")});
        // The total is the number of detail lines added above.
        r.summary = {QStringLiteral("TOTAL DE MATÉRIA-PRIMA: ") + QString::number(r.detailCount())};
        return true;
    };
}
