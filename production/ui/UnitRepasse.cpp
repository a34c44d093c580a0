#include "UnitRepasse.h"

#include "Clock.h"
#include "ConclusaoProducao.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Permissoes.h"
#include "Repasses.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitCadRepasse.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

TFrmRepasse::TFrmRepasse(QWidget* parent)
    : ListForm(QStringLiteral("FrmRepasse"), QString(), parent)
    , m_producao(tParametros().text(QStringLiteral("UTILIZAR_PRODUCAO")) != QLatin1String("N"))
{
    const QString titulo = m_producao ? QStringLiteral("Repasse para Produção") : QStringLiteral("Entrega de Produtos");
    setWindowTitle(titulo);
    TextosLista t;
    t.incluir = m_producao ? QStringLiteral("Novo Repasse") : QStringLiteral("Nova Entrega");
    t.alterar = m_producao ? QStringLiteral("Alterar Repasse") : QStringLiteral("Alterar Entrega");
    t.excluir = m_producao ? QStringLiteral("Excluir Repasse") : QStringLiteral("Excluir Entrega");
    t.menuIncluir = QStringLiteral("|| Novo Repasse - (F2) ||");
    t.menuAlterar = QStringLiteral("|| Alterar Repasse - (Insert) ||");
    t.menuExcluir = QStringLiteral("|| Excluir Repasse - (Delete) ||");
    const QString colunaData = m_producao ? QStringLiteral("Data do Repasse") : QStringLiteral("Data da Entrega");
    using C = ColunaGrade;
    montar({{"ID_REPASSE", "Código", C::Inteiro, 80},
            {"DATA", colunaData, C::Data, 120},
            {"CONCLUIDO", "Concluído (S/N)", C::Texto, 120},
            {"REPASSADO", "Repassado (S/N)", C::Texto, 120}},
           QStringLiteral("ID_REPASSE"), t,
           {{QStringLiteral("Código"), QStringLiteral("ID_REPASSE")},
            {colunaData, QStringLiteral("DATA")},
            {QStringLiteral("Concluído (S/N)"), QStringLiteral("CONCLUIDO")},
            {QStringLiteral("Repassado (S/N)"), QStringLiteral("REPASSADO")}},
           QStringLiteral("ORD_REPASSE"), {{"rbCodigo", QStringLiteral("Código")}, {"rbData", QStringLiteral("Data")}}, 10,
           true);
    // Column 3 is REPASSADO, the fourth column given to montar.
    if (!m_producao)
        grade()->setColumnHidden(3, true);
    enterComoDuploClique(grade());

    btnRelatorio = new QPushButton(QStringLiteral("Relatório"), this);
    btnRelatorio->setObjectName(QStringLiteral("btnRelatorio"));
    btnRelatorio->setToolTip(QStringLiteral("Imprimir relatório com as opções selecionadas"));
    btnRelatorio->setAutoDefault(false);
    connect(btnRelatorio, &QPushButton::clicked, this, &TFrmRepasse::Relatorio);
    btnConcluir = new QPushButton(m_producao ? QStringLiteral("Concluir Produção") : QStringLiteral("Concluir Entrega"), this);
    btnConcluir->setObjectName(QStringLiteral("btnConcluir"));
    btnConcluir->setAutoDefault(false);
    connect(btnConcluir, &QPushButton::clicked, this, &TFrmRepasse::ConcluirProducao);
    barraBotoes()->insertWidget(4, btnRelatorio);
    barraBotoes()->insertWidget(5, btnConcluir);
    // Keeps btnConcluir enabled or disabled according to the row that becomes current.
    connect(grade()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFrmRepasse::linhaMudou);

    // "Mostrar Todos" by key or by date.
    grade()->setContextMenuPolicy(Qt::ActionsContextMenu);
    // m_porData is set before MostrarTodos so that carregarLista, whenever it next runs, asks
    // Repasses for the matching order.
    auto acao = [this](const char* nome, const QString& texto, bool porData) {
        auto* a = new QAction(texto, grade());
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, porData] {
            m_porData = porData;
            MostrarTodos(!porData);
        });
        grade()->addAction(a);
    };
    acao("actMostrarPorCodigo", QStringLiteral("Mostrar Todos  - Organizar Por Código"), false);
    acao("actMostrarPorData", QStringLiteral("Mostrar Todos  - Organizar Por Ordem de Data"), true);

    // The date search takes the place of the code box.
    edtDataFiltro = new QDateEdit(painelFiltros());
    edtDataFiltro->setObjectName(QStringLiteral("edtDataFiltro"));
    edtDataFiltro->setCalendarPopup(true);
    edtDataFiltro->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtDataFiltro->hide();
    // Both editors are filtered so the arrow keys can switch between code and date search (see
    // eventFilter).
    edtDataFiltro->installEventFilter(this);
    edtFiltro()->installEventFilter(this);
    QHBoxLayout* fl = linhaBusca();
    fl->insertWidget(fl->indexOf(edtFiltro()) + 1, edtDataFiltro, 1);
    // These names match the radio entries passed to montar; index 0 is code and 1 is date, the
    // same opcao values escolherFiltro and pesquisar test. A radio that is not found gets no
    // connection.
    static const char* const radios[] = {"rbCodigo", "rbData"};
    for (int i = 0; i < 2; ++i) {
        if (auto* rb = painelFiltros()->findChild<QRadioButton*>(QString::fromLatin1(radios[i])))
            connect(rb, &QRadioButton::toggled, this, [this, i](bool marcado) {
                if (marcado)
                    escolherFiltro(i);
            });
    }
}

