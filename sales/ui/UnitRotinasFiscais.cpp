/*
 * The fiscal printer's routines and the panel that prints one sale's coupon. Each routine button
 * sends one call to the session's printer through impressoraFiscal() and hands the return code to
 * Analisa_iRetorno, keeping it in iRetorno. The coupon panel stays hidden until definirPedido gets
 * a sale id above zero and that sale's items and the customer list load. definirSubTotal fills the
 * subtotal, and the discount box, its percent/value choice and recalcular keep the total box up to
 * date. Confirmar checks the discount and the footer text, hands everything to CupomFiscal::emitir
 * and accepts the dialog once the coupon is done.
 */
#include "UnitRotinasFiscais.h"

#include "ComboBusca.h"
#include "ControleCaixa.h"
#include "CupomFiscal.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "ImpressoraFiscal.h"
#include "Money.h"
#include "Parametros.h"
#include "Permissoes.h"
#include "Sessao.h"
#include "Telas.h"
#include "WidgetDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Makes a named button in the given layout; auto-default is off so pressing Enter in a text box
// does not click a button of the dialog.
QPushButton* botao(QWidget* pai, QLayout* l, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    l->addWidget(b);
    return b;
}

QLineEdit* caixaTexto(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    return e;
}

// A money box's text without thousands separators, as it is typed ("1234,56").
QString semMilhar(const QString& t) { return QString(t).remove(u'.'); }

// Parses a money text after trimming it; empty or unreadable text gives a default-constructed
// Money instead of failing, so callers always get a value.
Money valorDe(const QString& t) { return Money::parse(t.trimmed()).value_or(Money()); }

// Text of the customer list's empty first line, the choice that empties the footer boxes.
const QString NenhumCliente = QStringLiteral("NENHUM CLIENTE SELECIONADO");

} // namespace

