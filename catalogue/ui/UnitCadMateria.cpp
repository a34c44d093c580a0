/*
 * Edits a raw material's description, stock quantity, minimum stock and unit of measure, and saves
 * them through Materias. The unit typed is mirrored beside both quantity boxes. Confirmar
 * validates the boxes in order, includes or alters inside gravar, and treats a refused write as a
 * duplicate description; when an existing material's quantity is left as read, it compares that
 * figure with the current stock before choosing what to write.
 */
#include "UnitCadMateria.h"

#include "Dialogs.h"
#include "Helpers.h"
#include "QuantidadeEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TFrmCadMateria::TFrmCadMateria(const QString& op, const LinhaMateria& linha, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadMateria"), op, parent)
    , m_linha(linha)
{
    definirTitulos(QStringLiteral("Nova Matéria-Prima"), QStringLiteral("Alterar Matéria-Prima"), QStringLiteral("Ver Matéria-Prima"));
    definirMenu(QStringLiteral("|| Confirmar Matéria  - (F10) ||"), QStringLiteral("|| Cancelar Matéria - (F12) ||"));

    auto* form = new QFormLayout(painelCampos());
    // A new material has no code until the write gives one.
    auto* codigo = new QLabel(op == QLatin1String("I") ? QStringLiteral("O Código será Atribuído Automáticamente")
                                                       : QString::number(linha.id),
                              painelCampos());
    codigo->setObjectName(QStringLiteral("lblCodigo"));
    form->addRow(QStringLiteral("Código:"), codigo);

    edtDescricao = new QLineEdit(painelCampos());
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(90);
    maiusculas(edtDescricao);
    // Normalised on leaving the box; Confirmar applies VerificaPolegada again for text confirmed
    // without leaving it.
    connect(edtDescricao, &QLineEdit::editingFinished, this, [this] {
        edtDescricao->setText(qev::VerificaPolegada(edtDescricao->text()));
    });
    form->addRow(QStringLiteral("Descrição:"), edtDescricao);

    // The 3 matches the format(3) and rounded(3) used for these quantities below.
    edtQtdEstoque = new QuantidadeEdit(3, painelCampos());
    edtQtdEstoque->setObjectName(QStringLiteral("edtQtdEstoque"));
    lblUn1 = new QLabel(painelCampos());
    lblUn1->setObjectName(QStringLiteral("lblUn1"));
    auto* l1 = new QHBoxLayout;
    l1->addWidget(edtQtdEstoque);
    l1->addWidget(lblUn1);
    form->addRow(QStringLiteral("Qtd. no Estoque:"), l1);

    edtAvisar = new QuantidadeEdit(3, painelCampos());
    edtAvisar->setObjectName(QStringLiteral("edtAvisar"));
    lblUn2 = new QLabel(painelCampos());
    lblUn2->setObjectName(QStringLiteral("lblUn2"));
    auto* l2 = new QHBoxLayout;
    l2->addWidget(edtAvisar);
    l2->addWidget(lblUn2);
    form->addRow(QStringLiteral("Estoque Mínimo:"), l2);

    edtUnMedida = new QLineEdit(painelCampos());
    edtUnMedida->setObjectName(QStringLiteral("edtUnMedida"));
    edtUnMedida->setMaxLength(5);
    // textChanged also fires for the setText below, so the labels show the loaded unit.
    connect(edtUnMedida, &QLineEdit::textChanged, this, [this](const QString& t) {
        lblUn1->setText(t);
        lblUn2->setText(t);
    });
    form->addRow(QStringLiteral("Unidade de Medida:"), edtUnMedida);

    if (op != QLatin1String("I")) {
        edtDescricao->setText(linha.dados.descricao);
        edtQtdEstoque->setText(linha.dados.qtdEstoque.format(3));
        edtAvisar->setText(linha.dados.avisar.format(3));
        edtUnMedida->setText(linha.dados.unMedida);
    }
    finalizar();
    // Typing starts in the description, also when altering.
    edtDescricao->setFocus();
}

