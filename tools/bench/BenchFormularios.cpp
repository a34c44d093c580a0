// Opening the forms that offer every customer or every order in a pick list: the order form on
// a sales terminal (pre-sale), a new pendency, the receivable form showing a receivable, the
// sale note, the customer report with its city list and a new cheque. Each is measured twice:
// its whole opening, building and showing its widgets, which no bare SQL does (it shows the
// opening does not grow with the tables); and its reads within that opening (the time it spends
// in the SQL layer, rows made into entries as they arrive included) against the bare reads it
// needs to show what it shows: its lists' first page, the customer chosen (found by its key)
// with the page of names around it, the receivable and its lines, the order number the
// pre-sale reserves, and the open register's statement on the cash desk's screen.

#include "Medicao.h"

#include "Anulacoes.h"
#include "CadReceber.h"
#include "Carga.h"
#include "ItensPedido.h"
#include "Sessao.h"
#include "SqlTempo.h"
#include "UnitCadCheques.h"
#include "UnitCadPedidos.h"
#include "UnitCadPendencias.h"
#include "UnitCadReceber.h"
#include "TrabalhoDeFundo.h"
#include "UnitCaixa.h"
#include "UnitRelClientes.h"
#include "UnitRelNotaPedido.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTableView>

#include <memory>

namespace {

qint64 clientesNoCombo(QWidget* f)
{
    return f->findChild<QComboBox*>(QStringLiteral("cbCliente"))->count();
}

// A form's whole opening, with no bare side; then the same opening timed by its reads alone,
// against the bare reads.
void formulario(const QString& nome, const std::function<qint64()>& abrir, const std::function<qint64()>& puro)
{
    carga(nome, abrir, std::function<qint64()>());
    carga(nome + QStringLiteral(", leituras"), [abrir] {
        const qint64 antes = SqlTempo::nanossegundos();
        const qint64 n = abrir();
        tempoDaExecucao((SqlTempo::nanossegundos() - antes) / 1e9);
        return n;
    }, puro);
}

} // namespace

