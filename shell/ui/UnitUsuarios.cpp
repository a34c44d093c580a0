/*
 * Registers and builds the users dialog. The grid's RowModel holds the key, the login and one
 * column per right, with all but LOGIN hidden, so the current row's key and rights stay readable
 * by column name. mostrarPermissoes switches between two states. In list mode the grid and button
 * bar are usable. After a confirmed double click the grid is disabled, the buttons are hidden, and
 * the rights panel shows that row's rights until ConfirmarPermissoes writes them. The buttons open
 * TFrmCadUsu modally in the mode kept in Tipo, or delete the current user. Every change reloads
 * through abrirLista, which also unticks the boxes and selects the first row.
 */
#include "UnitUsuarios.h"

#include "Sessao.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "Permissoes.h"
#include "Telas.h"
#include "TelasShell.h"
#include "UnitCadUsu.h"
#include "Usuarios.h"
#include "WidgetDialogs.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Check-box captions of the rights, in the order of Usuarios::colunasDireitos().
const char* const titulosDireitos[Usuarios::QtdDireitos] = {
    "Incluir",    "Alterar",    "Excluir",    "Consultar", "Imprimir Relatórios", "Utilitários",
    "Parâmetros", "Financeiro", "Usuários",   "Acessar o Sistema com Acesso Total", "Relatórios Particulares"};

// Auto-default is off, so pressing Enter doesn't trigger whichever button last had focus.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace

void registrarTelasUsuarios()
{
    // Managing users and their rights takes the right to do so.
    registrarTela(QStringLiteral("TFrmUsuarios"), [](QWidget* p) -> QDialog* {
        // The current session's rights are read at every opening. Without USUARIOS or
        // ACESSO_TOTAL, confereDireito gets false and the factory returns no dialog.
        const Sessao& s = Sessao::atual();
        if (!confereDireito(s.USUARIOS || s.ACESSO_TOTAL, QStringLiteral("Acessar Usuários e Permissões")))
            return nullptr;
        return new TFrmUsuarios(p);
    });
}

