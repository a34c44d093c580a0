// The main window's ribbon: its tabs, groups and buttons, the commands they run and the
// screens they open by name.

#include "UnitQEV.h"

#include "Alertas.h"
#include "ArvoreAlertas.h"
#include "Chat.h"
#include "Clock.h"
#include "ConsoleSuporte.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Externos.h"
#include "Helpers.h"
#include "InicioSessao.h"
#include "ParamIni.h"
#include "Permissoes.h"
#include "PontoDiario.h"
#include "Ribbon.h"
#include "Sessao.h"
#include "Sql.h"
#include "Telas.h"
#include "TelasDedicadas.h"
#include "UnitAcesso.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>
#include <memory>

// ------------------------------------------------------------------ ribbon

void TFrmQEV::montarRibbon()
{
    // Ribbon1 is created on m_areaRibbon and fills it through a layout with no margins.
    Ribbon1 = new Ribbon(m_areaRibbon);
    Ribbon1->setObjectName(QStringLiteral("Ribbon1"));
    auto* l = new QVBoxLayout(m_areaRibbon);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Ribbon1);
    // These existing widgets are passed to adicionarAoTopo one by one, in the order listed.
    for (QWidget* w : std::initializer_list<QWidget*>{Image4, Image7, Image6, JvLabel4, JvLabel5, BitBtn2, BitBtn1})
        Ribbon1->adicionarAoTopo(w);
    Ribbon1->legenda()->setText(QStringLiteral(
        ">>> Orvalith 4               -               Sistema de Controle Empresarial Automatizado               -               Orvalith 4 <<<"));

    // The application menu: the main window's own commands.
    Ribbon1->menuAplicacao()->setText(QStringLiteral("--  Orvalith 4  --  "));
    // The menu is parented to the application-menu button, so Qt deletes it along with that
    // button.
    auto* menu = new QMenu(Ribbon1->menuAplicacao());
    // item adds an action that calls the given member function of this window when triggered, and
    // gives the action the Latin-1 object name passed in (for example "Backup1").
    auto item = [&](const char* nome, const QString& texto, void (TFrmQEV::*acao)()) {
        QAction* a = menu->addAction(texto, this, acao);
        a->setObjectName(QString::fromLatin1(nome));
    };
    item("AlertasLembretes1", QStringLiteral("Aviso de Pendências"), &TFrmQEV::AlertasLembretes1Click);
    item("Backup1", QStringLiteral("Backup (Cópia de Segurança)"), &TFrmQEV::Backup1Click);
    item("ExecutarLogOff1", QStringLiteral("Executar LogOff..."), &TFrmQEV::ExecutarLogOff1Click);
    item("SairdoTarvelle1", QStringLiteral("Sair do Orvalith 4"), &TFrmQEV::SairdoTarvelle1Click);
    Ribbon1->menuAplicacao()->setMenu(menu);

    // What a button does: a screen opened by name, enabled once it is registered.
    auto tela = [this](const QString& nome) {
        // tela builds the usual command: it is available while telaRegistrada(nome) holds, and it
        // opens the screen through abrir. Both lambdas capture nome by value, so registration is
        // checked again every time availability is asked for rather than fixed when the ribbon is
        // built.
        return ComandoRibbon{[nome] { return telaRegistrada(nome); }, [this, nome] { abrir(nome); }};
    };
    // sempre wraps an action in a command whose availability test always returns true.
    auto sempre = [](std::function<void()> f) { return ComandoRibbon{[] { return true; }, std::move(f)}; };
    // An outside program or web page: the user is told when nothing could be started.
    auto externo = [sempre](std::function<bool(QString*)> iniciar) {
        // externo runs iniciar with an error string; when iniciar returns false, the text it wrote
        // is shown as a warning and nothing else happens.
        return sempre([iniciar] {
            QString erro;
            if (!iniciar(&erro))
                showWarning(erro);
        });
    };
    // g is the current group and starts as null. botao adds buttons to whichever group grupo set
    // last, so grupo must run before the first botao call.
    RibbonGrupo* g = nullptr;
    // botao creates the button in g, stores its command in m_comandos keyed by the button pointer,
    // and sends clicks through executarBotao so availability is checked again at click time. The
    // optional item text is passed on to adicionarBotao and is empty by default.
    auto botao = [&](const char* nome, const QString& texto, ComandoRibbon c, const QString& item = {}) {
        QToolButton* b = g->adicionarBotao(QString::fromLatin1(nome), texto, item);
        m_comandos.insert(b, std::move(c));
        connect(b, &QToolButton::clicked, this, [this, b] { executarBotao(b); });
        return b;
    };
    // grupo adds a titled group to aba, makes it the target of the following botao calls, and sets
    // whether it shows the selected item.
    auto grupo = [&](QWidget* aba, const char* nome, const QString& titulo, bool mostraItem) {
        g = Ribbon1->adicionarGrupo(aba, QString::fromLatin1(nome), titulo);
        g->setMostraItemSelecionado(mostraItem);
    };

    // >Cadastros<
    QWidget* aba = Ribbon1->adicionarAba(QStringLiteral("tabCadastros"), QStringLiteral(">Cadastros<"));
    grupo(aba, "grpCentralCadastros", QStringLiteral("Central de Cadastros"), true);
    botao("btnPonto", QStringLiteral("Livro de Ponto"), tela(QStringLiteral("TFrmPonto")));
    // Clientes gets its own command so that the wait caption shown on press is hidden once abrir
    // returns.
    QToolButton* clientes = botao("btnClientes", QStringLiteral("Clientes"),
                                  {[] { return telaRegistrada(QStringLiteral("TFrmClientes")); },
                                   [this] {
                                       abrir(QStringLiteral("TFrmClientes"));
                                       lblAguarde->hide();
                                   }});
    // The customer browser takes a while to open: the wait caption shows while the button is down.
    connect(clientes, &QToolButton::pressed, this, [this] {
        lblAguarde->show();
        lblAguarde->raise();
        lblAguarde->repaint();
    });
    // On release, the hide is queued with a zero-delay timer, so it runs only after control
    // returns to the event loop, after the clicked handler. It also hides the caption when the
    // press ends outside the button and no click follows.
    connect(clientes, &QToolButton::released, this, [this] { QTimer::singleShot(0, lblAguarde, &QWidget::hide); });
    botao("btnFornecedores", QStringLiteral("Fornecedores"), tela(QStringLiteral("TFrmFornecedores")));
    botao("btnFuncionarios", QStringLiteral("Funcionários"), tela(QStringLiteral("TFrmFuncionarios")));
    botao("btnMateria", QStringLiteral("Matéria-Prima"), tela(QStringLiteral("TFrmMateria")));
    botao("btnProdutos", QStringLiteral("Produtos"), tela(QStringLiteral("TFrmProdutos")));
    botao("btnConjuntos", QStringLiteral("Conjuntos"), tela(QStringLiteral("TFrmConjuntos")));
    botao("btnCores", QStringLiteral("Cores de Produtos"), tela(QStringLiteral("TFrmCores")));
    botao("btnEstofados", QStringLiteral("Cores de Estofados"), tela(QStringLiteral("TFrmEstofados")));
    botao("btnCrediario", QStringLiteral("Crediário"), tela(QStringLiteral("TFrmCrediario")));
    // btnEntregaProdutos starts hidden. AjustarRibbon shows it when production is off, and it
    // opens the same screen as btnRepasse.
    botao("btnEntregaProdutos", QStringLiteral("Entrega de Produtos"), tela(QStringLiteral("TFrmRepasse")))->hide();

    // >Financeiro<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabFinanceiro"), QStringLiteral(">Financeiro<"));
    grupo(aba, "grpCentralFinancas", QStringLiteral("Central de Finanças"), true);
    // The purchases screen is chosen from UTILIZAR_PRODUCAO at every check and every click: with
    // the flag set it is TFrmCompraMateria, otherwise TFrmCompraProduto. A parameter change
    // therefore takes effect without rebuilding the ribbon.
    auto telaCompras = [] {
        return tParametros().flag(QStringLiteral("UTILIZAR_PRODUCAO")) ? QStringLiteral("TFrmCompraMateria")
                                                                        : QStringLiteral("TFrmCompraProduto");
    };
    botao("btnCompras", QStringLiteral("Compras"),
          {[telaCompras] { return telaRegistrada(telaCompras()); }, [this, telaCompras] { abrir(telaCompras()); }});
    botao("btnPedidos", QStringLiteral("Vendas"), tela(QStringLiteral("TFrmPedidos")));
    // btnNovoPedidos has the same caption as btnPedidos but stays hidden, and AjustarRibbon never
    // shows it.
    botao("btnNovoPedidos", QStringLiteral("Vendas"), tela(QStringLiteral("TFrmNovoPedidos")))->hide();
    botao("btnCheques", QStringLiteral("Cheques"), tela(QStringLiteral("TFrmCheques")));
    botao("btnPagar", QStringLiteral("Contas a Pagar"), tela(QStringLiteral("TFrmPagar")));
    botao("btnReceber", QStringLiteral("Contas a Receber"), tela(QStringLiteral("TFrmReceber")));
    // Caixa counts as available when a dispatcher is set in telas().despacho.caixa, even if
    // TFrmCaixa is not registered; abrirCaixa uses that dispatcher first.
    botao("btnCaixa", QStringLiteral("Caixa"),
          {[] { return bool(telas().despacho.caixa) || telaRegistrada(QStringLiteral("TFrmCaixa")); },
           [this] { abrirCaixa(); }});
    botao("btnPagFuncionarios", QStringLiteral("Pagamento de Funcionários"), tela(QStringLiteral("TFrmPagFuncionarios")));
    botao("btnPagRoyalties", QStringLiteral("Pagamento de Royalties"), tela(QStringLiteral("TFrmPagRoyalties")));
    botao("btnSolCompra", QStringLiteral("Solicitação de Compra"), tela(QStringLiteral("TFrmSolCompra")));
    botao("btnMovimentoFinanceiro", QStringLiteral("Movimento Financeiro"), tela(QStringLiteral("TFrmMovimentoFinanceiro")));

    // >Fiscalização<: the fiscal routines only with a fiscal printer in use.
    aba = Ribbon1->adicionarAba(QStringLiteral("tabFiscalizacao"), QStringLiteral(">Fiscalização<"));
    grupo(aba, "grpCentralFiscalizacao", QStringLiteral("Central de Fiscalização"), true);
    // Both the availability test and the action check UTILIZA_FISCAL, so with the flag off the
    // button is disabled and a click opens nothing.
    botao("btnRotinasFiscais", QStringLiteral("Rotinas Fiscais"),
          {[] {
               return tParametros().flag(QStringLiteral("UTILIZA_FISCAL")) && telaRegistrada(QStringLiteral("TFrmRotinasFiscais"));
           },
           [this] {
               if (tParametros().flag(QStringLiteral("UTILIZA_FISCAL")))
                   abrir(QStringLiteral("TFrmRotinasFiscais"));
           }});

    // >Produção<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabProducao"), QStringLiteral(">Produção<"));
    grupo(aba, "grpCentralProducao", QStringLiteral("Central de Produção"), true);
    botao("btnRepasse", QStringLiteral("Repasse para Produção"), tela(QStringLiteral("TFrmRepasse")),
          QStringLiteral("Repasse Para Produção"));
    botao("btnCelulas", QStringLiteral("Células"), tela(QStringLiteral("TFrmCelulas")));
    botao("btnOS", QStringLiteral("Ordem de Serviço"), tela(QStringLiteral("TFrmOS")));
    botao("btnDesempenhoCelulas", QStringLiteral("Controle de Desempenho de Células"), tela(QStringLiteral("TFrmDesempenhoCelulas")));
    botao("btnCalculoCustos", QStringLiteral("Cálculo de Custos de Produção"), tela(QStringLiteral("TFrmCalculoCustos")));

    // >Relatórios<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabRelatorios"), QStringLiteral(">Relatórios<"));
    grupo(aba, "grpGerenciais", QStringLiteral("Gerenciais"), false);
    botao("btnRelLog", QStringLiteral("Log de Registro"), tela(QStringLiteral("TFrmRelLog")));
    botao("btnRelProdutos", QStringLiteral("Produtos"), tela(QStringLiteral("TFrmRelProdutos")));
    botao("btnRelProducao", QStringLiteral("Produção"), tela(QStringLiteral("TFrmRelProducao")));
    botao("btnRelDesempenho", QStringLiteral("Desempenho"), tela(QStringLiteral("TFrmRelDesempenho")));
    botao("btnRelClientes", QStringLiteral("Clientes"), tela(QStringLiteral("TFrmRelClientes")));
    botao("btnRelMateria", QStringLiteral("Matéria-Prima"), tela(QStringLiteral("TFrmRelMateria")));
    botao("btnRelConjuntos", QStringLiteral("Conjuntos"), tela(QStringLiteral("TFrmRelConjuntos")));
    botao("btnRelPonto", QStringLiteral("Livro de Ponto"), tela(QStringLiteral("TFrmRelPonto")));
    botao("btnRelFuncionarios", QStringLiteral("Funcionários"), tela(QStringLiteral("TFrmRelFuncionarios")));
    botao("btnRelOsMaisMais", QStringLiteral("Os Mais Mais"), tela(QStringLiteral("TFrmRelOsMaisMais")));
    botao("btnRelFornecedores", QStringLiteral("Fornecedores"), tela(QStringLiteral("TFrmRelFornecedores")));
    botao("btnRelDescontos", QStringLiteral("Descontos Crediário"), tela(QStringLiteral("TFrmRelDescontos")));
    grupo(aba, "grpFinanceiros", QStringLiteral("Financeiros"), false);
    botao("btnRelPagar", QStringLiteral("Contas a Pagar"), tela(QStringLiteral("TFrmRelPagar")));
    botao("btnRelReceber", QStringLiteral("Contas a Receber"), tela(QStringLiteral("TFrmRelReceber")));
    botao("btnRelCheques", QStringLiteral("Cheques"), tela(QStringLiteral("TFrmRelCheques")));
    botao("btnRelPedidos", QStringLiteral("Vendas"), tela(QStringLiteral("TFrmRelPedidos")));
    botao("btnRelPagarFuncionarios", QStringLiteral("Pag. de Funcionários"), tela(QStringLiteral("TFrmRelPagarFuncionarios")));
    // The cash-flow report is opened through abrirRelMovFinanceiro, not abrir, although its
    // availability still depends on the registered screen name.
    botao("btnRelMovFinanceiro", QStringLiteral("Movimento Financeiro"),
          {[] { return telaRegistrada(QStringLiteral("TFrmRelMovFinanceiro")); }, [this] { abrirRelMovFinanceiro(); }});
    grupo(aba, "grpExtratos", QStringLiteral("Extratos"), false);
    botao("btnRelNotaPedido", QStringLiteral("Nota de Venda"), tela(QStringLiteral("TFrmRelNotaPedido")));
    botao("btnRelFolhaPagamento", QStringLiteral("Folha de Pagamento"), tela(QStringLiteral("TFrmRelFolhaPagamento")));
    botao("btnRelRepasseProducao", QStringLiteral("Repasse de Produção"), tela(QStringLiteral("TFrmRelRepasseProducao")));

    // >Gráficos<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabGraficos"), QStringLiteral(">Gráficos<"));
    grupo(aba, "grpCentralGraficos", QStringLiteral("Central de Gráficos"), true);
    botao("btnGrafVendas", QStringLiteral("Gráfico de Vendas"), tela(QStringLiteral("TFrmGrafVendas")));
    botao("btnGrafDesempenho", QStringLiteral("Gráfico de Desempenho de Células"), tela(QStringLiteral("TFrmGrafDesempenho")));

    // >Utilitários<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabUtilitarios"), QStringLiteral(">Utilitários<"));
    grupo(aba, "grpUtilitarios", QStringLiteral("Utilitários"), true);
    // The calculator is always enabled. If iniciarCalculadora fails, the error text it wrote is
    // shown as a warning.
    botao("btnCalculadora", QStringLiteral("Calculadora"), externo([](QString* erro) { return iniciarCalculadora(erro); }));
    // Backup is enabled when telas().backup is set or TFrmBackup is registered. A click runs the
    // same handler as the Backup entry in the application menu.
    botao("btnBackup", QStringLiteral("Backup (Cópia de Segurança)"),
          {[] { return bool(telas().backup) || telaRegistrada(QStringLiteral("TFrmBackup")); }, [this] { Backup1Click(); }});
    // Suporte is enabled only while ConsoleSuporte::permitido accepts the current session.
    botao("btnSuporte", QStringLiteral("Suporte"),
          {[] { return ConsoleSuporte::permitido(Sessao::atual()); }, [this] { Suporte(); }},
          QStringLiteral("Suporte Técnico"));
    botao("btnAnulacoes", QStringLiteral("Restaurar Anulações"), tela(QStringLiteral("TFrmAnulacoes")));
    botao("btnLogOff", QStringLiteral("Executar LogOff..."), sempre([this] { ExecutarLogOff1Click(); }));
    botao("btnSair", QStringLiteral("Sair do Orvalith 3"), sempre([this] { SairdoTarvelle1Click(); }),
          QStringLiteral("Sair do Orvalith 4"));
    botao("btnUniaoBD", QStringLiteral("União de Bancos de Dados"), tela(QStringLiteral("TFrmUniaoBD")))
        ->setProperty("semItemSelecionado", true);

    // >Configurações<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabConfiguracoes"), QStringLiteral(">Configurações<"));
    grupo(aba, "grpConfiguracoes", QStringLiteral("Configurações"), false);
    botao("btnParametros", QStringLiteral("Parâmetros"), tela(QStringLiteral("TFrmParametros")));
    botao("btnUsuarios", QStringLiteral("Usuários e Permissões"), tela(QStringLiteral("TFrmUsuarios")));

    // >Informações<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabInformacoes"), QStringLiteral(">Informações<"));
    grupo(aba, "grpInformacoes", QStringLiteral("Informações"), false);
    botao("btnAvisoPendencias", QStringLiteral("Aviso de Pendências"), sempre([this] { AlertasLembretes1Click(); }));
    botao("btnTotalDeReg", QStringLiteral("Total de Registros"), tela(QStringLiteral("TFrmTotalDeReg")));
    botao("btnLog", QStringLiteral("Log de Registro"), tela(QStringLiteral("TFrmLog")));
    botao("btnChat", QStringLiteral("Histórico do Chat"), tela(QStringLiteral("TFrmChat")));
    botao("btnVerificarAtualizacoes", QStringLiteral("Verificar Atualizações"),
          externo([](QString* erro) { return InicioSessao::iniciaAtualizador(programFolder(), erro); }));
    botao("btnSobre", QStringLiteral("Sobre o Orvalith 4"), tela(QStringLiteral("TFrmSobre")));

    // >Sites Úteis<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabSitesUteis"), QStringLiteral(">Sites Úteis<"));
    grupo(aba, "grpSites", QStringLiteral("Sites"), false);
    // Each site button's object name is also its key in enderecoSite, so a new entry here needs a
    // matching key there; otherwise the button receives an empty QUrl. The caption is converted
    // from UTF-8.
    for (const auto& [nome, texto] : {std::pair{"btnConsultaCNPJ", "Consulta CNPJ - Receita Federal"},
                                      std::pair{"btnConsultaCPF", "Consulta CPF - Receita Federal"},
                                      std::pair{"btnConsultaSPC", "Consulta SPC Brasil"},
                                      std::pair{"btnConsultaCheckCheck", "Consulta Check Check"}}) {
        const QString n = QString::fromLatin1(nome);
        botao(nome, QString::fromUtf8(texto), externo([n](QString* erro) { return abrirEndereco(enderecoSite(n), erro); }));
    }

    // >Integração<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabIntegracao"), QStringLiteral(">Integração<"));
    grupo(aba, "grpIntegracaoCadastros", QStringLiteral("Cadastros"), false);
    botao("btnEmpresas", QStringLiteral("Empresas"), tela(QStringLiteral("TFrmEmpresas")))->hide();
    grupo(aba, "grpConsultas", QStringLiteral("Consultas"), false);
    botao("btnConsultaEstoque", QStringLiteral("Consulta de Estoque na Rede"), tela(QStringLiteral("TFrmConsultaEstoque")));
    grupo(aba, "grpAtualizar", QStringLiteral("Atualizar"), false);
    // Sending and receiving data are available only while the matching function in telas() is set,
    // and the action calls that function directly.
    botao("btnEnviarDados", QStringLiteral("Enviar Dados"),
          {[] { return bool(telas().enviarDados); }, [] { telas().enviarDados(); }});
    botao("btnReceberDados", QStringLiteral("Receber Dados"),
          {[] { return bool(telas().receberDados); }, [] { telas().receberDados(); }});
    grupo(aba, "grpTransferencias", QStringLiteral("Transferências"), false);
    // nenhum is never available, so AjustarRibbon keeps both transfer buttons disabled and
    // executarBotao ignores their clicks.
    const ComandoRibbon nenhum{[] { return false; }, [] {}};
    botao("btnEnviarNotaTransferencia", QStringLiteral("Enviar Nota de Transferência"), nenhum);
    botao("btnReceberNotaTransferencia", QStringLiteral("Receber Nota de Transferência"), nenhum);

    // Every tab change re-applies visibility and enabled state. The call right after this applies
    // them once, so the ribbon is already set before the first tab change.
    connect(Ribbon1->abas(), &QTabWidget::currentChanged, this, [this] { AjustarRibbon(); });
    AjustarRibbon();
}

