/*
 * Two chooser rows start hidden. The first press of Exportar or Importar only shows its row, and
 * the next press acts on it. Export trims and unquotes the folder, then hands it to
 * UniaoBD::exportar. Import checks the right, reads the whole file, and parses it with
 * UniaoBD::lerArquivo. It then lists the registrations the file needs that are missing, asks
 * before importing a file a second time, and writes with UniaoBD::gravar. An SqlError from these
 * steps is shown.
 */
#include "UnitUniaoBD.h"

#include "Backup.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Permissoes.h"
#include "Sessao.h"
#include "TelaLeitura.h"
#include "UniaoBD.h"
#include "MotivoArquivo.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns the hidden row and fills the edit and the button through the reference parameters. The
// button is named after the edit plus "Procurar"; for "edtImportar" that gives
// "edtImportarProcurar".
QWidget* linhaEscolha(QWidget* pai, QLineEdit*& edit, const char* nome, QToolButton*& botao)
{
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(w);
    edit->setObjectName(QString::fromLatin1(nome));
    botao = new QToolButton(w);
    botao->setObjectName(QString::fromLatin1(nome) + QStringLiteral("Procurar"));
    botao->setText(QStringLiteral("..."));
    l->addWidget(edit, 1);
    l->addWidget(botao);
    w->hide();
    return w;
}

} // namespace