void TFrmCadMateria::limparCampos()
{
    edtDescricao->clear();
    edtQtdEstoque->clear();
    edtAvisar->clear();
    edtUnMedida->clear();
    edtDescricao->setFocus();
}

void TFrmCadMateria::Confirmar()
{
    const QString descricao = qev::VerificaPolegada(edtDescricao->text().trimmed());
    if (descricao.isEmpty()) {
        falha(edtDescricao, QStringLiteral("Descrição da Matéria-Prima Inválida!"));
        return;
    }
    // The minimum is required before the stock quantity is looked at.
    if (edtAvisar->text().trimmed().isEmpty()) {
        falha(edtAvisar, QStringLiteral("Informe Quando Avisar que o Estoque está no Fim!"));
        return;
    }
    // An empty stock quantity becomes zero on screen, and the user confirms again to save it.
    if (edtQtdEstoque->text().trimmed().isEmpty()) {
        edtQtdEstoque->setText(Money().format(3));
        return;
    }
    const auto qtd = edtQtdEstoque->valor();
    // An empty optional from valor() is reported as an invalid quantity.
    if (!qtd) {
        falha(edtQtdEstoque, QStringLiteral("Quantidade no Estoque Inválida!"));
        return;
    }
    const auto avisar = edtAvisar->valor();
    if (!avisar) {
        falha(edtAvisar, QStringLiteral("Informe Quando Avisar que o Estoque está no Fim!"));
        return;
    }
    const bool incluindo = OP() == QLatin1String("I");
    // The description is checked against the others in the same transaction as the write.
    const QString duplicada = QStringLiteral("Esta Matéria-Prima Já Esta Cadastrada ou Já foi excluída do Sistema!");
    // Both quantities are stored rounded to three places.
    const DadosMateria d{descricao, qtd->rounded(3), edtUnMedida->text().trimmed(), avisar->rounded(3)};
    if (incluindo) {
        std::optional<int> chave;
        if (!gravar([&] { chave = Materias::incluir(d); }))
            return;
        // No key back means the description clashes, and nothing is saved.
        if (!chave) {
            falha(edtDescricao, duplicada);
            return;
        }
        m_ultimaChave = *chave;
        // Yes clears the form and keeps the editor open; m_ultimaChave already holds this key.
        if (askYesNo(QStringLiteral("Matéria-Prima Cadastrada com Sucesso! Deseja Cadastrar Outra Matéria-Prima?"))) {
            limparCampos();
            return;
        }
        concluir();
    } else {
        // The quantity left as shown keeps what purchases and production moved meanwhile; when
        // they did move it, the user says whether the figure on screen is a count to write.
        std::optional<Money> lida = m_linha.dados.qtdEstoque.rounded(3);
        if (d.qtdEstoque == *lida) {
            std::optional<Money> agora;
            try {
                agora = Materias::quantidadeEmEstoque(m_linha.id);
            } catch (const SqlError& e) {
                // A failed read stops the confirm and leaves the editor open.
                showError(e.message());
                return;
            }
            // When no current figure comes back, no question is asked.
            if (agora && agora->rounded(3) != *lida
                && askYesNo(QStringLiteral("O Estoque desta Matéria-Prima Mudou para %1 Enquanto a Tela Estava Aberta! "
                                           "Deseja Gravar %2 como a Quantidade em Estoque?")
                                .arg(agora->rounded(3).format(3), d.qtdEstoque.format(3))))
                lida.reset();
        }
        bool livre = false;
        if (!gravar([&] { livre = Materias::alterar(m_linha.id, d, lida); }))
            return;
        // alterar reports false when the description clashes with another material.
        if (!livre) {
            falha(edtDescricao, duplicada);
            return;
        }
        showMessage(QStringLiteral("Matéria-Prima Alterada com Sucesso!"));
        concluir();
    }
}