// Maps a site button's object name to its fixed address. The table is built on the first call, and
// an unknown name gives an empty QUrl because QHash::value returns a default-constructed string.
QUrl TFrmQEV::enderecoSite(const QString& botao)
{
    static const QHash<QString, QString> enderecos{
        {QStringLiteral("btnConsultaCNPJ"),
         QStringLiteral("http://www.receita.fazenda.gov.br/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao.asp")},
        {QStringLiteral("btnConsultaCPF"),
         QStringLiteral("http://www.receita.fazenda.gov.br/Aplicacoes/ATCTA/CPF/ConsultaPublica.asp")},
        {QStringLiteral("btnConsultaSPC"), QStringLiteral("https://www.spcbrasil.org.br/spcfiles/login.html")},
        {QStringLiteral("btnConsultaCheckCheck"), QStringLiteral("https://www.checkcheck.com.br/consultas/default.asp")},
    };
    return QUrl(enderecos.value(botao));
}

// Brings button visibility, captions and enabled state into line with the parameters, the session
// and the registered screens. Each setter runs only when the value differs from the current one,
// so repeated calls from tab changes touch only what changed.
void TFrmQEV::AjustarRibbon()
{
    // Returns early if called before montarRibbon has created Ribbon1.
    if (!Ribbon1)
        return;
    const Parametros& p = tParametros();
    const Sessao& s = Sessao::atual();
    // A shop that doesn't manufacture: no raw materials, sets or colours, no production tab;
    // its batches are product deliveries.
    const bool producao = !p.carregado() || p.flag(QStringLiteral("UTILIZAR_PRODUCAO"));
    const bool suporte = ConsoleSuporte::ehLoginSuporte(s);

    auto mostra = [this](const char* nome, bool sim) {
        // mostra compares against isVisibleTo(parent), which is the button's own visibility flag
        // rather than whether its tab is on screen, and it skips names that have no button.
        if (QToolButton* b = Ribbon1->botao(QString::fromLatin1(nome)); b && b->isVisibleTo(b->parentWidget()) != sim)
            b->setVisible(sim);
    };
    for (const char* nome : {"btnMateria", "btnConjuntos", "btnCores", "btnEstofados"})
        mostra(nome, producao);
    mostra("btnEntregaProdutos", !producao);
    // With production off, the whole production tab is hidden, not just its buttons.
    Ribbon1->setAbaVisivel(Ribbon1->aba(QStringLiteral("tabProducao")), producao);
    QToolButton* repasse = Ribbon1->botao(QStringLiteral("btnRelRepasseProducao"));
    const QString textoRepasse = producao ? QStringLiteral("Repasse de Produção") : QStringLiteral("Entrega de Produtos");
    // Only the caption and tooltip change; the button still opens TFrmRelRepasseProducao, and is
    // shown as "Entrega de Produtos" when production is off.
    if (repasse->text() != textoRepasse) {
        repasse->setText(textoRepasse);
        repasse->setToolTip(textoRepasse);
    }

    // The support login's own buttons.
    mostra("btnEmpresas", suporte);
    // JvXPButton22 is visible only for the support login, but whether it is enabled depends on
    // TFrmSuporte being registered.
    if (JvXPButton22->isVisibleTo(Panel1) != suporte)
        JvXPButton22->setVisible(suporte);
    JvXPButton22->setEnabled(telaRegistrada(QStringLiteral("TFrmSuporte")));
    // Button4 is enabled whenever TFrmChat is registered, separately from the ribbon's own chat
    // button.
    Button4->setEnabled(telaRegistrada(QStringLiteral("TFrmChat")));

    // Every button in m_comandos, hidden ones included, is enabled exactly when its command's
    // disponivel returns true at this moment.
    for (auto it = m_comandos.cbegin(); it != m_comandos.cend(); ++it) {
        const bool disponivel = it.value().disponivel();
        if (it.key()->isEnabled() != disponivel)
            it.key()->setEnabled(disponivel);
    }
}

