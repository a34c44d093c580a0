/*
 * Prints the sheets for one batch chosen in a combo box. UTILIZAR_PRODUCAO, read once at
 * construction, switches the dialog between production mode and delivery mode ("N"). In production
 * mode the check boxes decide which of these sheets are built: the general list, the sets,
 * painting and upholstery. In delivery mode only the general delivery note is built. Imprimir
 * builds the selected sheets into m_folhas, previews the ones that are not empty and then marks
 * the batch with marcarRepassado. RotaViagem builds the route sheet on its own and marks nothing.
 * The batch can also be chosen through the "repasse" dynamic property.
 */
#include "UnitRelRepasseProducao.h"

#include "Dialogs.h"
#include "Permissoes.h"
#include "Estilo.h"
#include "RelatoriosProducao.h"
#include "ReportForm.h"
#include "ReportPreview.h"
#include "Repasses.h"
#include "Sessao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QDynamicPropertyChangeEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString dataTexto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

using namespace RelatoriosProducao;

// producao switches the title and the headings. When caixas is false, the last two columns get
// blank captions and blank cells, so the layout stays the same.
ReportContent folhaGeral(int repasse, const QString& data, bool producao, bool caixas)
{
    ReportContent r;
    prepararCabecalho(r, producao ? QStringLiteral("Nota de Produção") : QStringLiteral("Nota de Entrega"),
                      (producao ? QStringLiteral("PRODUÇÃO GERAL - ") : QStringLiteral("GERAL - ")) + data);
    r.columns = {{QStringLiteral("Código"), 0.9}, {QStringLiteral("Ref."), 0.7}, {QStringLiteral("Item"), 4.0},
                 {QStringLiteral("Quantidade"), 1.1, Qt::AlignRight},
                 {caixas ? QStringLiteral("Caixas") : QString(), 0.9, Qt::AlignRight},
                 {caixas ? QStringLiteral("Peças") : QString(), 0.9, Qt::AlignRight}};
    r.addGroupHeader(producao ? QStringLiteral("ITENS A PRODUZIR") : QStringLiteral("ITENS A ENTREGAR"));
    int qtd = 0, cx = 0, pc = 0;
    for (const LinhaGeral& l : geral(repasse)) {
        // Product codes are shown with a "P" prefix, and set codes in folhaConjuntos with a "C"
        // prefix.
        r.addDetail({QStringLiteral("P") + QString::number(l.idProduto), l.referencia, l.descricao, QString::number(l.qtd),
                     caixas ? QString::number(l.caixas()) : QString(), caixas ? QString::number(l.pecas()) : QString()});
        // Box and piece totals are added up even when caixas is false; they only appear in the
        // summary when it is true.
        qtd += l.qtd;
        cx += l.caixas();
        pc += l.pecas();
    }
    r.summary = {QStringLiteral("TOTAL --> ") + QString::number(qtd)};
    if (caixas)
        r.summary << QStringLiteral("Caixas: ") + QString::number(cx) << QStringLiteral("Peças: ") + QString::number(pc);
    return r;
}

ReportContent folhaConjuntos(int repasse, const QString& data)
{
    ReportContent r;
    prepararCabecalho(r, QStringLiteral("Nota de Produção"), QStringLiteral("PRODUÇÃO CONJUNTOS - ") + data);
    r.columns = {{QStringLiteral("Código"), 1.0}, {QStringLiteral("Item"), 5.0}, {QStringLiteral("Quantidade"), 1.2, Qt::AlignRight}};
    r.addGroupHeader(QStringLiteral("CONJUNTOS A PRODUZIR"));
    int total = 0;
    for (const LinhaConjunto& l : conjuntos(repasse)) {
        r.addDetail({QStringLiteral("C") + QString::number(l.idConjunto), l.descricao, QString::number(l.qtd)});
        total += l.qtd;
    }
    r.summary = {QStringLiteral("TOTAL --> ") + QString::number(total)};
    return r;
}

