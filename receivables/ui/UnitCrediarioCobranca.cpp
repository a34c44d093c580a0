// The store-credit desk: collection letters and calls, and the account statement.
#include "UnitCrediario.h"
#include "UnitCrediarioPecas.h"

#include "Clock.h"
#include "Sessao.h"
#include "CrediarioPapeis.h"
#include "Dialogs.h"
#include "Permissoes.h"
#include "Estilo.h"
#include "ReportPreview.h"
#include "TelaLeitura.h"
#include "UnitQEV.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace CrediarioTela;

// ===================================================================== collections

QWidget* TFrmCrediario::montarPainelCobranca(QWidget* pai)
{
    // Builds the two overlay panels that sit on the customer panel, collections (Panel6) and the
    // account statement (Panel7), and runs their actions for m_cliente. The collection panel
    // chooses letter or phone, and a message preset loaded upper-cased from the parameters into
    // Memo2. Sending prints the letter and records the contact, or records a phone contact
    // directly. The statement panel picks which instalments to list and prints the report, twice
    // when a parameter asks. Both open only for a valid customer and hide after their action; a
    // database error leaves them open.
    QVBoxLayout* corpo = nullptr;
    // painelSobreposto hands back the panel's body layout through corpo. The lambda runs from the
    // close button, which the next line finds by object name.
    QFrame* painel = painelSobreposto(pai, QStringLiteral("Panel6"), QStringLiteral("Cobranças"), &corpo, [this] { Panel6->hide(); });
    painel->findChild<QPushButton*>(QStringLiteral("Panel6Fechar"))->setToolTip(QStringLiteral("Fechar Consulta"));
    corpo->addWidget(duasOpcoes(painel, QStringLiteral("Tipo de Cobrança:"), {"rbCarta", QStringLiteral("Carta")},
                                {"rbFone", QStringLiteral("Telefone")}, &rbCarta, &rbFone));
    corpo->addWidget(duasOpcoes(painel, QStringLiteral("Mensagem:"), {"rbMsg1", QStringLiteral("Padrão 1")},
                                {"rbMsg2", QStringLiteral("Padrão 2")}, &rbMsg1, &rbMsg2));
    Memo2 = new QPlainTextEdit(painel);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setPlainText(QStringLiteral("ATENÇÃO:"));
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setMinimumSize(480, 160);
    corpo->addWidget(Memo2);
    auto* botoes = new QHBoxLayout;
    JvXPButton17 = botaoTela(painel, QStringLiteral("JvXPButton17"), QStringLiteral("ENVIAR"));
    JvXPButton26 = botaoTela(painel, QStringLiteral("JvXPButton26"), QStringLiteral("Consultar Cobranças Realizadas"));
    botoes->addWidget(JvXPButton17);
    botoes->addWidget(JvXPButton26);
    corpo->addLayout(botoes);
    // Picking a preset replaces the memo with the parameter text in upper case, discarding
    // anything typed.
    connect(rbMsg1, &QRadioButton::clicked, this,
            [this] { Memo2->setPlainText(tParametros().text(QStringLiteral("COBRANCA_PADRAO")).toUpper()); });
    connect(rbMsg2, &QRadioButton::clicked, this,
            [this] { Memo2->setPlainText(tParametros().text(QStringLiteral("COBRANCA_PADRAO_2")).toUpper()); });
    connect(JvXPButton17, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton17Click);
    connect(JvXPButton26, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton26Click);
    return painel;
}

void TFrmCrediario::JvXPButton16Click()
{
    if (!m_cliente.valido)
        return;
    // setChecked emits no clicked, so preset 1's text is loaded here directly.
    rbMsg1->setChecked(true);
    Memo2->setPlainText(tParametros().text(QStringLiteral("COBRANCA_PADRAO")).toUpper());
    mostrarSobre(Panel6);
    Memo2->setFocus();
}

