/*
 * Builds the shared controls of the link editors and runs the editing session behind them.
 * iniciarEdicao creates the EdicaoComVinculos, and every later step goes through it: reading the
 * key, saving, cancelling and ending. Each grid made by novaGrade is owned in m_grades and reached
 * by its buttons through a reference. Each reload lists the links under chave(), then
 * habilitarBotoes resets the buttons of every grid. reject cancels and done ends the session, each
 * only while m_fechado is false; the destructor cancels a session that was never closed.
 */
#include "EditorVinculos.h"

#include "Dialogs.h"
#include "QuantidadeEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

QPushButton* botaoEditor(QWidget* pai, const QString& nome, const QString& texto, const QString& dica)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // With autoDefault off, the button never becomes the dialog's default button when it takes the
    // focus; an empty hint leaves the tooltip unset.
    b->setAutoDefault(false);
    if (!dica.isEmpty())
        b->setToolTip(dica);
    return b;
}

QLineEdit* caixaEditor(QWidget* pai, const QString& nome, int tamanho, const QString& inicial)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    // A size of 0 or less keeps QLineEdit's own length limit.
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    e->setText(inicial);
    return e;
}

DinheiroEdit* dinheiroEditor(QWidget* pai, const QString& nome)
{
    auto* e = new DinheiroEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(18);
    e->setText(QStringLiteral("0,00"));
    return e;
}

QTableView* gradeEditor(QWidget* pai, const QString& nome, QAbstractItemModel* modelo)
{
    auto* g = new QTableView(pai);
    g->setObjectName(nome);
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    // Widths come only from a RowModel; any other model keeps the default widths and the stretched
    // last column.
    if (auto* linhas = qobject_cast<RowModel*>(modelo)) {
        for (int c = 0; c < linhas->colunas().size(); ++c)
            g->setColumnWidth(c, linhas->colunas()[c].largura);
        // The first text column (the description, the colour's name) takes the room the others
        // leave, so every column stays in view without scrolling sideways.
        for (int c = 0; c < linhas->colunas().size(); ++c) {
            if (linhas->colunas()[c].tipo == ColunaGrade::Texto) {
                // The last-section stretch is turned off before this column stretches, so only one
                // column takes the spare width; with no text column, the last one keeps
                // stretching.
                g->horizontalHeader()->setStretchLastSection(false);
                g->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
                break;
            }
        }
    }
    return g;
}

// ------------------------------------------------------------------ the session

EditorVinculos::EditorVinculos(const QString& nome, const QString& op, QWidget* parent)
    : EditForm(nome, op, parent)
{
}

EditorVinculos::~EditorVinculos()
{
    // Destroyed without being closed: given up, like a Cancel (the session then ends itself).
    if (!m_fechado && m_edicao) {
        try {
            m_edicao->cancelar();
        } catch (...) {
        }
    }
}

void EditorVinculos::iniciarEdicao(QList<Vinculo> vinculos, int chaveExistente, std::function<int()> reservarChave)
{
    // Kept so that cadastrarOutro can reserve the next record's key.
    m_reservarChave = std::move(reservarChave);
    // Call this before anything that dereferences m_edicao (chave, Confirma, editavel,
    // bloquearSemChave). Only 'I' reserves a key; any other operation uses chaveExistente as
    // given.
    const bool novo = OP() == QLatin1String("I");
    int chave = chaveExistente;
    if (novo) {
        try {
            chave = m_reservarChave();
        } catch (const SqlError& e) {
            // A SqlError is shown and leaves key 0, which editavel and bloquearSemChave then treat
            // as unwritable; other exceptions propagate.
            showError(e.message());
            chave = 0;
        }
    }
    m_edicao = std::make_unique<EdicaoComVinculos>(std::move(vinculos), novo, chave);
}

void EditorVinculos::bloquearSemChave()
{
    // Only a new record is locked here; an existing record with key 0 stays enabled, though
    // editavel still blocks its grids.
    if (m_edicao->novo() && chave() == 0) {
        // Without a key nothing can be written.
        painelCampos()->setEnabled(false);
        botaoConfirmar()->setEnabled(false);
    }
}

