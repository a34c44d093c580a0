/*
 * Builds the support panel: a group of import buttons that each choose a file kind and reveal a
 * path box, a "..." button and "Iniciar"; a group of repair, export and migration tools; and a
 * progress bar with a record count. An import passes through escolherImportacao, which stores
 * Flag, then carregarArquivo, which reads the file's lines into m_linhas and remembers the path in
 * m_caminhoLido, then Iniciar, which maps Flag to a Suporte import function. Every import and tool
 * runs through executar. It refuses a second run while m_ocupado is set, checks access, feeds a
 * progress callback into the bar and turns each known exception into a message. Several successful
 * operations close the dialog with accept.
 */
#include "UnitSuporte.h"

#include "ArquivoLegado.h"
#include "Backup.h"
#include "ConsoleSuporte.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "ParamIni.h"
#include "Permissoes.h"
#include "Sessao.h"
#include "Suporte.h"
#include "TelaLeitura.h"
#include "Telas.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// This is the action name passed to confereDireito when the panel opens and when an import is
// chosen or migration is opened.
const QString kAcesso = QStringLiteral("Acessar Suporte");
const QString kSucessoDados = QStringLiteral("Que Sucesso!, Dados Atualizados Corretamente!");
const QString kSucessoOperacao = QStringLiteral("Operação Concluída com Sucesso!");

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    // The object names are plain ASCII literals, so Latin-1 conversion is enough.
    return botaoTela(pai, QString::fromLatin1(nome), texto);
}

} // namespace

bool TFrmSuporte::podeAbrir()
{
    const Sessao& s = Sessao::atual();
    // The panel is the support login's own; its button is shown to nobody else.
    if (!ConsoleSuporte::ehLoginSuporte(s))
        return false;
    // The UTILITARIOS right is checked only after the login test has passed.
    return confereDireito(s.UTILITARIOS, kAcesso);
}