void TFrmCrediario::JvXPButton17Click()
{
    const QDate hoje = Clock::today();
    try {
        if (rbCarta->isChecked()) {
            // Without print permission the method returns with the panel still open and nothing
            // recorded.
            if (!podeImprimir())
                return;
            ReportContent carta = Crediario::cartaCobranca(
                Crediario::clientePapel(m_cliente.id), Crediario::linhasPapel(m_cliente.id, filtroAtual(), m_taxa, hoje),
                Memo2->toPlainText().toUpper(), Clock::now());
            carta.logo = logoRelatorio();
            // The contact is on record once its letter came out: printed, or shown in the preview
            // (no printer installed), from where the clerk prints it. A printer that failed sent
            // nothing.
            if (imprimirOuVisualizar(carta) != DestinoRelatorio::Falha)
                Crediario::registrarCobranca(m_cliente.id, QStringLiteral("CARTA"), hoje);
            else
                showMessage(QStringLiteral("A Carta de Cobrança não foi Impressa! A Cobrança não foi Registrada."));
        } else {
            // A phone contact is recorded at once with today's date; nothing is printed.
            Crediario::registrarCobranca(m_cliente.id, QStringLiteral("TELEFONE"), hoje);
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // This line is also reached after a failed print, so the panel closes once that message has
    // been shown.
    Panel6->hide();
}

void TFrmCrediario::JvXPButton26Click()
{
    try {
        // The contacts already recorded for the customer are shown as one message.
        showMessage(Crediario::cobrancasRealizadas(m_cliente.id));
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

// ===================================================================== statement

QWidget* TFrmCrediario::montarPainelExtrato(QWidget* pai)
{
    QVBoxLayout* corpo = nullptr;
    QFrame* painel = painelSobreposto(pai, QStringLiteral("Panel7"), QStringLiteral("Extrato de Conta"), &corpo, [this] { Panel7->hide(); });
    painel->findChild<QPushButton*>(QStringLiteral("Panel7Fechar"))->setToolTip(QStringLiteral("Fechar Consulta"));
    rbVencerAtrasado = new QRadioButton(QStringLiteral("A Vencer e Atrasados"), painel);
    rbVencerAtrasado->setObjectName(QStringLiteral("rbVencerAtrasado"));
    rbVencer = new QRadioButton(QStringLiteral("Apenas a Vencer"), painel);
    rbVencer->setObjectName(QStringLiteral("rbVencer"));
    rbAtrasado = new QRadioButton(QStringLiteral("Apenas Atrasados"), painel);
    rbAtrasado->setObjectName(QStringLiteral("rbAtrasado"));
    rbVencerAtrasado->setChecked(true);
    Button3 = botaoTela(painel, QStringLiteral("Button3"), QStringLiteral("Imprimir"));
    // The explicit element type lets a braced list mixing QRadioButton and QPushButton pointers
    // convert each to QWidget*. Without it the element type could not be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{rbVencerAtrasado, rbVencer, rbAtrasado, Button3})
        corpo->addWidget(w);
    connect(Button3, &QPushButton::clicked, this, &TFrmCrediario::Button3Click);
    return painel;
}

void TFrmCrediario::JvXPButton14Click()
{
    if (!m_cliente.valido)
        return;
    // Every opening resets the option to "A Vencer e Atrasados".
    rbVencerAtrasado->setChecked(true);
    mostrarSobre(Panel7);
}

void TFrmCrediario::Button3Click()
{
    // Any state other than rbVencer or rbAtrasado prints both due and overdue instalments.
    const Crediario::OpcaoExtrato opcao = rbVencer->isChecked()     ? Crediario::OpcaoExtrato::Vencer
                                          : rbAtrasado->isChecked() ? Crediario::OpcaoExtrato::Atrasados
                                                                    : Crediario::OpcaoExtrato::VencerEAtrasados;
    if (!podeImprimir())
        return;
    try {
        // The lines follow the grid's current filter, and opcao then narrows them.
        ReportContent extrato = Crediario::extratoConta(
            Crediario::clientePapel(m_cliente.id),
            Crediario::linhasPapel(m_cliente.id, filtroAtual(), m_taxa, Clock::today()), opcao, Clock::now(),
            Sessao::atual().usuario);
        extrato.logo = logoRelatorio();
        // When IMPRIMIR_2COMPROVANTES is set, the same content is printed twice.
        const int copias = tParametros().flag(QStringLiteral("IMPRIMIR_2COMPROVANTES")) ? 2 : 1;
        for (int i = 0; i < copias; ++i)
            imprimirRelatorio(extrato);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // The panel hides only after every copy was sent without a database error.
    Panel7->hide();
}