void medirFormularios(Database& db)
{
    Sessao::atual().auxTipoPC = QStringLiteral("VENDA");
    formulario(QStringLiteral("Pedido: abrir a pré-venda"), [] {
        TFrmCadPedidos f;
        f.OP = QStringLiteral("PREVENDA");
        f.show();
        return clientesNoCombo(&f);
    }, [&db] {
        qint64 n = sqlPuro(db, QStringLiteral("SELECT ID_FUNCIONARIO, NOME, COMISSAO FROM FUNCIONARIO F WHERE REPRESENTANTE = 'S' "
                                              "AND DEMITIDO = 'N' AND ")
                                   + Anulacoes::naoAnulado("F.ID_FUNCIONARIO") + QStringLiteral(" ORDER BY NOME"), {})
            + sqlPuro(db, QStringLiteral("SELECT ID_FORNECEDOR, NOME FROM FORNECEDOR F WHERE PAGAR_ROY = 'S' AND ")
                              + Anulacoes::naoAnulado("F.ID_FORNECEDOR") + QStringLiteral(" ORDER BY NOME"), {})
            + sqlPuro(db, QStringLiteral("SELECT ID_CLIENTE, NOME, ENDERECO, COD_CLIENTE FROM CLIENTE WHERE EXCLUIDO = 'N' "
                                         "ORDER BY NOME, ID_CLIENTE ROWS 200"), {});
        QSqlDatabase h = db.handle();
        h.transaction();
        QSqlQuery q(h);
        q.exec(QStringLiteral("SELECT GEN_ID(GEN_ID_PEDIDO, 1) FROM RDB$DATABASE"));
        q.next();
        const int pedido = q.value(0).toInt();
        q.exec(QStringLiteral("SELECT MAX(ID_PEDIDO) FROM PEDIDO"));
        q.next();
        q.prepare(QStringLiteral("INSERT INTO PEDIDO (ID_PEDIDO) VALUES (?)"));
        q.addBindValue(pedido);
        q.exec();
        q.finish();
        h.commit();
        return n + sqlPuro(db, ItensPedido::consultar(pedido).textOf(), {{QStringLiteral("PEDIDO"), pedido}});
    });

    // A new pendency: its customer box opens on the first page of every customer's name; bare,
    // that page.
    formulario(QStringLiteral("Pendência: abrir nova"), [] {
        TFrmCadPendencias f(QStringLiteral("I"), 0, {});
        f.show();
        return clientesNoCombo(&f);
    }, [&db] {
        return sqlPuro(db, QStringLiteral("SELECT ID_CLIENTE, NOME FROM CLIENTE ORDER BY NOME, ID_CLIENTE ROWS 200"), {});
    });

    // The sale note opened from the menu: its order box shows the first page of the orders
    // with a sale date, oldest first; bare, that page.
    formulario(QStringLiteral("Nota de venda: abrir"), [] {
        TFrmRelNotaPedido f;
        f.show();
        auto* cb = f.findChild<QComboBox*>(QStringLiteral("cbPedido"));
        for (int i = 0; i < cb->count(); ++i)
            cb->itemText(i);
        return qint64(cb->count() - 1);
    }, [&db] {
        return sqlPuro(db, QStringLiteral("SELECT ID_PEDIDO, DATA_PEDIDO FROM PEDIDO WHERE DATA_PEDIDO IS NOT NULL "
                                          "ORDER BY DATA_PEDIDO, ID_PEDIDO ROWS 200"), {});
    });

    // The customer report: its customer list and its city list open on their first page, the
    // salesmen whole. Bare, the same three reads: the city pairs through the same procedure
    // that seeks them in the index, as the list's first page reads them.
    formulario(QStringLiteral("Relatório de clientes: abrir"), [] {
        TFrmRelClientes f;
        f.show();
        return clientesNoCombo(&f) + f.findChild<QComboBox*>(QStringLiteral("cbCidades"))->count()
            + f.findChild<QComboBox*>(QStringLiteral("cbRepresentante"))->count();
    }, [&db] {
        return sqlPuro(db, QStringLiteral("SELECT ID_CLIENTE, NOME FROM CLIENTE ORDER BY NOME, ID_CLIENTE ROWS 200"), {})
            + sqlPuro(db, QStringLiteral("SELECT F.ID_FUNCIONARIO, F.NOME FROM FUNCIONARIO F WHERE F.REPRESENTANTE = 'S' AND ")
                              + Anulacoes::naoAnulado("F.ID_FUNCIONARIO") + QStringLiteral(" ORDER BY F.NOME"),
                          {})
            + sqlPuro(db, QStringLiteral("SELECT DISTINCT COALESCE(CIDADE, '') AS CIDADE, COALESCE(ESTADO, '') AS ESTADO "
                                         "FROM SP_CIDADES_CLIENTES ORDER BY 1, 2 ROWS 200"),
                      {});
    });

    // A new cheque: its customer box opens on the first page of every customer's name, the
    // supplier box on every supplier. Bare, those two reads.
    formulario(QStringLiteral("Cheque: abrir novo"), [] {
        TFrmCadCheques f(QStringLiteral("I"), 0);
        f.show();
        return clientesNoCombo(&f) + f.findChild<QComboBox*>(QStringLiteral("cbFornecedor"))->count();
    }, [&db] {
        return sqlPuro(db, QStringLiteral("SELECT ID_CLIENTE, NOME FROM CLIENTE ORDER BY NOME, ID_CLIENTE ROWS 200"), {})
            + sqlPuro(db, QStringLiteral("SELECT ID_FORNECEDOR, NOME FROM FORNECEDOR ORDER BY NOME"), {});
    });

    // The cash desk's screen: the registers' list, the open register's balances and its
    // statement. Bare, the statement's reads.
    {
        Sql k(QStringLiteral("SELECT MAX(ID_CAIXA) FROM CAIXA"));
        k.exec();
        const int aberto = k.next() ? k.integer(0) : 0;
        if (aberto > 0) {
            Sessao::atual().auxTipoPC = QStringLiteral("NORMA");
            Sessao::atual().MOVIMENTOS = true;
            // The screen shows at once and reads its statement on a thread of its own: its
            // opening is timed until the statement is shown, and apart its window's longest block.
            // Once open it reads the statement again after every operation, each time on a
            // connection of its own.
            const auto lido = [](TFrmCaixa& f) {
                while (f.lendo())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                qint64 n = 0;
                for (const char* grade : {"dbgMov", "dbgSaidas"})
                    n += f.findChild<QTableView*>(QString::fromLatin1(grade))->model()->rowCount();
                return n;
            };
            const auto abrir = [lido] {
                TFrmCaixa f;
                f.show();
                return lido(f);
            };
            const auto bare = [aberto] { return extratoBare(aberto); };
            formulario(QStringLiteral("Caixa: abrir a tela"), abrir, bare);
            carga(QStringLiteral("Caixa: abrir a tela, maior bloqueio da janela"), [abrir] {
                const VigiaDaJanela vigia;
                const qint64 n = abrir();
                tempoDaExecucao(vigia.maiorBloqueio());
                return n;
            }, std::function<qint64()>());
            // Closed at once, while it reads: the window's longest block from the opening to a
            // moment after the close (the read is left to end on its own connection).
            carga(QStringLiteral("Caixa: fechar a tela durante a leitura, maior bloqueio da janela"), [] {
                const VigiaDaJanela vigia;
                qint64 lendo = 0;
                {
                    auto f = std::make_unique<TFrmCaixa>();
                    f->show();
                    QCoreApplication::processEvents();
                    lendo = f->lendo() ? 1 : 0;
                }
                QElapsedTimer depois;
                depois.start();
                while (depois.elapsed() < 50)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                tempoDaExecucao(vigia.maiorBloqueio());
                TrabalhoDeFundo::aguardarTodos();   // outside what is timed: the next load starts clean
                return lendo;
            }, std::function<qint64()>());
            if (medirCarga(QStringLiteral("Caixa: reler o extrato"))) {
                TFrmCaixa f;
                f.show();
                lido(f);
                formulario(QStringLiteral("Caixa: reler o extrato"), [&f, lido] {
                    f.abrirCaixas();
                    return lido(f);
                }, bare);
            }
            Sessao::atual().auxTipoPC = QStringLiteral("VENDA");
        }
    }

    // A receivable of a customer from the middle of the names.
    Sql r(QStringLiteral("SELECT FIRST 1 R.ID_RECEBER, C.NOME, C.ID_CLIENTE FROM CLIENTE C JOIN RECEBER R ON R.ID_CLIENTE = C.ID_CLIENTE "
                         "WHERE C.EXCLUIDO = 'N' AND C.NOME >= 'M' ORDER BY C.NOME, C.ID_CLIENTE"));
    r.exec();
    if (!r.next())
        return;
    const int receber = r.integer(0);
    const Valores doCliente{{QStringLiteral("N"), r.text(1)}, {QStringLiteral("C"), r.text(2)}};
    formulario(QStringLiteral("Conta a receber: abrir para ver"), [receber] {
        TFrmCadReceber f;
        CadReceber::definirModo(&f, QStringLiteral("V"), receber);
        f.show();
        if (f.findChild<QComboBox*>(QStringLiteral("cbCliente"))->currentIndex() < 0)
            qFatal("the receivable's customer was not chosen");
        return clientesNoCombo(&f);
    }, [&db, receber, doCliente] {
        const Valores k{{QStringLiteral("K"), receber}};
        return sqlPuro(db, QStringLiteral("SELECT DESCRICAO, VALOR, DESCONTO, ID_CLIENTE FROM RECEBER WHERE ID_RECEBER = :K"), k)
            + sqlPuro(db, QStringLiteral("SELECT D.ID_RECEBER_DETALHE, D.DATA_VENC, D.VALOR, D.DATA_PAG, D.FORMA_PAG, D.DATA_BAIXA, "
                                         "C.ID_CONTA, C.ID_CHEQUE, C.TITULAR FROM RECEBER_DETALHE D "
                                         "LEFT JOIN CHEQUE C ON C.COD_GERAL_CHEQUE = D.COD_GERAL_CHEQUE "
                                         "WHERE D.ID_RECEBER = :K ORDER BY D.ID_RECEBER, D.ID_RECEBER_DETALHE"),
                      k)
            + sqlPuro(db, QStringLiteral("SELECT ID_CLIENTE, NOME, NOME_FANTASIA FROM CLIENTE WHERE EXCLUIDO = 'N' AND ID_CLIENTE = :C"),
                      doCliente)
            + sqlPuro(db, QStringLiteral("SELECT ID_CLIENTE, NOME, NOME_FANTASIA FROM CLIENTE WHERE EXCLUIDO = 'N' AND NOME >= :N "
                                         "AND (NOME > :N OR ID_CLIENTE >= :C) ORDER BY NOME, ID_CLIENTE ROWS 200"),
                      doCliente);
    });
}
