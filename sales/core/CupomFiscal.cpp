/*
 * Builds a coupon's items from the order, sends the coupon to the fiscal printer call by call in
 * emitir, and only after the printer finishes records the coupon, its stock movement, the sale's
 * completion and the audit row in one transaction. cancelarUltimo works the other way: the printer
 * cancels first, then the last recorded coupon is marked, its items' stock is restored and its
 * sale is annulled. Both read items through itens, so they touch the same ESTOQUE rows. The
 * completion callback reaches the fiscal screen as a raw pointer kept in a Qt dynamic property.
 */
#include "CupomFiscal.h"

#include "Clock.h"
#include "Concurrency.h"
#include "Estoque.h"
#include "ItensPedido.h"
#include "Pedidos.h"
#include "Sessao.h"
#include "TextFile1252.h"

#include <QObject>
#include <QVariant>

namespace CupomFiscal {

namespace {

// Reads SIT_TRIBUT from CONJUNTO for a set and from PRODUTO otherwise; returns an empty string
// when no row matches.
QString aliquotaDe(const CodigoItem& c, Database& db)
{
    Sql q(c.tipo == TipoItem::Conjunto ? QStringLiteral("SELECT SIT_TRIBUT FROM CONJUNTO WHERE ID_CONJUNTO = :K")
                                       : QStringLiteral("SELECT SIT_TRIBUT FROM PRODUTO WHERE ID_PRODUTO = :K"),
          db);
    q.bind(QStringLiteral("K"), c.chave).exec();
    return q.next() ? q.text(QStringLiteral("SIT_TRIBUT")) : QString();
}

// Pads a line with spaces to 48 columns; a line of 48 or more comes back unchanged, so a long
// address runs past the printer's width.
QString linha48(const QString& t) { return t.size() >= LarguraRodape ? t : t.leftJustified(LarguraRodape, u' '); }

} // namespace

// An item with an invalid code keeps an empty rate and zero colour and upholstery. An item with no
// price gets a zero Money.
QList<Item> itens(int idPedido, Database& db)
{
    QList<Item> out;
    for (const ItemPedido& i : ItensPedido::listar(idPedido)) {
        Item it;
        it.tipo = i.codigo.tipo == TipoItem::Conjunto ? QStringLiteral("C") : QStringLiteral("P");
        it.chave = i.codigo.chave;
        it.descricao = i.descricao;
        it.referencia = i.referencia;
        it.qtd = i.qtd;
        it.valor = i.valor.value_or(Money());
        if (i.codigo.valido()) {
            it.aliquota = aliquotaDe(i.codigo, db);
            const ItemEstoque e = Pedidos::estoqueDoItem(i);
            it.idCor = e.idCor;
            it.idEstofado = e.idEstofado;
        }
        out << it;
    }
    return out;
}

const QStringList& formasPagamento()
{
    static const QStringList l{QStringLiteral("Dinheiro"), QStringLiteral("Cartão de Crédito  -  Visa"),
                               QStringLiteral("Cartão de Crédito  -  Mastercard"), QStringLiteral("Cartão de Crédito  -  Hipercard"),
                               QStringLiteral("Cheque")};
    return l;
}

const QStringList& nomesImpressora()
{
    static const QStringList l{QStringLiteral("Dinheiro"), QStringLiteral("Visa"), QStringLiteral("Mastercard"),
                               QStringLiteral("Hipercard"), QStringLiteral("Cheque")};
    return l;
}

// Example: subtotal 250,00 with 10 as a percentage gives 250,00 − 25,00 = 225,00; the same 10 as
// an amount gives 240,00.
Money totalComDesconto(const Money& subtotal, const Money& desconto, bool percentual)
{
    if (percentual)
        return subtotal - subtotal.times(desconto.dividedBy(100));
    return subtotal - desconto;
}

QString rodape(const QString& cpfCnpj, const QString& nome, const QString& endereco)
{
    QString r;
    if (!cpfCnpj.isEmpty())
        r += linha48(QStringLiteral("CPF/CNPJ: ") + cpfCnpj);
    if (!nome.isEmpty())
        r += linha48(QStringLiteral("CLIENTE: ") + nome);
    if (!endereco.isEmpty())
        r += linha48(QStringLiteral("END.: ") + endereco);
    // A full line of spaces separates the customer lines from the closing thanks.
    r += QString(LarguraRodape, u' ');
    r += linha48(QStringLiteral("Obrigado, Volte Sempre!"));
    return r;
}

// Round-trips the text through Windows-1252: any character outside the code page changes on the
// way back, so the comparison fails.
bool imprimivel(const QString& texto) { return TextFile1252::decode(TextFile1252::encode(texto)) == texto; }

namespace {
const char* const PropriedadeConclusao = "orvalith_conclusaoVenda";
}

// Stores only the pointer as a void* in a QVariant; the property does not own the function. The
// const_cast is needed because QVariant holds a non-const void*.
void definirConclusaoVenda(QObject* tela, const std::function<void()>* concluir)
{
    tela->setProperty(PropriedadeConclusao, QVariant::fromValue(static_cast<void*>(const_cast<std::function<void()>*>(concluir))));
}

const std::function<void()>* conclusaoVenda(const QObject* tela)
{
    // A screen with no such property yields an invalid QVariant, whose void* value is null, so
    // nothing was handed.
    return static_cast<const std::function<void()>*>(tela->property(PropriedadeConclusao).value<void*>());
}

Resultado emitir(ImpressoraFiscal& impressora, const Dados& d, const std::function<void(int)>& mostrar, Database& db)
{
    const QList<Item> lista = itens(d.idPedido, db);
    const QString tipoDesconto = d.percentual ? QStringLiteral("%") : QStringLiteral("$");
    // Clamps the payment index into the printer's name list: 7 becomes 4 (Cheque) and −1 becomes 0
    // (Dinheiro).
    const int forma = qBound(0, d.formaPagamento, int(nomesImpressora().size()) - 1);
    Resultado r;
    // Set only once AbreCupom succeeds, so a refusal at the opening call cancels nothing on the
    // printer.
    bool aberto = false;
    // One call: its code shown; false stops the coupon (a coupon left open is cancelled).
    auto chamar = [&](const QString& funcao, int codigo) {
        mostrar(codigo);
        // Code 1 is the printer's success; every other code stops the coupon and is kept in r with
        // the failing call's name.
        if (codigo == 1)
            return true;
        r.codigo = codigo;
        r.funcao = funcao;
        if (aberto)
            impressora.CancelaCupom();
        return false;
    };

    if (!chamar(QStringLiteral("AbreCupom"), impressora.AbreCupom(QString())))
        return r;
    aberto = true;
    for (const Item& i : lista) {
        // Key and description to the printer's field widths; quantity and price whole.
        const int codigo = impressora.VendeItem(QString::number(i.chave).left(LarguraCodigo), i.descricao.left(LarguraDescricao),
                                                i.aliquota, QStringLiteral("I"), QString::number(i.qtd), 2, i.valor.format(),
                                                tipoDesconto, QStringLiteral("0,00"));
        if (!chamar(QStringLiteral("VendeItem"), codigo))
            return r;
    }
    if (!chamar(QStringLiteral("IniciaFechamentoCupom"),
                impressora.IniciaFechamentoCupom(QStringLiteral("D"), tipoDesconto, d.desconto.format())))
        return r;
    if (!chamar(QStringLiteral("EfetuaFormaPagamentoDescricaoForma"),
                impressora.EfetuaFormaPagamentoDescricaoForma(nomesImpressora().at(forma), d.totalTexto, QString())))
        return r;
    if (!chamar(QStringLiteral("TerminaFechamentoCupom"),
                impressora.TerminaFechamentoCupom(rodape(d.cpfCnpj, d.nome, d.endereco))))
        return r;

    // Printed to its end: the record, the fiscal stock and the audit row stand together.
    r.idCupom = retryOnConflict(QStringLiteral("O estoque do cupom fiscal não foi baixado"), [&] {
        // Everything that must stand with the coupon row happens before commit. A failure before
        // then leaves no coupon row, stock change, audit row or completed sale.
        Transaction tx(db);
        const QTime agora = Clock::time();
        Sql q(QStringLiteral("INSERT INTO CUPOM_FISCAL (ID_PEDIDO, DATA, HORA, VALOR, FORMA_PAG, USUARIO, NOME_PC, CANCELADO) "
                             "VALUES (:P, :D, :H, :V, :F, :U, :PC, 'N') RETURNING ID_CUPOM"),
              db);
        q.bind(QStringLiteral("P"), d.idPedido)
            .bind(QStringLiteral("D"), Clock::today())
            .bind(QStringLiteral("H"), QTime(agora.hour(), agora.minute(), agora.second()))
            .bind(QStringLiteral("V"), d.total.rounded(2))
            .bind(QStringLiteral("F"), nomesImpressora().at(forma))
            .bind(QStringLiteral("U"), Sessao::atual().usuario.left(10))
            .bind(QStringLiteral("PC"), Sessao::atual().auxNomePC.left(30))
            .exec();
        // Moves onto the single row that RETURNING gives back, which carries the new key.
        q.next();
        const int id = q.integer(QStringLiteral("ID_CUPOM"));
        // Items without a key, or with zero quantity, move no stock.
        for (const Item& i : lista)
            if (i.chave > 0 && i.qtd != 0)
                Estoque::vendaCupomFiscal(i.estoque(), i.qtd);
        RegistrarLog(QStringLiteral("Emitiu Cupom Fiscal da Venda de Código -> %1").arg(d.idPedido), db);
        // The sale's completion runs inside this transaction, so its writes commit or roll back
        // together with the coupon.
        if (d.concluirVenda)
            d.concluirVenda();
        tx.commit();
        return id;
    }, db);
    r.emitido = true;
    return r;
}

ResultadoCancelamento cancelarUltimo(ImpressoraFiscal& impressora, Database& db)
{
    ResultadoCancelamento r;
    // When the printer refuses, situacao stays Recusado and carries the printer's code; the
    // database is not touched.
    r.codigo = impressora.CancelaCupom();
    if (r.codigo != 1)
        return r;
    return retryOnConflict(QStringLiteral("O cancelamento do cupom fiscal não foi registrado"), [&] {
        ResultadoCancelamento out = r;
        Transaction tx(db);
        // The printer cancels the last coupon it printed, whichever workstation sent it: that
        // coupon is the last one recorded.
        Sql ultimo(QStringLiteral("SELECT FIRST 1 ID_CUPOM, ID_PEDIDO, CANCELADO FROM CUPOM_FISCAL ORDER BY ID_CUPOM DESC"), db);
        ultimo.exec();
        // Only the coupon still standing is put back, once: the conditional update lets
        // one of two workstations through.
        Sql marca(QStringLiteral("UPDATE CUPOM_FISCAL SET CANCELADO = 'S' WHERE ID_CUPOM = :K AND CANCELADO = 'N'"), db);
        // The comma expression runs the conditional update and then tests how many rows it
        // changed; when no coupon row exists, short-circuiting skips the update entirely. Even in
        // the SemCupom case the audit row is written and committed.
        if (!ultimo.next() || (marca.bind(QStringLiteral("K"), ultimo.integer(QStringLiteral("ID_CUPOM"))).exec(), marca.rowsAffected() == 0)) {
            RegistrarLog(QStringLiteral("Cancelou o Último Cupom Fiscal"), db);
            tx.commit();
            out.situacao = Cancelamento::SemCupom;
            return out;
        }
        out.idPedido = ultimo.integer(QStringLiteral("ID_PEDIDO"));
        // Items are read again from the order as it stands now, and each returns to the same
        // ESTOQUE row that emitir lowered.
        for (const Item& i : itens(out.idPedido, db))
            if (i.chave > 0 && i.qtd != 0)
                Estoque::cupomFiscalCancelado(i.estoque(), i.qtd);
        // The ANULACAO row is what marks the sale as annulled.
        Sql(QStringLiteral("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (:K)"), db).bind(QStringLiteral("K"), out.idPedido).exec();
        RegistrarLog(QStringLiteral("Cancelou Cupom Fiscal da Venda de Código -> %1").arg(out.idPedido), db);
        tx.commit();
        out.situacao = Cancelamento::Feito;
        return out;
    }, db);
}

} // namespace CupomFiscal