// Enabled state is refreshed only by AjustarRibbon, so availability is checked again at click
// time. A button with no stored command is ignored.
void TFrmQEV::executarBotao(QToolButton* b)
{
    auto it = m_comandos.constFind(b);
    if (it == m_comandos.constEnd() || !it->disponivel())
        return;
    it->executar();
}

// An unregistered name is reported as not yet available. A SqlError or any other std::exception
// thrown while opening becomes an error box and does not propagate out of the click handler.
void TFrmQEV::abrir(const QString& tela)
{
    try {
        if (!telaRegistrada(tela)) {
            showMessage(QStringLiteral("%1 ainda não está disponível nesta versão do Orvalith 4.").arg(tela));
            return;
        }
        // A screen that refuses to open (a right the user lacks) has said so itself.
        abrirTela(tela, this);
    } catch (const SqlError& e) {
        showError(e.message());
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
}

// Returns the dispatcher's result when one is set. Otherwise it returns false for an unregistered
// TFrmCaixa, and true once the screen has been handed to abrir, even if abrir then reports an
// error.
bool TFrmQEV::abrirCaixa()
{
    if (telas().despacho.caixa)
        return telas().despacho.caixa();
    if (!telaRegistrada(QStringLiteral("TFrmCaixa")))
        return false;
    abrir(QStringLiteral("TFrmCaixa"));
    return true;
}

void TFrmQEV::abrirRelMovFinanceiro()
{
    // The ribbon opens the cash-flow report on today's movement.
    abrirRelMovFinanceiroDeHoje(this);
}
