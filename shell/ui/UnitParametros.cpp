/*
 * Edits the installation's settings, which live in a single PARAMETROS row: nine tabs, each built
 * by its own member from a table in the constructor, whose controls are filled from the row as
 * loaded and written back over a copy of it on save. Each checkbox setting is kept in m_flags
 * under its column name, so loading and saving handle every flag in one loop. The constructor
 * fills the royalties combo before loading so the stored default can be selected, and leaves
 * saving disabled when the row could not be read. Atualizar checks the right, the number boxes,
 * the whole numbers and the CNPJ in that order, then saves, closes and applies the new settings.
 */
#include "UnitParametros.h"

#include "CamposMascarados.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Permissoes.h"
#include "ConferenciaCaixas.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"
#include "Telas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace ParametrosEdicao;

namespace {

// A function-local static, so the chooser exists from the first call; an empty one means the
// standard file dialog.
EscolhaArquivoLogo& escolhaLogo()
{
    static EscolhaArquivoLogo f;
    return f;
}

QString escolhaPadrao(QWidget* parent, const QString& atual)
{
    // The dialog starts at the current text; cancelling returns an empty string, which the caller
    // ignores.
    return QFileDialog::getOpenFileName(parent, QString(), atual,
                                        QStringLiteral("Imagens Para Logotipo (*.jpg *.bmp)"));
}

// AVISO_CLIENTES is an INTEGER; CLIENTE_ATRASO holds three digits.
constexpr qint64 kMaiorInteiro = 2147483647;
// The largest value CLIENTE_ATRASO's three digits can hold.
constexpr qint64 kMaiorAtraso = 999;

// The combo's first item, whose data is an empty string; saving stores it as '0'.
const QString kNenhumDireito = QStringLiteral("N E N H U M     D I R E I T O     S E L E C I O N A D O");

// A memo that turns what is typed or pasted into upper case.
class MemoMaiusculo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Only printable text whose upper case differs is rewritten; digits, already-capital letters
    // and editing keys go to the base class unchanged.
    void keyPressEvent(QKeyEvent* e) override
    {
        const QString t = e->text();
        // Keys held with Ctrl, Alt or Meta are left alone so shortcuts such as Ctrl+A still work.
        if (!t.isEmpty() && t.at(0).isPrint() && t != t.toUpper()
            && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            insertPlainText(t.toUpper());
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    // Covers paste and drop alike; a source with no text inserts nothing.
    void insertFromMimeData(const QMimeData* source) override
    {
        if (source && source->hasText())
            insertPlainText(source->text().toUpper());
    }
};

// A maximum of 0 or less leaves the line edit's own default limit in place.
QLineEdit* linha(QWidget* pai, const char* nome, int maximo = 0)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

// An edit that takes only digits. What is typed is never cut short: a number its column
// can't hold is refused, naming the box, when the screen is saved.
QLineEdit* numeroInteiro(QWidget* pai, const char* nome)
{
    auto* e = linha(pai, nome);
    // The validator lets an empty box through, so empty is handled when the value is read.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(70);
    return e;
}

// setText is not checked by the validator, so a box filled from the database can still hold other
// characters; this looks at the trimmed text, and an empty box passes.
bool soDigitos(const QLineEdit* e)
{
    for (const QChar c : e->text().trimmed())
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The whole number in a box of digits; nullopt beyond `maximo` or for anything but digits
// (an empty box is 0).
std::optional<qint64> inteiroDe(const QLineEdit* e, qint64 maximo)
{
    if (!soDigitos(e))
        return std::nullopt;
    QString t = e->text().trimmed();
    // Leading zeros are dropped but one character always remains: "0007" becomes "7" and "000"
    // becomes "0".
    while (t.size() > 1 && t.startsWith(u'0'))
        t.remove(0, 1);
    if (t.isEmpty())
        return 0;
    // Eighteen digits always fit in a qint64, so a longer number is refused before toLongLong
    // could overflow.
    if (t.size() > 18)
        return std::nullopt;
    const qint64 v = t.toLongLong();
    // For example "32" against a maximum of 31 gives nullopt, and "31" gives 31.
    return v <= maximo ? std::optional<qint64>(v) : std::nullopt;
}

QTimeEdit* hora(QWidget* pai, const char* nome)
{
    auto* t = new QTimeEdit(pai);
    t->setObjectName(QLatin1String(nome));
    // Seconds are shown because the tolerance and stock times are stored to the second.
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    t->setMaximumWidth(110);
    return t;
}

// n numbers the labels lblTituloAba1, lblTituloAba2 and so on, in tab order.
QLabel* tituloAba(QWidget* aba, const QString& texto, int n)
{
    auto* l = new QLabel(texto, aba);
    l->setObjectName(QStringLiteral("lblTituloAba%1").arg(n));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    return l;
}

// The group box takes ownership of the layout.
QGroupBox* grupo(QWidget* pai, const QString& titulo, QLayout* conteudo)
{
    auto* g = new QGroupBox(titulo, pai);
    g->setLayout(conteudo);
    return g;
}

QHBoxLayout* emLinha(std::initializer_list<QWidget*> ws)
{
    auto* h = new QHBoxLayout;
    for (QWidget* w : ws)
        h->addWidget(w);
    // The trailing stretch keeps the widgets at their natural width on the left.
    h->addStretch();
    return h;
}

// A masked edit's text as stored: nothing when no digit was typed.
QString textoMascara(const QLineEdit* e)
{
    // A masked edit returns its separators even when nothing was typed, so text with no digit is
    // stored as empty instead of as separators alone.
    const QString t = e->text();
    for (QChar c : t)
        if (c.isDigit())
            return t;
    return {};
}

// What the user typed in a number box; an empty box (or one holding no number) is zero.
Money valorDe(const QuantidadeEdit* e)
{
    // Rounded to two decimals before it is written.
    return e->valor().value_or(Money()).rounded(2);
}

} // namespace

void setEscolhaArquivoLogo(EscolhaArquivoLogo escolha)
{
    // Replaces the chooser for every later click on the logo button; an empty function puts the
    // standard dialog back.
    escolhaLogo() = std::move(escolha);
}

void registrarTelaParametros()
{
    // The installation's settings are changed only with the PARAMETROS right.
    registrarTela(QStringLiteral("TFrmParametros"), [](QWidget* p) -> QDialog* {
        // Without the right no dialog is built and the factory hands back nullptr.
        if (!confereDireito(Sessao::atual().PARAMETROS, QStringLiteral("Acessar Parâmetros")))
            return nullptr;
        return new TFrmParametros(p);
    });
}

// ------------------------------------------------------------------ building

TFrmParametros::TFrmParametros(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmParametros"));
    setWindowTitle(QStringLiteral("Parâmetros"));
    resize(900, 720);

    auto* principal = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Parâmetros"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    titulo->setFont(f);
    principal->addWidget(titulo);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    principal->addWidget(PageControl1, 1);

    // Each tab's object name, caption and the member that fills its page.
    struct Aba {
        const char* nome;
        QString legenda;
        void (TFrmParametros::*montar)(QWidget*);
    };
    const Aba abas[] = {
        {"TabSheet1", QStringLiteral("Empresariais"), &TFrmParametros::montarEmpresariais},
        {"TabSheet2", QStringLiteral("Opcionais"), &TFrmParametros::montarOpcionais},
        {"TabSheet3", QStringLiteral("Impressão"), &TFrmParametros::montarImpressao},
        {"TabSheet4", QStringLiteral("Configurações"), &TFrmParametros::montarConfiguracoes},
        {"TabSheet5", QStringLiteral("Aparência"), &TFrmParametros::montarAparencia},
        {"TabSheet6", QStringLiteral("Opcionais 2"), &TFrmParametros::montarOpcionais2},
        {"TabSheet7", QStringLiteral("Suporte"), &TFrmParametros::montarSuporte},
        {"TabSheet8", QStringLiteral("Opcionais 3"), &TFrmParametros::montarOpcionais3},
        {"TabSheet9", QStringLiteral("Internet"), &TFrmParametros::montarInternet},
    };
    int n = 0;
    for (const Aba& a : abas) {
        auto* pagina = new QWidget;
        pagina->setObjectName(QLatin1String(a.nome));
        auto* l = new QVBoxLayout(pagina);
        // The page's layout exists before its builder runs, so each builder can cast aba->layout()
        // to a QBoxLayout and add below the title; the stretch added after pushes the content to
        // the top.
        l->addWidget(tituloAba(pagina, a.legenda, ++n));
        (this->*a.montar)(pagina);
        l->addStretch();
        PageControl1->addTab(pagina, a.legenda);
    }
    // Coming back to the first tab puts the cursor in the company name.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0)
            Edit1->setFocus();
    });

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    btnAtualizar->setAutoDefault(false);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    botoes->addWidget(btnAtualizar);
    botoes->addWidget(btnFechar);
    principal->addLayout(botoes);
    connect(btnAtualizar, &QPushButton::clicked, this, &TFrmParametros::Atualizar);
    connect(btnFechar, &QPushButton::clicked, this, &TFrmParametros::Fechar);