int EditorVinculos::chave() const { return m_edicao->chave(); }

const EdicaoComVinculos& EditorVinculos::edicao() const { return *m_edicao; }

bool EditorVinculos::Confirma() const { return m_edicao->salvo(); }

// 'V' is viewing; for example, OP 'I' whose reservation failed (key 0) also gives false.
bool EditorVinculos::editavel() const { return OP() != QLatin1String("V") && chave() > 0; }

DonoVinculo EditorVinculos::dono(std::function<void()> reabrir) { return m_edicao->dono(std::move(reabrir)); }

// ------------------------------------------------------------------ boxes

void EditorVinculos::normalizarAoSair(QLineEdit* caixa, std::function<QString(const QString&)> regra)
{
    // A second call for the same box replaces its rule.
    m_regras.insert(caixa, std::move(regra));
    caixa->installEventFilter(this);
}

void EditorVinculos::normalizarAgora(QLineEdit* caixa)
{
    const auto regra = m_regras.constFind(caixa);
    if (regra == m_regras.constEnd())
        return;
    // The text is set only when the rule changed it, so an unchanged box keeps its cursor and
    // emits no textChanged; a box without a rule is left alone.
    const QString t = (*regra)(caixa->text());
    if (t != caixa->text())
        caixa->setText(t);
}

bool EditorVinculos::eventFilter(QObject* o, QEvent* e)
{
    // The editor itself watches its boxes: while it is being destroyed, nothing runs here.
    if (e->type() == QEvent::FocusOut) {
        if (auto* caixa = qobject_cast<QLineEdit*>(o))
            normalizarAgora(caixa);
    }
    // The event is always passed on to EditForm's filter, never consumed here.
    return EditForm::eventFilter(o, e);
}