TFrmSuporte::TFrmSuporte(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSuporte"));
    setWindowTitle(QStringLiteral("Suporte"));

    auto* layout = new QVBoxLayout(this);
    auto* colunas = new QHBoxLayout;
    layout->addLayout(colunas);

    // Imports.
    auto* importacoes = new QGroupBox(QStringLiteral("Importação"), this);
    auto* li = new QVBoxLayout(importacoes);
    // The third field is the text that Iniciar compares Flag against. It must match those literals
    // exactly, or Iniciar returns without importing.
    const struct {
        const char* nome;
        const char* texto;
        const char* flag;
    } imports[] = {
        {"btnImportarProdutos", "Importar Banco de Dados de Produtos", "Produtos"},
        {"btnImportarClientes", "Importar Banco de Dados de Clientes (Sem Endereços)", "Sem Endereços"},
        {"btnImportarEnderecos", "Importar Banco de Dados de Clientes (Apenas Endereços)", "Apenas Endereços"},
        {"btnImportarContasReceber", "Importar Banco de Dados de Contas a Receber", "Contas a Receber"},
        {"btnImportar3", "(3)", "(3)"},
    };
    for (const auto& i : imports) {
        QPushButton* b = botao(importacoes, i.nome, QString::fromUtf8(i.texto));
        const QString flag = QString::fromUtf8(i.flag);
        // Each button captures its own flag by value, so the loop variable does not need to
        // outlive the constructor.
        connect(b, &QPushButton::clicked, this, [this, flag] { escolherImportacao(flag); });
        li->addWidget(b);
    }
    auto* linhaArquivo = new QHBoxLayout;
    edtArquivo = new QLineEdit(importacoes);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    btnArquivo = new QToolButton(importacoes);
    btnArquivo->setObjectName(QStringLiteral("btnArquivo"));
    btnArquivo->setText(QStringLiteral("..."));
    linhaArquivo->addWidget(edtArquivo, 1);
    linhaArquivo->addWidget(btnArquivo);
    li->addLayout(linhaArquivo);
    btnIniciar = botao(importacoes, "btnIniciar", QStringLiteral("Iniciar"));
    li->addWidget(btnIniciar);
    li->addStretch();
    colunas->addWidget(importacoes);
    // The file row and "Iniciar" stay hidden until one of the import buttons is chosen.
    edtArquivo->hide();
    btnArquivo->hide();
    btnIniciar->hide();
    connect(btnArquivo, &QToolButton::clicked, this, &TFrmSuporte::escolherArquivo);
    // A path typed (or pasted) in the box is read when the box is left, once per path: leaving
    // it for a message box or for "Iniciar" does not read the file again.
    connect(edtArquivo, &QLineEdit::editingFinished, this, [this] {
        const QString caminho = edtArquivo->text().trimmed();
        // Because m_caminhoLido is set even when a file is refused, leaving the box again with a
        // refused path does not show the refusal again; Iniciar reads it once more because
        // m_linhas is then empty.
        if (!caminho.isEmpty() && caminho != m_caminhoLido)
            carregarArquivo(caminho);
    });
    connect(btnIniciar, &QPushButton::clicked, this, &TFrmSuporte::Iniciar);

    // Repairs, export and migration.
    auto* ferramentas = new QGroupBox(QStringLiteral("Ferramentas"), this);
    auto* lf = new QVBoxLayout(ferramentas);
    // The helper captures lf and ferramentas by reference and is used only inside the constructor.
    // The connect uses this as its context, so the actions stop when the dialog is destroyed.
    const auto ferramenta = [&](const char* nome, const QString& texto, auto acao) {
        QPushButton* b = botao(ferramentas, nome, texto);
        connect(b, &QPushButton::clicked, this, acao);
        lf->addWidget(b);
        return b;
    };
    using P = const std::function<void(int, int)>&;
    ferramenta("btnFotosFuncionarios", QStringLiteral("Corrigir Endereçamento de Imagens de Funcionários"), [this] {
        executar(QStringLiteral("Corrigir Imagens de Funcionários"),
                 [](P p) { return Suporte::corrigirFotosFuncionarios(programFolder(), p); }, kSucessoOperacao);
    });
    ferramenta("btnZerarRestantes", QStringLiteral("Zerar Saldos Restantes de Todos os Clientes"), [this] {
        executar(QStringLiteral("Zerar Saldos Restantes"), [](P p) { return Suporte::zerarSaldosRestantes(p); },
                 kSucessoOperacao);
    });
    ferramenta("btnCodigoClientes", QStringLiteral("Atribuir Código a Clientes Novos"), [this] {
        executar(QStringLiteral("Atribuir Código a Clientes"), [](P p) { return Suporte::codigosClientesNovos(p); },
                 kSucessoOperacao);
    });
    ferramenta("btnCodigoFuncionarios", QStringLiteral("Atribuir Código a Funcionários Novos"), [this] {
        executar(QStringLiteral("Atribuir Código a Funcionários"),
                 [](P p) { return Suporte::codigosFuncionariosNovos(p); }, kSucessoOperacao);
    });
    ferramenta("btnSituacaoClientes", QStringLiteral("Atualizar Situação de Clientes "), [this] {
        // Of the tools, only this one closes the dialog, and only after a successful run.
        if (executar(QStringLiteral("Atualizar Situação de Clientes"),
                     [](P p) { return Suporte::atualizarSituacoes(p); }, QStringLiteral("Dados Atualizados com Sucesso!")))
            accept();
    });
    ferramenta("btnEstoqueProdutosConjuntos", QStringLiteral("Atualizar Estoque de Produtos e Conjuntos"), [this] {
        executar(QStringLiteral("Atualizar Estoque"), [](P p) { return Suporte::criarLinhasEstoque(p); },
                 kSucessoOperacao);
    });
    ferramenta("btnEstoques1", QStringLiteral("Atualizar Estoques (1)"), [this] {
        executar(QStringLiteral("Atualizar Estoques"), [](P p) { return Suporte::vincularCorEstofadoPadrao(p); },
                 kSucessoOperacao);
    });
    ferramenta("btnEstoques2", QStringLiteral("Atualizar Estoques (2)"), [this] {
        QStringList pendentes;
        // pendentes is captured by reference. executar runs the task before it returns, so the
        // list is filled by the time it is checked below.
        const auto tarefa = [&pendentes](P p) {
            const Suporte::QuantidadesEstoque r = Suporte::quantidadesParaEstoque(p);
            pendentes = r.naoAtualizados;
            return r.linhas;
        };
        // An empty message stops executar from showing its own box, so that the result message can
        // be chosen here from pendentes.
        if (!executar(QStringLiteral("Atualizar Estoques"), tarefa, QString()))
            return;
        if (pendentes.isEmpty())
            showMessage(QStringLiteral("Atualização Concluída com Sucesso!"));
        else
            showWarning(QStringLiteral("Atualização Concluída, mas a quantidade destes produtos não foi levada ao estoque "
                                       "(sem linha de estoque na cor 1 e estofado 1, nem uma única linha de outra cor):\n")
                        + pendentes.join(u'\n'));
    });
    ferramenta("btnExportarProdutos", QStringLiteral("Exportar Produtos"), [this] {
        executar(QStringLiteral("Exportar Produtos"),
                 [](P p) { return Suporte::exportarProdutos(QDir(programFolder()).filePath(QStringLiteral("Produtos.txt")), p); },
                 QStringLiteral("Processo Concluído com Sucesso!"));
    });
    QPushButton* migracao = ferramenta("btnMigracaoBD", QStringLiteral("Migração de BD"), [this] {
        // false is passed in place of a right, so the screen opens only when Suporte::permitido
        // holds or confereDireito itself returns true.
        if (Suporte::permitido(Sessao::atual()) || confereDireito(false, kAcesso))
            abrirTela(QStringLiteral("TFrmMigracaoBD"), this);
    });
    // The button is disabled when no TFrmMigracaoBD screen is registered for abrirTela.
    migracao->setEnabled(telaRegistrada(QStringLiteral("TFrmMigracaoBD")));
    lf->addStretch();
    colunas->addWidget(ferramentas);

    // Progress.
    auto* rodape = new QHBoxLayout;
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    // A range of 0..1 rather than 0..0 keeps QProgressBar from showing its busy indicator before
    // anything has run.
    Gauge1->setRange(0, 1);
    Gauge1->setValue(0);
    lblTotalRegistros = new QLabel(this);
    lblTotalRegistros->setObjectName(QStringLiteral("lblTotalRegistros"));
    mostrarTotal(0);
    rodape->addWidget(Gauge1, 1);
    rodape->addWidget(lblTotalRegistros);
    layout->addLayout(rodape);

    aplicarHabitos(this, false);
    aplicarFundo(this);
}

