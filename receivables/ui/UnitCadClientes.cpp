/*
 * Edits one customer in new, alter and view mode, over tabs of required data, additional data,
 * references, purchase history and cheques. montar registers each text box in m_textos under its
 * column, so carregar fills them all from one Clientes::ler row and Confirmar builds the saved row
 * from them. The person type sets the labels, the key mask and the digit count a key must reach.
 * The Doc and Doc2 flags hold the last key and state-registration verdicts, set on leaving those
 * boxes and again on confirming. The shown photo is tracked through m_fotos and written on
 * confirm, while cancel restores the files.
 */
#include "UnitCadClientes.h"

#include "ComboBusca.h"
#include "UnitHistoricoCompras.h"

#include "CamposMascarados.h"
#include "Clientes.h"
#include "Clock.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Externos.h"
#include "Helpers.h"
#include "PaginaCampos.h"
#include "ParamIni.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"
#include "UnitCaptura.h"
#include "ValidaDocumentos.h"
#include "WidgetDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString dinheiroTexto(const QVariant& v)
{
    // Formats a stored money value with two decimals for a money box.
    return v.value<Money>().format(2);
}

} // namespace

TFrmCadClientes::TFrmCadClientes(const QString& op, const QString& chave, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadClientes"), op, parent)
    , m_chaveOriginal(chave)
    , m_fotos(programFolder())
{
    definirTitulos(QStringLiteral("Novo Cliente"), QStringLiteral("Alterar Cliente"), QStringLiteral("Ver Cliente"));
    resize(1024, 748);
    // montar must run before carregar, which fills the boxes montar builds and uses the pick lists
    // it loads.
    montar();
    finalizar();
    // Viewing: the tabs stay open, so the purchase history and the cheques can be looked at.
    verSoLeitura({rbPF, rbPJ, PageControl1->findChild<QWidget*>(QStringLiteral("TabSheet1")),
                  PageControl1->findChild<QWidget*>(QStringLiteral("TabSheet2")),
                  PageControl1->findChild<QWidget*>(QStringLiteral("TabSheet3"))});
    carregar();
}

TFrmCadClientes::~TFrmCadClientes()
{
    soltarCampos();
}

void TFrmCadClientes::montar()
{
    auto* raiz = new QVBoxLayout(painelCampos());

    // Person type.
    auto* tipoLinha = new QHBoxLayout;
    rbPF = new QRadioButton(QStringLiteral("Pessoa Física (CPF)"), painelCampos());
    rbPF->setObjectName(QStringLiteral("rbPF"));
    rbPJ = new QRadioButton(QStringLiteral("Pessoa Jurídica (CNPJ)"), painelCampos());
    rbPJ->setObjectName(QStringLiteral("rbPJ"));
    // Clicking a radio goes through escolherTipo, which also clears the key box and resets its
    // mask.
    connect(rbPF, &QRadioButton::clicked, this, [this] { escolherTipo(u'F'); });
    connect(rbPJ, &QRadioButton::clicked, this, [this] { escolherTipo(u'J'); });
    rbPF->installEventFilter(this);
    rbPJ->installEventFilter(this);
    semConferenciaRumoA({rbPF, rbPJ});
    tipoLinha->addWidget(rbPF);
    tipoLinha->addWidget(rbPJ);
    tipoLinha->addStretch();
    raiz->addLayout(tipoLinha);

    PageControl1 = new QTabWidget(painelCampos());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1, 1);

    using Pagina = PaginaCampos;
    // Each page comes back as a PaginaCampos holding its widget w and its grid g.
    auto pagina = [this](const char* nome, const QString& titulo) { return PaginaCampos::nova(PageControl1, nome, titulo); };
    auto colocar = [](Pagina& p, QWidget* rotulo, QWidget* campo) { p.colocar(rotulo, campo); };
    // Builds a text box on a page and registers it in m_textos under its column. A masked box
    // keeps its mask's length and case, while a plain one gets the size limit and uppercase. Its
    // label is named lbl plus the box name after its first three characters, so edtCpf_Cnpj gets
    // lblCpf_Cnpj, which is how the labels below are found again.
    auto textoEm = [&](Pagina& p, QWidget* pai, const char* nome, const QString& rotulo, const char* coluna, int tamanho,
                       const QString& mascara = {}) {
        QLineEdit* e = CamposMascarados::novaCaixa(pai, mascara);
        e->setObjectName(QString::fromLatin1(nome));
        if (mascara.isEmpty()) {
            e->setMaxLength(tamanho);
            maiusculas(e);
        }
        auto* l = new QLabel(rotulo, pai);
        l->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(nome).mid(3));
        colocar(p, l, e);
        m_textos.insert(QString::fromLatin1(coluna), e);
        return e;
    };
    auto data = [&](Pagina& p, QWidget* pai, const char* nome, const QString& rotulo) {
        auto* e = new DataEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        colocar(p, new QLabel(rotulo, pai), e);
        return e;
    };
    auto dinheiro = [&](Pagina& p, QWidget* pai, const char* nome, const QString& rotulo) {
        auto* e = new DinheiroEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        e->setText(QStringLiteral("0,00"));
        colocar(p, new QLabel(rotulo, pai), e);
        return e;
    };

    // ---- Dados Necessários
    Pagina p1 = pagina("TabSheet1", QStringLiteral("Dados Necessários"));
    pnlDadosNecessarios = new QFrame(p1.w);
    pnlDadosNecessarios->setObjectName(QStringLiteral("pnlDadosNecessarios"));
    p1.g->addWidget(pnlDadosNecessarios, 0, 0);
    // The required fields sit in their own frame, which escolherTipo and carregar enable.
    Pagina dn{pnlDadosNecessarios, new QGridLayout(pnlDadosNecessarios)};
    // The key box is the ID_CLIENTE column; escolherTipo swaps its mask between CPF and CNPJ.
    edtCpf_Cnpj = textoEm(dn, pnlDadosNecessarios, "edtCpf_Cnpj", QStringLiteral("CPF:"), "ID_CLIENTE", 18, CamposMascarados::Cpf);
    lblCpf_Cnpj = pnlDadosNecessarios->findChild<QLabel*>(QStringLiteral("lblCpf_Cnpj"));
    // Filtered so leaving it runs sairChave.
    edtCpf_Cnpj->installEventFilter(this);
    textoEm(dn, pnlDadosNecessarios, "edtNome", QStringLiteral("Nome Completo:"), "NOME", 90);
    lblNome = pnlDadosNecessarios->findChild<QLabel*>(QStringLiteral("lblNome"));
    // When editing of the name ends, it is copied to the header labels of the additional-data and
    // reference tabs.
    connect(texto("NOME"), &QLineEdit::editingFinished, this, [this] {
        lblCliente1->setText(texto("NOME")->text());
        lblCliente2->setText(texto("NOME")->text());
    });
    textoEm(dn, pnlDadosNecessarios, "edtRG_InscEst", QStringLiteral("RG:"), "RG_INSC_EST", 20);
    lblRG_InscEst = pnlDadosNecessarios->findChild<QLabel*>(QStringLiteral("lblRG_InscEst"));
    texto("RG_INSC_EST")->installEventFilter(this);
    textoEm(dn, pnlDadosNecessarios, "edtOrgExped", QStringLiteral("Órgão Expedidor:"), "ORG_EXP", 6);
    edtDataExped = data(dn, pnlDadosNecessarios, "edtDataExped", QStringLiteral("Data da Expedição:"));
    textoEm(dn, pnlDadosNecessarios, "edtContato", QStringLiteral("Contato:"), "CONTATO", 20);
    textoEm(dn, pnlDadosNecessarios, "edtNomeFantasia", QStringLiteral("Nome Fantasia:"), "NOME_FANTASIA", 50);
    edtLimiteCredito = dinheiro(dn, pnlDadosNecessarios, "edtLimiteCredito",
                                QStringLiteral("Limite de Crédito: (Preencha com Valor R$ 0,00 para Limite Total)   ->   R$ "));
    edtLimiteCredito->setProperty("rotulo", QStringLiteral("Limite de Crédito"));
    edtLimiteCredito->setColuna(QStringLiteral("CLIENTE"), QStringLiteral("LIMITE"));
    edtDataCadastro = data(dn, pnlDadosNecessarios, "edtDataCadastro", QStringLiteral("Data de Cadastro:"));
    // The registration date and the two list dates take focus only by click, so Tab skips them.
    edtDataCadastro->setFocusPolicy(Qt::ClickFocus);
    chkSPC = new QCheckBox(QStringLiteral("CLIENTE NO SPC"), pnlDadosNecessarios);
    chkSPC->setObjectName(QStringLiteral("chkSPC"));
    chkSPC->setFocusPolicy(Qt::ClickFocus);
    ShapeSPC = new QFrame(pnlDadosNecessarios);
    ShapeSPC->setObjectName(QStringLiteral("ShapeSPC"));
    ShapeSPC->setMinimumSize(24, 24);
    // The swatch beside the checkbox follows its state; the call below paints the unchecked colour
    // before any record is loaded.
    auto corSPC = [this](bool marcado) {
        ShapeSPC->setStyleSheet(marcado ? QStringLiteral("background: #FF4A4A;") : QStringLiteral("background: #AEFFAE;"));
    };
    connect(chkSPC, &QCheckBox::toggled, this, corSPC);
    corSPC(false);
    colocar(dn, new QLabel(pnlDadosNecessarios), chkSPC);
    colocar(dn, new QLabel(pnlDadosNecessarios), ShapeSPC);
    edtDataInclusao = data(dn, pnlDadosNecessarios, "edtDataInclusao", QStringLiteral("Inclusão em:"));
    edtDataInclusao->setFocusPolicy(Qt::ClickFocus);
    edtDataRetirada = data(dn, pnlDadosNecessarios, "edtDataRetirada", QStringLiteral("Retirada em:"));
    edtDataRetirada->setFocusPolicy(Qt::ClickFocus);
    lblCodCliente = new QLabel(pnlDadosNecessarios);
    lblCodCliente->setObjectName(QStringLiteral("lblCodCliente"));
    colocar(dn, new QLabel(QStringLiteral("CÓDIGO DO CLIENTE:"), pnlDadosNecessarios), lblCodCliente);
    lblUsuario = new QLabel(pnlDadosNecessarios);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    colocar(dn, new QLabel(QStringLiteral("USUÁRIO RESPONSAVEL:"), pnlDadosNecessarios), lblUsuario);

    auto* fotoCol = new QVBoxLayout;
    Foto = new QLabel(p1.w);
    Foto->setObjectName(QStringLiteral("Foto"));
    Foto->setFixedSize(200, 200);
    Foto->setAlignment(Qt::AlignCenter);
    Foto->setFrameShape(QFrame::Box);
    btnAlterarImg = new QPushButton(QStringLiteral("Capturar Foto"), p1.w);
    btnAlterarImg->setObjectName(QStringLiteral("btnAlterarImg"));
    // Capture stays off until sairChave finds a usable key, and deletion until a stored photo is
    // loaded or one is captured.
    btnAlterarImg->setEnabled(false);
    btnAlterarImg->setAutoDefault(false);
    btnExcluirImg = new QPushButton(QStringLiteral("Excluir Foto"), p1.w);
    btnExcluirImg->setObjectName(QStringLiteral("btnExcluirImg"));
    btnExcluirImg->setEnabled(false);
    btnExcluirImg->setAutoDefault(false);
    connect(btnAlterarImg, &QPushButton::clicked, this, &TFrmCadClientes::CapturarFoto);
    connect(btnExcluirImg, &QPushButton::clicked, this, &TFrmCadClientes::ExcluirFoto);
    fotoCol->addWidget(Foto);
    fotoCol->addWidget(btnAlterarImg);
    fotoCol->addWidget(btnExcluirImg);
    // The consultation pages open in the desktop's browser.
    struct Consulta {
        const char* nome;
        const char* texto;
        const char* endereco;
    };
    // Each entry gives the button's object name, caption and the page it opens; the buttons take
    // focus only by click and are not auto-default, so Enter in the form does not open a browser.
    static const Consulta consultas[] = {
        {"btnConsultaCNPJ", "Consulta CNPJ - Receita Federal",
         "http://www.receita.fazenda.gov.br/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao.asp"},
        {"btnConsultaCPF", "Consulta CPF - Receita Federal",
         "http://www.receita.fazenda.gov.br/Aplicacoes/ATCTA/CPF/ConsultaPublica.asp"},
        {"btnConsultaSPC", "Consulta SPC Brasil", "https://servicos.spc.org.br/spcfiles/login.html"},
        {"btnConsultaCheck", "Consulta Check Check", "https://www.checkcheck.com.br/consultas/default.asp"},
    };
    for (const Consulta& c : consultas) {
        auto* b = new QPushButton(QString::fromUtf8(c.texto), p1.w);
        b->setObjectName(QString::fromLatin1(c.nome));
        b->setFocusPolicy(Qt::ClickFocus);
        b->setAutoDefault(false);
        const QUrl url(QString::fromLatin1(c.endereco));
        // The address is captured by value, so each button keeps its own page after the loop ends.
        connect(b, &QPushButton::clicked, this, [url] { abrirEndereco(url); });
        fotoCol->addWidget(b);
    }
    fotoCol->addStretch();
    p1.g->addLayout(fotoCol, 0, 1);
    auto* nota = new QPlainTextEdit(p1.w);
    nota->setObjectName(QStringLiteral("mmNota"));
    nota->setReadOnly(true);
    nota->setFocusPolicy(Qt::NoFocus);
    nota->setMaximumHeight(48);
    nota->setPlainText(QStringLiteral("Obs.: As vendas efetuadas sem o cumprimento correto deste procedimento de cadastro, no caso "
                                      "de não pagamento pelo cliente, será atribuída toda a\n"
                                      "          responsabilidade ao funcionário que efetuou a venda."));
    p1.g->addWidget(nota, 1, 0, 1, 2);

    // ---- Dados Adicionais
    Pagina p2 = pagina("TabSheet2", QStringLiteral("Dados Adicionais"));
    lblCliente1 = new QLabel(p2.w);
    lblCliente1->setObjectName(QStringLiteral("lblCliente1"));
    colocar(p2, new QLabel(p2.w), lblCliente1);
    colocar(p2, new QLabel(p2.w), new QLabel(p2.w));
    textoEm(p2, p2.w, "edtEndereco", QStringLiteral("Endereço:"), "ENDERECO", 100);
    textoEm(p2, p2.w, "edtComplem", QStringLiteral("Bairro:"), "COMPLEMENTO", 20);
    textoEm(p2, p2.w, "edtCidade", QStringLiteral("Cidade:"), "CIDADE", 30);
    // The state box is filtered so leaving it re-runs the state registration check.
    textoEm(p2, p2.w, "edtUF", QStringLiteral("Estado:"), "ESTADO", 2)->installEventFilter(this);
    textoEm(p2, p2.w, "edtCEP", QStringLiteral("CEP:"), "CEP", 9, CamposMascarados::Cep);
    textoEm(p2, p2.w, "edtFone1", QStringLiteral("Telefone (1):"), "FONE_1", 13, CamposMascarados::Fone);
    textoEm(p2, p2.w, "edtFone2", QStringLiteral("Telefone (2):"), "FONE_2", 13, CamposMascarados::Fone);
    textoEm(p2, p2.w, "edtFax", QStringLiteral("Fax:"), "FAX", 13, CamposMascarados::Fone);
    textoEm(p2, p2.w, "edtRamal", QStringLiteral("Ramal:"), "RAMAL", 5);
    cbRepresentante = new QComboBox(p2.w);
    cbRepresentante->setObjectName(QStringLiteral("cbRepresentante"));
    colocar(p2, new QLabel(QStringLiteral("Vendedor Responsavel:"), p2.w), cbRepresentante);
    textoEm(p2, p2.w, "edtObs", QStringLiteral("Observações:"), "OBSERVACAO", 250);
    edtDataNasc = data(p2, p2.w, "edtDataNasc", QStringLiteral("Nascimento:"));
    textoEm(p2, p2.w, "edtNacionalidade", QStringLiteral("Nacionalidade:"), "NACIONALIDADE", 30);
    textoEm(p2, p2.w, "edtNaturalidade", QStringLiteral("Naturalidade:"), "NATURALIDADE", 30);
    textoEm(p2, p2.w, "edtEstadoCivil", QStringLiteral("Estado Civil:"), "EST_CIVIL", 20);
    textoEm(p2, p2.w, "edtProfissao", QStringLiteral("Profissão:"), "PROFISSAO", 30);
    textoEm(p2, p2.w, "edtEmpresa", QStringLiteral("Empresa:"), "EMPRESA", 30);
    textoEm(p2, p2.w, "edtCargo", QStringLiteral("Cargo:"), "CARGO", 30);
    textoEm(p2, p2.w, "edtEnderecoTrabalho", QStringLiteral("Endereço de Trabalho:"), "END_TRABALHO", 90);
    edtRenda = dinheiro(p2, p2.w, "edtRenda", QStringLiteral("Renda: R$"));
    edtRenda->setColuna(QStringLiteral("CLIENTE"), QStringLiteral("RENDA"));
    textoEm(p2, p2.w, "edtNomedoPai", QStringLiteral("Nome do Pai:"), "PAI", 90);
    textoEm(p2, p2.w, "edtNomedaMae", QStringLiteral("Nome da Mãe:"), "MAE", 90);
    textoEm(p2, p2.w, "edtNomedoConjuge", QStringLiteral("Nome do Cônjuge:"), "CONJUGE", 90);
    textoEm(p2, p2.w, "edtCpfdoConjuge", QStringLiteral("CPF do Cônjuge:"), "CPF_CONJUGE", 14, CamposMascarados::Cpf);
    edtDataNascConjuge = data(p2, p2.w, "edtDataNascConjuge", QStringLiteral("Data de Nascimento do Cônjuge:"));
    chkCasaPropria = new QCheckBox(QStringLiteral("Possui Casa Própria"), p2.w);
    chkCasaPropria->setObjectName(QStringLiteral("chkCasaPropria"));
    colocar(p2, new QLabel(p2.w), chkCasaPropria);
    edtAluguel = dinheiro(p2, p2.w, "edtAluguel", QStringLiteral("Valor do Aluguel: R$"));
    edtAluguel->setColuna(QStringLiteral("CLIENTE"), QStringLiteral("ALUGUEL"));
    // Owning a home disables the rent box; clearing the checkbox re-enables it and moves the focus
    // there.
    connect(chkCasaPropria, &QCheckBox::toggled, this, [this](bool marcado) {
        edtAluguel->setEnabled(!marcado);
        if (!marcado)
            edtAluguel->setFocus();
    });

    // ---- Referências
    Pagina p3 = pagina("TabSheet3", QStringLiteral("Referências"));
    lblCliente2 = new QLabel(p3.w);
    lblCliente2->setObjectName(QStringLiteral("lblCliente2"));
    colocar(p3, new QLabel(p3.w), lblCliente2);
    colocar(p3, new QLabel(p3.w), new QLabel(p3.w));
    // Builds numbered boxes: for i = 2 the company box is edtRefEmpresa2 on column REF_COM_2, with
    // its phone on REF_COM_2_FONE. Each temporary QByteArray lives until textoEm has copied the
    // names.
    for (int i = 1; i <= 3; ++i) {
        const QByteArray n = QByteArray::number(i);
        textoEm(p3, p3.w, ("edtRefEmpresa" + n).constData(), QStringLiteral("Empresa %1:").arg(i), ("REF_COM_" + n).constData(), 90);
        textoEm(p3, p3.w, ("edtRefEmpresaTel" + n).constData(), QStringLiteral("Telefone:"),
                ("REF_COM_" + n + "_FONE").constData(), 13, CamposMascarados::Fone);
    }
    // Same scheme for two bank references, on REF_BANC_1 and REF_BANC_2 and their _FONE columns.
    for (int i = 1; i <= 2; ++i) {
        const QByteArray n = QByteArray::number(i);
        textoEm(p3, p3.w, ("edtRefBanco" + n).constData(), QStringLiteral("Banco %1:").arg(i), ("REF_BANC_" + n).constData(), 90);
        textoEm(p3, p3.w, ("edtRefBancoTel" + n).constData(), QStringLiteral("Telefone:"),
                ("REF_BANC_" + n + "_FONE").constData(), 13, CamposMascarados::Fone);
    }
    chkClienteLoja = new QCheckBox(QStringLiteral("Cliente da Loja"), p3.w);
    chkClienteLoja->setObjectName(QStringLiteral("chkClienteLoja"));
    // The guarantor picker is live only while the store-customer box is checked.
    cbCliente = new ComboBusca(p3.w);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    cbCliente->setEnabled(false);
    colocar(p3, chkClienteLoja, cbCliente);
    textoEm(p3, p3.w, "edtNomeAval", QStringLiteral("Nome do Aval:"), "AVAL", 90);
    textoEm(p3, p3.w, "edtEnderecoAval", QStringLiteral("Endereço:"), "AVAL_ENDERECO", 90);
    textoEm(p3, p3.w, "edtBairroAval", QStringLiteral("Bairro:"), "AVAL_BAIRRO", 30);
    textoEm(p3, p3.w, "edtCidadeAval", QStringLiteral("Cidade:"), "AVAL_CIDADE", 50);
    textoEm(p3, p3.w, "edtCNPJ_CPFAval", QStringLiteral("CNPJ / CPF:"), "AVAL_CPF", 18);
    textoEm(p3, p3.w, "edtRGAval", QStringLiteral("RG / Inscrição Estadual:"), "AVAL_RG", 20);
    textoEm(p3, p3.w, "edtOrgExpAval", QStringLiteral("Órgão Emissor:"), "AVAL_ORG_EXP", 6);
    textoEm(p3, p3.w, "edtProfissaoAval", QStringLiteral("Profissão:"), "AVAL_PROFISSAO", 30);
    textoEm(p3, p3.w, "edtTelAval", QStringLiteral("Telefone:"), "AVAL_FONE", 13, CamposMascarados::Fone);
    textoEm(p3, p3.w, "edtEmpresaAval", QStringLiteral("Empresa:"), "AVAL_EMPRESA", 90);
    textoEm(p3, p3.w, "edtEnderecoTrabAval", QStringLiteral("Endereço de Trabalho:"), "AVAL_END_TRABALHO", 90);
    // Checking makes the guarantor a store customer picked from the list; activating an entry
    // copies that customer's data into the guarantor boxes.
    connect(chkClienteLoja, &QCheckBox::toggled, this, &TFrmCadClientes::clienteDaLoja);
    connect(cbCliente, &QComboBox::activated, this, &TFrmCadClientes::escolherAvalista);

    {
        Pagina p4 = pagina("TabSheet4", QStringLiteral("Histórico de Compras"));
        historicoCompras = new HistoricoComprasCliente(p4.w);
        p4.g->addWidget(historicoCompras, 0, 0);
    }
    pagina("TabSheet5", QStringLiteral("Histórico de Cheques"));

    // Pick lists.
    try {
        // Blank first item: a customer with no salesperson shows index 0 and saves a null
        // ID_FUNCIONARIO.
        cbRepresentante->addItem(QString(), QString());
        for (const Clientes::Escolha& v : Clientes::vendedores())
            cbRepresentante->addItem(v.nome, v.chave);
        // The customers by name, read a page at a time as the list is scrolled or a name typed.
        ListaBusca l;
        l.select = Clientes::avalistas();
        l.texto = [](const Sql& q) { return q.text(QStringLiteral("ORDEM")); };
        l.linhaVazia = true;
        cbCliente->abrir(l);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

namespace {
// The eleven guarantor columns a customer of the store fills, and where they come from.
const QList<QPair<QString, QString>>& colunasAval()
{
    // Each pair maps a guarantor column to the customer column escolherAvalista copies it from,
    // and clienteDaLoja locks the same eleven boxes.
    static const QList<QPair<QString, QString>> c = {
        {"AVAL", "NOME"}, {"AVAL_ENDERECO", "ENDERECO"}, {"AVAL_BAIRRO", "COMPLEMENTO"}, {"AVAL_CIDADE", "CIDADE"},
        {"AVAL_CPF", "ID_CLIENTE"}, {"AVAL_RG", "RG_INSC_EST"}, {"AVAL_ORG_EXP", "ORG_EXP"},
        {"AVAL_PROFISSAO", "PROFISSAO"}, {"AVAL_FONE", "FONE_1"}, {"AVAL_EMPRESA", "EMPRESA"},
        {"AVAL_END_TRABALHO", "END_TRABALHO"}};
    return c;
}
} // namespace

void TFrmCadClientes::clienteDaLoja(bool marcado)
{
    // With a store customer as guarantor, the eleven boxes are filled from the picker and locked
    // against typing; unchecking unlocks them and sets the picker to its blank row but leaves
    // their text.
    cbCliente->setEnabled(marcado);
    for (const auto& [coluna, origem] : colunasAval())
        texto(coluna)->setEnabled(!marcado);
    if (marcado) {
        // The picker gets the focus only when the References tab, index 2, is open, so loading a
        // record while another tab shows does not jump there.
        if (PageControl1->currentIndex() == 2)
            cbCliente->setFocus();
    } else {
        cbCliente->setCurrentIndex(0);
    }
}

void TFrmCadClientes::escolherAvalista(int indice)
{
    // The blank row has an empty key, so no record is read before the boxes are written from d; a
    // failed read returns with the boxes untouched.
    const QString chave = cbCliente->itemData(indice).toString();
    Clientes::Dados d;
    if (!chave.isEmpty()) {
        try {
            d = Clientes::ler(chave);
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
    }
    for (const auto& [coluna, origem] : colunasAval())
        texto(coluna)->setText(d.value(origem).toString());
}

// Anything other than a checked company radio counts as a natural person, including neither being
// checked.
QChar TFrmCadClientes::tipo() const
{
    return rbPJ->isChecked() ? u'J' : u'F';
}

// Switching the type relabels the name, key and registration boxes, swaps the key mask and clears
// the key, since the digits of one kind do not fit the other's mask; it then opens the first tab
// on the key box.
void TFrmCadClientes::escolherTipo(QChar t)
{
    const bool pj = t == u'J';
    rbPJ->setChecked(pj);
    rbPF->setChecked(!pj);
    lblNome->setText(pj ? QStringLiteral("Razão Social:") : QStringLiteral("Nome Completo:"));
    lblCpf_Cnpj->setText(pj ? QStringLiteral("CNPJ:") : QStringLiteral("CPF:"));
    lblRG_InscEst->setText(pj ? QStringLiteral("Inscrição Estadual:") : QStringLiteral("RG:"));
    edtCpf_Cnpj->setInputMask(pj ? CamposMascarados::Cnpj : CamposMascarados::Cpf);
    PaginaCampos::larguraDoConteudo(edtCpf_Cnpj);
    edtCpf_Cnpj->clear();
    pnlDadosNecessarios->setEnabled(true);
    PageControl1->setCurrentIndex(0);
    edtCpf_Cnpj->setFocus();
}

// Keeps only the digits of the masked text, dropping separators and unfilled mask positions.
QString TFrmCadClientes::digitosChave() const
{
    QString d;
    for (const QChar c : edtCpf_Cnpj->text())
        if (c.isDigit())
            d += c;
    return d;
}

QString TFrmCadClientes::chaveDigitada() const
{
    const QString d = digitosChave();
    // A key counts only when complete: 11 digits for a natural person, 14 for a company, returned
    // formatted. Example: a CPF box with 10 digits typed gives an empty QString, which leaves
    // photo capture off and fails confirmation.
    return d.size() == (tipo() == u'J' ? 14 : 11) ? Clientes::formatarChave(d) : QString();
}

bool TFrmCadClientes::chaveValida() const
{
    const QString d = digitosChave();
    // Validates the digits with the CPF or CNPJ check of the current type.
    return tipo() == u'J' ? qev::Valida_CNPJ(d) : qev::Valida_CPF(d);
}

bool TFrmCadClientes::inscricaoValida() const
{
    // The state registration is checked against the state typed on the additional-data tab.
    return qev::ChkInscEstadual(texto("RG_INSC_EST")->text(), texto("ESTADO")->text());
}

void TFrmCadClientes::mostrarFoto(const QString& caminho)
{
    // m_fotoMostrada records the file actually shown, which Confirmar hands to m_fotos.gravar. An
    // unreadable file falls back to the placeholder and clears it, and if even the placeholder
    // cannot be loaded, the label is emptied.
    m_fotoMostrada = caminho;
    QPixmap p(caminho.isEmpty() ? m_fotos.semFoto() : caminho);
    if (p.isNull() && !caminho.isEmpty()) {
        m_fotoMostrada.clear();
        p = QPixmap(m_fotos.semFoto());
    }
    if (p.isNull())
        Foto->clear();
    else
        Foto->setPixmap(p.scaled(Foto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFrmCadClientes::sairChave()
{
    // A key not yet typed is no wrong key: the form may be filled in another order, and the
    // confirmation refuses it if it is still blank then.
    const bool digitada = CamposMascarados::temDigito(edtCpf_Cnpj->text());
    // With VERIF_CPF_CNPJ on, a typed key is validated and Doc keeps the verdict; an invalid key
    // drops the shown photo and disables capture and deletion.
    if (tParametros().flag(QStringLiteral("VERIF_CPF_CNPJ")) && digitada) {
        if (chaveValida()) {
            Doc = true;
            btnAlterarImg->setEnabled(true);
        } else {
            Doc = false;
            btnAlterarImg->setEnabled(false);
            btnAlterarImg->setAutoDefault(false);
            mostrarFoto({});
            btnExcluirImg->setEnabled(false);
            showMessage(tipo() == u'J' ? QStringLiteral("CNPJ Inválido!") : QStringLiteral("CPF Inválido!"));
        }
    } else {
        // The photo files are named after the whole key.
        const bool completa = !chaveDigitada().isEmpty();
        btnAlterarImg->setEnabled(completa);
        if (!completa) {
            mostrarFoto({});
            btnExcluirImg->setEnabled(false);
        }
    }
}

void TFrmCadClientes::sairInscricao()
{
    // A registration not yet typed is judged on confirmation, not on leaving its box.
    if (!tParametros().flag(QStringLiteral("VERIF_IE")) || texto("ESTADO")->text().trimmed().isEmpty() || tipo() != u'J'
        || texto("RG_INSC_EST")->text().trimmed().isEmpty())
        return;
    // Only companies get here, with VERIF_IE on and both the state and the registration typed;
    // Doc2 keeps the verdict for Confirmar.
    if (inscricaoValida()) {
        Doc2 = true;
    } else {
        Doc2 = false;
        showMessage(QStringLiteral("Inscrição Estadual Inválida!"));
    }
}

bool TFrmCadClientes::eventFilter(QObject* o, QEvent* e)
{
    // Leaving the key box, the registration box or the state box re-runs the matching check.
    if (saindoDaCaixa(e)) {
        if (o == edtCpf_Cnpj)
            sairChave();
        else if (o == texto("RG_INSC_EST") || o == texto("ESTADO"))
            sairInscricao();
    } else if (e->type() == QEvent::KeyPress && (o == rbPF || o == rbPJ)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // F or J on either radio chooses the type directly and is consumed.
        if (k == Qt::Key_F || k == Qt::Key_J) {
            escolherTipo(k == Qt::Key_J ? u'J' : u'F');
            return true;
        }
    }
    return EditForm::eventFilter(o, e);
}

void TFrmCadClientes::carregar()
{
    // The registration date defaults to today and is overwritten by the stored one when altering
    // or viewing.
    edtDataCadastro->setData(Clock::today());
    if (OP() == QLatin1String("I")) {
        try {
            lblCodCliente->setText(Clientes::proximoCodigo());
        } catch (const SqlError& e) {
            showError(e.message());
        }
        // The default type comes from PADRAO_CNPJ: N gives a natural person, any other value a
        // company.
        escolherTipo(tParametros().text(QStringLiteral("PADRAO_CNPJ")) == QLatin1String("N") ? u'F' : u'J');
        lblUsuario->setText(Sessao::atual().usuario);
        mostrarFoto({});
        return;
    }
    if (OP() != QLatin1String("A") && OP() != QLatin1String("V"))
        return;

    Clientes::Dados d;
    try {
        d = Clientes::ler(m_chaveOriginal);
        // The row as read is kept for Clientes::alterar, together with the new values.
        m_lido = d;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    lblUsuario->setText(d.value("USUARIO").toString());
    lblCodCliente->setText(d.value("COD_CLIENTE").toString());
    // Stored documents count as valid until the key or the registration is changed; Confirmar
    // re-checks only what changed.
    Doc = Doc2 = true;
    pnlDadosNecessarios->setEnabled(true);
    const bool pj = d.value("TIPO_PESSOA").toString() == QLatin1String("J");
    // escolherTipo clears the key box, so it must run before the loop below refills every
    // registered box.
    escolherTipo(pj ? u'J' : u'F');
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it)
        mostrarGuardado(it.value(), d.value(it.key()).toString());
    // The registration and state as loaded; Confirmar compares against them to decide whether Doc2
    // must be re-checked.
    m_rgOriginal = texto("RG_INSC_EST")->text();
    m_ufOriginal = texto("ESTADO")->text();
    edtDataCadastro->setData(d.value("DATA_CADASTRO").toDate());
    edtDataExped->setData(d.value("DATA_EXPED").toDate());
    edtDataNasc->setData(d.value("DATA_NASCIMENTO").toDate());
    edtDataNascConjuge->setData(d.value("DATA_NASCIMENTO_CONJUGE").toDate());
    edtDataInclusao->setData(d.value("INCLUSAO_SPC").toDate());
    edtDataRetirada->setData(d.value("RETIRADA_SPC").toDate());
    edtLimiteCredito->setText(dinheiroTexto(d.value("LIMITE")));
    edtRenda->setText(dinheiroTexto(d.value("RENDA")));
    chkSPC->setChecked(d.value("SPC").toString() == QLatin1String("S"));
    // Checking the box runs clienteDaLoja, which locks the guarantor boxes; the stored guarantor
    // key is then selected in the picker and written to AVAL_CPF.
    if (d.value("AVAL_CLIENTE_LOJA").toString() == QLatin1String("S")) {
        const QString aval = d.value("AVAL_CPF").toString();
        chkClienteLoja->setChecked(true);
        cbCliente->escolherChave(aval);
        texto("AVAL_CPF")->setText(aval);
    } else {
        chkClienteLoja->setChecked(false);
        cbCliente->setCurrentIndex(0);
        // Set explicitly because setChecked(false) on an unchecked box emits no toggled signal, so
        // clienteDaLoja would not run.
        cbCliente->setEnabled(false);
    }
    if (d.value("CASA_PROPRIA").toString() == QLatin1String("S")) {
        chkCasaPropria->setChecked(true);
        // With a home owned, the rent shows zero and stays locked, matching what Confirmar saves.
        edtAluguel->setText(QStringLiteral("0,00"));
        edtAluguel->setEnabled(false);
    } else {
        chkCasaPropria->setChecked(false);
        edtAluguel->setEnabled(true);
        edtAluguel->setText(dinheiroTexto(d.value("ALUGUEL")));
    }
    // An unknown or empty salesperson key falls back to the blank item.
    cbRepresentante->setCurrentIndex(qMax(0, cbRepresentante->findData(d.value("ID_FUNCIONARIO").toString())));
    lblCliente1->setText(d.value("NOME").toString());
    lblCliente2->setText(d.value("NOME").toString());
    // A stored photo is shown only from this program's own photo folder; anything else,
    // or a file that can't be read, shows the placeholder.
    const QString foto = d.value("FOTO").toString();
    const QString seguro = m_fotos.caminhoSeguro(foto);
    mostrarFoto(seguro);
    // Deletion is offered whenever a photo is stored, even when only the placeholder could be
    // shown.
    btnExcluirImg->setEnabled(!foto.trimmed().isEmpty());
    historicoCompras->carregar(m_chaveOriginal);
    texto("NOME")->setFocus();
    // Viewing always opens on the first tab.
    if (OP() == QLatin1String("V"))
        PageControl1->setCurrentIndex(0);
}

void TFrmCadClientes::CapturarFoto()
{
    // Nothing happens until the key is complete.
    const QString d = Clientes::digitos(chaveDigitada());
    if (d.isEmpty())
        return;
    const QString pasta = programFolder();
    const QString base = QDir(pasta).filePath(d);
    TFrmCaptura captura(this);
    // The camera writes base.bmp, which ConverteParaJpeg turns into base.jpg before m_fotos takes
    // it over; any failure along the way leaves the shown photo as it was.
    captura.Camera->FichierImage = base + QStringLiteral(".bmp");
    if (openModal(&captura) != QDialog::Accepted)
        return;
    if (!captura.Camera->CaptureImageDisque() || !qev::ConverteParaJpeg(base))
        return;
    if (m_fotos.guardarCaptura(d, base + QStringLiteral(".jpg"))) {
        mostrarFoto(m_fotos.atual(d));
        btnExcluirImg->setEnabled(true);
    }
}

void TFrmCadClientes::ExcluirFoto()
{
    // Only the shown picture changes here; the stored photo follows when Confirmar writes what is
    // shown.
    mostrarFoto({});
    btnExcluirImg->setEnabled(false);
}

void TFrmCadClientes::reject()
{
    // Cancel puts the photo files back as they were when the form opened.
    if (!confirmado())
        m_fotos.cancelar();
    EditForm::reject();
}

void TFrmCadClientes::Confirmar()
{
    if (OP() != QLatin1String("I") && OP() != QLatin1String("A"))
        return;
    const bool verifDoc = tParametros().flag(QStringLiteral("VERIF_CPF_CNPJ"));
    const bool verifIE = tParametros().flag(QStringLiteral("VERIF_IE"));
    const bool pj = tipo() == u'J';
    const QString chave = chaveDigitada();
    // A new customer always counts as a changed key, so it is validated and checked for
    // duplicates.
    const bool chaveMudou = OP() == QLatin1String("I") || chave != m_chaveOriginal;
    // The checks look at the boxes as they are now, not only as they were when last left.
    if (chaveMudou)
        Doc = chaveValida();
    if (texto("RG_INSC_EST")->text() != m_rgOriginal || texto("ESTADO")->text() != m_ufOriginal
        || OP() == QLatin1String("I"))
        Doc2 = pj && inscricaoValida();
    const QString rg = texto("RG_INSC_EST")->text().trimmed();

    if (texto("NOME")->text().trimmed().isEmpty()) {
        falha(texto("NOME"), QStringLiteral("Cliente Inválido!"));
        return;
    }
    // A blank or incomplete key is refused for either type; with VERIF_CPF_CNPJ on, an invalid one
    // is refused too.
    if (!pj && ((verifDoc && (chave.isEmpty() || !Doc)) || chave.isEmpty())) {
        PageControl1->setCurrentIndex(0);
        falha(edtCpf_Cnpj, QStringLiteral("CPF Inválido!"));
        return;
    }
    if (pj && ((verifDoc && (chave.isEmpty() || !Doc)) || chave.isEmpty())) {
        PageControl1->setCurrentIndex(0);
        falha(edtCpf_Cnpj, QStringLiteral("CNPJ Inválido!"));
        return;
    }
    if (!pj && rg.isEmpty()) {
        PageControl1->setCurrentIndex(0);
        falha(texto("RG_INSC_EST"), QStringLiteral("Número do R.G. Inválido!"));
        return;
    }
    // A blank registration is always refused, and a company's invalid one only with VERIF_IE on.
    // The blank case for a natural person was caught just above with its own message.
    if ((verifIE && pj && (rg.isEmpty() || !Doc2)) || rg.isEmpty()) {
        PageControl1->setCurrentIndex(0);
        falha(texto("RG_INSC_EST"), QStringLiteral("Inscrição Estadual Inválida!"));
        return;
    }
    if (verifIE && texto("ESTADO")->text().trimmed().isEmpty()) {
        PageControl1->setCurrentIndex(1);
        falha(texto("ESTADO"), QStringLiteral("Estado Inválido!"));
        return;
    }
    const QString duplicada = QStringLiteral("Este CPF/CNPJ Já Está Cadastrado ou Já Foi Excluído do Sistema!");
    try {
        // The duplicate check runs only when the key is new or changed, so an alteration that
        // keeps its key is not refused as its own duplicate.
        if (chaveMudou && Clientes::existe(chave)) {
            PageControl1->setCurrentIndex(0);
            falha(edtCpf_Cnpj, duplicada);
            return;
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }

    // Money boxes that don't hold a number stop the save.
    for (DinheiroEdit* m : {edtLimiteCredito, edtRenda, edtAluguel}) {
        // A disabled rent box is skipped because its value is not saved.
        if (m->isEnabled() && !m->text().trimmed().isEmpty() && !m->valor()) {
            falha(m, QStringLiteral("'%1' não é um valor válido!").arg(m->text()));
            return;
        }
    }

    Clientes::Dados d;
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it)
        d.insert(it.key(), it.value()->inputMask().isEmpty() ? it.value()->text() : CamposMascarados::valor(it.value()));
    // Replaces the masked key from the loop with the formatted key from chaveDigitada.
    d.insert("ID_CLIENTE", chave);
    d.insert("TIPO_PESSOA", QString(tipo()));
    d.insert("DATA_CADASTRO", edtDataCadastro->data());
    d.insert("DATA_EXPED", edtDataExped->data());
    d.insert("DATA_NASCIMENTO", edtDataNasc->data());
    d.insert("DATA_NASCIMENTO_CONJUGE", edtDataNascConjuge->data());
    d.insert("INCLUSAO_SPC", edtDataInclusao->data());
    d.insert("RETIRADA_SPC", edtDataRetirada->data());
    d.insert("SPC", chkSPC->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    d.insert("CASA_PROPRIA", chkCasaPropria->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    d.insert("AVAL_CLIENTE_LOJA", chkClienteLoja->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    d.insert("LIMITE", QVariant::fromValue(edtLimiteCredito->valor().value_or(Money())));
    d.insert("RENDA", QVariant::fromValue(edtRenda->valor().value_or(Money())));
    d.insert("ALUGUEL", QVariant::fromValue(chkCasaPropria->isChecked() ? Money() : edtAluguel->valor().value_or(Money())));
    const QString vendedor = cbRepresentante->currentData().toString();
    // No salesperson is saved as a null, not as an empty key.
    d.insert("ID_FUNCIONARIO", vendedor.isEmpty() ? QVariant() : QVariant(vendedor));
    d.insert("USUARIO", lblUsuario->text());
    d.insert("COD_CLIENTE", lblCodCliente->text());

    // The picture shown becomes the customer's photo file (the placeholder when none).
    const QString digitos = Clientes::digitos(chave);
    // gravar returns the photo file name to store; an empty result saves a null FOTO.
    const QString foto = m_fotos.gravar(digitos, m_fotoMostrada);
    d.insert("FOTO", foto.isEmpty() ? QVariant() : QVariant(foto));

    const QString nome = texto("NOME")->text();
    QString codigo = lblCodCliente->text();
    try {
        // Inserting returns the customer code actually given, which replaces the provisional one
        // shown.
        if (OP() == QLatin1String("I"))
            codigo = Clientes::incluir(d);
        else
            Clientes::alterar(m_chaveOriginal, d, m_lido);
    } catch (const Clientes::ChaveDuplicada&) {
        PageControl1->setCurrentIndex(0);
        falha(edtCpf_Cnpj, duplicada);
        return;
    } catch (const Clientes::CodigosEsgotados&) {
        showMessage(QStringLiteral("Não Há Mais Códigos de Cliente Disponíveis!"));
        return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // Photo changes are committed only after a successful save; after the early returns above they
    // are still undone by cancel.
    m_fotos.confirmar(digitos);
    chaveGravada = chave;
    lblCodCliente->setText(codigo);
    // The message shows the customer code returned by the insert, or the one already shown when
    // altering.
    showMessage(QStringLiteral("Operação Executada com Sucesso!\n")
                + (OP() == QLatin1String("I") ? QStringLiteral("---(CADASTRO DE CLIENTE)---")
                                              : QStringLiteral("---(ALTERAÇÂO DE CLIENTE)---"))
                + QStringLiteral("\n    Código: ") + codigo + QStringLiteral("\n    Nome: ") + nome + u'\n');
    concluir();
}
