/*
 * Lists the partner stores and runs the stock exchange's send and receive from this screen or from
 * the main window's free functions. A click runs the whole transfer inside the handler, with
 * m_trocando keeping the buttons off and refusing a second start. Each progress step updates this
 * screen's label and gauge, is forwarded to the one global hook, and pumps paint events. The free
 * functions run the same exchange with no screen, feeding only the hook. After a receive the list
 * is reloaded, since the partner's row has changed.
 */
#include "UnitEmpresas.h"

#include "Dialogs.h"
#include "Empresas.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitCadEmpresas.h"
#include "UnitConsultaEstoque.h"
#include "WidgetDialogs.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <limits>

namespace {

// A function-local static, created on first use and shared by every screen and by both free
// functions; definirIndicadorProgresso replaces it as a whole.
ProgressoTroca& indicadorGlobal()
{
    static ProgressoTroca hook;
    return hook;
}

// Lets the screen (and the main window's gauge) repaint while a transfer runs inside the
// click handler; the user's clicks wait until it ends.
void deixarPintar()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void avisarIndicador(EtapaTroca etapa, qint64 feito, qint64 total)
{
    // An unset hook is skipped, so progress reports cost nothing when the main window has not
    // hooked in.
    if (const ProgressoTroca& hook = indicadorGlobal())
        hook(etapa, feito, total);
}

bool trocar(bool enviar, const ProgressoTroca& progresso)
{
    // Each transfer gets a fresh StockExchange, with its progress callback set before the transfer
    // starts.
    StockExchange troca;
    troca.setProgress(progresso);
    return enviar ? troca.enviarDados() : troca.receberDados();
}

} // namespace

TFrmEmpresas::TFrmEmpresas(QWidget* parent)
    : ListForm(QStringLiteral("FrmEmpresas"), QStringLiteral("Empresas"), parent)
{
    TextosLista t;
    t.incluir = QStringLiteral("Nova Empresa");
    t.alterar = QStringLiteral("Alterar Empresa");
    t.excluir = QStringLiteral("Excluir Empresa");
    t.menuIncluir = QStringLiteral("|| Nova Empresa - (F2) ||");
    t.menuAlterar = QStringLiteral("|| Alterar Empresa - (Insert) ||");
    t.menuExcluir = QStringLiteral("|| Excluir Empresa - (Delete) ||");
    montar({{"ID_EMPRESA", "Código", ColunaGrade::Inteiro, 60},
            {"NOME", "Nome", ColunaGrade::Texto, 260},
            {"IDENTIFICACAO", "Identificacao", ColunaGrade::Texto, 160},
            {"DATA_ULT_ATU", "Data Última Atualização", ColunaGrade::Data, 175},
            {"HORA_ULT_ATU", "Hora Última Atualização", ColunaGrade::Hora, 175},
            {"MATRIZ", "Matriz (S/N)", ColunaGrade::Texto, 90},
            {"PROPRIA", "Própria (S/N)", ColunaGrade::Texto, 90}},
           QStringLiteral("ID_EMPRESA"), t, {}, QString(), {{"rbEmpresa", "Empresa"}});

    ativarMostrarTodos([this](bool porCodigo) { m_porCodigo = porCodigo; });

    // The exchange's commands sit after the register's buttons.
    btnEnviarDados = new QPushButton(QStringLiteral("Enviar Dados"), this);
    btnEnviarDados->setObjectName(QStringLiteral("btnEnviarDados"));
    btnEnviarDados->setAutoDefault(false);
    btnReceberDados = new QPushButton(QStringLiteral("Receber Dados"), this);
    btnReceberDados->setObjectName(QStringLiteral("btnReceberDados"));
    btnReceberDados->setAutoDefault(false);
    connect(btnEnviarDados, &QPushButton::clicked, this, &TFrmEmpresas::EnviarDados);
    connect(btnReceberDados, &QPushButton::clicked, this, &TFrmEmpresas::ReceberDados);
    // The new buttons go right after "Filtros". If that button is missing, indexOf returns -1, so
    // this index is 0 and the buttons go first.
    const int depoisDosBotoes = barraBotoes()->indexOf(findChild<QPushButton*>(QStringLiteral("btnFiltros"))) + 1;
    barraBotoes()->insertWidget(depoisDosBotoes, btnEnviarDados);
    barraBotoes()->insertWidget(depoisDosBotoes + 1, btnReceberDados);

    auto* progresso = new QHBoxLayout;
    lblProgresso = new QLabel(this);
    lblProgresso->setObjectName(QStringLiteral("lblProgresso"));
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    progresso->addWidget(lblProgresso);
    progresso->addWidget(Gauge1, 1);
    layoutPrincipal()->addLayout(progresso);

    // The buttons start disabled unless the permission checks allow them; showEvent checks again
    // each time the screen appears.
    habilitarTroca();
}

void TFrmEmpresas::definirIndicadorProgresso(ProgressoTroca indicador)
{
    indicadorGlobal() = std::move(indicador);
}

void TFrmEmpresas::showEvent(QShowEvent* e)
{
    ListForm::showEvent(e);
    habilitarTroca();
}

void TFrmEmpresas::habilitarTroca()
{
    // During a transfer both buttons stay off whatever the permissions say, so the user cannot
    // start an overlapping exchange.
    btnEnviarDados->setEnabled(!m_trocando && podeEnviarDados());
    btnReceberDados->setEnabled(!m_trocando && podeReceberDados());
}