void TFrmRepasse::escolherFiltro(int opcao)
{
    const bool data = opcao == 1;
    edtFiltro()->setVisible(!data);
    edtDataFiltro->setVisible(data);
    if (data) {
        // Each switch to date search resets the box to today.
        edtDataFiltro->setDate(Clock::today());
        edtDataFiltro->setFocus();
    }
}

void TFrmRepasse::carregarLista()
{
    modelo()->abrir(Repasses::lista(m_porData ? Repasses::OrdemLista::Data : Repasses::OrdemLista::Codigo));
}

bool TFrmRepasse::abrirEditor()
{
    int id = 0;
    // For an insert ("I") the editor gets key 0; every other mode needs a current row and refuses
    // without one.
    if (OP != QLatin1String("I")) {
        const int r = linhaAtual();
        if (r < 0)
            return false;
        id = modelo()->inteiro(r, QStringLiteral("ID_REPASSE"));
    }
    // The editor lives on the stack for the length of the modal call, and its confirmado() result
    // tells the base whether to reload.
    TFrmCadRepasse editor(OP, id, this);
    openModal(&editor);
    return editor.confirmado();
}

bool TFrmRepasse::excluirRegistro(int linha)
{
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir esse Repasse?")))
        return false;
    const int id = modelo()->inteiro(linha, QStringLiteral("ID_REPASSE"));
    // The row's DATA is passed along with its key.
    Repasses::excluir(id, modelo()->valor(linha, QStringLiteral("DATA")).toDate());
    showMessage(QStringLiteral("Repasse Excluído com Sucesso!"));
    return true;
}

void TFrmRepasse::pesquisar(int opcao, const QString& texto)
{
    const bool data = opcao == 1;
    const QString caption = data ? QStringLiteral("Data") : QStringLiteral("Código");
    // Any search drops the date order, so a later full reload sorts by code.
    m_porData = false;
    if (data) {
        modelo()->abrir(Repasses::pesquisaData(edtDataFiltro->date()));
    } else if (texto.isEmpty()) {
        carregarLista();
    } else {
        bool ok = false;
        const int id = texto.toInt(&ok);
        // Text that is not a whole number, such as "12a", only shows a message: nothing is
        // reloaded and nothing is logged.
        if (!ok) {
            showMessage(QStringLiteral("'%1' não é um código válido!").arg(texto));
            return;
        }
        modelo()->abrir(Repasses::pesquisaCodigo(id));
    }
    RegistrarLog(QStringLiteral("Tentou Localizar Repasse de ") + caption + QStringLiteral(" -> ") + texto);
}

