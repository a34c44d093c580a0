/*
 * Builds the employee list on the shared ListForm: columns, sort options and search radios go to
 * montar, then a switch between active and dismissed employees, a "show all" context action and a
 * colour legend are added around the grid. The list state is m_demitidos, m_campo and m_texto.
 * carregarLista reads all three. pesquisar sets the last two only when Funcionarios::lista accepts
 * the text, and the "show all" action resets them. Altering, viewing and deleting refuse the row
 * whose key equals Funcionarios::Padrao before anything else runs. Searches on money fields have
 * their text reformatted when the field loses and regains focus.
 */
#include "UnitFuncionarios.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "Funcionarios.h"
#include "Helpers.h"
#include "Sessao.h"
#include "UnitCadFuncionarios.h"
#include "UnitRelFuncionarios.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmFuncionarios::TFrmFuncionarios(QWidget* parent)
    : ListForm(QStringLiteral("FrmFuncionarios"), QStringLiteral("Funcionários"), parent)
{
    TextosLista t = TextosLista::comAtalhos();
    using C = ColunaGrade;
    const QList<ColunaGrade> colunas = {
        {"ID_FUNCIONARIO", "CPF", C::Texto, 110},      {"NOME", "Nome", C::Texto, 240},
        {"RG", "RG", C::Texto, 100},                   {"CTPS", "CTPS", C::Texto, 80},
        {"SERIE", "Série", C::Texto, 60},              {"REPRESENTANTE", "Vendedor (Sim/Não)", C::Texto, 60},
        {"SALARIO_BASE", "Salário Base", C::Dinheiro, 90}, {"INSS", "Desconto INSS (%)", C::Dinheiro, 80},
        {"COMISSAO", "Comissão (%)", C::Dinheiro, 80}, {"FONE", "Telefone (1)", C::Texto, 100},
        {"FONE_2", "Telefone (2)", C::Texto, 100},     {"AGENCIA", "Agência", C::Texto, 70},
        {"CONTA", "Núm. Conta", C::Texto, 80},         {"ENDERECO", "Endereço", C::Texto, 200},
        {"COMPLEMENTO", "Bairro", C::Texto, 120},      {"CIDADE", "Cidade", C::Texto, 120},
        {"ESTADO", "Estado", C::Texto, 50},            {"CEP", "CEP", C::Texto, 80},
        {"OBSERVACAO", "Observação", C::Texto, 200},
    };
    const QStringList titulosOrdem = {"CPF", "Nome", "RG", "CTPS", "Série CTPS", "Representante (S/N)", "Salário Base",
                                      "Desconto INSS", "Comissão", "Telefone (1)", "Telefone (2)", "Agência", "Núm. Conta",
                                      "Endereço", "Bairro", "Cidade", "Estado", "CEP", "Observação"};
    QList<OpcaoOrdem> ordens;
    // titulosOrdem is paired with colunas by index, so both lists must keep the same length and
    // order; they hold nineteen entries each, and a shorter titulosOrdem would be read past its
    // end here.
    for (int i = 0; i < colunas.size(); ++i)
        ordens.append({titulosOrdem[i], colunas[i].campo});
    QList<OpcaoFiltro> filtros;
    // The filter radios follow the order of Funcionarios::camposBusca, so the option index the
    // form reports is an index into that same list; buscaDeValor and pesquisar rely on this.
    for (const Funcionarios::CampoBusca& c : Funcionarios::camposBusca())
        filtros.append({c.radio, c.titulo});
    montar(colunas, QStringLiteral("ID_FUNCIONARIO"), t, ordens, QStringLiteral("ORD_FUNCIONARIOS"), filtros,
           Funcionarios::TamanhoBusca);

    auto* situacao = new QHBoxLayout;
    rbAtivos = new QRadioButton(QStringLiteral("Ativos"), this);
    rbAtivos->setObjectName(QStringLiteral("rbAtivos"));
    rbAtivos->setChecked(true);
    rbDemitidos = new QRadioButton(QStringLiteral("Demitidos"), this);
    rbDemitidos->setObjectName(QStringLiteral("rbDemitidos"));
    connect(rbAtivos, &QRadioButton::clicked, this, [this] { mostrarDemitidos(false); });
    connect(rbDemitidos, &QRadioButton::clicked, this, [this] { mostrarDemitidos(true); });
    situacao->addWidget(rbAtivos);
    situacao->addWidget(rbDemitidos);
    situacao->addStretch();
    // Inserting at position 0 puts the Ativos / Demitidos switch above everything montar placed in
    // the main layout.
    layoutPrincipal()->insertLayout(0, situacao);

    auto* todos = new QAction(QStringLiteral("Mostrar Todos  os Funcionários"), grade());
    todos->setObjectName(QStringLiteral("actMostrarTodos"));
    // Resets the remembered search to -1 and empty text, so this reopen and later switches between
    // active and dismissed pass no old search to Funcionarios::lista.
    connect(todos, &QAction::triggered, this, [this] {
        m_campo = -1;
        m_texto.clear();
        reabrir();
    });
    grade()->addAction(todos);
    grade()->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Every employee is shown as "OK"; the two other boxes of the legend name states no
    // employee is put in.
    const QColor ok(0xAE, 0xFF, 0xAE);
    grade()->setItemDelegate(new ColorirPorLinha([ok](int) { return ok; }, grade()));
    auto* pnlLegenda = new QFrame(this);
    pnlLegenda->setObjectName(QStringLiteral("pnlLegenda"));
    auto* ll = new QHBoxLayout(pnlLegenda);
    const QList<QPair<QString, QColor>> legenda = {{QStringLiteral("Funcionário OK"), ok},
                                                   {QStringLiteral("Funcionário com Pendência(s) a Vencer"), QColor(0xFF, 0xFF, 0x80)},
                                                   {QStringLiteral("Funcionário com Pendência(s) Atrasada(s)"), QColor(0xFF, 0x4A, 0x4A)}};
    // Each legend entry is a 16×16 coloured square followed by its text, laid out in one row.
    for (const auto& [texto, cor] : legenda) {
        auto* forma = new QFrame(pnlLegenda);
        forma->setFixedSize(16, 16);
        forma->setStyleSheet(QStringLiteral("background: %1;").arg(cor.name()));
        ll->addWidget(forma);
        ll->addWidget(new QLabel(texto, pnlLegenda));
    }
    ll->addStretch();
    layoutPrincipal()->addWidget(pnlLegenda);

    // The searches of an amount show money: "0,00" when left empty, with its thousands dots
    // when left, without dots, dashes or slashes while it is being typed.
    connect(edtFiltro(), &QLineEdit::editingFinished, this, [this] {
        // Only searches flagged as money are touched. Unparsable text is left exactly as typed,
        // and an empty field becomes "0,00".
        if (!buscaDeValor())
            return;
        const QString t = edtFiltro()->text().trimmed();
        if (t.isEmpty())
            edtFiltro()->setText(QStringLiteral("0,00"));
        else if (const std::optional<Money> m = Money::parse(t))
            edtFiltro()->setText(m->format());
    });
    edtFiltro()->installEventFilter(this);
}