    // Called after every tab is built so the habits reach all controls.
    aplicarHabitos(this, true);

    // The support tab is for the support login only.
    if (Sessao::atual().usuario != loginSuporte())
        PageControl1->setTabVisible(PageControl1->indexOf(findChild<QWidget*>(QStringLiteral("TabSheet7"))), false);

    try {
        // The combo is filled before the row is read so the stored default can be selected in
        // tParametrosAfterOpen.
        tRoyaltiesOpen();
        const auto linha = carregar();
        // No row or a database error leaves m_carregado false, and nothing is put in the controls.
        if (linha) {
            m_carregada = *linha;
            m_carregado = true;
        }
    } catch (const SqlError& e) {
        showError(e.message());
    }
    if (m_carregado)
        tParametrosAfterOpen();
    // Without the row a save would blank every setting.
    btnAtualizar->setEnabled(m_carregado);
}

// The checkbox is parented to the layout's widget, added to the layout, and recorded under its
// column so tParametrosAfterOpen and lerControles load and save it without a line of their own.
QCheckBox* TFrmParametros::flag(QBoxLayout* destino, const char* coluna, const char* nome, const QString& legenda)
{
    auto* c = new QCheckBox(legenda, destino->parentWidget());
    c->setObjectName(QLatin1String(nome));
    destino->addWidget(c);
    m_flags.insert(QLatin1String(coluna), c);
    return c;
}