TFrmRotinasFiscais::TFrmRotinasFiscais(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRotinasFiscais"));
    setWindowTitle(QStringLiteral("Rotinas Fiscais"));
    auto* raiz = new QVBoxLayout(this);

    auto* rotinas = new QHBoxLayout;
    btnLeituraX = botao(this, rotinas, "btnLeituraX", QStringLiteral("Leitura X"));
    btnReducaoZ = botao(this, rotinas, "btnReducaoZ", QStringLiteral("Redução Z"));
    btnConsultarAliquotas = botao(this, rotinas, "btnConsultarAliquotas", QStringLiteral("Consultar Alíquotas Cadastradas"));
    btnNovaAliquota = botao(this, rotinas, "btnNovaAliquota", QStringLiteral("Adicionar Nova Alíquota Tributária"));
    btnCancelarCupom = botao(this, rotinas, "btnCancelarCupom", QStringLiteral("Cancelar Último Cupom Fiscal"));
    raiz->addLayout(rotinas);

    pnlCupom = new QFrame(this);
    pnlCupom->setObjectName(QStringLiteral("pnlCupom"));
    auto* cupom = new QVBoxLayout(pnlCupom);
    dbgItens = new QTableWidget(0, 7, pnlCupom);
    dbgItens->setObjectName(QStringLiteral("dbgItens"));
    dbgItens->setHorizontalHeaderLabels({QStringLiteral("P / C"), QStringLiteral("Código"), QStringLiteral("Ref."),
                                         QStringLiteral("Descrição"), QStringLiteral("Valor Unit. R$"), QStringLiteral("Qtd."),
                                         QStringLiteral("Valor Final R$")});
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    cupom->addWidget(dbgItens);

    auto* campos = new QFormLayout;
    cbCliente = new ComboBusca(pnlCupom);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    campos->addRow(QStringLiteral("Cliente:"), cbCliente);
    edtSubTotal = caixaTexto(pnlCupom, "edtSubTotal");
    edtSubTotal->setReadOnly(true);
    campos->addRow(QStringLiteral("Sub-Total R$:"), edtSubTotal);
    auto* desc = new QHBoxLayout;
    edtDesconto = caixaTexto(pnlCupom, "edtDesconto");
    rbPercent = new QRadioButton(QStringLiteral("Percentual"), pnlCupom);
    rbPercent->setObjectName(QStringLiteral("rbPercent"));
    rbPercent->setChecked(true);
    rbValor = new QRadioButton(QStringLiteral("Valor"), pnlCupom);
    rbValor->setObjectName(QStringLiteral("rbValor"));
    auto* modo = new QButtonGroup(this);
    modo->addButton(rbPercent);
    modo->addButton(rbValor);
    desc->addWidget(edtDesconto);
    desc->addWidget(rbPercent);
    desc->addWidget(rbValor);
    campos->addRow(QStringLiteral("Desconto:"), desc);
    edtValorTotal = caixaTexto(pnlCupom, "edtValorTotal");
    edtValorTotal->setReadOnly(true);
    campos->addRow(QStringLiteral("Total R$:"), edtValorTotal);
    cupom->addLayout(campos);

    auto* formas = new QGroupBox(QStringLiteral("   Selecione a Forma de Pagamento   "), pnlCupom);
    formas->setObjectName(QStringLiteral("RadioGroup1"));
    auto* lf = new QVBoxLayout(formas);
    RadioGroup1 = new QButtonGroup(this);
    // Button ids are the positions in CupomFiscal::formasPagamento(), so checkedId() is the index
    // Confirmar passes on as the payment kind.
    for (int i = 0; i < CupomFiscal::formasPagamento().size(); ++i) {
        auto* rb = new QRadioButton(CupomFiscal::formasPagamento().at(i), formas);
        rb->setObjectName(QStringLiteral("rbForma%1").arg(i));
        RadioGroup1->addButton(rb, i);
        lf->addWidget(rb);
    }
    // The first payment kind starts chosen; an exclusive group cannot be unchecked by clicking, so
    // a kind stays chosen from here on.
    RadioGroup1->button(0)->setChecked(true);
    cupom->addWidget(formas);

    auto* rodape = new QFormLayout;
    edtEmNome = caixaTexto(pnlCupom, "edtEmNome");
    edtCpf = caixaTexto(pnlCupom, "edtCpf");
    edtEndereco = caixaTexto(pnlCupom, "edtEndereco");
    rodape->addRow(QStringLiteral("Em Nome de:"), edtEmNome);
    rodape->addRow(QStringLiteral("CPF ou CNPJ:"), edtCpf);
    rodape->addRow(QStringLiteral("Endereço:"), edtEndereco);
    cupom->addLayout(rodape);

    auto* bl = new QHBoxLayout;
    btnConfirmar = botao(pnlCupom, bl, "btnConfirmar", QStringLiteral("Confirmar"));
    btnCancelar = botao(pnlCupom, bl, "btnCancelar", QStringLiteral("Cancelar"));
    cupom->addLayout(bl);
    raiz->addWidget(pnlCupom);
    pnlCupom->hide();
    // Confirm stays off until definirPedido has loaded a sale, and Cancelar turns it off again.
    btnConfirmar->setEnabled(false);

    // The footer lines are 48 columns: the caption takes the rest of each line.
    const std::pair<QLineEdit*, int> limites[] = {{edtEmNome, 39}, {edtCpf, 38}, {edtEndereco, 42}};
    for (auto [e, n] : limites) {
        // Each edit upper-cases the text and cuts it to the box's length, e.g. a 40th letter typed
        // in Em Nome de leaves the first 39; setText runs only when that changed something, and it
        // does not emit textEdited, so this does not call itself.
        connect(e, &QLineEdit::textEdited, e, [e, n](const QString& t) {
            const QString u = t.toUpper().left(n);
            if (u != t)
                e->setText(u);
        });
    }

    connect(btnLeituraX, &QPushButton::clicked, this, &TFrmRotinasFiscais::LeituraX);
    connect(btnReducaoZ, &QPushButton::clicked, this, &TFrmRotinasFiscais::ReducaoZ);
    connect(btnConsultarAliquotas, &QPushButton::clicked, this, &TFrmRotinasFiscais::ConsultarAliquotas);
    connect(btnNovaAliquota, &QPushButton::clicked, this, &TFrmRotinasFiscais::NovaAliquota);
    connect(btnCancelarCupom, &QPushButton::clicked, this, &TFrmRotinasFiscais::CancelarUltimoCupom);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmRotinasFiscais::Confirmar);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmRotinasFiscais::Cancelar);
    // Switching between percent and value re-reads the same discount number under the new meaning
    // and puts the cursor back in the discount box.
    connect(rbPercent, &QRadioButton::clicked, edtDesconto, [this] { edtDesconto->setFocus(); recalcular(); });
    connect(rbValor, &QRadioButton::clicked, edtDesconto, [this] { edtDesconto->setFocus(); recalcular(); });
    // The total follows every keystroke; an unreadable discount leaves the last total shown.
    connect(edtDesconto, &QLineEdit::textEdited, this, [this] { recalcular(); });
    // Only a choice the user makes (activated) fills the footer, not index changes made in code.
    connect(cbCliente, &QComboBox::activated, this, [this] { clienteEscolhido(); });
    // The three money boxes get eventFilter's focus handling: the plain number while edited, the
    // formatted text afterwards.
    for (QLineEdit* e : {edtDesconto, edtSubTotal, edtValorTotal})
        e->installEventFilter(this);
    aplicarHabitos(this, true);
    habilitarRotinas();
}