TFrmSuporte::~TFrmSuporte()
{
    // Hiding the dialog while it is destroyed takes the focus from the file box, which would
    // read the file into members already gone.
    QObject::disconnect(edtArquivo, nullptr, this, nullptr);
}

void TFrmSuporte::mostrarTotal(int n)
{
    lblTotalRegistros->setText(QStringLiteral("Total de Registros: %1").arg(n));
}

void TFrmSuporte::escolherImportacao(const QString& flag)
{
    // This is the same access test as in executar, made here so the file row is not revealed to
    // someone who may not import.
    if (!Suporte::permitido(Sessao::atual()) && !confereDireito(false, kAcesso))
        return;
    Flag = flag;
    edtArquivo->show();
    btnArquivo->show();
    btnIniciar->show();
    edtArquivo->setFocus();
}

void TFrmSuporte::escolherArquivo()
{
    const QString atual = DatabaseBackup::unquotePath(edtArquivo->text().trimmed());
    const QString escolhido = QFileDialog::getOpenFileName(this, QStringLiteral("Arquivo de Importação"), atual,
                                                           QStringLiteral("Arquivo de Importação (*.txt)"));
    if (escolhido.isEmpty())
        return;
    // After native separators the text is read at once; because m_caminhoLido then equals the box,
    // leaving the box does not read the file a second time.
    edtArquivo->setText(QDir::toNativeSeparators(escolhido));
    carregarArquivo(edtArquivo->text());
}

bool TFrmSuporte::carregarArquivo(const QString& caminho)
{
    // The old lines and count are cleared first, so a refused file leaves no lines from an earlier
    // one behind.
    m_linhas.clear();
    mostrarTotal(0);
    m_caminhoLido = caminho.trimmed();
    const QString arquivo = DatabaseBackup::unquotePath(m_caminhoLido);
    try {
        m_linhas = ArquivoLegado::lerLinhas(arquivo);
    } catch (const ArquivoLegado::Recusado& r) {
        showWarning(QStringLiteral("Arquivo recusado.\n") + r.recusa().texto());
        return false;
    }
    mostrarTotal(int(m_linhas.size()));
    // The bar's maximum is the line count, with at least 1: 0 lines gives 0..1, and 350 lines
    // gives 0..350.
    Gauge1->setRange(0, qMax(1, int(m_linhas.size())));
    Gauge1->setValue(0);
    return true;
}

