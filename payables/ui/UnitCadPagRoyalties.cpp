/*
 * Edits one royalty entry: the holder, due date, description and value. The constructor fills the
 * holder list first and then loads the entry, so the holder can be selected. A failed or missing
 * read disables the confirm button. `Confirmar` builds `Royalties::Dados` and hands it to
 * `Royalties::conferir` before including or altering. Every refusal arrives as a
 * `Royalties::Recusa` that names the widget to blame by its object name, which is why `montar`
 * names each widget.
 */
#include "UnitCadPagRoyalties.h"

#include "Clock.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Fornecedores.h"
#include "QuantidadeEdit.h"
#include "Telas.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

TFrmCadPagRoyalties::TFrmCadPagRoyalties(const QString& op, int codigo, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadPagRoyalties"), op, parent)
    , m_codigo(codigo)
{
    definirTitulos(QStringLiteral("Novo Pagamento"), QStringLiteral("Alterar Pagamento"), QStringLiteral("Ver Pagamento"));
    definirMenu(QStringLiteral("|| Confirmar Pagamento  - (F10) ||"), QStringLiteral("|| Cancelar Pagamento - (F12) ||"));
    resize(640, 300);
    montar();
    finalizar();
    // The due date defaults to today here, before loading, so a new entry starts dated today and a
    // loaded one overwrites the date.
    edtVencimento->setData(Clock::today());
    try {
        carregarFornecedores();
        if (op == QLatin1String("I")) {
            lblCodigo->setText(QStringLiteral("O Código será Atribuído Automáticamente"));
        } else {
            // An empty result means the entry no longer exists; the form stays open with the
            // confirm button disabled.
            const std::optional<Royalties::Entrada> e = Royalties::ler(codigo);
            if (!e) {
                showMessage(QStringLiteral("Este Pagamento de Royalties Foi Excluído!"));
                botaoConfirmar()->setEnabled(false);
            } else {
                // Whether the entry was paid when read is passed to `Royalties::alterar` on
                // confirmation.
                m_pagaLida = e->paga();
                lblCodigo->setText(QString::number(e->codigo));
                escolher(e->idFornecedor, e->nomeFornecedor);
                edtVencimento->setData(e->vencimento);
                edtDescricao->setText(e->descricao);
                edtValor->setValor(e->valor);
                // The payment date row is shown only when viewing an entry that is paid.
                if (op == QLatin1String("V") && e->paga()) {
                    lblPagamento->setText(e->pagamento.toString(QStringLiteral("dd/MM/yyyy")));
                    lblTituloPagamento->show();
                    lblPagamento->show();
                }
            }
        }
    } catch (const SqlError& e) {
        showError(e.message());
        botaoConfirmar()->setEnabled(false);
    }
    if (op == QLatin1String("I"))
        edtVencimento->setFocus();
}

void TFrmCadPagRoyalties::montar()
{
    auto* raiz = new QVBoxLayout(painelCampos());
    auto* g = new QGridLayout;
    lblCodigo = new QLabel(painelCampos());
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    g->addWidget(new QLabel(QStringLiteral("Código:"), painelCampos()), 0, 0);
    g->addWidget(lblCodigo, 0, 1, 1, 2);
    cbFornecedor = new QComboBox(painelCampos());
    cbFornecedor->setObjectName(QStringLiteral("cbFornecedor"));
    btnFornecedores = new QPushButton(QStringLiteral("Fornecedores"), painelCampos());
    btnFornecedores->setObjectName(QStringLiteral("btnFornecedores"));
    btnFornecedores->setAutoDefault(false);
    connect(btnFornecedores, &QPushButton::clicked, this, &TFrmCadPagRoyalties::Fornecedores);
    g->addWidget(new QLabel(QStringLiteral("Fornecedor:"), painelCampos()), 1, 0);
    g->addWidget(cbFornecedor, 1, 1);
    g->addWidget(btnFornecedores, 1, 2);
    edtVencimento = new DataEdit(painelCampos());
    edtVencimento->setObjectName(QStringLiteral("edtVencimento"));
    g->addWidget(new QLabel(QStringLiteral("Vencimento:"), painelCampos()), 2, 0);
    g->addWidget(edtVencimento, 2, 1);
    edtDescricao = new QLineEdit(painelCampos());
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(90);
    maiusculas(edtDescricao);
    g->addWidget(new QLabel(QStringLiteral("Descrição:"), painelCampos()), 3, 0);
    g->addWidget(edtDescricao, 3, 1, 1, 2);
    edtValor = new DinheiroEdit(painelCampos());
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setText(QStringLiteral("0,00"));
    g->addWidget(new QLabel(QStringLiteral("Valor R$:"), painelCampos()), 4, 0);
    g->addWidget(edtValor, 4, 1);
    lblTituloPagamento = new QLabel(QStringLiteral("Pagamento:"), painelCampos());
    lblTituloPagamento->setObjectName(QStringLiteral("lblTituloPagamento"));
    lblPagamento = new QLabel(painelCampos());
    lblPagamento->setObjectName(QStringLiteral("lblPagamento"));
    g->addWidget(lblTituloPagamento, 5, 0);
    g->addWidget(lblPagamento, 5, 1);
    lblTituloPagamento->hide();
    lblPagamento->hide();
    raiz->addLayout(g);
    raiz->addStretch();

    auto* a = new QAction(QStringLiteral("|| Fornecedores  - (Ctrl + F) ||"), this);
    a->setObjectName(QStringLiteral("actFornecedores"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    a->setShortcutContext(Qt::WindowShortcut);
    // Ctrl+F is ignored while the button or the field panel is disabled, so the key cannot open
    // the supplier screen when the button could not.
    connect(a, &QAction::triggered, this, [this] {
        if (btnFornecedores->isEnabled() && painelCampos()->isEnabled())
            Fornecedores();
    });
    addAction(a);
    if (auto* menu = qobject_cast<QMenuBar*>(layoutPrincipal()->menuBar()))
        menu->addAction(a);
}

// Remembers the selected key and the shown name before reloading. Item 0 is blank with empty data,
// so "no holder" is selectable. If the selected holder has left the list, `escolher` adds it back
// under its old name.
void TFrmCadPagRoyalties::carregarFornecedores()
{
    const QString atual = cbFornecedor->currentData().toString();
    const QString textoAtual = cbFornecedor->currentText();
    cbFornecedor->clear();
    cbFornecedor->addItem(QString(), QString());
    for (const ::Fornecedores::Escolha& e : ::Fornecedores::escolhas())
        cbFornecedor->addItem(e.nome, e.chave);
    if (!atual.isEmpty())
        escolher(atual, textoAtual);
}

// A key missing from the list is appended under `nome` and selected. An empty key or no match
// falls to item 0, since `qMax(0, -1)` is 0.
void TFrmCadPagRoyalties::escolher(const QString& idFornecedor, const QString& nome)
{
    int i = cbFornecedor->findData(idFornecedor);
    if (i < 0 && !idFornecedor.isEmpty()) { // a deleted holder stays shown on its entry
        cbFornecedor->addItem(nome, idFornecedor);
        i = cbFornecedor->count() - 1;
    }
    cbFornecedor->setCurrentIndex(qMax(0, i));
}

void TFrmCadPagRoyalties::Fornecedores()
{
    // The list is reloaded after `abrirTela` returns, so suppliers added or changed there show up.
    abrirTela(QStringLiteral("TFrmFornecedores"), this);
    try {
        carregarFornecedores();
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmCadPagRoyalties::Confirmar()
{
    if (OP() != QLatin1String("I") && OP() != QLatin1String("A"))
        return;
    // A value that cannot be read goes on as zero, and `Royalties::conferir` decides whether that
    // is refused.
    const std::optional<Money> valor = edtValor->valor();
    Royalties::Dados d{cbFornecedor->currentData().toString(), edtVencimento->data(), edtDescricao->text(),
                       valor.value_or(Money())};
    try {
        Royalties::conferir(d);
        if (OP() == QLatin1String("I")) {
            Royalties::incluir(d);
            if (!askYesNo(QStringLiteral("Detalhe de Pagamento de Royalties Cadastrado com Sucesso! Deseja Cadastrar Outro?"))) {
                concluir();
                return;
            }
            // Resets the form for another entry: blank holder, today's date and a freshly read
            // supplier list.
            edtDescricao->clear();
            edtValor->setText(QStringLiteral("0,00"));
            cbFornecedor->setCurrentIndex(0);
            edtVencimento->setData(Clock::today());
            carregarFornecedores();
            edtVencimento->setFocus();
            return;
        }
        // Only the paid-entry difference decides the message: zero means a plain alteration, and
        // anything else means the register balance moved.
        const std::optional<Money> dif = Royalties::alterar(m_codigo, d, m_pagaLida);
        if (!dif)
            return; // the register said why; the form stays open
        showMessage(dif->isZero() ? QStringLiteral("Detalhe de Pagamento de Royalties Alterado com Sucesso!")
                                  : QStringLiteral("Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"));
        concluir();
    } catch (const Royalties::Recusa& r) {
        // The refused field is looked up by object name; an empty name passes a null widget.
        falha(r.campo.isEmpty() ? nullptr : findChild<QWidget*>(r.campo), r.mensagem);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}
