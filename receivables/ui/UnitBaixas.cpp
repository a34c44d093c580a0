/*
 * Cash-desk dialog that settles store-credit payment requests through two chained RowModel grids.
 * Atualizar fills the upper grid with customer-and-booklet groups, and moving its current row
 * calls clienteMudou to fill the lower grid with that group's requests. Each settle path reads the
 * requests again, checks them against what the grids show, asks for confirmation and hands them to
 * baixar, which settles and reloads both grids. Buttons, F4/F5 actions and double clicks share the
 * same slots, and the enabled state of btnBaixarSelecionada gates them all.
 */
#include "UnitBaixas.h"

#include "Crediario.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "RowModel.h"
#include "Sessao.h"
#include "TelaLeitura.h"

#include <QAction>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmBaixas::TFrmBaixas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmBaixas"));
    setWindowTitle(QStringLiteral("Baixa de Crediário"));
    resize(900, 620);

    auto* layout = new QVBoxLayout(this);
    connect(menuSair(this, layout, QStringLiteral("actSair")), &QAction::triggered, this, &TFrmBaixas::Sair);
    // Creates a dialog-level action, so its shortcut fires wherever the focus is in the dialog,
    // and binds it to the given member slot.
    auto atalho = [this](const QString& nome, const QString& texto, const QKeySequence& k, void (TFrmBaixas::*f)()) {
        auto* a = new QAction(texto, this);
        a->setObjectName(nome);
        a->setShortcut(k);
        connect(a, &QAction::triggered, this, f);
        addAction(a);
    };
    atalho(QStringLiteral("actRegitrarBaixa"), QStringLiteral("Regitrar Baixa"), Qt::Key_F4, &TFrmBaixas::BaixarSelecionada);
    atalho(QStringLiteral("actRegistrarTudo"), QStringLiteral("Registrar Tudo"), Qt::Key_F5, &TFrmBaixas::BaixarTodas);

    layout->addWidget(new QLabel(QStringLiteral("Clientes"), this));
    m_grupos = new RowModel(this);
    m_grupos->setColunas({{QStringLiteral("TALAO"), QStringLiteral("Talão"), ColunaGrade::Inteiro, 80},
                          {QStringLiteral("NOME"), QStringLiteral("Cliente"), ColunaGrade::Texto, 480},
                          {QStringLiteral("VALOR_PARC"), QStringLiteral("Valor Solicitado (R$)"), ColunaGrade::Dinheiro, 150},
                          {QStringLiteral("ID_CLIENTE"), QStringLiteral("ID_CLIENTE"), ColunaGrade::Texto, 10}});
    // The hidden ID_CLIENTE column carries the customer key that clienteMudou and the settle
    // methods pass to Crediario; it must stay the fourth column for setColumnHidden(3) to hide it.
    DBGrid1 = gradeLeitura(this, m_grupos);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnHidden(3, true);
    layout->addWidget(DBGrid1, 1);

    layout->addWidget(new QLabel(QStringLiteral("Baixas Solicitadas"), this));
    m_baixas = new RowModel(this);
    m_baixas->setColunas({{QStringLiteral("ID_RECEBER"), QStringLiteral("Código"), ColunaGrade::Inteiro, 70},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), ColunaGrade::Texto, 380},
                          {QStringLiteral("DATA_PAG"), QStringLiteral("Data da Solicitação"), ColunaGrade::Data, 120},
                          {QStringLiteral("VALOR_PARC"), QStringLiteral("Valor a Receber (R$)"), ColunaGrade::Dinheiro, 130},
                          {QStringLiteral("FORMA_PAG"), QStringLiteral("Forma de Pagamento"), ColunaGrade::Texto, 190},
                          {QStringLiteral("ID_RECEBER_DETALHE"), QStringLiteral("ID_RECEBER_DETALHE"), ColunaGrade::Inteiro, 10}});
    DBGrid2 = gradeLeitura(this, m_baixas);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // The hidden ID_RECEBER_DETALHE column is the request key both settle paths match against the
    // fresh read.
    DBGrid2->setColumnHidden(5, true);
    layout->addWidget(DBGrid2, 1);

    auto* botoes = new QHBoxLayout;
    btnBaixarSelecionada = botaoTela(this, QStringLiteral("btnBaixarSelecionada"),
                                     QStringLiteral("(F4) - Realizar Baixa (Apenas Selecionada)"));
    btnBaixarTodas = botaoTela(this, QStringLiteral("btnBaixarTodas"),
                               QStringLiteral("(F5) - Realizar Baixa (Todas do Cliente e Talão Selecionado)"));
    btnAtualizar = botaoTela(this, QStringLiteral("btnAtualizar"), QStringLiteral("Atualizar Dados"));
    btnSair = botaoTela(this, QStringLiteral("btnSair"), QStringLiteral("Sair"));
    for (QPushButton* b : {btnBaixarSelecionada, btnBaixarTodas, btnAtualizar})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnSair);
    layout->addLayout(botoes);

    connect(btnBaixarSelecionada, &QPushButton::clicked, this, &TFrmBaixas::BaixarSelecionada);
    connect(btnBaixarTodas, &QPushButton::clicked, this, &TFrmBaixas::BaixarTodas);
    connect(btnAtualizar, &QPushButton::clicked, this, &TFrmBaixas::Atualizar);
    connect(btnSair, &QPushButton::clicked, this, &TFrmBaixas::Sair);
    // Any move of the upper grid's current row reloads the lower grid for the new group.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { clienteMudou(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmBaixas::BaixarTodas);
    connect(DBGrid2, &QTableView::doubleClicked, this, &TFrmBaixas::BaixarSelecionada);
    DBGrid1->installEventFilter(this);
    DBGrid2->installEventFilter(this);

    aplicarHabitos(this, false);
    btnBaixarSelecionada->setEnabled(false);
    btnBaixarTodas->setEnabled(false);
}