void TFrmEmpresas::carregarLista()
{
    modelo()->carregar(Empresas::listar(m_porCodigo));
}

bool TFrmEmpresas::abrirEditor()
{
    LinhaEmpresa linha;
    const int r = linhaAtual();
    // Unlike the colour list, a missing row does not abort: the editor opens with an empty
    // LinhaEmpresa.
    if (OP != QLatin1String("I") && r >= 0) {
        linha.id = modelo()->inteiro(r, "ID_EMPRESA");
        linha.dados.nome = modelo()->valor(r, "NOME").toString();
        linha.dados.identificacao = modelo()->valor(r, "IDENTIFICACAO").toString();
        // Only an exact "S" counts as true; any other text, including empty, is false.
        linha.dados.matriz = modelo()->valor(r, "MATRIZ").toString() == QLatin1String("S");
        linha.dados.propria = modelo()->valor(r, "PROPRIA").toString() == QLatin1String("S");
    }
    TFrmCadEmpresas editor(OP, linha, this);
    openModal(&editor);
    return editor.confirmado();
}

bool TFrmEmpresas::excluirRegistro(int linha)
{
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir esse Cliente?")))
        return false;
    Empresas::excluir(modelo()->inteiro(linha, "ID_EMPRESA"), modelo()->valor(linha, "NOME").toString());
    showMessage(QStringLiteral("Empresa Excluída com Sucesso!"));
    return true;
}

void TFrmEmpresas::pesquisar(int opcao, const QString& texto)
{
    Q_UNUSED(opcao); // one choice: "Empresa"
    modelo()->carregar(Empresas::pesquisar(texto));
    RegistrarLog(QStringLiteral("Tentou Localizar Empresa de Empresa -> ") + texto);
}

void TFrmEmpresas::mostrarProgresso(EtapaTroca etapa, qint64 feito, qint64 total)
{
    switch (etapa) {
    case EtapaTroca::Montando: lblProgresso->setText(QStringLiteral("Gerando o arquivo...")); break;
    case EtapaTroca::Enviando: lblProgresso->setText(QStringLiteral("Enviando...")); break;
    case EtapaTroca::Recebendo: lblProgresso->setText(QStringLiteral("Recebendo...")); break;
    case EtapaTroca::Importando: lblProgresso->setText(QStringLiteral("Atualizando o estoque para consulta...")); break;
    }
    // Example: for a total of 5,000,000,000, above INT_MAX, with 2,500,000,000 done, the bar shows
    // 500 of 1000. For a total of 300 with 350 reported, the value is clamped to 300.
    if (total > 0) {
        // The bar counts in ints: large amounts are scaled to per mille.
        if (total > std::numeric_limits<int>::max()) {
            Gauge1->setRange(0, 1000);
            Gauge1->setValue(int(qBound<qint64>(0, feito * 1000 / total, qint64(1000))));
        } else {
            Gauge1->setRange(0, int(total));
            Gauge1->setValue(int(qBound<qint64>(0, feito, total)));
        }
    } else {
        Gauge1->setRange(0, 0); // busy: the total is not known yet
    }
    // The hook sees the same step and raw amounts after this screen's own widgets are updated; the
    // repaint runs last so both show together.
    avisarIndicador(etapa, feito, total);
    deixarPintar();
}

bool TFrmEmpresas::executarTroca(bool enviar)
{
    // Refuses without touching the gauge when a transfer is already running or the user may not do
    // this direction.
    if (m_trocando || !(enviar ? podeEnviarDados() : podeReceberDados()))
        return false;
    m_trocando = true;
    habilitarTroca();
    // The gauge is reset before the transfer, since the previous run may have left another range
    // or a full bar.
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    lblProgresso->clear();
    const bool ok = trocar(enviar, [this](EtapaTroca e, qint64 feito, qint64 total) { mostrarProgresso(e, feito, total); });
    m_trocando = false;
    if (Gauge1->maximum() == 0)
        Gauge1->setRange(0, 100); // leave no busy bar behind
    // On success the bar is filled to whatever range it ended in; on failure it stays where the
    // transfer stopped.
    if (ok)
        Gauge1->setValue(Gauge1->maximum());
    lblProgresso->clear();
    habilitarTroca();
    // A receive stamps the partner's row with the file's date and time.
    if (!enviar)
        reabrir();
    return ok;
}

void TFrmEmpresas::EnviarDados()
{
    executarTroca(true);
}

void TFrmEmpresas::ReceberDados()
{
    executarTroca(false);
}

bool EnviarDadosEstoque()
{
    // Without a screen, progress goes only to the hook, and the event pump keeps the main window
    // painting.
    return trocar(true, [](EtapaTroca e, qint64 feito, qint64 total) {
        avisarIndicador(e, feito, total);
        deixarPintar();
    });
}

bool ReceberDadosEstoque()
{
    return trocar(false, [](EtapaTroca e, qint64 feito, qint64 total) {
        avisarIndicador(e, feito, total);
        deixarPintar();
    });
}

// The main window opens both screens by these names.
void registrarTelasEmpresas()
{
    registrarTela(QStringLiteral("TFrmEmpresas"), [](QWidget* p) { return new TFrmEmpresas(p); });
    registrarTela(QStringLiteral("TFrmConsultaEstoque"), [](QWidget* p) { return new TFrmConsultaEstoque(p); });
}