ReportContent folhaAcabamento(int repasse, const QString& data, Acabamento qual)
{
    ReportContent r;
    // The second column is always headed "Cor" for every kind of finish.
    QString cabecalho, faixa, coluna = QStringLiteral("Cor");
    switch (qual) {
    case Acabamento::Pintura:
        cabecalho = QStringLiteral("PINTURA - ");
        faixa = QStringLiteral("PINTURAS A REALIZAR");
        break;
    case Acabamento::Estofado:
    // Both upholstery variants share headings; only the rows that acabamento returns for each
    // value differ.
    case Acabamento::EstofadoSemMacarrao:
        cabecalho = QStringLiteral("ESTOFADOS - ");
        faixa = QStringLiteral("ESTOFADOS A PRODUZIR");
        break;
    case Acabamento::Macarrao:
        cabecalho = QStringLiteral("MACARRÃO - ");
        faixa = QStringLiteral("CADEIRA DE MACARRÃO");
        break;
    }
    prepararCabecalho(r, QStringLiteral("Nota de Produção"), cabecalho + data);
    r.columns = {{QStringLiteral("Quantidade"), 1.0, Qt::AlignRight}, {coluna, 1.0}};
    r.addGroupHeader(faixa);
    // Starting produto at -1 makes the first row open a group, as long as no product id is -1.
    int parcial = 0, total = 0, produto = -1;
    const QList<LinhaAcabamento> linhas = acabamento(repasse, qual);
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaAcabamento& l = linhas[i];
        // Products are grouped by consecutive rows, so one product's rows must be adjacent.
        if (l.idProduto != produto) {
            produto = l.idProduto;
            parcial = 0;
            r.addGroupHeader(QStringLiteral("Código: P") + QString::number(l.idProduto) + QStringLiteral("   Item: ") + l.descricao);
        }
        r.addDetail({QString::number(l.qtd), l.sigla});
        parcial += l.qtd;
        total += l.qtd;
        // Example: product 7 with quantities 2 and 3, then product 9 with 1, gives partial totals
        // of 5 and 1 and an overall total of 6.
        if (i + 1 == linhas.size() || linhas[i + 1].idProduto != produto)
            r.addGroupFooter(QStringLiteral("TOTAL PARCIAL --> ") + QString::number(parcial));
    }
    r.summary = {QStringLiteral("TOTAL GERAL --> ") + QString::number(total)};
    return r;
}

} // namespace