void TFrmBaixas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
    // The property marks the first showing: the access log and the first load run once, while the
    // background is applied on every show.
    if (property("mostrada").toBool())
        return;
    setProperty("mostrada", true);
    try {
        // A failed log write is reported but does not stop the grids from loading.
        RegistrarLog(QStringLiteral("Acessou Consulta de Contas a Receber Atrasadas"));
    } catch (const SqlError& err) {
        showError(err.message());
    }
    Atualizar();
}

bool TFrmBaixas::eventFilter(QObject* o, QEvent* e)
{
    // Escape in either grid closes the dialog through Sair and is consumed, so the grid never sees
    // it.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape
        && (o == DBGrid1 || o == DBGrid2)) {
        Sair();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

int TFrmBaixas::linhaGrupo() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (i.isValid())
        return i.row();
    // Without a current index, an empty grid gives -1, which clienteMudou reads as nothing to
    // show, and a filled grid falls back to its first row.
    return m_grupos->rowCount() > 0 ? 0 : -1;
}

void TFrmBaixas::Atualizar()
{
    try {
        m_grupos->carregar(Crediario::gruposPendentes());
    } catch (const SqlError& e) {
        // On a failed read the grid is emptied rather than left showing old groups, so both settle
        // buttons turn off below.
        m_grupos->limpar();
        showError(e.message());
    }
    const bool tem = m_grupos->rowCount() > 0;
    btnBaixarSelecionada->setEnabled(tem);
    btnBaixarTodas->setEnabled(tem);
    if (tem)
        DBGrid1->selectRow(0);
    // Called directly as well, so the lower grid is refreshed when the upper one is empty or when
    // selecting row 0 leaves the current row unchanged and no signal fires.
    clienteMudou();
}

void TFrmBaixas::clienteMudou()
{
    const int r = linhaGrupo();
    if (r < 0) {
        m_baixas->limpar();
        return;
    }
    try {
        m_baixas->carregar(
            Crediario::consultaPendentes(m_grupos->texto(r, QStringLiteral("ID_CLIENTE")), m_grupos->inteiro(r, QStringLiteral("TALAO"))));
    } catch (const SqlError& e) {
        m_baixas->limpar();
        showError(e.message());
        return;
    }
    if (m_baixas->rowCount() > 0)
        DBGrid2->selectRow(0);
}