TFrmUsuarios::TFrmUsuarios(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmUsuarios"));
    setWindowTitle(QStringLiteral("Usuários"));
    resize(640, 480);

    auto* layout = new QVBoxLayout(this);
    auto* meio = new QHBoxLayout;

    // Grid panel: the logins only.
    JvPanel1 = new QFrame(this);
    JvPanel1->setObjectName(QStringLiteral("JvPanel1"));
    JvPanel1->setFrameShape(QFrame::StyledPanel);
    const QString dica = QStringLiteral("**Duplo Clique no Usuário Edita as Permissões");
    JvPanel1->setToolTip(dica);
    auto* lg = new QVBoxLayout(JvPanel1);
    // ID_USUARIO and LOGIN come first, then one 40-wide text column per right in the order of
    // Usuarios::colunasDireitos.
    QList<ColunaGrade> colunas{{QStringLiteral("ID_USUARIO"), QStringLiteral("ID_USUARIO"), ColunaGrade::Inteiro, 60},
                               {QStringLiteral("LOGIN"), QStringLiteral("LOGIN"), ColunaGrade::Texto, 200}};
    for (const QString& c : Usuarios::colunasDireitos())
        colunas.append({c, c, ColunaGrade::Texto, 40});
    m_modelo = new RowModel(this);
    m_modelo->setColunas(colunas);
    DBGrid1 = new QTableView(JvPanel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(dica);
    DBGrid1->setModel(m_modelo);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Only LOGIN is shown. The key and the rights stay in the model so EditarPermissoes and the
    // buttons can read them by column name.
    for (int c = 0; c < colunas.size(); ++c)
        DBGrid1->setColumnHidden(c, colunas[c].campo != QLatin1String("LOGIN"));
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmUsuarios::EditarPermissoes);
    lg->addWidget(DBGrid1);
    meio->addWidget(JvPanel1, 1);

    // Rights panel, shown while the rights of one user are edited.
    JvPanel2 = new QGroupBox(QStringLiteral("Permissões"), this);
    JvPanel2->setObjectName(QStringLiteral("JvPanel2"));
    auto* lp = new QVBoxLayout(JvPanel2);
    // Index i of m_caixas, titulosDireitos and colunasDireitos all name the same right, which
    // EditarPermissoes and ConfirmarPermissoes rely on.
    for (int i = 0; i < Usuarios::QtdDireitos; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(titulosDireitos[i]), JvPanel2);
        c->setObjectName(QStringLiteral("CheckBox") + QString::number(i + 1));
        m_caixas << c;
        lp->addWidget(c);
    }
    auto* confirmar = botao(JvPanel2, "btnConfirmarPermissoes", QStringLiteral("Confirmar Permissões"));
    connect(confirmar, &QPushButton::clicked, this, &TFrmUsuarios::ConfirmarPermissoes);
    lp->addWidget(confirmar);
    meio->addWidget(JvPanel2);
    layout->addLayout(meio, 1);

    // Button panel.
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* lb = new QHBoxLayout(Panel3);
    auto* novo = botao(Panel3, "btnNovoUsuario", QStringLiteral("Novo Usuário"));
    auto* excluir = botao(Panel3, "btnExcluirUsuario", QStringLiteral("Excluir Usuário"));
    auto* senha = botao(Panel3, "btnAlterarSenha", QStringLiteral("Alterar Senha"));
    auto* usuario = botao(Panel3, "btnAlterarUsuario", QStringLiteral("Alterar Usuário"));
    connect(novo, &QPushButton::clicked, this, &TFrmUsuarios::NovoUsuario);
    connect(excluir, &QPushButton::clicked, this, &TFrmUsuarios::ExcluirUsuario);
    connect(senha, &QPushButton::clicked, this, &TFrmUsuarios::AlterarSenha);
    connect(usuario, &QPushButton::clicked, this, &TFrmUsuarios::AlterarUsuario);
    lb->addWidget(novo);
    lb->addWidget(excluir);
    lb->addWidget(senha);
    lb->addWidget(usuario);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(Panel3);
    rodape->addStretch();
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    connect(btnFechar, &QPushButton::clicked, this, &TFrmUsuarios::Fechar);
    rodape->addWidget(btnFechar);
    layout->addLayout(rodape);

    aplicarHabitos(this, false);
    // Starts in list mode: grid enabled, buttons visible, rights panel hidden.
    mostrarPermissoes(false);
}

void TFrmUsuarios::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show loads the list; showing the dialog again keeps its current state.
    if (m_aberta)
        return;
    m_aberta = true;
    aplicarFundo(this);
    JvPanel1->setEnabled(true);
    abrirLista();
    mostrarPermissoes(false);
    btnFechar->setFocus();
}

int TFrmUsuarios::linhaAtual() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    // Also returns -1 for an index whose row is no longer in the model.
    return i.isValid() && i.row() < m_modelo->rowCount() ? i.row() : -1;
}

void TFrmUsuarios::abrirLista()
{
    try {
        // A query failure leaves an empty grid and shows the database's message; the dialog stays
        // open.
        m_modelo->carregar(Usuarios::listar());
    } catch (const SqlError& e) {
        m_modelo->limpar();
        showError(e.message());
    }
    // The boxes are cleared on every reload, so one user's rights never appear as another's.
    for (QCheckBox* c : std::as_const(m_caixas))
        c->setChecked(false);
    // Stands on the LOGIN cell, the only visible column. With no rows nothing is selected here.
    if (m_modelo->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_modelo->index(0, m_modelo->colunaDoCampo(QStringLiteral("LOGIN"))));
}

void TFrmUsuarios::mostrarPermissoes(bool sim)
{
    // The grid is disabled while the rights panel is open. EditarPermissoes checks this, so a
    // second double click can't switch users in the middle of an edit.
    JvPanel1->setEnabled(!sim);
    JvPanel2->setVisible(sim);
    Panel3->setVisible(!sim);
}