TFrmRelRepasseProducao::TFrmRelRepasseProducao(QWidget* parent)
    : QDialog(parent)
{
    m_utilizar = tParametros().text(QStringLiteral("UTILIZAR_PRODUCAO"));
    // Any value other than "N", including an empty one, selects production mode.
    m_producao = m_utilizar != QLatin1String("N");
    setObjectName(QStringLiteral("FrmRelRepasseProducao"));
    setWindowTitle(m_producao ? QStringLiteral("Repasse para Produção") : QStringLiteral("Entrega de Produtos"));
    auto* l = new QVBoxLayout(this);

    auto* titulo = new QLabel(m_producao ? QStringLiteral("Repasse para Produção") : QStringLiteral("Entrega de Produtos"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    l->addWidget(titulo);
    cbRepasse = new QComboBox(this);
    cbRepasse->setObjectName(QStringLiteral("cbRepasse"));
    // The placeholder shows whenever the current index is -1, which is how the combo starts after
    // carregarRepasses.
    cbRepasse->setPlaceholderText(m_producao ? QStringLiteral("S E L E C I O N E     U M     R E P A S S E")
                                             : QStringLiteral("S E L E C I O N E   U M A   E N T R E G A"));
    // The filter routes Enter and Escape typed in the combo to eventFilter.
    cbRepasse->installEventFilter(this);
    l->addWidget(cbRepasse);

    auto* caixas = new QHBoxLayout;
    auto marca = [&](const char* nome, const QString& texto, bool marcado) {
        auto* c = new QCheckBox(texto, this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setChecked(marcado);
        // In delivery mode the boxes are hidden, and Imprimir ignores them there.
        c->setVisible(m_producao);
        caixas->addWidget(c);
        return c;
    };
    chkProducao = marca("chkProducao", QStringLiteral("Produção"), true);
    chkPintura = marca("chkPintura", QStringLiteral("Pintura"), true);
    chkEstofados = marca("chkEstofados", QStringLiteral("Estofados"), true);
    chkConjuntos = marca("chkConjuntos", QStringLiteral("Conjuntos"), true);
    // The separate spaghetti-cord sheet is the only option that starts unchecked.
    chkMacarrao = marca("chkMacarrao", QStringLiteral("Macarrão Separado"), false);
    l->addLayout(caixas);

    pnlAguarde = new QFrame(this);
    pnlAguarde->setObjectName(QStringLiteral("pnlAguarde"));
    auto* al = new QHBoxLayout(pnlAguarde);
    al->addWidget(new QLabel(QStringLiteral("Aguarde, Realizando Cálculos..."), pnlAguarde));
    pnlAguarde->hide();
    l->addWidget(pnlAguarde);

    auto* botoes = new QHBoxLayout;
    auto botao = [&](const char* nome, const QString& texto, const QString& dica) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        // With auto-default off, a focused button does not take over Enter as the dialog's
        // default.
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    auto* btnRota = botao("btnRota", QStringLiteral("Rota de Viagem"), QStringLiteral("Imprimir"));
    botoes->addStretch();
    auto* btnImprimir = botao("btnImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
    auto* btnSair = botao("btnSair", QStringLiteral("Sair"), QStringLiteral("Sair"));
    l->addLayout(botoes);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmRelRepasseProducao::Imprimir);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnRota, &QPushButton::clicked, this, &TFrmRelRepasseProducao::RotaViagem);

    aplicarHabitos(this, false);
    resize(620, 260);
    // The combo is filled last, after every widget it relies on exists.
    carregarRepasses();
}

void TFrmRelRepasseProducao::carregarRepasses()
{
    // Clearing first lets a reload replace the list. On a SqlError the items added before the
    // failure stay and the error is shown.
    cbRepasse->clear();
    try {
        for (const LinhaRepasse& r : Repasses::escolhas())
            cbRepasse->addItem(QString::number(r.id) + QStringLiteral(" - ") + dataTexto(r.data), r.id);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    cbRepasse->setCurrentIndex(-1);
}

void TFrmRelRepasseProducao::escolherRepasse(int id)
{
    // An id of zero or less, or an id not in the list (findData returns -1), leaves nothing
    // selected.
    cbRepasse->setCurrentIndex(id > 0 ? cbRepasse->findData(id) : -1);
}

int TFrmRelRepasseProducao::repasseEscolhido() const
{
    // 0 means no selection; callers treat any value of 0 or less as none.
    return cbRepasse->currentIndex() >= 0 ? cbRepasse->currentData().toInt() : 0;
}

void TFrmRelRepasseProducao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The background is applied after the base show handling has run.
    aplicarFundo(this);
}

bool TFrmRelRepasseProducao::event(QEvent* e)
{
    // The batch the list hands over.
    if (e->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == "repasse")
        escolherRepasse(property("repasse").toInt());
    return QDialog::event(e);
}

void TFrmRelRepasseProducao::Imprimir()
{
    if (!podeImprimir())
        return;
    const int repasse = repasseEscolhido();
    if (repasse <= 0) {
        showMessage(Repasses::textoSelecione(m_producao));
        return;
    }
    // Printing only continues when UTILIZAR_PRODUCAO is exactly "S" or "N". Any other value stops
    // here with no message, even though the dialog is in production mode.
    if (m_utilizar != QLatin1String("S") && m_utilizar != QLatin1String("N"))
        return;
    pnlAguarde->show();
    // Processing pending events lets the wait panel paint before the database calls block the
    // interface.
    QCoreApplication::processEvents();
    // The sheets are rebuilt on every call. If a SqlError occurs, m_folhas keeps the sheets built
    // before the failure.
    m_folhas.clear();
    try {
        const std::optional<LinhaRepasse> linha = Repasses::linha(repasse);
        // A batch with no matching row gets an empty date in every heading.
        const QString data = linha ? dataTexto(linha->data) : QString();
        // The box columns are shown for any UNIDADES_CAIXA value other than "N".
        const bool caixas = tParametros().text(QStringLiteral("UNIDADES_CAIXA")) != QLatin1String("N");
        // Every sheet is built first: a refusal of the database then prints and marks nothing.
        if (!m_producao) {
            m_folhas << folhaGeral(repasse, data, false, caixas);
        } else {
            // The sheets are built in the order general, sets, painting, then upholstery. With
            // "Macarrão Separado" checked, the upholstery sheet is split into one without the
            // spaghetti-cord chairs and one with only them.
            if (chkProducao->isChecked())
                m_folhas << folhaGeral(repasse, data, true, caixas);
            if (chkConjuntos->isChecked())
                m_folhas << folhaConjuntos(repasse, data);
            if (chkPintura->isChecked())
                m_folhas << folhaAcabamento(repasse, data, Acabamento::Pintura);
            if (chkEstofados->isChecked()) {
                if (chkMacarrao->isChecked()) {
                    m_folhas << folhaAcabamento(repasse, data, Acabamento::EstofadoSemMacarrao);
                    m_folhas << folhaAcabamento(repasse, data, Acabamento::Macarrao);
                } else {
                    m_folhas << folhaAcabamento(repasse, data, Acabamento::Estofado);
                }
            }
        }
        for (const ReportContent& f : std::as_const(m_folhas))
            if (!f.isEmpty())
                mostrarRelatorio(f);
        // The batch is marked once the loop has run, even when every sheet was empty or no box was
        // checked.
        RelatoriosProducao::marcarRepassado(repasse, m_producao);
    } catch (const SqlError& e) {
        // The wait panel is hidden on both the error path and the normal path.
        pnlAguarde->hide();
        showError(e.message());
        return;
    }
    pnlAguarde->hide();
}

// Unlike Imprimir, the route does not check UTILIZAR_PRODUCAO, shows no wait panel and does not
// mark the batch.
void TFrmRelRepasseProducao::RotaViagem()
{
    if (!podeImprimir())
        return;
    const int repasse = repasseEscolhido();
    if (repasse <= 0) {
        showMessage(Repasses::textoSelecione(m_producao));
        return;
    }
    m_folhas.clear();
    try {
        ReportContent r;
        prepararCabecalho(r, QStringLiteral("Rota de Viagem"), QStringLiteral("ROTA A REALIZAR"));
        r.columns = {{QStringLiteral("Pedido"), 0.8}, {QStringLiteral("Nome Fantasia"), 2.5}, {QStringLiteral("Endereço"), 3.5},
                     {QStringLiteral("Valor R$"), 1.2, Qt::AlignRight}};
        const QList<LinhaRota> linhas = rota(repasse);
        Money parcial, total;
        QString cidade;
        for (int i = 0; i < linhas.size(); ++i) {
            const LinhaRota& l = linhas[i];
            // The i == 0 test opens the first city's group even when its name equals the initial
            // empty string.
            if (i == 0 || l.cidade != cidade) {
                cidade = l.cidade;
                parcial = Money();
                r.addGroupHeader(QStringLiteral("Cidade: ") + cidade);
            }
            r.addDetail({QString::number(l.idPedido), l.nomeFantasia, l.endereco, l.valor.format()});
            parcial += l.valor;
            total += l.valor;
            // Each city's footer holds that city's subtotal, which is reset when the next city's
            // group opens.
            if (i + 1 == linhas.size() || linhas[i + 1].cidade != cidade)
                r.addGroupFooter(QStringLiteral("TOTAL  --> ") + parcial.format());
        }
        r.summary = {QStringLiteral("TOTAL --> ") + total.format()};
        // The sheet is stored before the emptiness test, so ultimasFolhas holds the route even
        // when the message is shown instead.
        m_folhas << r;
        if (r.isEmpty()) {
            showMessage(QStringLiteral("Nenhum Registro Encontrado!"));
            return;
        }
        mostrarRelatorio(r);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

bool TFrmRelRepasseProducao::eventFilter(QObject* o, QEvent* e)
{
    if (o == cbRepasse && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Enter prints and Escape closes the dialog. Both keys are consumed so the combo does not
        // also handle them; every other key goes to the base filter.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Imprimir();
            return true;
        }
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
