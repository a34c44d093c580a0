/*
 * Runs the first-run dialog that asks where the database file is and records it. The path can be
 * typed or picked with a file dialog; either way it is passed through LimpaCaminhoBanco before it
 * is used. "Confirmar" refuses an empty path, writes the setting with GravaParamIniPrimeiraVez and
 * marks the form as registered. "Cancelar" only warns and rejects.
 */
#include "UnitLocalizaBD.h"

#include "Dialogs.h"
#include "StartUp.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Frameless, so the black style sheet and the two buttons are the whole window; there is no
// title-bar close.
TFrmLocalizaBD::TFrmLocalizaBD(const QString& pastaPrograma, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_pasta(pastaPrograma)
{
    setObjectName(QStringLiteral("FrmLocalizaBD"));
    setWindowTitle(QStringLiteral("Localizar Banco de Dados"));
    setStyleSheet(QStringLiteral("QDialog#FrmLocalizaBD { background: black; } QLabel { color: white; }"));
    resize(560, 150);

    auto* rotulo = new QLabel(QStringLiteral("Informe a Localização do Banco de Dados:"), this);
    JvFilenameEdit1 = new QLineEdit(this);
    JvFilenameEdit1->setObjectName(QStringLiteral("JvFilenameEdit1"));
    btnProcurar = new QToolButton(this);
    btnProcurar->setObjectName(QStringLiteral("btnProcurar"));
    btnProcurar->setText(QStringLiteral("..."));
    JvXPButton1 = new QPushButton(QStringLiteral("Confirmar"), this);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    JvXPButton2 = new QPushButton(QStringLiteral("Cancelar"), this);
    JvXPButton2->setObjectName(QStringLiteral("JvXPButton2"));
    // With auto-default off, Enter in the path box only ends the edit (and cleans the path)
    // instead of pressing a button and confirming.
    JvXPButton1->setAutoDefault(false);
    JvXPButton2->setAutoDefault(false);

    auto* linha = new QHBoxLayout;
    linha->addWidget(JvFilenameEdit1, 1);
    linha->addWidget(btnProcurar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(JvXPButton1);
    botoes->addWidget(JvXPButton2);
    auto* l = new QVBoxLayout(this);
    l->addWidget(rotulo);
    l->addLayout(linha);
    l->addStretch(1);
    l->addLayout(botoes);

    // editingFinished fires on Enter or when the box loses focus, so a typed or pasted path is
    // cleaned as soon as the user leaves it.
    connect(JvFilenameEdit1, &QLineEdit::editingFinished, this, &TFrmLocalizaBD::JvFilenameEdit1Exit);
    connect(btnProcurar, &QToolButton::clicked, this, &TFrmLocalizaBD::procurar);
    connect(JvXPButton1, &QPushButton::clicked, this, &TFrmLocalizaBD::JvXPButton1Click);
    connect(JvXPButton2, &QPushButton::clicked, this, &TFrmLocalizaBD::JvXPButton2Click);
}

void TFrmLocalizaBD::procurar()
{
    // The dialog opens at whatever is already typed; a cancelled dialog returns an empty string
    // and leaves the box untouched.
    const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Localizar Banco de Dados QEV"), JvFilenameEdit1->text(),
                                                   QStringLiteral("Arquivos de Banco de Dados do DWQ - (*.GDB)"));
    if (!f.isEmpty()) {
        JvFilenameEdit1->setText(f);
        // setText does not emit editingFinished, so the picked path is cleaned here explicitly.
        JvFilenameEdit1Exit();
    }
}

void TFrmLocalizaBD::JvFilenameEdit1Exit()
{
    const QString limpo = LimpaCaminhoBanco(JvFilenameEdit1->text());
    // Only rewritten when cleaning changed something, since setText also moves the cursor and
    // clears the box's undo history.
    if (limpo != JvFilenameEdit1->text())
        JvFilenameEdit1->setText(limpo);
}

void TFrmLocalizaBD::JvXPButton1Click()
{
    // Cleaned again so the path that is saved is the cleaned one even when editingFinished never
    // fired.
    JvFilenameEdit1Exit();
    const QString caminho = JvFilenameEdit1->text();
    // A path of spaces only counts as empty.
    if (caminho.trimmed().isEmpty()) {
        showWarning(QStringLiteral("Caminho Inválido!"));
        JvFilenameEdit1->setFocus();
        return;
    }
    QString erro;
    if (!GravaParamIniPrimeiraVez(m_pasta, caminho, &erro)) {
        showError(QStringLiteral("Não foi possível gravar o arquivo Param.ini na pasta do programa: %1").arg(erro));
        JvFilenameEdit1->setFocus();
        return;
    }
    // Set only after the file was written; registrado() reports it, and a failed write leaves the
    // form open for another try.
    m_registrado = true;
    showMessage(QStringLiteral("Localização do Banco de Dados Registrada com Sucesso! O Sistema Precisa Ser Reiniciado!"));
    accept();
}

void TFrmLocalizaBD::JvXPButton2Click()
{
    showMessage(QStringLiteral("O Sistema Não Pode Ser Iniciado sem um Banco de Dados!"));
    // Rejects whatever was typed; nothing is written.
    reject();
}
