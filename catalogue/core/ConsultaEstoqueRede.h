#pragma once
// The remote stock query behind TFrmConsultaEstoque ("Consulta de Estoque na Rede"): a partner
// store's products with their finished stock and prices, as the stock exchange received them
// into INTEGRACAO_PRODUTO and INTEGRACAO_ESTOQUE. One row per product that has at least one
// stock row, stock summed over colours and fabric colours, ordered by ID_PRODUTO.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <functional>
#include <optional>

struct EstoqueRemoto {
    int idProduto = 0;          // "Código" (the sender's key)
    QString descricao;          // "Descrição"
    QString corProduto = QStringLiteral("-");   // "Cor 1"
    QString corEstofado = QStringLiteral("-");  // "Cor 2"
    qint64 estoque = 0;         // "Estoque": sum of ESTOQUE
    qint64 saldo = 0;           // "Gerencial": sum of SALDO
    Money valorVenda;           // "Venda1 R$"
    Money valorVarejo;          // "Venda 2 R$"
    int idCor = 0;              // constant 0, not shown
    int idEstofado = 0;         // constant 0, not shown
};

// A store of the store choice cbEmpresa.
struct EmpresaRemota {
    int idEmpresa = 0;
    QString nome;
    QDate dataUltAtu;           // invalid when never received
    QTime horaUltAtu;
};

class RemoteStockQuery {
public:
    // The filter panel's choices, in their order.
    enum class Campo { Codigo, Referencia, Descricao, ValorVenda1, ValorVenda2, DataCadastro };
    // "Código", "Referência", "Descrição", "Valor de Venda 1", "Valor de Venda 2", "Data de Cadastro".
    static QStringList legendasCampos();
    static QString legenda(Campo c);

    // The sort combo "Ordem de Dados": item N sorts by grid column N.
    static QStringList legendasOrdem();

    explicit RemoteStockQuery(Database& db = Database::session());

    // The partner stores (PROPRIA = 'N') by NOME.
    QVector<EmpresaRemota> empresas() const;
    // "Atualizado em: " + date + " às " + time, from the store's last-received stamp.
    static QString textoAtualizacao(const EmpresaRemota& e);

    // First variant, run when a store is chosen: the products whose EXCLUIDO is 'N'.
    QVector<EstoqueRemoto> porEmpresa(int idEmpresa) const;
    // Second variant, for the description box: every product of the store whose key is not in
    // this installation's recycle bin (ANULACAO.ID_PRODUTO); with text, only those whose
    // DESCRICAO contains it (as typed: '%' and '_' are plain characters). Empty text: all.
    QVector<EstoqueRemoto> porDescricao(int idEmpresa, const QString& texto) const;

    struct Busca {
        bool ok = true;
        QString erro;                 // why the typed text can't be searched for, when !ok
        QVector<EstoqueRemoto> linhas;
    };
    // The filter panel's search: the second variant plus one condition on the chosen column
    // (key, reference or price equal to the text; description containing it; registration
    // date equal to the text read as dd/mm/yyyy). An empty text or "0,00" searches without the
    // condition. Prices are read as typed in pt_BR ("1.234,56"). After a successful search,
    // every choice but "Data de Cadastro" writes the audit row
    // "Tentou Localizar Produto de " + caption + " -> " + text.
    Busca buscar(int idEmpresa, Campo campo, const QString& texto) const;

    // Sorts rows by grid column coluna (0 "Código" … 7 "Venda 2 R$"), keeping the order of
    // equal rows; a column out of range leaves them as they are.
    static void ordenar(QVector<EstoqueRemoto>& linhas, int coluna);

private:
    QVector<EstoqueRemoto> consultar(const QString& condicao, int idEmpresa,
                                     const std::function<void(Sql&)>& binds) const;
    Database& m_db;
};