void TFrmSuporte::Iniciar()
{
    using P = const std::function<void(int, int)>&;
    std::function<int(const QStringList&, P)> importar;
    // Every kind of import uses this message except "Sem Endereços", which replaces it.
    QString mensagem = kSucessoDados;
    if (Flag == QStringLiteral("Produtos")) {
        importar = [](const QStringList& l, P p) { return Suporte::importarProdutos(l, p); };
    } else if (Flag == QStringLiteral("Sem Endereços")) {
        importar = [](const QStringList& l, P p) { return Suporte::importarClientes(l, p); };
        mensagem = QStringLiteral("Que Sucesso!, Operação Finalizada Perfeitamente!");
    } else if (Flag == QStringLiteral("Apenas Endereços")) {
        importar = [](const QStringList& l, P p) { return Suporte::importarEnderecos(l, p); };
    } else if (Flag == QStringLiteral("Contas a Receber")) {
        importar = [](const QStringList& l, P p) { return Suporte::importarContasReceber(l, p); };
    } else if (Flag == QStringLiteral("(3)")) {
        importar = [](const QStringList& l, P p) { return Suporte::importarQuantidades(l, p); };
    } else {
        // With no import chosen yet, Flag matches none of the kinds, and the click does nothing.
        return;
    }
    // A path typed and not yet read (or refused before) is read now.
    const QString caminho = edtArquivo->text().trimmed();
    // The file is read again when the box holds a different path or nothing was kept from it, and
    // a refused read stops the import. An empty box skips reading, and the import runs on whatever
    // m_linhas holds.
    if (!caminho.isEmpty() && (caminho != m_caminhoLido || m_linhas.isEmpty()) && !carregarArquivo(caminho))
        return;
    // The lambda captures linhas and importar by reference; that is sound because executar calls
    // it before Iniciar returns.
    const QStringList linhas = m_linhas;
    if (executar(QStringLiteral("Importar"), [&](P p) { return importar(linhas, p); }, mensagem))
        accept();
}

bool TFrmSuporte::executar(const QString& acao, const std::function<int(const std::function<void(int, int)>&)>& tarefa,
                           const QString& mensagem)
{
    // A request made while another task runs returns false at once and shows nothing.
    if (m_ocupado)
        return false;
    // Suporte::permitido is tested first; confereDireito is reached only when it fails, with false
    // as the right and the action name.
    if (!Suporte::permitido(Sessao::atual()) && !confereDireito(false, acao))
        return false;
    m_ocupado = true;
    Gauge1->setValue(0);
    const auto progresso = [this](int feito, int total) {
        // The range is reset only when the reported total changes, so the label is rewritten once
        // per total. A total of 0 gives the range 0..1 and the label "Total de Registros: 0".
        if (Gauge1->maximum() != qMax(1, total)) {
            Gauge1->setRange(0, qMax(1, total));
            mostrarTotal(total);
        }
        // The value is capped at the maximum; for example, done 120 of a total of 100 shows 100.
        Gauge1->setValue(qMin(feito, Gauge1->maximum()));
    };
    bool ok = false;
    try {
        tarefa(progresso);
        ok = true;
    } catch (const ArquivoLegado::Recusado& r) {
        showWarning(QStringLiteral("Arquivo recusado; nada foi gravado.\n") + r.recusa().texto());
    } catch (const Suporte::CodigosEsgotados&) {
        showWarning(QStringLiteral("Os códigos de 4 dígitos se esgotariam (passariam de 9999); nada foi alterado."));
    } catch (const SqlError& e) {
        showError(e.message());
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
    // The flag is cleared before the success box opens, so another task can be started while that
    // box is still showing.
    m_ocupado = false;
    // An empty message means the caller reports the result itself, as "Atualizar Estoques (2)"
    // does.
    if (ok && !mensagem.isEmpty())
        showMessage(mensagem);
    return ok;
}
