/*
 * Builds and runs the form for one employee payment line. The constructor lays out the fields,
 * fills the employee box from the active employees and then loads the line for 'A' or 'V'.
 * Confirmar checks the fields in order and builds a PagFuncionarios::Linha. It then either inserts
 * that line or alters the stored one against the copy read at opening (m_lida), and sets gravou
 * and codigoGravado for the caller. A type of '+' means Crédito and any other value means
 * Desconto, in both directions.
 */
#include "UnitCadPagFuncionarios.h"

#include "Clock.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Funcionarios.h"
#include "PagFuncionarios.h"
#include "QuantidadeEdit.h"
#include "Telas.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TFrmCadPagFuncionarios::TFrmCadPagFuncionarios(const QString& op, int codigo, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadPagFuncionarios"), op, parent)
    , m_codigo(codigo)
{
    definirTitulos(QStringLiteral("Novo Pagamento"), QStringLiteral("Alterar Pagamento"), QStringLiteral("Ver Pagamento"));
    auto* g = new QGridLayout(painelCampos());
    int l = 0;
    g->addWidget(new QLabel(QStringLiteral("O Código será Atribuído Automáticamente"), painelCampos()), l++, 0, 1, 3);
    cbFuncionario = new QComboBox(painelCampos());
    cbFuncionario->setObjectName(QStringLiteral("cbFuncionario"));
    btnFuncionarios = new QPushButton(QStringLiteral("Funcionários"), painelCampos());
    btnFuncionarios->setObjectName(QStringLiteral("btnFuncionarios"));
    btnFuncionarios->setAutoDefault(false);
    connect(btnFuncionarios, &QPushButton::clicked, this, &TFrmCadPagFuncionarios::Funcionarios);
    auto* atalho = new QAction(QStringLiteral("|| Funcionários  - (Ctrl + F) ||"), this);
    atalho->setObjectName(QStringLiteral("actFuncionarios"));
    atalho->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // The Ctrl+F shortcut follows the button: while the button is disabled, the shortcut does
    // nothing.
    connect(atalho, &QAction::triggered, this, [this] {
        if (btnFuncionarios->isEnabled())
            Funcionarios();
    });
    addAction(atalho);
    g->addWidget(new QLabel(QStringLiteral("Funcionário:"), painelCampos()), l, 0);
    g->addWidget(cbFuncionario, l, 1);
    g->addWidget(btnFuncionarios, l++, 2);
    edtDataVenc = new DataEdit(painelCampos());
    edtDataVenc->setObjectName(QStringLiteral("edtDataVenc"));
    g->addWidget(new QLabel(QStringLiteral("Vencimento:"), painelCampos()), l, 0);
    g->addWidget(edtDataVenc, l++, 1);
    auto* tipo = new QHBoxLayout;
    rbCredito = new QRadioButton(QStringLiteral("Crédito"), painelCampos());
    rbCredito->setObjectName(QStringLiteral("rbCredito"));
    rbDesconto = new QRadioButton(QStringLiteral("Desconto"), painelCampos());
    rbDesconto->setObjectName(QStringLiteral("rbDesconto"));
    // Desconto is the starting type, and limpar puts it back for each new line.
    rbDesconto->setChecked(true);
    tipo->addWidget(rbCredito);
    tipo->addWidget(rbDesconto);
    tipo->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Tipo:"), painelCampos()), l, 0);
    g->addLayout(tipo, l++, 1);
    edtDescricao = new QLineEdit(painelCampos());
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(90);
    maiusculas(edtDescricao);
    g->addWidget(new QLabel(QStringLiteral("Descrição:"), painelCampos()), l, 0);
    g->addWidget(edtDescricao, l++, 1, 1, 2);
    edtValor = new DinheiroEdit(painelCampos());
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setText(QStringLiteral("0,00"));
    g->addWidget(new QLabel(QStringLiteral("Valor:"), painelCampos()), l, 0);
    g->addWidget(edtValor, l++, 1);
    lblDataPag = new QLabel(QStringLiteral("Pagamento:"), painelCampos());
    lblDataPag->setObjectName(QStringLiteral("lblDataPag"));
    edtDataPag = new DataEdit(painelCampos());
    edtDataPag->setObjectName(QStringLiteral("edtDataPag"));
    g->addWidget(lblDataPag, l, 0);
    g->addWidget(edtDataPag, l++, 1);
    // The payment date stays hidden except when carregar shows a paid line in view mode.
    lblDataPag->hide();
    edtDataPag->hide();
    // The employee box is filled before carregar runs, so that findData can select the stored
    // employee.
    carregarFuncionarios();
    finalizar();
    carregar();
}

