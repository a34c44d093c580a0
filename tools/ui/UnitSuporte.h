#pragma once
// The support panel ("Suporte"): one-shot tools for whoever installs and looks after the
// system. Imports of an earlier system's text files (the button names the import, the file
// box picks the file, "Iniciar" runs it), repairs after such an import, the product table
// exported as SQL, and the migration screen.
//
// It opens only for the support login (ZELADOR) with the utilities right (UTILITARIOS); each
// tool checks it again. Each tool reads its whole source first and tells which line and field
// refused it, writing nothing; otherwise all of its work and its audit row are written at once,
// and only then is success told. A finished import closes the panel.

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

class TFrmSuporte : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSuporte(QWidget* parent = nullptr);
    ~TFrmSuporte() override;

    // Whether the panel may open for the session; tells the user when the right is missing.
    static bool podeAbrir();

    // The import chosen: "Produtos", "Sem Endereços", "Apenas Endereços", "Contas a Receber"
    // or "(3)".
    QString Flag;
    // The lines of the chosen file.
    const QStringList& linhas() const { return m_linhas; }

    QLineEdit* edtArquivo = nullptr;     // the import file
    QToolButton* btnArquivo = nullptr;   // its file box
    QPushButton* btnIniciar = nullptr;   // "Iniciar"
    QProgressBar* Gauge1 = nullptr;
    QLabel* lblTotalRegistros = nullptr; // "Total de Registros"

public slots:
    // Loads the lines of the file named (a path in double quotes loses them) and shows their
    // count; a file that can't be read, or holds a NUL byte or an overlong line, is refused.
    bool carregarArquivo(const QString& caminho);
    void Iniciar();

private:
    void escolherImportacao(const QString& flag);
    void escolherArquivo();
    // Runs a tool after checking the right: `tarefa` gets the progress callback and returns
    // the records done; `mensagem` (when not empty) is told after it succeeded. True on success.
    bool executar(const QString& acao, const std::function<int(const std::function<void(int, int)>&)>& tarefa,
                  const QString& mensagem);
    void mostrarTotal(int n);

    QStringList m_linhas;
    QString m_caminhoLido;   // the path last read into m_linhas (as typed)
    bool m_ocupado = false;
};