void TFrmParametros::montarEmpresariais(QWidget* aba)
{
    auto* form = new QFormLayout;
    // The second argument of linha is the most characters the box takes, matching the widths of
    // the row's text columns.
    Edit1 = linha(aba, "Edit1", 90);
    form->addRow(QStringLiteral("Empresa:"), Edit1);
    edtNomeFantasia = linha(aba, "edtNomeFantasia", 50);
    form->addRow(QStringLiteral("N. Fantasia:"), edtNomeFantasia);
    MaskEdit1 = linha(aba, "MaskEdit1");
    // The trailing "_" is the blank shown where no digit was typed yet.
    MaskEdit1->setInputMask(QStringLiteral("00.000.000/0000-00;_"));
    form->addRow(QStringLiteral("CNPJ:"), MaskEdit1);
    Edit3 = linha(aba, "Edit3", 100);
    form->addRow(QStringLiteral("Endereço:"), Edit3);
    Edit4 = linha(aba, "Edit4", 30);
    form->addRow(QStringLiteral("Cidade:"), Edit4);
    Edit5 = linha(aba, "Edit5", 2);
    form->addRow(QStringLiteral("Estado:"), Edit5);
    MaskEdit2 = CamposMascarados::novaCaixa(aba, CamposMascarados::Fone);
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    form->addRow(QStringLiteral("Telefone(1):"), MaskEdit2);
    MaskEdit3 = CamposMascarados::novaCaixa(aba, CamposMascarados::Fone);
    MaskEdit3->setObjectName(QStringLiteral("MaskEdit3"));
    form->addRow(QStringLiteral("Telefone(2):"), MaskEdit3);
    edtEmail = linha(aba, "edtEmail", 50);
    form->addRow(QStringLiteral("E-Mail:"), edtEmail);
    edtSlogan = linha(aba, "edtSlogan", 100);
    form->addRow(QStringLiteral("Slogan:"), edtSlogan);

    // No length limit here: a chosen path is never cut short; one too long for the column
    // is refused by the database at the save.
    JvFilenameEdit1 = linha(aba, "JvFilenameEdit1");
    btnLogo = new QToolButton(aba);
    btnLogo->setObjectName(QStringLiteral("btnLogo"));
    btnLogo->setText(QStringLiteral("..."));
    connect(btnLogo, &QToolButton::clicked, this, &TFrmParametros::JvFilenameEdit1ButtonClick);
    // A path typed or pasted between quotation marks loses them.
    connect(JvFilenameEdit1, &QLineEdit::editingFinished, this, [this] {
        const QString t = JvFilenameEdit1->text();
        // Only a pair of quotes enclosing the whole path is removed: "C:\logo.jpg" in quotes
        // becomes C:\logo.jpg, while a lone quote stays.
        if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
            JvFilenameEdit1->setText(t.mid(1, t.size() - 2));
    });
    auto* logo = new QHBoxLayout;
    logo->addWidget(JvFilenameEdit1, 1);
    logo->addWidget(btnLogo);
    form->addRow(QStringLiteral("Logotipo:"), logo);

    Memo1 = new MemoMaiusculo(aba);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    form->addRow(QStringLiteral("Informações:"), Memo1);

    // The page's layout is the QVBoxLayout made in the constructor, so the cast holds.
    static_cast<QBoxLayout*>(aba->layout())->addLayout(form);
}

void TFrmParametros::montarOpcionais(QWidget* aba)
{
    auto* l = static_cast<QBoxLayout*>(aba->layout());
    flag(l, "VERIF_AUTO", "JvCheckBox2", QStringLiteral("Verificações Automáticas (Aviso de Pendências)"));
    flag(l, "VERIF_CPF_CNPJ", "JvCheckBox3", QStringLiteral("Verificar Validade de CNPJ / CPF"));
    flag(l, "UTILIZA_GAVETA", "JvCheckBox1", QStringLiteral("Utilizar Gaveta de Dinheiro"));
    flag(l, "VERIF_IE", "JvCheckBox5", QStringLiteral("Verificar Validade de Inscrição Estadual"));
    flag(l, "UTILIZAR_PRODUCAO", "JvCheckBox14", QStringLiteral("Trabalhar com Produção e Cores"));
    flag(l, "RETIRADA_AUTO", "JvCheckBox15", QStringLiteral("Retirar Valores em Cartões Automáticamente"));
    flag(l, "SALDO_DEVEDOR_AUTOMATICO", "JvCheckBox17", QStringLiteral("Gerar Saldo Devedor Automático"));
    flag(l, "USAR_ACESSO_ESPECIAL", "JvCheckBox18", QStringLiteral("Usar Acesso Especial"));
    flag(l, "IMPRIMIR_NOTA_VENDA", "JvCheckBox19", QStringLiteral("Opção de Imprimir Nota de Venda Após Venda no Crediário"));
    flag(l, "PONTO_DEFINIDO", "JvCheckBox20", QStringLiteral("Marcação de Ponto com Horários Definidos"));
    flag(l, "CHEQUE_CREDIARIO", "JvCheckBox23", QStringLiteral("Não Incluir Valor Pago em Cheque no Crediário"));
    flag(l, "CONTROLE_FISCAL", "JvCheckBox24", QStringLiteral("Modo de Controle Fiscal"));
    flag(l, "CAIXA_COM_CREDIARIO", "JvCheckBox25", QStringLiteral("Acesso ao Crediário Através do Caixa"));
    flag(l, "PADRAO_CNPJ", "JvCheckBox26", QStringLiteral("CNPJ como Padrão ao Incluir Clientes e Fornecedores"));
    flag(l, "PERGUNTAR_COMPROVANTES", "JvCheckBox27", QStringLiteral("Pergutar Antes de Imprimir Comprovantes de Compra"));
    flag(l, "INTERVALO_PONTO", "JvCheckBox28", QStringLiteral("Não Permitir Volta do 1º Turno antes de 02:00:00 Horas"));
}

