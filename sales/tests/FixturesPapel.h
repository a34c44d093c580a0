#pragma once
// Small fixtures of sales for the sales paper tests: salesmen, customers, products and sets,
// orders with their items, receivables and instalments, written as the sales screens write
// them.

#include "Clock.h"
#include "Dialogs.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "Sql.h"
#include "Telas.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"

#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <memory>

namespace papel {

// Where each test starts: a fresh session of ADMIN with the register rights, the clock at
// 10:00 of `hoje`.
inline void inicioDoTeste(const QDate& hoje)
{
    Sessao::atual().limpar();
    todosOsDireitos();
    Clock::setFixed(QDateTime(hoje, QTime(10, 0)));
}

// The cells of a report's lines of one kind, in order.
inline QList<QStringList> linhas(const ReportContent& r, ReportLine::Kind k = ReportLine::Detail)
{
    QList<QStringList> out;
    for (const ReportLine& l : r.expandedLines())
        if (l.kind == k)
            out << l.cells;
    return out;
}

// The first cell of each of those lines.
inline QStringList textos(const ReportContent& r, ReportLine::Kind k)
{
    QStringList out;
    for (const QStringList& l : linhas(r, k))
        out << l.value(0);
    return out;
}

inline Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }
inline QVariant v(const char* t) { return QVariant::fromValue(m(t)); }

inline void vendedor(const QString& id, const QString& cod, const QString& nome)
{
    executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, REPRESENTANTE, DEMITIDO, COD_FUNCIONARIO) "
             "VALUES (:I, :N, 'S', 'N', :K)",
             {{"I", id}, {"N", nome}, {"K", cod}});
}

inline void cliente(const QString& id, const QString& cod, const QString& nome)
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, COD_CLIENTE, NOME, NOME_FANTASIA, ENDERECO, COMPLEMENTO, CIDADE, ESTADO, CEP, "
             "FONE_1, RG_INSC_EST) VALUES (:I, :K, :N, 'LOJA', 'RUA DAS FLORES, 10', 'CENTRO', 'CAMPINAS', 'SP', "
             "'13000-000', '(19)3333-4444', '12.345.678-9')",
             {{"I", id}, {"K", cod}, {"N", nome}});
}

inline int produto(const QString& desc, const char* custo, int unidadesCaixa = 0, const QString& ref = "0007")
{
    Transaction tx;
    Sql q("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CUSTO, UNIDADES_CAIXA, REFERENCIA) "
          "VALUES (:D, 0, 0, :C, :U, :R) RETURNING ID_PRODUTO");
    q.bind("D", desc).bind("C", m(custo)).bind("U", unidadesCaixa).bind("R", ref).exec();
    q.next();
    const int id = q.integer(0);
    tx.commit();
    return id;
}

inline int conjunto(const QString& desc, const QList<QPair<int, int>>& composicao = {})
{
    Transaction tx;
    Sql q("INSERT INTO CONJUNTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO, REFERENCIA) VALUES (:D, 0, 0, '0099') RETURNING ID_CONJUNTO");
    q.bind("D", desc).exec();
    q.next();
    const int id = q.integer(0);
    for (const auto& [p, n] : composicao)
        executar("INSERT INTO PRODUTO_CONJUNTO (ID_CONJUNTO, ID_PRODUTO, DURACAO) VALUES (:C, :P, :N)",
                 {{"C", id}, {"P", p}, {"N", n}});
    tx.commit();
    return id;
}

inline int cor(const QString& sigla)
{
    Transaction tx;
    Sql q("INSERT INTO COR (COR, SIGLA) VALUES (:S, :S) RETURNING ID_COR");
    q.bind("S", sigla).exec();
    q.next();
    const int id = q.integer(0);
    tx.commit();
    return id;
}

// An order as the order form confirms it.
inline void pedido(int id, const QDate& data, const QString& vendedor, const QDate& entrega = {}, const char* formaPag = "V",
                   const char* crediario = "N", const QString& obs = {}, int talao = 0)
{
    executar("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, DATA_ENTREGA, FORMA_PAG, ID_FUNCIONARIO, OBS, CREDIARIO, TALAO) "
             "VALUES (:I, :D, :E, :F, :V, :O, :C, :T)",
             {{"I", id}, {"D", data}, {"E", entrega.isValid() ? QVariant(entrega) : QVariant(QMetaType(QMetaType::QDate))},
              {"F", formaPag}, {"V", vendedor}, {"O", obs}, {"C", crediario}, {"T", talao}});
}