// True only when the chosen filter index lies inside camposBusca and that entry is flagged
// dinheiro. An index of -1, meaning nothing chosen, gives false.
bool TFrmFuncionarios::buscaDeValor() const
{
    const int i = filtroEscolhido();
    return i >= 0 && i < Funcionarios::camposBusca().size() && Funcionarios::camposBusca()[i].dinheiro;
}

bool TFrmFuncionarios::eventFilter(QObject* o, QEvent* e)
{
    // On focus the formatted amount is stripped back to plain digits for editing. The event is
    // always passed on to ListForm::eventFilter, so the base handling still runs.
    if (e->type() == QEvent::FocusIn && o == edtFiltro() && buscaDeValor())
        edtFiltro()->setText(qev::TiraPontoTracoBarra(edtFiltro()->text()));
    return ListForm::eventFilter(o, e);
}

// Both radios are set explicitly because this is public and may be called without a click; this
// keeps the buttons in step with m_demitidos.
void TFrmFuncionarios::mostrarDemitidos(bool demitidos)
{
    m_demitidos = demitidos;
    rbDemitidos->setChecked(demitidos);
    rbAtivos->setChecked(!demitidos);
    reabrir();
}

void TFrmFuncionarios::carregarLista()
{
    modelo()->abrir(Funcionarios::lista(m_demitidos, m_campo, m_texto));
}