void TFrmBaixas::BaixarSelecionada()
{
    // The button's enabled state also guards the F4 action and the double click, which reach this
    // slot without the button.
    if (!btnBaixarSelecionada->isEnabled() || m_baixas->rowCount() == 0)
        return;
    const QModelIndex i = DBGrid2->currentIndex();
    const int r = i.isValid() ? i.row() : 0;
    Crediario::Pendente p;
    try {
        // The requests are read again rather than taken from the grid, so one settled or changed
        // at another station since the refresh is caught; the grid row is matched by its hidden
        // ID_RECEBER_DETALHE.
        const QList<Crediario::Pendente> todas = Crediario::pendentes(m_grupos->texto(linhaGrupo(), QStringLiteral("ID_CLIENTE")),
                                                                     m_grupos->inteiro(linhaGrupo(), QStringLiteral("TALAO")));
        const int id = m_baixas->inteiro(r, QStringLiteral("ID_RECEBER_DETALHE"));
        // With no match, p stays as it was constructed, and the check below reads that as
        // idDetalhe 0.
        for (const Crediario::Pendente& x : todas)
            if (x.idDetalhe == id)
                p = x;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    if (p.idDetalhe == 0) {
        // Settled, withdrawn or changed elsewhere, or gone with its sale, since the list was read.
        try {
            showMessage(Crediario::recusaParcelaSumida(m_baixas->inteiro(r, QStringLiteral("ID_RECEBER")),
                                                       Crediario::SolicitacaoSumiu));
        } catch (const SqlError& e) {
            showError(e.message());
        }
        Atualizar();
        return;
    }
    // The confirmation shows the description, value and payment form from the fresh read, not the
    // grid's copy.
    if (!askYesNo(QStringLiteral("Confirmar o Recebimento desta conta:\nDescrição: ") + p.descricao + QStringLiteral("\nValor: R$")
                  + p.valor.format() + u'\n' + p.forma))
        return;
    baixar({p});
}

void TFrmBaixas::baixar(const QList<Crediario::Pendente>& lista)
{
    try {
        QString aviso;
        // A result other than Baixada is reported through mensagemBaixa; on success, a non-empty
        // aviso from the settlement is shown instead.
        const Crediario::ResultadoBaixa res = Crediario::baixar(lista, nullptr, &aviso);
        if (res != Crediario::ResultadoBaixa::Baixada)
            showMessage(Crediario::mensagemBaixa(res));
        else if (!aviso.isEmpty())
            showMessage(aviso);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // Reloads after success, refusal or error alike, so the grids show the state left by the
    // attempt.
    Atualizar();
}

void TFrmBaixas::BaixarTodas()
{
    // Gated on the same button as BaixarSelecionada, since Atualizar enables and disables both
    // together.
    if (!btnBaixarSelecionada->isEnabled() || m_grupos->rowCount() == 0)
        return;
    const int r = linhaGrupo();
    // The group's requested total from the upper grid is both what the cashier confirms and the
    // sum the matched requests must reach.
    const Money total = m_grupos->dinheiro(r, QStringLiteral("VALOR_PARC"));
    // What is settled is what the cashier sees and collects: the requests listed below, at the
    // values shown. A request made or changed at the credit desk since the grids were read
    // waits for the next refresh.
    QList<Crediario::Pendente> lista;
    try {
        QHash<int, Money> mostradas;
        for (int i = 0; i < m_baixas->rowCount(); ++i)
            mostradas.insert(m_baixas->inteiro(i, QStringLiteral("ID_RECEBER_DETALHE")),
                             m_baixas->dinheiro(i, QStringLiteral("VALOR_PARC")));
        Money soma;
        for (const Crediario::Pendente& p : Crediario::pendentes(m_grupos->texto(r, QStringLiteral("ID_CLIENTE")),
                                                                 m_grupos->inteiro(r, QStringLiteral("TALAO"))))
            if (mostradas.contains(p.idDetalhe) && mostradas.value(p.idDetalhe) == p.valor) {
                lista << p;
                soma = soma + p.valor;
            }
        // Example: the grid shows requests of 50,00 and 30,00 under a total of 80,00. If the 30,00
        // one became 40,00 meanwhile, only one matches, 1 differs from 2 and nothing is settled. A
        // sum that misses the upper grid's total is refused the same way.
        if (lista.size() != mostradas.size() || soma != total) {
            // Settled, withdrawn or changed elsewhere meanwhile: the cashier sees the list again.
            showMessage(QStringLiteral("As Solicitações deste Cliente e Talão foram Alteradas em Outra Estação! "
                                       "Confira a Lista Atualizada. Nada foi Alterado."));
            Atualizar();
            return;
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    if (!askYesNo(QStringLiteral("Deseja Realmente Confirmar o Recebimento Total deste Cliente com este Talão?\n"
                                 "Descrição: RECEBIMENTO TOTAL\nValor: R$")
                  + total.format() + u'\n'))
        return;
    baixar(lista);
}