void TFrmCadPagFuncionarios::carregarFuncionarios()
{
    // Reloading keeps the chosen employee by key. If that key is no longer among the active ones,
    // findData gives -1 and qMax falls back to the empty first entry.
    const QString atual = cbFuncionario->currentData().toString();
    cbFuncionario->clear();
    // The first entry has an empty key, and Confirmar refuses it as no employee.
    cbFuncionario->addItem(QString(), QString());
    try {
        for (const Funcionarios::Escolha& e : Funcionarios::ativos())
            cbFuncionario->addItem(e.nome, e.chave);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    cbFuncionario->setCurrentIndex(qMax(0, cbFuncionario->findData(atual)));
}

void TFrmCadPagFuncionarios::Funcionarios()
{
    // Once abrirTela returns, the box is reloaded, keeping the current choice if it is still
    // active.
    abrirTela(QStringLiteral("TFrmFuncionarios"), this);
    carregarFuncionarios();
}

void TFrmCadPagFuncionarios::carregar()
{
    // Both dates start at today; for a new line nothing else is read.
    edtDataVenc->setData(Clock::today());
    edtDataPag->setData(Clock::today());
    if (OP() != QLatin1String("A") && OP() != QLatin1String("V"))
        return;
    std::optional<PagFuncionarios::Linha> l;
    try {
        l = PagFuncionarios::ler(m_codigo);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // If the read failed or found no row, m_lida stays empty, and Confirmar in 'A' later refuses
    // with RegistroAusente.
    if (!l)
        return;
    m_lida = *l;
    edtDataVenc->setData(l->vencimento);
    rbCredito->setChecked(l->tipo == u'+');
    rbDesconto->setChecked(l->tipo != u'+');
    edtDescricao->setText(l->descricao);
    edtValor->setValor(l->valor);
    // A dismissed employee is not among the choices: the box stays empty.
    cbFuncionario->setCurrentIndex(qMax(0, cbFuncionario->findData(l->funcionario)));
    if (OP() == QLatin1String("V") && l->pago()) {
        edtDataPag->setData(l->pagamento);
        edtDataPag->show();
        lblDataPag->show();
    }
}

// Readies the form for another new line after Confirmar's "Cadastrar Outro?". The box is set to
// the empty entry before the reload, so the reload keeps it empty.
void TFrmCadPagFuncionarios::limpar()
{
    edtDescricao->clear();
    edtValor->setText(QStringLiteral("0,00"));
    cbFuncionario->setCurrentIndex(0);
    rbDesconto->setChecked(true);
    edtDataVenc->setData(Clock::today());
    carregarFuncionarios();
    edtDataVenc->setFocus();
}

void TFrmCadPagFuncionarios::Confirmar()
{
    // Only insert and alter write anything; in view mode Confirmar does nothing.
    if (OP() != QLatin1String("I") && OP() != QLatin1String("A"))
        return;
    const QString funcionario = cbFuncionario->currentData().toString();
    if (funcionario.isEmpty()) {
        falha(cbFuncionario, QStringLiteral("Funcionário Inválido"));
        return;
    }
    if (edtDescricao->text().trimmed().isEmpty()) {
        falha(edtDescricao, QStringLiteral("Descrição Inválida"));
        return;
    }
    // An unreadable, zero or negative value is refused: 0,00 fails and 0,01 passes. The sign is
    // carried by the type, not by the value.
    const std::optional<Money> valor = edtValor->valor();
    if (!valor || valor->isZero() || valor->isNegative()) {
        falha(edtValor, QStringLiteral("Valor Inválido!"));
        return;
    }
    if (!edtDataVenc->data().isValid()) {
        falha(edtDataVenc, QStringLiteral("Data Inválida!"));
        return;
    }
    PagFuncionarios::Linha l;
    l.funcionario = funcionario;
    l.vencimento = edtDataVenc->data();
    l.tipo = rbCredito->isChecked() ? u'+' : u'-';
    l.descricao = edtDescricao->text();
    l.valor = *valor;
    try {
        if (OP() == QLatin1String("I")) {
            // gravou and codigoGravado are set before the question, so the caller reloads even if
            // the user goes on to enter another line.
            codigoGravado = PagFuncionarios::incluir(l);
            gravou = true;
            if (askYesNo(QStringLiteral("Detalhe de Pagamento de Funcionário Cadastrado com Sucesso! Deseja Cadastrar Outro?"))) {
                limpar();
                return;
            }
            concluir();
            return;
        }
        if (!m_lida) {
            showError(RegistroAusente::Texto);
            return;
        }
        // The line as it stands now (its value may have been corrected elsewhere): the message
        // says whether the register moved.
        const std::optional<PagFuncionarios::Linha> antes = PagFuncionarios::ler(m_codigo);
        // alterar receives both the new line and the one read at opening, so it can compare
        // against the state the editor saw.
        PagFuncionarios::alterar(m_codigo, l, *m_lida);
        gravou = true;
        codigoGravado = m_codigo;
        // For a paid line, the register message appears only when the old value is nonzero and the
        // value or type changed. A paid Desconto of 100,00 changed to 80,00 shows it, while the
        // same line saved unchanged shows no message at all. An unpaid or unread line always gets
        // the plain message.
        if (antes && antes->pago()) {
            if (!antes->valor.isZero() && (antes->valor != l.valor || antes->tipo != l.tipo))
                showMessage(QStringLiteral("Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"));
        } else {
            showMessage(QStringLiteral("Detalhe de Pagamento de Funcionário Alterado com Sucesso!"));
        }
        concluir();
    } catch (const PagFuncionarios::Recusa&) {
        // The register said why; nothing was written and the form stays open.
    } catch (const SqlError& e) {
        showError(e.message());
    }
}