void TFrmParametros::montarImpressao(QWidget* aba)
{
    auto* l = static_cast<QBoxLayout*>(aba->layout());
    flag(l, "UTILIZA_CUPOM", "JvCheckBox4", QStringLiteral("Utilizar Impressora de Cupom Não-Fiscal"));
    flag(l, "UTILIZA_FISCAL", "JvCheckBox9", QStringLiteral("Utilizar Impressora Fiscal"));
    flag(l, "LOGORELLARGO", "JvCheckBox6", QStringLiteral("Relatórios em Preto e Branco"));
    flag(l, "LINHA_EXTRA", "JvCheckBox8", QStringLiteral("Imprimir Linha Extra no Relatório de Produção"));
    flag(l, "IMPRIMIR_COMPROVANTES", "JvCheckBox21", QStringLiteral("Imprimir Comprovantes (Compras e Pagamento)"));
    flag(l, "IMPRIMIR_2COMPROVANTES", "JvCheckBox22", QStringLiteral("Imprimir 2 vias de Comprovante"));
    flag(l, "LOGO_LARGO", "JvCheckBox35", QStringLiteral("Logomarca no Centro do Título"));
    flag(l, "FECHA_APOS_IMPRIMIR", "JvCheckBox36", QStringLiteral("Fechar impressão de nota de venda após imprimir carnê"));
    flag(l, "OPCAO_IMPRIMIR_CAIXA", "JvCheckBox37", QStringLiteral("Opção de Imprimir Nota de Venda Após Venda no Caixa"));

    // Builds one group with a width and a length box, each showing two decimals, and writes the
    // new boxes back through the reference arguments.
    auto pagina = [aba](const QString& titulo, QuantidadeEdit*& largura, const char* nomeLargura,
                        QuantidadeEdit*& comprimento, const char* nomeComprimento) {
        largura = new QuantidadeEdit(2, aba);
        largura->setObjectName(QLatin1String(nomeLargura));
        comprimento = new QuantidadeEdit(2, aba);
        comprimento->setObjectName(QLatin1String(nomeComprimento));
        largura->setMaximumWidth(130);
        comprimento->setMaximumWidth(130);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Largura (mm):"), largura);
        form->addRow(QStringLiteral("Comprimento (mm):"), comprimento);
        return grupo(aba, titulo, form);
    };
    l->addWidget(pagina(QStringLiteral("Configuração da Página de Impressão de Relatórios"), edtLargura, "edtLargura",
                        edtComprimento, "edtComprimento"));
    l->addWidget(pagina(QStringLiteral("Configuração da Página de Impressão de Comprovantes"), edtlargura2,
                        "edtlargura2", edtComprimento2, "edtComprimento2"));
}

void TFrmParametros::montarConfiguracoes(QWidget* aba)
{
    auto* l = static_cast<QBoxLayout*>(aba->layout());
    auto dinheiro = [aba](const char* nome) {
        auto* d = new DinheiroEdit(aba);
        d->setObjectName(QLatin1String(nome));
        d->setMaximumWidth(130);
        return d;
    };

    edtDataFolhaPag = numeroInteiro(aba, "edtDataFolhaPag");
    l->addWidget(grupo(aba, QStringLiteral("Data de Cálculo de Folha de Pagamento Mensal"),
                       emLinha({new QLabel(QStringLiteral("Todo dia"), aba), edtDataFolhaPag,
                                new QLabel(QStringLiteral("de cada Mês"), aba)})));

    flag(l, "CALCULOPRAZO", "JvCheckBox7", QStringLiteral("Cálculo de Prazo de Recebimento a Partir da Data de Entrega"));
    flag(l, "USAR_TALAO", "JvCheckBox16", QStringLiteral("Trabalhar com Talões de Venda"));
    flag(l, "FOTO_PONTO", "JvCheckBox13", QStringLiteral("Capturar Imagem ao Registrar Ponto"));

    // The royalties' percentage and default side by side, the other small groups in rows, so
    // the page shows whole on a 1024×768 screen.
    edtPercRoy = dinheiro("edtPercRoy");
    cbRoyalties = new QComboBox(aba);
    cbRoyalties->setObjectName(QStringLiteral("cbRoyalties"));
    auto* direitos = new QHBoxLayout;
    direitos->addWidget(cbRoyalties, 1);
    auto* linhaDireitos = new QHBoxLayout;
    linhaDireitos->addWidget(grupo(aba, QStringLiteral("Percentual de Pagamento de Direitos"),
                                   emLinha({edtPercRoy, new QLabel(QStringLiteral("%"), aba)})));
    linhaDireitos->addWidget(grupo(aba, QStringLiteral("Padrão de Direitos"), direitos), 1);
    l->addLayout(linhaDireitos);

    QCheckBox* fechaSenha = flag(l, "FECHA_SENHA", "JvCheckBox10", QStringLiteral("Solicitar Senha para Fechar o Sistema"));
    // Toggling "Solicitar Senha" enables or disables the password box at once.
    connect(fechaSenha, &QCheckBox::toggled, this, &TFrmParametros::JvCheckBox10Click);
    // The stored password is never shown: an empty box keeps it.
    edtSenha = linha(aba, "edtSenha", 10);
    edtSenha->setEchoMode(QLineEdit::Password);
    maiusculas(edtSenha);
    // Starts disabled; tParametrosAfterOpen sets it from the loaded flag.
    edtSenha->setEnabled(false);

    edtAcessoEspecial = linha(aba, "edtAcessoEspecial", 10);
    edtAcessoEspecial->setEchoMode(QLineEdit::Password);
    maiusculas(edtAcessoEspecial);
    edtAliquotaPadrao = linha(aba, "edtAliquotaPadrao", 2);
    // Shown until a loaded row replaces it.
    edtAliquotaPadrao->setText(QStringLiteral("II"));
    edtAliquotaPadrao->setMaximumWidth(50);
    maiusculas(edtAliquotaPadrao);
    auto* outros = new QHBoxLayout;
    outros->addWidget(grupo(aba, QStringLiteral("Senha"), emLinha({edtSenha})));
    outros->addWidget(grupo(aba, QStringLiteral("Acesso Especial"), emLinha({edtAcessoEspecial})));
    outros->addWidget(grupo(aba, QStringLiteral("Alíquota Padrão"), emLinha({edtAliquotaPadrao})));
    l->addLayout(outros);

    edtHoraEntra1 = hora(aba, "edtHoraEntra1");
    edtTolAtraso = hora(aba, "edtTolAtraso");
    auto* tolerancia = new QFormLayout;
    tolerancia->addRow(QStringLiteral("Registrar Hora Extra Após"), edtHoraEntra1);
    tolerancia->addRow(QStringLiteral("Registrar Atraso Após"), edtTolAtraso);
    l->addWidget(grupo(aba, QStringLiteral("Tempo de Tolerância de Marcação de Ponto"), tolerancia));

    edtTaxaJuros = dinheiro("edtTaxaJuros");
    edtMulta = dinheiro("edtMulta");
    edtTaxaJurosFinanc = dinheiro("edtTaxaJurosFinanc");
    auto* taxas = new QHBoxLayout;
    taxas->addWidget(grupo(aba, QStringLiteral("Juros Crediário a.m. (%)"), emLinha({edtTaxaJuros})));
    taxas->addWidget(grupo(aba, QStringLiteral("Multa por Atraso (%)"), emLinha({edtMulta})));
    taxas->addWidget(grupo(aba, QStringLiteral("Juros Financiamento a.m. (%)"), emLinha({edtTaxaJurosFinanc})));
    l->addLayout(taxas);
}