void TFrmUsuarios::EditarPermissoes()
{
    const int r = linhaAtual();
    if (r < 0 || !JvPanel1->isEnabled())
        return;
    const QString login = m_modelo->valor(r, QStringLiteral("LOGIN")).toString();
    if (!askYesNo(QStringLiteral("Deseja Editar as Permissões de '") + login + QStringLiteral("' ?")))
        return;
    // The key and login are saved when the panel opens, so ConfirmarPermissoes writes to this user
    // even if the grid's current row changes meanwhile.
    m_idPermissoes = m_modelo->inteiro(r, QStringLiteral("ID_USUARIO"));
    m_loginPermissoes = login;
    for (int i = 0; i < Usuarios::QtdDireitos; ++i)
        m_caixas[i]->setChecked(m_modelo->valor(r, Usuarios::colunasDireitos()[i]).toString() == QLatin1String("S"));
    mostrarPermissoes(true);
    m_caixas.first()->setFocus();
}

void TFrmUsuarios::ConfirmarPermissoes()
{
    // Does nothing unless the panel is open, so a stray call can't write rights for a stale
    // m_idPermissoes.
    if (JvPanel2->isHidden())
        return;
    // Value-initialised, so every right starts false before the boxes are read.
    Usuarios::Direitos d{};
    for (int i = 0; i < Usuarios::QtdDireitos; ++i)
        d[i] = m_caixas[i]->isChecked();
    try {
        Usuarios::gravarDireitos(m_idPermissoes, m_loginPermissoes, d);
    } catch (const RegistroAusente& e) {
        // Deleted at another workstation meanwhile: nothing written; the list catches up.
        showError(e.message());
        mostrarPermissoes(false);
        abrirLista();
        return;
    } catch (const SqlError& e) {
        // Other database errors keep the panel open with the boxes as ticked, so the user can try
        // again or change them.
        showError(e.message());
        return;
    }
    // The list is reloaded before the panel closes, so the grid's hidden right columns hold the
    // values just written.
    abrirLista();
    mostrarPermissoes(false);
    DBGrid1->setFocus();
}

void TFrmUsuarios::abrirCadastro(const QString& tipo)
{
    // Tipo is set even when no row is current and nothing opens.
    Tipo = tipo;
    LinhaUsuario linha;
    // Only a new user needs no current row. The password and user modes take the selected user's
    // key and login, and return without one.
    if (tipo != QLatin1String("N_U")) {
        const int r = linhaAtual();
        if (r < 0)
            return;
        linha.id = m_modelo->inteiro(r, QStringLiteral("ID_USUARIO"));
        linha.login = m_modelo->valor(r, QStringLiteral("LOGIN")).toString();
    }
    {
        // Scoped so the form is destroyed as soon as it closes. The list is then reloaded whatever
        // the form's result, picking up any change it made.
        TFrmCadUsu cadastro(tipo, linha, this);
        openModal(&cadastro);
    }
    abrirLista();
}

// All three buttons go through abrirCadastro and differ only in the mode string.
void TFrmUsuarios::NovoUsuario() { abrirCadastro(QStringLiteral("N_U")); }
void TFrmUsuarios::AlterarSenha() { abrirCadastro(QStringLiteral("A_S")); }
void TFrmUsuarios::AlterarUsuario() { abrirCadastro(QStringLiteral("A_U")); }

void TFrmUsuarios::ExcluirUsuario()
{
    const int r = linhaAtual();
    if (r < 0)
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir Esse Usuário?")))
        return;
    try {
        Usuarios::excluir(m_modelo->inteiro(r, QStringLiteral("ID_USUARIO")), m_modelo->valor(r, QStringLiteral("LOGIN")).toString());
    } catch (const RegistroAusente& e) {
        // Deleted already (or gone): nothing written; the list catches up.
        showError(e.message());
        // The list is reloaded so a vanished user disappears, but no success message is shown.
        abrirLista();
        return;
    } catch (const SqlError& e) {
        // Other errors leave the list as it is.
        showError(e.message());
        return;
    }
    abrirLista();
    showMessage(QStringLiteral("Usuário Excluído com Sucesso!"));
}