TFrmUniaoBD::TFrmUniaoBD(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmUniaoBD"));
    setWindowTitle(QStringLiteral("União de Bancos de Dados"));
    resize(520, 180);

    QToolButton* procPasta = nullptr;
    QToolButton* procArquivo = nullptr;
    // These calls set procPasta and procArquivo, so the connects that use them must come after.
    m_linhaExportar = linhaEscolha(this, edtExportar, "edtExportar", procPasta);
    m_linhaImportar = linhaEscolha(this, edtImportar, "edtImportar", procArquivo);

    btnExportar = botaoTela(this, QStringLiteral("btnExportar"), QStringLiteral("Exportar (Enviar)"));
    btnImportar = botaoTela(this, QStringLiteral("btnImportar"), QStringLiteral("Importar (Receber)"));
    btnFechar = botaoTela(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"));

    auto* l = new QVBoxLayout(this);
    l->addWidget(m_linhaExportar);
    l->addWidget(m_linhaImportar);
    l->addStretch(1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnExportar);
    botoes->addWidget(btnImportar);
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    l->addLayout(botoes);

    connect(btnExportar, &QPushButton::clicked, this, &TFrmUniaoBD::btnExportarClick);
    connect(btnImportar, &QPushButton::clicked, this, &TFrmUniaoBD::btnImportarClick);
    connect(btnFechar, &QPushButton::clicked, this, &TFrmUniaoBD::btnFecharClick);
    connect(procPasta, &QToolButton::clicked, this, &TFrmUniaoBD::procurarPasta);
    connect(procArquivo, &QToolButton::clicked, this, &TFrmUniaoBD::procurarArquivo);

    aplicarHabitos(this, false);
    aplicarFundo(this);
}

void TFrmUniaoBD::procurarPasta()
{
    // The current text is the starting folder. Cancel returns an empty string, so the check below
    // keeps what was typed.
    const QString p = QFileDialog::getExistingDirectory(this, QString(), edtExportar->text());
    if (!p.isEmpty())
        edtExportar->setText(p);
}

void TFrmUniaoBD::procurarArquivo()
{
    // The filter only offers files with the .orvalith4 extension.
    const QString f = QFileDialog::getOpenFileName(this, QString(), edtImportar->text(),
                                                   QStringLiteral("Arquivos de Info de BD Orvalith 4  (*.orvalith4)"));
    if (!f.isEmpty())
        edtImportar->setText(f);
}

void TFrmUniaoBD::btnExportarClick()
{
    // On the first press the row is shown empty and focused, and nothing is exported yet.
    if (m_linhaExportar->isHidden()) {
        m_linhaExportar->show();
        edtExportar->clear();
        edtExportar->setFocus();
        return;
    }
    // Surrounding spaces are trimmed before unquoting. An entry that ends up empty is refused
    // before exportar is called.
    const QString pasta = DatabaseBackup::unquotePath(edtExportar->text().trimmed());
    if (pasta.isEmpty()) {
        showMessage(QStringLiteral("Informe a Pasta para a gravação da Exportação!"));
        edtExportar->setFocus();
        return;
    }
    const UniaoBD::ResultadoExportacao r = UniaoBD::exportar(pasta);
    if (!r.ok) {
        showError(r.erro);
        return;
    }
    showMessage(QStringLiteral("Exportação Concluída com Sucesso!"));
}

void TFrmUniaoBD::btnImportarClick()
{
    if (m_linhaImportar->isHidden()) {
        m_linhaImportar->show();
        edtImportar->clear();
        edtImportar->setFocus();
        return;
    }
    const QString caminho = DatabaseBackup::unquotePath(edtImportar->text().trimmed());
    if (caminho.isEmpty()) {
        showMessage(QStringLiteral("Informe o Local do Arquivo que deseja Importar!"));
        edtImportar->setFocus();
        return;
    }
    // The right is checked only once a path is given, and before the file is opened. The export
    // path has no such check here.
    if (!confereDireito(Sessao::atual().UTILITARIOS, QStringLiteral("Importar Banco de Dados")))
        return;

    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        showError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(caminho, MotivoArquivo::motivo(f)));
        return;
    }
    // The whole file is held in memory so lerArquivo can check every line before anything is
    // written.
    const QByteArray bytes = f.readAll();
    f.close();

    QString erro;
    const auto conteudo = UniaoBD::lerArquivo(bytes, &erro);
    // A failed parse sets erro, and that text is shown to the user.
    if (!conteudo) {
        showError(QStringLiteral("O arquivo não foi importado.\n%1\nNada foi gravado.").arg(erro));
        return;
    }
    try {
        const QStringList falta = UniaoBD::faltantes(*conteudo);
        if (!falta.isEmpty()) {
            // The list is capped at 40 names. With 55 missing names, the first 40 are shown
            // followed by "… e mais 15".
            const int mostrar = 40;
            QString lista = falta.mid(0, mostrar).join(u'\n');
            if (falta.size() > mostrar)
                lista += QStringLiteral("\n… e mais %1").arg(falta.size() - mostrar);
            showError(QStringLiteral("O arquivo cita cadastros que este banco de dados não tem. Cadastre-os e importe "
                                     "o arquivo de novo; nada foi gravado.\n%1")
                          .arg(lista));
            return;
        }
        // A date here means this file's summary was imported before. Answering No returns before
        // gravar.
        if (const auto dia = UniaoBD::importadoEm(conteudo->resumo)) {
            if (!askYesNo(QStringLiteral("Este arquivo já foi importado em %1. Importar de novo?")
                              .arg(dia->toString(QStringLiteral("dd/MM/yyyy")))))
                return;
        }
        const UniaoBD::ResultadoImportacao r = UniaoBD::gravar(*conteudo);
        QString texto = QStringLiteral("Importação Realizada com Sucesso");
        // The counts are added only when items or receivables were left out. For example, with
        // itensDeFora 3 the text reports the orders, items and receivables imported and the 3
        // items left out.
        if (conteudo->itensDeFora > 0 || conteudo->receberDeFora > 0)
            texto += QStringLiteral("\n%1 pedidos, %2 itens e %3 contas a receber importados; ficaram de fora %4 itens e "
                                    "%5 contas a receber de pedidos que não estão no arquivo.")
                         .arg(r.pedidos)
                         .arg(r.itens)
                         .arg(r.receber)
                         .arg(conteudo->itensDeFora)
                         .arg(conteudo->receberDeFora);
        showMessage(texto);
    } catch (const SqlError& e) {
        showError(QStringLiteral("O arquivo não foi importado; nada foi gravado.\n%1").arg(e.message()));
    }
}