void TFrmParametros::montarAparencia(QWidget* aba)
{
    auto* l = static_cast<QBoxLayout*>(aba->layout());
    ComboBox1 = new QComboBox(aba);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The item's index is what MODELO_IMG stores, so the order of these items must not change.
    ComboBox1->addItems({QStringLiteral("Escolha o Modelo"), QStringLiteral("Orvalith 3 - Padrão"),
                         QStringLiteral("Exclusivo Empresa")});
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Imagens de Fundo:"), ComboBox1);
    l->addLayout(form);
    flag(l, "LOGO_PRINCIPAL", "JvCheckBox11", QStringLiteral("Mostrar LogoMarca na Tela Principal"));
    flag(l, "HINTBALAO", "JvCheckBox12", QStringLiteral("Mostrar Dicas em Forma de Balão"));
}

void TFrmParametros::montarOpcionais2(QWidget* aba)
{
    auto* l = static_cast<QBoxLayout*>(aba->layout());
    flag(l, "APENAS_ESTOQUE_GERAL", "JvCheckBox30", QStringLiteral("Utilizar Apenas Estoque Geral"));
    flag(l, "NOME_FANTASIA_CLIENTE", "JvCheckBox29", QStringLiteral("Mostrar Nome Fantasia na Tela de Clientes"));
    flag(l, "TRAVAR_COMISSAO", "JvCheckBox31", QStringLiteral("Travar Comissão de Vendedores ao Realizar Novo Pedido"));
    flag(l, "INVERTER_RAZAO_FANTASIA", "JvCheckBox32", QStringLiteral("Inverter Razão Social por Nome Fantasia"));
    flag(l, "REL_PONTO_FUNCIONARIO", "JvCheckBox33", QStringLiteral("Mostrar Relatório de Ponto na Tela de Marcação de Ponto"));
    flag(l, "UNIDADES_CAIXA", "JvCheckBox34", QStringLiteral("Trabalhar com Unidades por Caixa"));
    flag(l, "TRAVAR_ESTOQUE", "JvCheckBox38", QStringLiteral("Não Vender com Estoque Zerado"));
    flag(l, "ENTREGA_AUTO", "JvCheckBox39", QStringLiteral("Registrar Entrega de Vendas Automáticamente"));
    flag(l, "PADRAO_PARC_COM_ENTRADA", "JvCheckBox40", QStringLiteral("Parcelamento Padrão com Entrada"));
    flag(l, "ESTOQUE_CREDIARIO", "JvCheckBox41", QStringLiteral("Permitir ao Crediarista Controlar o Estoque"));

    edtAvisoCliente = numeroInteiro(aba, "edtAvisoCliente");
    // Shown until a loaded row replaces it.
    edtAvisoCliente->setText(QStringLiteral("0"));
    l->addLayout(emLinha({new QLabel(QStringLiteral("Avisar se não vender ao cliente em um período de:"), aba),
                          edtAvisoCliente, new QLabel(QStringLiteral("dias"), aba)}));

    edtClienteAtraso = numeroInteiro(aba, "edtClienteAtraso");
    edtClienteAtraso->setText(QStringLiteral("0"));
    l->addLayout(emLinha({new QLabel(QStringLiteral("Classificar Cliente como Atrasado Apos Atraso de:"), aba),
                          edtClienteAtraso, new QLabel(QStringLiteral("dias"), aba)}));

    edtLimiteDesconto = new DinheiroEdit(aba);
    edtLimiteDesconto->setObjectName(QStringLiteral("edtLimiteDesconto"));
    edtLimiteDesconto->setMaximumWidth(130);
    l->addWidget(grupo(aba, QStringLiteral("Limite de Desconto Permitido para Vendedores"),
                       emLinha({edtLimiteDesconto, new QLabel(QStringLiteral("%"), aba)})));
}

