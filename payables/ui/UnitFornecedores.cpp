/*
 * Supplier list screen. The constructor builds the grid, offers every column as a sort option and
 * takes the search options from Fornecedores::camposBusca. It also adds the pop-up selections.
 * Each selection stores a Fornecedores::Mostrar in m_mostrar, which carregarLista reads on every
 * reload, so later reloads keep the last selection. The editor and delete paths read ID_FORNECEDOR
 * from the chosen row and refuse Fornecedores::Padrao before doing anything else.
 */
#include "UnitFornecedores.h"

#include "Dialogs.h"
#include "Sessao.h"
#include "UnitCadFornecedores.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QTableView>

TFrmFornecedores::TFrmFornecedores(QWidget* parent)
    : ListForm(QStringLiteral("FrmFornecedores"), QStringLiteral("Fornecedores"), parent)
{
    TextosLista t;
    t.incluir = QStringLiteral("Novo Fornecedor");
    t.alterar = QStringLiteral("Alterar Fornecedor");
    t.excluir = QStringLiteral("Excluir Fornecedor");
    t.menuIncluir = QStringLiteral("|| Novo Fornecedor - (F2) ||");
    t.menuAlterar = QStringLiteral("|| Alterar Fornecedor - (Insert) ||");
    t.menuExcluir = QStringLiteral("|| Excluir Fornecedor - (Delete) ||");
    using C = ColunaGrade;
    const QList<ColunaGrade> colunas = {
        {"ID_FORNECEDOR", "CPF / CNPJ", C::Texto, 130}, {"NOME", "Nome / Razão Social", C::Texto, 260},
        {"CONTATO", "Contato", C::Texto, 120},          {"RG_INSC_EST", "RG / Inscrição Estadual", C::Texto, 150},
        {"FONE_1", "Telefone (1)", C::Texto, 100},      {"FAX", "Fax", C::Texto, 100},
        {"RAMAL", "Ramal", C::Texto, 60},               {"ENDERECO", "Endereço", C::Texto, 220},
        {"COMPLEMENTO", "Bairro", C::Texto, 120},       {"CIDADE", "Cidade", C::Texto, 140},
        {"ESTADO", "Estado", C::Texto, 50},             {"CEP", "CEP", C::Texto, 80},
        {"OBSERVACAO", "Observação", C::Texto, 250},
    };
    // Every column becomes a sort option, with its title shown and its field used to sort.
    QList<OpcaoOrdem> ordens;
    for (const ColunaGrade& c : colunas)
        ordens.append({c.titulo, c.campo});
    QList<OpcaoFiltro> filtros;
    // The search options follow camposBusca's order, so the option index pesquisar receives is an
    // index into that same list.
    for (const Fornecedores::CampoBusca& c : Fornecedores::camposBusca())
        filtros.append({c.radio, c.titulo});
    montar(colunas, QStringLiteral("ID_FORNECEDOR"), t, ordens, QStringLiteral("ORD_FORNECEDORES"), filtros, 90);

    ativarMostrarTodos([this](bool porCodigo) {
        m_mostrar = porCodigo ? Fornecedores::Mostrar::PorCodigo : Fornecedores::Mostrar::PorNome;
    });
    auto acao = [this](const char* nome, const QString& texto, Fornecedores::Mostrar m) {
        auto* a = new QAction(texto, grade());
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, m] { mostrar(m); });
        grade()->addAction(a);
    };
    acao("actSomenteFisicas", QStringLiteral("Mostra Somente Pessoas Físicas"), Fornecedores::Mostrar::Fisicas);
    acao("actSomenteJuridicas", QStringLiteral("Mostrar Somente Pessoas Jurídicas"), Fornecedores::Mostrar::Juridicas);
}

// A failed query is shown as an error. The first row is still selected if there is one, and the
// permissions are reapplied so the buttons follow the new list.
void TFrmFornecedores::mostrar(Fornecedores::Mostrar m)
{
    m_mostrar = m;
    try {
        carregarLista();
    } catch (const SqlError& e) {
        showError(e.message());
    }
    if (modelo()->rowCount() > 0)
        grade()->selectRow(0);
    aplicarPermissoes();
}

void TFrmFornecedores::carregarLista()
{
    modelo()->abrir(Fornecedores::lista(m_mostrar));
}

bool TFrmFornecedores::abrirEditor()
{
    QString chave;
    // Alter and view need a current row; an insert hands the editor an empty key.
    if (OP != QLatin1String("I")) {
        const int r = linhaAtual();
        if (r < 0)
            return false;
        chave = modelo()->texto(r, QStringLiteral("ID_FORNECEDOR"));
        if (chave == Fornecedores::Padrao) {
            showMessage(QStringLiteral("Impossível Alterar Esse Fornecedor - Padrão do Sistema!"));
            return false;
        }
    }
    TFrmCadFornecedores editor(OP, chave, this);
    openModal(&editor);
    // A key the editor saved is kept in Aux. It also makes the method return true even when the
    // editor was not confirmed.
    if (!editor.chaveGravada.isEmpty())
        Aux = editor.chaveGravada;
    return editor.confirmado() || !editor.chaveGravada.isEmpty();
}

bool TFrmFornecedores::excluirRegistro(int linha)
{
    const QString chave = modelo()->texto(linha, QStringLiteral("ID_FORNECEDOR"));
    if (chave == Fornecedores::Padrao) {
        showMessage(QStringLiteral("Impossível Excluir Esse Fornecedor - Padrão do Sistema!"));
        return false;
    }
    if (!askYesNo(QStringLiteral("Deseja Realmente Excluir esse Cliente?")))
        return false;
    // Re-keyed or deleted meanwhile: the shared refusal, and the list reloads.
    if (!Fornecedores::excluir(chave, modelo()->texto(linha, QStringLiteral("NOME"))))
        return false;
    showMessage(QStringLiteral("Fornecedor Excluído com Sucesso!"));
    return true;
}

void TFrmFornecedores::pesquisar(int opcao, const QString& texto)
{
    const QList<Fornecedores::CampoBusca>& campos = Fornecedores::camposBusca();
    // The option is clamped into the fields list; for example, if the list has 13 fields, an
    // option of 20 becomes 12.
    const int i = qBound(0, opcao, int(campos.size()) - 1);
    // An empty search text reloads the current selection instead of searching.
    if (texto.isEmpty())
        carregarLista();
    else
        modelo()->abrir(Fornecedores::pesquisa(i, texto));
    RegistrarLog(QStringLiteral("Tentou Localizar Fornecedor de ") + campos[i].titulo + QStringLiteral(" -> ") + texto);
}