void EditorVinculos::cadastrarOutro(const QString& pergunta, const std::function<void()>& limparCampos)
{
    // The session is marked saved and the counters are updated before the question, so incluido is
    // emitted even when the user then stops.
    m_edicao->marcarSalvo();
    ++m_incluidos;
    m_ultimoIncluido = chave();
    emit incluido(m_ultimoIncluido);
    if (askYesNo(pergunta)) {
        try {
            // The next key is reserved first, so the reloaded grids list under it (nothing yet),
            // and the fields are cleared last. A refused reservation shows the error and falls
            // through to concluir, as No does.
            m_edicao->proximoNovo(m_reservarChave());
            recarregarGrades();
            limparCampos();
            return;
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    concluir();
}

void EditorVinculos::gravadoComChave(int chave)
{
    // Ignores keys of 0 or less and calls made before the session exists.
    if (m_edicao && chave > 0)
        m_edicao->trocarChave(chave);
}

void EditorVinculos::reject()
{
    // A session already ended by done is not cancelled again; a failed cancel is shown, and the
    // dialog still closes.
    if (!m_fechado) {
        try {
            m_edicao->cancelar();
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    EditForm::reject();
}

void EditorVinculos::done(int r)
{
    if (!m_fechado) {
        // Set before encerrar, so a failing end is neither retried nor followed by the
        // destructor's cancel.
        m_fechado = true;
        try {
            m_edicao->encerrar();
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    EditForm::done(r);
}

// ------------------------------------------------------------------ the grids of links

EditorVinculos::GradeVinculos& EditorVinculos::novaGrade(DefinicaoGrade d, QWidget* pai, QBoxLayout* destino)
{
    // Each GradeVinculos is on the heap, so `ref` and the button lambdas that capture it stay
    // valid when m_grades reallocates.
    auto g = std::make_unique<GradeVinculos>();
    GradeVinculos& ref = *g;
    auto* col = new QVBoxLayout;
    auto* legenda = new QLabel(d.legenda, pai);
    if (!d.nomeLegenda.isEmpty())
        legenda->setObjectName(d.nomeLegenda);
    col->addWidget(legenda);
    // The model's parent is the editor and the widgets' parent is `pai`; m_grades owns only the
    // struct.
    g->modelo = new RowModel(this);
    g->modelo->setColunas(d.colunas);
    g->grade = gradeEditor(pai, d.nomeGrade, g->modelo);
    col->addWidget(g->grade, 1);
    auto* botoes = new QHBoxLayout;
    g->mais = botaoEditor(pai, d.nomeMais, d.textoMais, d.dicaMais);
    g->menos = botaoEditor(pai, d.nomeMenos, d.textoMenos, d.dicaMenos);
    botoes->addWidget(g->mais);
    botoes->addWidget(g->menos);
    if (d.botoesAEsquerda)
        botoes->addStretch();
    col->addLayout(botoes);
    destino->addLayout(col, d.esticar);
    connect(g->mais, &QPushButton::clicked, this, [this, &ref] { adicionar(ref); });
    connect(g->menos, &QPushButton::clicked, this, [this, &ref] { remover(ref); });
    // `d` is moved last, after every field read from it above.
    g->definicao = std::move(d);
    m_grades.push_back(std::move(g));
    return ref;
}

void EditorVinculos::habilitarBotoes()
{
    const bool pode = editavel();
    for (const auto& g : m_grades) {
        g->mais->setEnabled(pode);
        // For example, an empty grid on an editable record enables "+" only.
        g->menos->setEnabled(pode && g->modelo->rowCount() > 0);
    }
}

void EditorVinculos::recarregar(GradeVinculos& g)
{
    const QString& campo = g.definicao.campoFilho;
    const QModelIndex atual = g.grade->currentIndex();
    // The current row's linked key is remembered as text, so the reload can find the same record
    // even if its row moved.
    const QString antes = atual.isValid() ? g.modelo->valor(atual.row(), campo).toString() : QString();
    try {
        // Key 0 is no record: nothing is listed under it.
        if (chave() > 0)
            g.modelo->carregar(Vinculos::listar(g.definicao.vinculo, chave()));
        else
            g.modelo->limpar();
    } catch (const SqlError& e) {
        showError(e.message());
        // On failure the grid is emptied rather than left showing links listed under another key.
        g.modelo->limpar();
    }
    // When the remembered key isn't found (a negative row), the first row is chosen instead.
    const int r = g.modelo->linhaDaChave(campo, antes);
    if (g.modelo->rowCount() > 0)
        g.grade->selectRow(r >= 0 ? r : 0);
    habilitarBotoes();
}

void EditorVinculos::recarregarGrades()
{
    for (const auto& g : m_grades)
        recarregar(*g);
}

void EditorVinculos::adicionar(GradeVinculos& g)
{
    // The checks are repeated for calls that don't come from the button; a grid without a picker
    // does nothing.
    if (!g.mais->isEnabled() || !editavel() || !g.definicao.abrirSeletor)
        return;
    // The picker's owner carries a reopen callback that reloads only this grid.
    g.definicao.abrirSeletor(dono([this, &g] { recarregar(g); }));
}

void EditorVinculos::remover(GradeVinculos& g)
{
    const QString& campo = g.definicao.campoFilho;
    const QModelIndex atual = g.grade->currentIndex();
    if (!g.menos->isEnabled() || !editavel() || !atual.isValid())
        return;
    const int filho = g.modelo->inteiro(atual.row(), campo);
    // The row after the removed one keeps the grid's place.
    const int seguinte = atual.row() + 1 < g.modelo->rowCount() ? atual.row() + 1 : atual.row() - 1;
    const QString proximo = seguinte >= 0 ? g.modelo->valor(seguinte, campo).toString() : QString();
    // At once, from this record's key (the reserved one for a new record), and not
    // journalled: Cancel doesn't bring it back.
    try {
        Vinculos::remover(g.definicao.vinculo, chave(), filho);
    } catch (const SqlError& e) {
        showError(e.message());
        // A failed delete returns before the session is told, leaving the grid and the session
        // unchanged.
        return;
    }
    m_edicao->removido(g.definicao.vinculo, filho);
    // Selecting the neighbour before recarregar makes it the remembered current row, which the
    // reload finds again in the new list.
    if (!proximo.isEmpty()) {
        const int r = g.modelo->linhaDaChave(campo, proximo);
        if (r >= 0)
            g.grade->selectRow(r);
    }
    recarregar(g);
}