void TFrmParametros::montarSuporte(QWidget* aba)
{
    auto* l = static_cast<QBoxLayout*>(aba->layout());
    flag(l, "USAR_ANALISE_LUCROS", "JvCheckBox42", QStringLiteral("Mostrar Relatório de Análise de Lucros"));
    flag(l, "SER_FILIAL", "JvCheckBox43", QStringLiteral("Trabalhar como Filial"));
    flag(l, "PRECOS_MATRIZ", "JvCheckBox44", QStringLiteral("Receber Tabela de Produtos e Precos da Matriz"));
    flag(l, "ALTERAR_PRECOS", "JvCheckBox45", QStringLiteral("Permitir Alterar Preço dos Produtos na Venda"));
}

void TFrmParametros::montarOpcionais3(QWidget* aba)
{
    auto* l = static_cast<QBoxLayout*>(aba->layout());
    Memo2 = new QPlainTextEdit(aba);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo3 = new QPlainTextEdit(aba);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    l->addWidget(new QLabel(QStringLiteral("Mensagem Padrão de Cobrança (Modelo 1):"), aba));
    l->addWidget(Memo2);
    l->addWidget(new QLabel(QStringLiteral("Mensagem Padrão de Cobrança (Modelo 2):"), aba));
    l->addWidget(Memo3);

    edtEnvioEstoque = hora(aba, "edtEnvioEstoque");
    edtRecebEstoque = hora(aba, "edtRecebEstoque");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Enviar Estoque"), edtEnvioEstoque);
    form->addRow(QStringLiteral("Receber Estoque"), edtRecebEstoque);
    l->addWidget(grupo(aba, QStringLiteral("Hora de Atualização Automática do Estoque"), form));
}

void TFrmParametros::montarInternet(QWidget* aba)
{
    auto* l = static_cast<QBoxLayout*>(aba->layout());
    edtProxyEnd = linha(aba, "edtProxyEnd", 15);
    edtProxyPorta = linha(aba, "edtProxyPorta", 10);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Endereço:"), edtProxyEnd);
    form->addRow(QStringLiteral("Porta:"), edtProxyPorta);
    l->addWidget(grupo(aba, QStringLiteral("Configuração do Proxy"), form));
}

// ------------------------------------------------------------------ showing

void TFrmParametros::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The background picture goes behind the first five tabs.
    for (int i = 0; i < 5 && i < PageControl1->count(); ++i)
        aplicarFundo(PageControl1->widget(i));
    // Focus is only moved when the first tab is the current one.
    if (PageControl1->currentIndex() == 0)
        Edit1->setFocus();
}

void TFrmParametros::tRoyaltiesOpen()
{
    cbRoyalties->clear();
    // The empty-string data marks "no right"; each royalty after it carries its id as data.
    cbRoyalties->addItem(kNenhumDireito, QString());
    for (const auto& [id, nome] : royalties())
        cbRoyalties->addItem(nome, id);
}

void TFrmParametros::tParametrosAfterOpen()
{
    // Works on the row kept at load time, which lerControles later starts from.
    const Linha& p = m_carregada;
    Edit1->setText(p.texto("EMPRESA"));
    edtNomeFantasia->setText(p.texto("NOME_FANTASIA"));
    MaskEdit1->setText(p.texto("CNPJ"));
    Edit3->setText(p.texto("ENDERECO"));
    Edit4->setText(p.texto("MUNICIPIO"));
    Edit5->setText(p.texto("ESTADO"));
    MaskEdit2->setText(p.texto("FONE1"));
    MaskEdit3->setText(p.texto("FONE2"));
    edtEmail->setText(p.texto("EMAIL"));
    edtSlogan->setText(p.texto("SLOGAN"));
    JvFilenameEdit1->setText(p.texto("LOGO"));

    edtLargura->setValor(p.numero("IMPRESSAOLARGURA"));
    edtComprimento->setValor(p.numero("IMPRESSAOCOMPRIMENTO"));
    edtlargura2->setValor(p.numero("LARGURA2"));
    edtComprimento2->setValor(p.numero("COMPRIMENTO2"));
    edtPercRoy->setValor(p.numero("PERC_ROY"));
    edtTaxaJuros->setValor(p.numero("TAXA_JUROS"));
    edtLimiteDesconto->setValor(p.numero("LIMITE_DESCONTO"));
    edtTaxaJurosFinanc->setValor(p.numero("JUROS_VENDA"));
    edtMulta->setValor(p.numero("MULTA_ATRASO"));

    edtHoraEntra1->setTime(p.hora("TOLERANCIA_PONTO"));
    edtTolAtraso->setTime(p.hora("TOLERANCIA_ATRASO"));
    edtEnvioEstoque->setTime(p.hora("HORA_ENVIO_ESTOQUE"));
    edtRecebEstoque->setTime(p.hora("HORA_RECEB_ESTOQUE"));

    bool ok = false;
    const int modelo = p.texto("MODELO_IMG").trimmed().toInt(&ok);
    // A value that is not a number or has no item falls back to 0, "Escolha o Modelo": "7" or "x"
    // both show the first item.
    ComboBox1->setCurrentIndex(ok && modelo >= 0 && modelo < ComboBox1->count() ? modelo : 0);

    // A null column shows an empty box instead of "0".
    auto inteiro = [&p](const char* c) { return p.nulo(c) ? QString() : QString::number(p.inteiro(c)); };
    edtDataFolhaPag->setText(inteiro("DATAFOLHAPAG"));
    edtAvisoCliente->setText(inteiro("AVISO_CLIENTES"));
    // Loaded as text, so whatever the column holds is shown as it is; soDigitos checks it on save.
    edtClienteAtraso->setText(p.texto("CLIENTE_ATRASO"));
    // The passwords are never shown.
    edtSenha->clear();
    edtAcessoEspecial->clear();
    edtAliquotaPadrao->setText(p.texto("ALIQUOTA_PADRAO"));
    edtProxyEnd->setText(p.texto("PROXY_END"));
    edtProxyPorta->setText(p.texto("PROXY_PORTA"));

    Memo1->setPlainText(p.texto("INFORMACOES"));
    Memo2->setPlainText(p.texto("COBRANCA_PADRAO"));
    Memo3->setPlainText(p.texto("COBRANCA_PADRAO_2"));

    const int r = cbRoyalties->findData(p.texto("PADRAO_DIREITOS"));
    // findData gives -1 for an id that has no item; the empty-string data of item 0 is not a
    // choice, so anything but a real royalty shows item 0.
    cbRoyalties->setCurrentIndex(r > 0 ? r : 0);

    // Every checkbox recorded by flag() is set from its column here.
    for (auto it = m_flags.constBegin(); it != m_flags.constEnd(); ++it)
        it.value()->setChecked(p.flag(it.key()));
    // setChecked emits toggled only when the state changes, so the password box is synced
    // explicitly for a flag that stays unchecked.
    JvCheckBox10Click();
}