inline void itemProduto(int pedido, int produto, int qtd, const char* valor, QVariant idCor = QVariant(QMetaType(QMetaType::Int)))
{
    executar("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, QTD, VALOR, ID_COR) VALUES (:P, :I, :Q, :V, :C)",
             {{"P", pedido}, {"I", produto}, {"Q", qtd}, {"V", v(valor)}, {"C", idCor}});
}

inline void itemConjunto(int pedido, int conjunto, int qtd, const char* valor)
{
    executar("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_CONJUNTO, QTD, VALOR) VALUES (:P, :I, :Q, :V)",
             {{"P", pedido}, {"I", conjunto}, {"Q", qtd}, {"V", v(valor)}});
}

// A receivable of the order (or a stand-alone one with pedido < 0); returns its key.
inline int receber(int pedido, const QString& cliente, const char* valor, const char* desconto = "0", const char* crediario = "N")
{
    Transaction tx;
    Sql q("INSERT INTO RECEBER (DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO, DESCONTO, EXCLUIDO) "
          "VALUES ('(VENDA)', :V, :C, :P, :CR, :D, 'N') RETURNING ID_RECEBER");
    q.bind("V", m(valor)).bind("C", cliente).bind("CR", crediario).bind("D", m(desconto));
    if (pedido < 0)
        q.bindNull("P", QMetaType::Int);
    else
        q.bind("P", pedido);
    q.exec();
    q.next();
    const int id = q.integer(0);
    tx.commit();
    return id;
}

// An instalment; settled (paid and taken into the register) on `baixa` when given.
inline void parcela(int receber, const QDate& venc, const char* valor, const QString& forma = "Dinheiro", const QDate& baixa = {},
                    const char* crediario = "N", const char* computar = "N")
{
    const QVariant b = baixa.isValid() ? QVariant(baixa) : QVariant(QMetaType(QMetaType::QDate));
    executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, FORMA_PAG, CREDIARIO, COMPUTAR, USUARIO) "
             "VALUES (:R, :V, :D, :B, :B, :F, :CR, :CO, 'ADMIN')",
             {{"R", receber}, {"V", v(valor)}, {"D", venc}, {"B", b}, {"F", forma}, {"CR", crediario}, {"CO", computar}});
}

inline void anular(int pedido) { executar("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (:P)", {{"P", pedido}}); }

// A report screen opened by its registered name, with the dialogs and the preview replaced:
// `vistos` holds what the preview was given, `d` what the user was told.
struct TelaRelatorio {
    ScriptedDialogs d;
    QList<ReportContent> vistos;
    std::unique_ptr<QDialog> f;
    explicit TelaRelatorio(const char* nome)
    {
        Dialogs::install(&d);
        setReportViewer([this](const ReportContent& r) { vistos << r; });
        f.reset(criarTela(nome));
        if (!f)
            falharTeste(QString::asprintf("screen %s not registered", nome));
    }
    ~TelaRelatorio()
    {
        f.reset();
        setReportViewer({});
        Dialogs::install(nullptr);
    }
    void periodo(const QDate& de, const QDate& ate)
    {
        achar<QDateEdit>(f.get(), "edtData1")->setDate(de);
        achar<QDateEdit>(f.get(), "edtData2")->setDate(ate);
    }
    // Presses Imprimir; `vistos` then holds what this press previewed.
    void clicarImprimir()
    {
        vistos.clear();
        clicar(f.get(), "btnImprimir");
    }
    // Presses Imprimir, which must preview one report.
    const ReportContent& imprimir()
    {
        clicarImprimir();
        if (vistos.size() != 1)
            falharTeste(QString::asprintf("expected one report, got %d (%s)", int(vistos.size()), qPrintable(d.texts().join('|'))));
        return vistos[0];
    }
};

} // namespace papel