// Asks tParametros() on every call rather than keeping the answer.
bool TFrmRotinasFiscais::fiscalEmUso() const { return tParametros().flag(QStringLiteral("UTILIZA_FISCAL")); }

void TFrmRotinasFiscais::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
    // Re-applied each time the dialog is shown, so a dialog kept and reopened follows the
    // parameter as it is then.
    habilitarRotinas();
}

// Only the X reading and the Z reduction follow the parameter; the tax rates, the
// cancellation and the coupon go to the printer whatever it says (the order form offers the
// coupon unless the parameter is 'N').
void TFrmRotinasFiscais::habilitarRotinas()
{
    const bool emUso = fiscalEmUso();
    for (QPushButton* b : {btnLeituraX, btnReducaoZ})
        b->setEnabled(emUso);
}

void TFrmRotinasFiscais::definirSubTotal(const QString& valor)
{
    // The text is kept as given for the subTotal property while the box shows it reformatted.
    // Clearing the total first lets recalcular refill it from the new subtotal when the discount
    // box is empty, since only an empty total is filled in that case.
    subTotal = valor;
    edtSubTotal->setText(valorDe(valor).format());
    edtValorTotal->clear();
    recalcular();
}

// The sale's items, the customers, the panel.
void TFrmRotinasFiscais::definirPedido(int idPedido)
{
    pedido = idPedido;
    // An id of zero or less is stored but loads nothing and leaves the panel hidden.
    if (pedido <= 0)
        return;
    try {
        const QList<CupomFiscal::Item> itens = CupomFiscal::itens(pedido);
        // Rows are sized once, then every cell is set; the cells follow the header order set up in
        // the constructor.
        dbgItens->setRowCount(itens.size());
        for (int r = 0; r < itens.size(); ++r) {
            const CupomFiscal::Item& i = itens.at(r);
            const QStringList cel{i.tipo, QString::number(i.chave), i.referencia, i.descricao, i.valor.format(),
                                  QString::number(i.qtd), i.total().format()};
            for (int c = 0; c < cel.size(); ++c)
                dbgItens->setItem(r, c, new QTableWidgetItem(cel.at(c)));
        }
        // The customers by name, read a page at a time as the list is scrolled or typed in;
        // each entry shows key and name, and typing finds the key it starts with.
        ListaBusca l;
        l.select = QStringLiteral("SELECT ID_CLIENTE AS CHAVE, NOME AS ORDEM, ENDERECO FROM CLIENTE "
                                  "WHERE EXCLUIDO = 'N'");
        // Each entry shows as key/name, e.g. customer 12 named ANA shows as 12/ANA; the name and
        // address go along as extra roles for clienteEscolhido.
        l.texto = [](const Sql& q) { return q.text(QStringLiteral("CHAVE")) + u'/' + q.text(QStringLiteral("ORDEM")); };
        l.papeis = [](const Sql& q, QMap<int, QVariant>& p) {
            p[Qt::UserRole + 1] = q.text(QStringLiteral("ORDEM"));
            p[Qt::UserRole + 2] = q.text(QStringLiteral("ENDERECO"));
        };
        // An empty first line lets the user pick no customer; clienteEscolhido treats that index 0
        // as emptying the footer.
        l.linhaVazia = true;
        l.textoVazio = NenhumCliente;
        l.buscaNaChave = true;
        cbCliente->abrir(l);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // Each new sale starts with a percent discount and the total recomputed from whatever the
    // discount box holds.
    rbPercent->setChecked(true);
    recalcular();
    btnConfirmar->setEnabled(true);
    pnlCupom->show();
    edtDesconto->setFocus();
}

// Derives the total from the subtotal box and the discount box through
// CupomFiscal::totalComDesconto, with rbPercent telling how the discount is read.
void TFrmRotinasFiscais::recalcular()
{
    const QString d = edtDesconto->text().trimmed();
    const Money sub = valorDe(edtSubTotal->text());
    // With no discount the total is filled only when empty, so emptying the discount while typing
    // keeps the previous total; focus-out and Confirmar write a formatted default Money into an
    // empty discount before relying on it.
    if (d.isEmpty()) {
        if (edtValorTotal->text().isEmpty())
            edtValorTotal->setText(sub.format());
        return;
    }
    const std::optional<Money> desconto = Money::parse(d);
    // Half-typed or unreadable input leaves the last total on screen rather than blanking it.
    if (!desconto)
        return;
    edtValorTotal->setText(CupomFiscal::totalComDesconto(sub, *desconto, rbPercent->isChecked()).format());
}

void TFrmRotinasFiscais::clienteEscolhido()
{
    const int i = cbCliente->currentIndex();
    // Index 0 is the empty line and -1 means no choice: the footer is emptied rather than keeping
    // the last customer's data.
    if (i <= 0) {
        edtEmNome->clear();
        edtCpf->clear();
        edtEndereco->clear();
        return;
    }
    edtEmNome->setText(cbCliente->itemData(i, Qt::UserRole + 1).toString());
    // The CPF box takes the item's default-role data (Qt::UserRole) as ComboBusca stored it; the
    // name and address come from the roles set in definirPedido.
    edtCpf->setText(cbCliente->itemData(i).toString());
    edtEndereco->setText(cbCliente->itemData(i, Qt::UserRole + 2).toString());
}

bool TFrmRotinasFiscais::eventFilter(QObject* o, QEvent* e)
{
    // Only line edits are acted on, and the event always goes on to QDialog's filter, so focus
    // still moves normally.
    auto* edt = qobject_cast<QLineEdit*>(o);
    if (edt && e->type() == QEvent::FocusIn) {
        // Dots go while the box has focus, e.g. 1.234,56 becomes 1234,56, so the user edits the
        // plain number.
        edt->setText(semMilhar(edt->text()));
    } else if (edt && e->type() == QEvent::FocusOut) {
        // an empty box reads "0,00" again; an emptied discount is no discount, and the total
        // follows it
        const QString t = edt->text().trimmed();
        // An unreadable text stays as typed; only a readable or empty one is rewritten in the
        // money format.
        const std::optional<Money> v = t.isEmpty() ? std::optional<Money>(Money()) : Money::parse(t);
        if (v)
            edt->setText(v->format());
        if (edt == edtDesconto)
            recalcular();
    }
    return QDialog::eventFilter(o, e);
}

void TFrmRotinasFiscais::LeituraX()
{
    // The enabled check makes a direct call of the slot follow the same rule as the button, and
    // the parameter is asked again in case it changed since the dialog was shown.
    if (!btnLeituraX->isEnabled() || !fiscalEmUso())
        return;
    iRetorno = impressoraFiscal().LeituraX();
    Analisa_iRetorno(iRetorno);
}

void TFrmRotinasFiscais::ReducaoZ()
{
    if (!btnReducaoZ->isEnabled() || !fiscalEmUso())
        return;
    // Asked before the printer is told anything; answering no sends nothing.
    if (!askYesNo(QStringLiteral("A Redução Z impossibilitará novas impressões de Cupons Fiscais Hoje!\n\nContinua ?")))
        return;
    iRetorno = impressoraFiscal().ReducaoZ(QString(), QString());
    Analisa_iRetorno(iRetorno);
}

void TFrmRotinasFiscais::ConsultarAliquotas()
{
    if (!btnConsultarAliquotas->isEnabled())
        return;
    // The buffer is filled with spaces to a fixed length before the call writes into it; its text
    // is shown only when the printer returned 1.
    QString buffer(79, u' ');
    iRetorno = impressoraFiscal().RetornoAliquotas(buffer);
    Analisa_iRetorno(iRetorno);
    if (iRetorno == 1)
        showMessage(QStringLiteral("Alíquotas Programadas:\n\n") + buffer);
}

void TFrmRotinasFiscais::NovaAliquota()
{
    if (!btnNovaAliquota->isEnabled())
        return;
    // The tax-rate screen is made by its registered name; when none comes back nothing opens, and
    // the unique_ptr deletes the screen once the modal call returns.
    std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmAliquotas"), this));
    if (tela)
        openModal(tela.get());
}

void TFrmRotinasFiscais::CancelarUltimoCupom()
{
    if (!btnCancelarCupom->isEnabled())
        return;
    // Cancelling needs the session's delete right and then a yes; either refusal sends nothing to
    // the printer.
    if (!confereDireito(Sessao::atual().EXCLUI, QStringLiteral("Cancelar o Último Cupom Fiscal")))
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Cancelar o Último Cupom Emitido?")))
        return;
    try {
        const CupomFiscal::ResultadoCancelamento r = CupomFiscal::cancelarUltimo(impressoraFiscal());
        iRetorno = r.codigo;
        Analisa_iRetorno(iRetorno);
        // Any other outcome shows only what Analisa_iRetorno reported for the printer's code.
        if (r.situacao == CupomFiscal::Cancelamento::Feito)
            showMessage(QStringLiteral("Cupom Fiscal da Venda %1 Cancelado! Os itens voltaram ao estoque.").arg(r.idPedido));
        else if (r.situacao == CupomFiscal::Cancelamento::SemCupom)
            showMessage(QStringLiteral("Nenhum Cupom Fiscal de Venda a Cancelar foi Encontrado! O Estoque não foi Alterado."));
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmRotinasFiscais::Confirmar()
{
    // Besides the button being on, a sale id above zero is needed, so a direct call without a
    // loaded sale does nothing.
    if (!btnConfirmar->isEnabled() || pedido <= 0)
        return;
    if (!askYesNo(QStringLiteral("Emitir Cupom Fiscal?")))
        return;
    // The total printed is the one the discount on screen gives (an emptied discount left the
    // total as it was while typing).
    if (edtDesconto->text().trimmed().isEmpty())
        edtDesconto->setText(Money().format());
    // Recomputed here so the total read below matches the discount text even if the last edit left
    // an older total.
    recalcular();
    const std::optional<Money> desconto = Money::parse(edtDesconto->text().trimmed());
    const Money subtotal = valorDe(edtSubTotal->text());
    const Money total = valorDe(edtValorTotal->text());
    // Rejects an unreadable or negative discount and any total below zero or above the subtotal,
    // keeping the user on the discount box.
    if (!desconto || desconto->isNegative() || total.isNegative() || total > subtotal) {
        showMessage(QStringLiteral("Desconto Inválido!"));
        edtDesconto->setFocus();
        return;
    }
    // The footer goes to the printer as typed: a character it can't print is refused here,
    // naming its box, before anything is printed.
    const std::pair<QLineEdit*, QString> rodape[] = {
        {edtEmNome, QStringLiteral("Em Nome de:")}, {edtCpf, QStringLiteral("CPF ou CNPJ:")}, {edtEndereco, QStringLiteral("Endereço:")}};
    for (const auto& [caixa, legenda] : rodape) {
        if (!CupomFiscal::imprimivel(caixa->text())) {
            showMessage(QStringLiteral("O campo \"%1\" tem caracteres que a Impressora Fiscal não imprime!").arg(legenda));
            caixa->setFocus();
            return;
        }
    }
    CupomFiscal::Dados d;
    d.idPedido = pedido;
    // The discount goes with its kind, and the total both as Money and as its formatted text.
    d.percentual = rbPercent->isChecked();
    d.desconto = *desconto;
    d.total = total;
    d.totalTexto = total.format();
    // checkedId() is -1 when no kind is checked; qMax turns that into the first kind.
    d.formaPagamento = qMax(0, RadioGroup1->checkedId());
    d.cpfCnpj = edtCpf->text();
    d.nome = edtEmNome->text();
    d.endereco = edtEndereco->text();
    // When conclusaoVenda gives a callback for this dialog, a copy of it goes with the data;
    // otherwise concluirVenda stays empty.
    if (const std::function<void()>* concluir = CupomFiscal::conclusaoVenda(this))
        d.concluirVenda = *concluir;
    try {
        // Every return code emitir reports passes through this callback, so each goes to
        // Analisa_iRetorno in turn and iRetorno ends holding the last one.
        const CupomFiscal::Resultado r = CupomFiscal::emitir(impressoraFiscal(), d, [this](int codigo) {
            iRetorno = codigo;
            Analisa_iRetorno(codigo);
        });
        // When nothing was emitted the dialog stays open for another try and the caller sees no
        // acceptance.
        if (!r.emitido) {
            showMessage(QStringLiteral("O Cupom Fiscal não foi emitido! Nenhum item foi vendido."));
            return;
        }
    } catch (const SqlError& e) {
        // The coupon printed but its stock was not lowered: the sale is done, the user is told.
        showError(e.message());
    }
    // Reached after a printed coupon, even when the stock update failed, so the caller's openModal
    // returns Accepted.
    accept();
}

// Only hides the panel and turns Confirm off; the dialog stays open for the routines and the sale
// id stays stored.
void TFrmRotinasFiscais::Cancelar()
{
    btnConfirmar->setEnabled(false);
    pnlCupom->hide();
}
