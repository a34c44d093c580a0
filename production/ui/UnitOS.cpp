/*
 * Builds the service-order list on ListForm: a grid coloured per row by CONCLUIDO, buttons to
 * record or cancel a conclusion with an optional manual date, and two detail grids for the
 * selected order's items and its cell's members. The query to show lives in m_consulta: the
 * constructor, pesquisar and the context-menu actions replace it, and carregarLista opens it.
 * linhaMudou runs on each change of current row and after permissions. It enables the conclusion
 * buttons from the row's CONCLUIDO and the session's ALTERA right, and reloads both detail grids.
 * Conclusion and its cancellation go to OrdensServico, and then reabrir is called whatever outcome
 * was reported.
 */
#include "UnitOS.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "GradeItensOS.h"
#include "Celulas.h"
#include "OrdensServico.h"
#include "Permissoes.h"
#include "Sessao.h"
#include "UnitCadOS.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Used both by the row delegate and by the two legend labels, so the legend matches the grid.
const QColor corConcluida(0xB0, 0xE0, 0xB0);
const QColor corNaoConcluida(0xFF, 0xFF, 0xFF);

QString mesAtual() { return Clock::today().toString(QStringLiteral("MM/yyyy")); }

} // namespace

TFrmOS::TFrmOS(QWidget* parent)
    : ListForm(QStringLiteral("FrmOS"), QStringLiteral("Ordem de Serviço"), parent)
{
    TextosLista t;
    t.incluir = QStringLiteral("Incluir (F2)");
    t.alterar = QStringLiteral("Alterar (Insert)");
    t.excluir = QStringLiteral("Excluir (Delete)");
    t.filtros = QStringLiteral("Filtros (F3)");
    t.sair = QStringLiteral("Fechar (Ctrl + X)");
    t.menuSair = QStringLiteral("|| Fechar - (Ctrl + X) ||");
    using C = ColunaGrade;
    montar({{"ID_OS", "Código", C::Inteiro, 80},
            {"DATA", "Data do Repasse", C::Data, 120},
            {"ID_CELULA", "Célula N.º", C::Inteiro, 90},
            {"CONCLUIDO", "Concluída? (S/N)", C::Texto, 120}},
           QStringLiteral("ID_OS"), t,
           {{QStringLiteral("Código"), QStringLiteral("ID_OS")},
            {QStringLiteral("Data do Repasse"), QStringLiteral("DATA")},
            {QStringLiteral("Célula Nº"), QStringLiteral("ID_CELULA")},
            {QStringLiteral("Concluído (S/N)"), QStringLiteral("CONCLUIDO")}},
           QStringLiteral("ORD_OS"),
           {{"rbCodigo", QStringLiteral("Código")}, {"rbMesAno", QStringLiteral("Mês/Ano (MM/AAAA)")}}, 10, true);
    enterComoDuploClique(grade());
    grade()->setItemDelegate(new ColorirPorLinha(
        [this](int r) {
            // Only exactly "N" counts as open. Any other CONCLUIDO value, empty included, is
            // painted as concluded, and linhaMudou uses the same test.
            return modelo()->texto(r, QStringLiteral("CONCLUIDO")) != QLatin1String("N") ? corConcluida : corNaoConcluida;
        },
        grade()));

    // Conclusion.
    btnConcluir = new QPushButton(QStringLiteral("(F10) - Concluir OS"), this);
    btnConcluir->setObjectName(QStringLiteral("btnConcluir"));
    btnConcluir->setAutoDefault(false);
    btnCancelarConclusao = new QPushButton(QStringLiteral("Cancelar Conclusão"), this);
    btnCancelarConclusao->setObjectName(QStringLiteral("btnCancelarConclusao"));
    btnCancelarConclusao->setAutoDefault(false);
    ckDataManual = new QCheckBox(QStringLiteral("Informar Data de Conclusão Manualmente"), this);
    ckDataManual->setObjectName(QStringLiteral("ckDataManual"));
    edtDataConclusao = new QDateEdit(this);
    edtDataConclusao->setObjectName(QStringLiteral("edtDataConclusao"));
    edtDataConclusao->setCalendarPopup(true);
    edtDataConclusao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Stays hidden until ckDataManual is ticked. ConcluirOS reads its date only while the box is
    // checked.
    edtDataConclusao->hide();
    auto* linhaConclusao = new QHBoxLayout;
    linhaConclusao->addWidget(btnConcluir);
    linhaConclusao->addWidget(btnCancelarConclusao);
    linhaConclusao->addWidget(ckDataManual);
    linhaConclusao->addWidget(edtDataConclusao);
    linhaConclusao->addStretch();
    auto* legConcluida = new QLabel(QStringLiteral("Concluída"), this);
    legConcluida->setStyleSheet(QStringLiteral("background:%1; padding:2px 8px;").arg(corConcluida.name()));
    auto* legNao = new QLabel(QStringLiteral("Não Concluída"), this);
    legNao->setStyleSheet(QStringLiteral("background:%1; padding:2px 8px; border:1px solid gray;").arg(corNaoConcluida.name()));
    linhaConclusao->addWidget(legConcluida);
    linhaConclusao->addWidget(legNao);
    layoutPrincipal()->addLayout(linhaConclusao);

    // The selected order's items and its cell's members.
    auto* detalhes = new QHBoxLayout;
    auto* gbItens = new QGroupBox(QStringLiteral("Detalhes da OS Selecionada"), this);
    auto* li = new QVBoxLayout(gbItens);
    m_itens = new RowModel(this);
    dbgDetalhes = gradeItensOS(gbItens, "dbgDetalhes", m_itens);
    li->addWidget(dbgDetalhes);
    detalhes->addWidget(gbItens, 3);
    auto* gbMembros = new QGroupBox(QStringLiteral("Componentes da Célula Selecionada"), this);
    auto* lm = new QVBoxLayout(gbMembros);
    m_membros = new RowModel(this);
    m_membros->setColunas({{"NOME", "Funcionário", ColunaGrade::Texto, 220}});
    dbgComponentes = new QTableView(gbMembros);
    dbgComponentes->setObjectName(QStringLiteral("dbgComponentes"));
    dbgComponentes->setModel(m_membros);
    dbgComponentes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgComponentes->verticalHeader()->hide();
    dbgComponentes->horizontalHeader()->setStretchLastSection(true);
    dbgComponentes->setItemDelegate(new ColorirDBG(dbgComponentes));
    lm->addWidget(dbgComponentes);
    detalhes->addWidget(gbMembros, 1);
    layoutPrincipal()->addLayout(detalhes);

    connect(btnConcluir, &QPushButton::clicked, this, &TFrmOS::ConcluirOS);
    connect(btnCancelarConclusao, &QPushButton::clicked, this, &TFrmOS::CancelarConclusao);
    connect(ckDataManual, &QCheckBox::toggled, this, [this](bool marcado) {
        edtDataConclusao->setVisible(marcado);
        if (marcado) {
            // Each tick resets the date to today, so a date picked before unticking is not kept.
            edtDataConclusao->setDate(Clock::today());
            edtDataConclusao->setFocus();
        }
    });
    auto* f10 = new QAction(this);
    f10->setShortcut(Qt::Key_F10);
    // F10 checks the button's enabled state first, so it cannot conclude a row that linhaMudou has
    // ruled out.
    connect(f10, &QAction::triggered, this, [this] {
        if (btnConcluir->isEnabled())
            ConcluirOS();
    });
    addAction(f10);
    connect(grade()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFrmOS::linhaMudou);

    grade()->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto acao = [this](const char* nome, const QString& texto, OrdensServico::OrdemLista ordem) {
        auto* a = new QAction(texto, grade());
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, ordem] {
            m_consulta = OrdensServico::lista(ordem);
            // MostrarTodos gets true only for the by-code order.
            MostrarTodos(ordem == OrdensServico::OrdemLista::Codigo);
        });
        grade()->addAction(a);
    };
    acao("actMostrarPorCodigo", QStringLiteral("Mostrar Todos  - Organizar Por Código"), OrdensServico::OrdemLista::Codigo);
    acao("actMostrarPorData", QStringLiteral("Mostrar Todos  - Organizar Por Ordem de Data"), OrdensServico::OrdemLista::Data);

    // Opens on the current month.
    definirFiltroInicial(1);
    // The current month is formatted as MM/yyyy and parsed back with lerMesAno to build the
    // opening query.
    const auto mes = OrdensServico::lerMesAno(mesAtual());
    m_consulta = OrdensServico::pesquisaMes(mes->first, mes->second);
    try {
        RegistrarLog(QStringLiteral("Tentou Localizar OS de Mês/Ano (MM/AAAA) -> ") + mesAtual());
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmOS::carregarLista()
{
    modelo()->abrir(m_consulta);
}

bool TFrmOS::abrirEditor()
{
    int id = 0;
    // Outside "I" the current row's ID_OS goes to the editor. With no row the method returns false
    // and nothing opens. For "I" id stays 0.
    if (OP != QLatin1String("I")) {
        const int r = linhaAtual();
        if (r < 0)
            return false;
        id = modelo()->inteiro(r, QStringLiteral("ID_OS"));
    }
    TFrmCadOS editor(OP, id, this);
    openModal(&editor);
    // The editor's confirmado() is the result handed back to ListForm.
    return editor.confirmado();
}

bool TFrmOS::excluirRegistro(int linha)
{
    // Declining returns false before anything is deleted. An exception from excluir is not caught
    // here.
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir essa OS?")))
        return false;
    OrdensServico::excluir(modelo()->inteiro(linha, QStringLiteral("ID_OS")));
    showMessage(QStringLiteral("OS Excluída com Sucesso!"));
    return true;
}

void TFrmOS::pesquisar(int opcao, const QString& texto)
{
    const QString caption = opcao == 1 ? QStringLiteral("Mês/Ano (MM/AAAA)") : QStringLiteral("Código");
    if (opcao == 1) {
        const auto mes = OrdensServico::lerMesAno(texto);
        if (!mes) {
            showMessage(QStringLiteral("Informe o Mês/Ano no formato MM/AAAA!"));
            return;
        }
        m_consulta = OrdensServico::pesquisaMes(mes->first, mes->second);
    } else if (texto.trimmed().isEmpty()) {
        m_consulta = OrdensServico::lista();
    } else {
        bool ok = false;
        const int id = texto.trimmed().toInt(&ok);
        if (!ok) {
            showMessage(QStringLiteral("Informe um Código Numérico!"));
            return;
        }
        m_consulta = OrdensServico::pesquisaCodigo(id);
    }
    carregarLista();
    // The log keeps the text as typed, untrimmed.
    RegistrarLog(QStringLiteral("Tentou Localizar OS de ") + caption + QStringLiteral(" -> ") + texto);
}

void TFrmOS::aplicarPermissoes()
{
    ListForm::aplicarPermissoes();
    // Refreshing here sets the buttons and detail grids for the first row, even before any row
    // change.
    linhaMudou();
}

void TFrmOS::linhaMudou()
{
    const int r = linhaAtual();
    const bool tem = r >= 0;
    const bool concluida = tem && modelo()->texto(r, QStringLiteral("CONCLUIDO")) != QLatin1String("N");
    // Concluding needs an open row and the ALTERA right. Cancelling needs a concluded row and the
    // same right. With no row, both buttons are off.
    btnConcluir->setEnabled(tem && !concluida && Sessao::atual().ALTERA);
    btnCancelarConclusao->setEnabled(tem && concluida && Sessao::atual().ALTERA);
    try {
        if (tem) {
            m_itens->carregar(OrdensServico::itens(modelo()->inteiro(r, QStringLiteral("ID_OS"))));
            const int celula = modelo()->inteiro(r, QStringLiteral("ID_CELULA"));
            // An ID_CELULA of 0 is not queried; the members grid is cleared instead.
            if (celula != 0)
                m_membros->carregar(Celulas::membros(celula));
            else
                m_membros->limpar();
        } else {
            m_itens->limpar();
            m_membros->limpar();
        }
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmOS::ConcluirOS()
{
    const int r = linhaAtual();
    // The enabled check repeats linhaMudou's rules, so a call on a concluded row or without rights
    // does nothing.
    if (r < 0 || !btnConcluir->isEnabled())
        return;
    // ALTERA is checked again through confereDireito, with "Alterar" passed as the right's label.
    if (!confereDireito(Sessao::atual().ALTERA, QStringLiteral("Alterar")))
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Registrar a Conclusão dessa OS?")))
        return;
    // The manual date is used only while ckDataManual is checked. Otherwise the conclusion is
    // dated today.
    const QDate dia = ckDataManual->isChecked() ? edtDataConclusao->date() : Clock::today();
    OrdensServico::Conclusao feita = OrdensServico::Conclusao::JaFeita;
    try {
        feita = OrdensServico::concluir(modelo()->inteiro(r, QStringLiteral("ID_OS")), dia);
    } catch (const RegistroAusente& e) {
        showError(e.message());
        reabrir();
        return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    reabrir();
    // Concluded at another workstation since the list showed it open: nothing was written here.
    showMessage(feita == OrdensServico::Conclusao::Feita ? QStringLiteral("OS Registrada como Concluída!")
                                                         : RegistroAusente::Texto);
}

// Mirrors ConcluirOS without a date: the same guards and the same handling of RegistroAusente and
// other SQL errors, with cancelarConclusao reporting Feita or JaFeita.
void TFrmOS::CancelarConclusao()
{
    const int r = linhaAtual();
    if (r < 0 || !btnCancelarConclusao->isEnabled())
        return;
    if (!confereDireito(Sessao::atual().ALTERA, QStringLiteral("Alterar")))
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Registrar o Cancelamento da Conclusão dessa OS?")))
        return;
    OrdensServico::Conclusao feita = OrdensServico::Conclusao::JaFeita;
    try {
        // feita starts as JaFeita, but it is only read after this call returns normally, because
        // both catches return.
        feita = OrdensServico::cancelarConclusao(modelo()->inteiro(r, QStringLiteral("ID_OS")));
    } catch (const RegistroAusente& e) {
        showError(e.message());
        reabrir();
        return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    reabrir();
    // Cancelled at another workstation since the list showed it concluded: nothing was written.
    showMessage(feita == OrdensServico::Conclusao::Feita ? QStringLiteral("Cancelamento Realizado com Sucesso!")
                                                         : RegistroAusente::Texto);
}