void TFrmParametros::JvCheckBox10Click()
{
    // FECHA_SENHA is always in m_flags because montarConfiguracoes adds it during construction.
    edtSenha->setEnabled(m_flags.value(QStringLiteral("FECHA_SENHA"))->isChecked());
}

void TFrmParametros::JvFilenameEdit1ButtonClick()
{
    const EscolhaArquivoLogo& f = escolhaLogo();
    // A chooser installed through setEscolhaArquivoLogo is used first; the standard dialog
    // otherwise.
    const QString escolhido = f ? f(this, JvFilenameEdit1->text()) : escolhaPadrao(this, JvFilenameEdit1->text());
    if (!escolhido.isEmpty())
        JvFilenameEdit1->setText(escolhido);
}

// ------------------------------------------------------------------ saving

Linha TFrmParametros::lerControles() const
{
    // Starts from the row as loaded, so a column no control shows keeps its value.
    Linha l = m_carregada;
    l.setTexto("EMPRESA", Edit1->text());
    l.setTexto("NOME_FANTASIA", edtNomeFantasia->text());
    // The masked edits go through textoMascara so an untouched mask is saved as empty.
    l.setTexto("CNPJ", textoMascara(MaskEdit1));
    l.setTexto("MUNICIPIO", Edit4->text());
    l.setTexto("ENDERECO", Edit3->text());
    l.setTexto("ESTADO", Edit5->text());
    l.setTexto("FONE1", textoMascara(MaskEdit2));
    l.setTexto("FONE2", textoMascara(MaskEdit3));
    l.setNumero("IMPRESSAOLARGURA", valorDe(edtLargura));
    l.setNumero("IMPRESSAOCOMPRIMENTO", valorDe(edtComprimento));
    l.setNumero("LARGURA2", valorDe(edtlargura2));
    l.setNumero("COMPRIMENTO2", valorDe(edtComprimento2));
    l.setTexto("EMAIL", edtEmail->text());
    l.setTexto("SLOGAN", edtSlogan->text());
    // An empty combo has index -1, stored as "0".
    l.setTexto("MODELO_IMG", QString::number(qMax(0, ComboBox1->currentIndex())));
    l.setNumero("PERC_ROY", valorDe(edtPercRoy));
    l.setHora("TOLERANCIA_PONTO", edtHoraEntra1->time());
    l.setHora("TOLERANCIA_ATRASO", edtTolAtraso->time());
    l.setHora("HORA_ENVIO_ESTOQUE", edtEnvioEstoque->time());
    l.setHora("HORA_RECEB_ESTOQUE", edtRecebEstoque->time());
    // senhaGravada gets both what was typed and the stored value.
    l.setTexto("SENHA_FECHAR", senhaGravada(edtSenha->text(), m_carregada.texto("SENHA_FECHAR")));
    l.setTexto("ACESSO_ESPECIAL", senhaGravada(edtAcessoEspecial->text(), m_carregada.texto("ACESSO_ESPECIAL")));
    l.setNumero("TAXA_JUROS", valorDe(edtTaxaJuros));
    l.setNumero("JUROS_VENDA", valorDe(edtTaxaJurosFinanc));
    l.setNumero("MULTA_ATRASO", valorDe(edtMulta));
    l.setTexto("INFORMACOES", Memo1->toPlainText());
    l.setNumero("LIMITE_DESCONTO", valorDe(edtLimiteDesconto));
    l.setTexto("COBRANCA_PADRAO", Memo2->toPlainText());
    l.setTexto("COBRANCA_PADRAO_2", Memo3->toPlainText());
    l.setTexto("ALIQUOTA_PADRAO", edtAliquotaPadrao->text());
    l.setTexto("LOGO", JvFilenameEdit1->text());
    // The cast to int holds because the maximum is the largest 32-bit int; a refused value falls
    // back to 0, though conferirInteiros refuses it before a save gets here.
    l.setInteiro("AVISO_CLIENTES", int(inteiroDe(edtAvisoCliente, kMaiorInteiro).value_or(0)));
    // As a number: "007" and "7" are the same 7 days.
    l.setTexto("CLIENTE_ATRASO", edtClienteAtraso->text().trimmed().isEmpty()
                                     ? QString()
                                     : QString::number(inteiroDe(edtClienteAtraso, kMaiorAtraso).value_or(0)));
    l.setTexto("PROXY_END", edtProxyEnd->text());
    l.setTexto("PROXY_PORTA", edtProxyPorta->text());
    // An empty "Todo dia" is 0.
    l.setInteiro("DATAFOLHAPAG", int(inteiroDe(edtDataFolhaPag, 31).value_or(0)));
    // The empty choice is '0'.
    const QString direito = cbRoyalties->currentIndex() > 0 ? cbRoyalties->currentData().toString() : QString();
    // Item 0, or an item with empty data, is stored as the text "0".
    l.setTexto("PADRAO_DIREITOS", direito.isEmpty() ? QStringLiteral("0") : direito);
    for (auto it = m_flags.constBegin(); it != m_flags.constEnd(); ++it)
        l.setFlag(it.key(), it.value()->isChecked());
    return l;
}

