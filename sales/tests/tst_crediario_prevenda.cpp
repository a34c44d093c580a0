// A credit pre-sale served at the store-credit desk: the order form it opens takes the
// pre-sale's items under the number it reserved, with the salesman and remarks the sales
// terminal recorded, dated the day it is served; left unsold, the items go back to the pre-sale.

#include "Clock.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadPedidos.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTest>

class TstCrediarioPreVenda : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        todosOsDireitos();
        Sessao::atual().auxTipoPC = "NORMA";
        Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    }
    void cleanup()
    {
        Clock::reset();
        tParametros().limpar();
    }

    void itensDaPreVenda()
    {
        TestDatabase t;
        tParametros().carregar();
        ScriptedDialogs d;
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO) VALUES ('123.456.789-09', 'JOANA', '0001', 'N')", {});
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, REPRESENTANTE, COMISSAO, DEMITIDO, COD_FUNCIONARIO) "
                 "VALUES ('222.222.222-22', 'JOAO', 'S', 2, 'N', '0002')",
                 {});
        const int produto = novoProduto("MESA");
        // keyed at the terminal on 02/03 for delivery on 20/03, served on 14/03
        executar("INSERT INTO PEDIDO (ID_PEDIDO, COD_CLIENTE, ID_FUNCIONARIO, OBS, DATA_PEDIDO, DATA_ENTREGA) "
                 "VALUES (40, '0001', '222.222.222-22', 'ENTREGAR CEDO', :D, :E)",
                 {{"D", QDate(2026, 3, 2)}, {"E", QDate(2026, 3, 20)}});
        for (int qtd : {1, 2})
            executar("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, QTD, VALOR, ID_COR, ID_ESTOFADO) "
                     "VALUES (40, :P, :Q, 10, 1, 1)",
                     {{"P", produto}, {"Q", qtd}});

        TFrmCadPedidos f;
        f.OP = "CREDIARIO";
        f.Cliente = "123.456.789-09";
        f.auxPedidoPreVenda = 40;
        mostrar(f);
        QVERIFY(f.auxCodigo > 0 && f.auxCodigo != 40);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = 40"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", f.auxCodigo}}), 2);
        QCOMPARE(caixa(&f, "edtObs")->text(), QString("ENTREGAR CEDO"));
        QCOMPARE(achar<QComboBox>(&f, "cbRepresentante")->currentData().toString(), QString("222.222.222-22"));
        // the store-credit sale is made the day it is served
        QCOMPARE(achar<QDateEdit>(&f, "edtDataPedido")->date(), QDate(2026, 3, 14));
        QCOMPARE(achar<QDateEdit>(&f, "edtDataEntrega")->date(), QDate(2026, 3, 14));

        const int reservado = f.auxCodigo;
        f.reject();
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = 40"), 2);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", reservado}}), 0);
    }
};

QTEST_MAIN(TstCrediarioPreVenda)
#include "tst_crediario_prevenda.moc"
