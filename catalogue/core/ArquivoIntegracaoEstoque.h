#pragma once
// The stock-exchange file between stores, envioestoque.orvalith4: Windows-1252, one record a
// line, lines ended by CR LF, fixed widths.
//
//   line 1   date of writing, dd/mm/yyyy
//   line 2   time of writing, hh:mm:ss
//   then     one product line per PRODUTO row, ascending ID_PRODUTO (soft-deleted ones too)
//   "[ESTOQUE]"
//   then     one stock line per ESTOQUE row, ascending ID_PRODUTO
//   "[FIM]"
//
// Product line (1-based positions): 1-5 store number, 6-10 ID_PRODUTO, 11-100 DESCRICAO,
// 101-118 VALOR_VENDA, 119-136 VALOR_VAREJO, 137-154 CUSTO, 155 EXCLUIDO (not padded: a
// line whose EXCLUIDO is null ends at 154).
// Stock line: 1-5 store number, 6-10 ID_PRODUTO, 11-15 ID_COR, 16-20 ID_ESTOFADO,
// 21-25 ESTOQUE, 26-30 SALDO (all padded: 30 characters).
// Every field is left-aligned and padded on the right with blanks; a null is all blanks.
// Integers in plain decimal; money with a decimal comma, two decimals, no thousands
// separator ("1234,56", "-0,50").

#include "Money.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace IntegracaoEstoque {

// The file's name, in the program's folder and on the server.
inline constexpr char ArquivoIntegracaoEstoque[] = "envioestoque.orvalith4";
// The stores' folders on the server: this, followed by the store's IDENTIFICACAO.
inline constexpr char PastaIntegracao[] = "/integracao/orvalith/";

inline constexpr char MarcaEstoque[] = "[ESTOQUE]";
inline constexpr char MarcaFim[] = "[FIM]";

inline constexpr int LarguraProduto = 155;
inline constexpr int LarguraEstoque = 30;

struct ProdutoIntegracao {
    int idProduto = 0;
    std::optional<QString> descricao;
    std::optional<Money> valorVenda, valorVarejo, custo;
    std::optional<QString> excluido;
};

struct EstoqueIntegracao {
    std::optional<int> idProduto, idCor, idEstofado, estoque, saldo;
};

struct ArquivoIntegracao {
    QDate data;                      // line 1
    QTime hora;                      // line 2
    int idEmpresa = 0;               // the sender's store number, on every record
    QVector<ProdutoIntegracao> produtos;
    QVector<EstoqueIntegracao> estoque;
};

// Writes the file record by record as they come (from a cursor, say), straight as bytes at
// the end of `saida`, without holding the records or their lines: the bytes montarArquivo
// gives for the same records. The caller may take the bytes written so far between records.
// Each step refuses, with the reason in *erro, what montarArquivo refuses; after a refusal
// the bytes are incomplete.
class EscritorArquivo {
public:
    explicit EscritorArquivo(QByteArray& saida) : m_saida(saida) {}
    // The date and time lines; the store number goes on every record.
    bool inicio(const QDate& data, const QTime& hora, int idEmpresa, QString* erro = nullptr);
    bool produto(const ProdutoIntegracao& p, QString* erro = nullptr);
    void marcaEstoque();
    bool estoque(const EstoqueIntegracao& e, QString* erro = nullptr);
    void fim();

private:
    void linha(const char* bytes, int tamanho);

    QByteArray& m_saida;
    char m_empresa[16] = {};
    int m_tamEmpresa = 0;
};

// The file's lines (without line ends). Refuses, with the reason in *erro, a value that
// doesn't fit its width, since it would shift every field after it.
std::optional<QStringList> montarLinhas(const ArquivoIntegracao& arquivo, QString* erro = nullptr);
// The file's bytes: the lines in Windows-1252, each followed by CR LF.
std::optional<QByteArray> montarArquivo(const ArquivoIntegracao& arquivo, QString* erro = nullptr);

// Reads and checks a whole file: the date and time lines, both markers in order, every record
// in its layout (store number and keys numeric, money readable, nothing wider than its line),
// one store number throughout, each product once, at least one product line, and nothing but
// blank lines after "[FIM]"; and its values: product keys above zero, prices not negative
// and within their columns, EXCLUIDO 'S', 'N' or blank, colour and fabric colour keys not
// negative, product keys of stock lines not negative, and each (product, colour, fabric
// colour) of a product's stock lines (key other than 0 or blank, which are sets' lines) once.
// On any fault:
// nullopt, with the reason in Portuguese in *erro.
// When parsed, blanks become: prices 0, texts empty, stock fields null (ID_EMPRESA and the
// product line's key are required).
std::optional<ArquivoIntegracao> lerArquivo(const QByteArray& bytes, QString* erro = nullptr);

// Money as the file writes it: "1234,56".
QString textoDinheiro(const Money& valor);

// A text as it will stand in such a file: control characters become blanks, what the code
// page lacks becomes '?'; its length is then its width in bytes.
QString textoArquivo(const QString& s);

// An amount as such a file writes it ("1234,56"; thousands points allowed only in their
// places, "1.234,56"; any number of decimals after the comma); blank is zero; nullopt when it
// isn't one ("5.00", "1.23,4") or doesn't fit a NUMERIC(15,2).
std::optional<Money> lerDinheiro(const QString& campoBruto);

} // namespace IntegracaoEstoque