void TFrmParametros::Atualizar()
{
    // Returns at once when the row was never loaded, so a save never starts from an empty row.
    if (!m_carregado)
        return;
    // Checked again here: the save is the command, however the screen was reached.
    if (!confereDireito(Sessao::atual().PARAMETROS, QStringLiteral("Alterar Parâmetros")))
        return;
    // A number no column of the row can hold is refused naming its box, before anything else.
    const QList<std::pair<QuantidadeEdit*, const char*>> colunas{
        {edtLargura, "IMPRESSAOLARGURA"}, {edtComprimento, "IMPRESSAOCOMPRIMENTO"}, {edtlargura2, "LARGURA2"},
        {edtComprimento2, "COMPRIMENTO2"}, {edtPercRoy, "PERC_ROY"}, {edtTaxaJuros, "TAXA_JUROS"},
        {edtTaxaJurosFinanc, "JUROS_VENDA"}, {edtMulta, "MULTA_ATRASO"}, {edtLimiteDesconto, "LIMITE_DESCONTO"}};
    // Each number box is told its table and column before conferirCaixas runs.
    for (const auto& [caixa, coluna] : colunas)
        caixa->setColuna(QStringLiteral("PARAMETROS"), QLatin1String(coluna));
    // The boxes whose caption is their group's title.
    const QList<std::pair<QWidget*, QString>> legendas{
        {edtPercRoy, QStringLiteral("Percentual de Pagamento de Direitos")},
        {edtTaxaJuros, QStringLiteral("Juros Crediário a.m. (%)")},
        {edtMulta, QStringLiteral("Multa por Atraso (%)")},
        {edtTaxaJurosFinanc, QStringLiteral("Juros Financiamento a.m. (%)")},
        {edtLimiteDesconto, QStringLiteral("Limite de Desconto Permitido para Vendedores")},
        {edtDataFolhaPag, QStringLiteral("Data de Cálculo de Folha de Pagamento Mensal")}};
    // The group titles are set as the boxes' "rotulo" property before the checks run.
    for (const auto& [caixa, legenda] : legendas)
        caixa->setProperty("rotulo", legenda);
    // The number boxes are checked first; the first refusal stops the save.
    if (!conferirCaixas(this))
        return;
    if (!conferirInteiros())
        return;
    // The stored VERIF_CPF_CNPJ counts, not the box as it stands now.
    if (!cnpjAceito(m_carregada, MaskEdit1->text())) {
        showMessage(msgCnpjInvalido());
        PageControl1->setCurrentIndex(0);
        MaskEdit1->setFocus();
        return;
    }
    try {
        // lerControles only reads the controls; a database error leaves the dialog open with the
        // user's edits.
        salvar(lerControles());
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    showMessage(msgAtualizados());
    // The dialog closes once the row is saved; an error while applying the new settings is still
    // reported, but the saved row stays.
    accept();
    try {
        aplicarParametrosSalvos();
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

bool TFrmParametros::conferirInteiros()
{
    // Shows the message, walks up the box's parents to the page that is a tab of PageControl1 and
    // switches to it, then focuses and selects the box; returning false lets each check end with
    // return recusar(...).
    auto recusar = [this](QLineEdit* caixa, const QString& mensagem) {
        showMessage(mensagem);
        for (QWidget* w = caixa; w; w = w->parentWidget())
            if (PageControl1->indexOf(w) >= 0)
                PageControl1->setCurrentWidget(w);
        caixa->setFocus();
        caixa->selectAll();
        return false;
    };
    // The payroll's day falls in every month: 1 to 31 (an empty box is no day, stored as 0).
    const QString dia = edtDataFolhaPag->text().trimmed();
    // Both "0" and "32" are refused: "0" parses to 0, and "32" is over the maximum, so it gives
    // nullopt and falls back to 0.
    if (!dia.isEmpty() && inteiroDe(edtDataFolhaPag, 31).value_or(0) < 1)
        return recusar(edtDataFolhaPag,
                       QStringLiteral("O dia informado em \"%1\" não é um dia do mês: informe um dia de 1 a 31!")
                           .arg(nomeDaCaixa(edtDataFolhaPag)));
    // Each box is tested for digits first, so a box holding letters gets the "not a whole number"
    // message rather than "too large".
    const QList<std::pair<QLineEdit*, qint64>> inteiros{{edtAvisoCliente, kMaiorInteiro}, {edtClienteAtraso, kMaiorAtraso}};
    for (const auto& [caixa, maximo] : inteiros) {
        if (!soDigitos(caixa))
            return recusar(caixa, QStringLiteral("O valor informado em \"%1\" não é um número inteiro!").arg(nomeDaCaixa(caixa)));
        // A box that is all digits but too large, such as "1000" in the late-customer box whose
        // maximum is 999, is refused with the maximum in the message.
        if (!inteiroDe(caixa, maximo))
            return recusar(caixa, QStringLiteral("O valor informado em \"%1\" é maior do que o campo aceita: o máximo é %2!")
                                      .arg(nomeDaCaixa(caixa))
                                      .arg(maximo));
    }
    return true;
}

void TFrmParametros::Fechar()
{
    // Closes without saving; edits on screen are dropped.
    reject();
}