bool TFrmFuncionarios::abrirEditor()
{
    QString chave;
    // For "I" the key stays empty and no row is needed. Other modes need a current row whose key
    // is not the default employee.
    if (OP != QLatin1String("I")) {
        const int r = linhaAtual();
        if (r < 0)
            return false;
        chave = modelo()->texto(r, QStringLiteral("ID_FUNCIONARIO"));
        if (chave == Funcionarios::Padrao) {
            showMessage(QStringLiteral("Impossível Alterar Esse Funcionário - Padrão do Sistema!"));
            return false;
        }
    }
    TFrmCadFuncionarios editor(OP, chave, this);
    openModal(&editor);
    // Aux takes the saved key only when the editor reports one; the result tells the caller
    // whether the editor was confirmed.
    if (!editor.chaveGravada.isEmpty())
        Aux = editor.chaveGravada;
    return editor.confirmado();
}

// Order matters: the default-employee check, then the user's confirmation, then the filter text is
// set to "key (name)" before Funcionarios::demitir runs. The record is dismissed rather than
// removed from the list source.
bool TFrmFuncionarios::excluirRegistro(int linha)
{
    const QString chave = modelo()->texto(linha, QStringLiteral("ID_FUNCIONARIO"));
    if (chave == Funcionarios::Padrao) {
        showMessage(QStringLiteral("Impossível Excluir Esse Funcionário - Padrão do Sistema!"));
        return false;
    }
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir esse Funcionário?")))
        return false;
    const QString nome = modelo()->texto(linha, QStringLiteral("NOME"));
    edtFiltro()->setText(chave + QStringLiteral(" (") + nome + u')');
    // Re-keyed or dismissed meanwhile: the shared refusal, and the list reloads.
    if (!Funcionarios::demitir(chave, nome))
        return false;
    showMessage(QStringLiteral("Funcionário Excluído com Sucesso!"));
    return true;
}

void TFrmFuncionarios::pesquisar(int opcao, const QString& texto)
{
    const QList<Funcionarios::CampoBusca>& campos = Funcionarios::camposBusca();
    // Clamps the option into the range of camposBusca; with five fields, option 9 becomes 4 and -1
    // becomes 0.
    const int i = qBound(0, opcao, int(campos.size()) - 1);
    try {
        modelo()->abrir(Funcionarios::lista(m_demitidos, i, texto));
    } catch (const std::invalid_argument&) {
        showMessage(QStringLiteral("'%1' não é um valor válido!").arg(texto));
        return;
    }
    // The search is remembered only after lista succeeded. On invalid_argument, abrir is never
    // reached, so both the grid and the remembered search stay as they were.
    m_campo = i;
    m_texto = texto;
    RegistrarLog(QStringLiteral("Tentou Localizar Funcionário de ") + campos[i].titulo + QStringLiteral(" -> ") + texto);
}

void TFrmFuncionarios::imprimir()
{
    const int r = linhaAtual();
    TFrmRelFuncionarios rel(this);
    // The report opens with the current row's employee preselected, or with no choice when there
    // is no current row.
    if (r >= 0)
        rel.escolherFuncionario(modelo()->texto(r, QStringLiteral("ID_FUNCIONARIO")));
    openModal(&rel);
}