void TFrmRepasse::Relatorio()
{
    const int r = linhaAtual();
    QDialog* rel = criarTela(QStringLiteral("TFrmRelRepasseProducao"), this);
    // criarTela can return null, and then no report opens.
    if (!rel)
        return;
    // "repasse" is set only when a row is current; otherwise the report opens without it.
    if (r >= 0)
        rel->setProperty("repasse", modelo()->inteiro(r, QStringLiteral("ID_REPASSE")));
    openModal(rel);
    // The dialog is deleted right after its modal run, then the list is reopened.
    delete rel;
    reabrir();
}

void TFrmRepasse::ConcluirProducao()
{
    const int r = linhaAtual();
    // Because this is a public slot, the button's enabled state is checked again here, so the rule
    // in linhaMudou holds however the slot is reached.
    if (r < 0 || !btnConcluir->isEnabled())
        return;
    if (!confereDireito(Sessao::atual().ALTERA, QStringLiteral("Alterar")))
        return;
    const int id = modelo()->inteiro(r, QStringLiteral("ID_REPASSE"));
    ConclusaoProducao::Resultado res = ConclusaoProducao::Resultado::JaConcluida;
    try {
        res = ConclusaoProducao::concluir(id);
    } catch (const RegistroAusente& e) {
        // Deleted at another workstation meanwhile: nothing moved; the list catches up.
        showError(e.message());
        // Only a missing record reloads the list; an SQL error leaves it as it was.
        reabrir();
        return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // The list is reopened before the message so the grid already shows the new CONCLUIDO value. A
    // result other than the two tested shows nothing.
    reabrir();
    if (res == ConclusaoProducao::Resultado::Concluida)
        showMessage(ConclusaoProducao::textoConcluido());
    else if (res == ConclusaoProducao::Resultado::JaConcluida)
        showMessage(ConclusaoProducao::textoJaConcluido());
}

void TFrmRepasse::aplicarPermissoes()
{
    // The base applies the rights first, then linhaMudou re-evaluates ALTERA for btnConcluir.
    ListForm::aplicarPermissoes();
    linhaMudou();
}

void TFrmRepasse::linhaMudou()
{
    const int r = linhaAtual();
    btnConcluir->setEnabled(r >= 0 && Sessao::atual().ALTERA && modelo()->texto(r, QStringLiteral("CONCLUIDO")) != QLatin1String("S"));
}

bool TFrmRepasse::eventFilter(QObject* o, QEvent* e)
{
    // Each handled key is consumed by returning true; everything else goes to ListForm.
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        auto radio = [this](const char* nome) {
            if (auto* rb = painelFiltros()->findChild<QRadioButton*>(QString::fromLatin1(nome)))
                rb->setChecked(true);
        };
        if (o == edtFiltro() && k->key() == Qt::Key_Down) {
            // Checking rbData fires its toggled connection, which runs escolherFiltro(1): the date
            // box shows and takes focus.
            radio("rbData");
            return true;
        }
        if (o == edtDataFiltro && k->key() == Qt::Key_Up) {
            radio("rbCodigo");
            // Focus is set here because escolherFiltro focuses only the date box.
            edtFiltro()->setFocus();
            return true;
        }
        if (o == edtDataFiltro && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (auto* b = painelFiltros()->findChild<QPushButton*>(QStringLiteral("btnLocalizar")))
                b->click();
            return true;
        }
        if (o == edtDataFiltro && k->key() == Qt::Key_Escape) {
            // Escape in the date box hides the whole filter panel.
            painelFiltros()->hide();
            return true;
        }
    }
    return ListForm::eventFilter(o, e);
}
