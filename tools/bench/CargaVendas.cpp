// The sales side of the fixture: a year of a busy store's sales, as the order form, the
// receivable entry form, the credit desk and the cash desk write them.
//
// The year runs from diaInicial() to diaDaCarga() (the fixture's "today", the day of the one
// register still open). Every sale has its order row, its items, one receivable and its
// lines; a store-credit sale ten monthly instalments, a debt row in the customer's history
// and, for each instalment settled at the cash desk, a payment row; a cheque sale its cheque.
// Each day has one register whose balances follow its movements: the previous closing plus
// the day's entries less its withdrawals is the closing balance. The first customer holds
// twenty store-credit sales (200 instalments) for the credit desk's load.
//
// The whole year is planned in memory first (deterministic from the fixture's generator),
// then each table is written from the plan through Carga::lote.

#include "CargaVendas.h"

#include "Carga.h"

#include "Money.h"
#include "Receber.h"

#include <QDate>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

// Plans a year of store sales in memory from the fixture's generator and the catalogue already in
// the database, then registers one entry per sales table that writes its rows from that plan
// through Carga::lote and advances the table's generator by the rows written. planejar builds the
// sales, their items, the receivable lines, the credit-desk events, the register movements and
// each day's balances, plus the status of every receivable and customer on the last day. The
// PEDIDO entry builds the plan into g_plano, every later entry reads it, and the CLIENTE status
// entry releases it. Keys are positional: sale index i is order, receivable and ticket 1+i, and
// day index d is register 1+d.
QDate diaInicialVendas() { return QDate(2025, 7, 1); }
// The fixture's "today": kDias - 1 days after diaInicialVendas(), the day index the code calls
// hoje.
QDate diaDaCargaVendas() { return QDate(2026, 6, 30); }

namespace {

// Days planned; day indexes run from 0 to kDias - 1, and the last one is the register left open.
constexpr int kDias = 365;
constexpr int kParcelas = 10;        // instalments of a store-credit sale
constexpr int kVendasDoCliente = 20; // store-credit sales of the first customer
// Marks a payment or settlement day that has not happened (Linha::pag and Linha::baixa).
constexpr int kSemDia = -1;

// Payment kinds, in the order of Receber::formasPagamento().
enum Forma : qint8 { Dinheiro, Visa, Master, Hiper, ChequeF, Crediario };

// Indexes Receber::formasPagamento() by a Forma value, so the enum's order must match that list.
const QString& textoForma(int f) { return Receber::formasPagamento().at(f); }

// Every money column is bound as decimal text built from integer cents.
QString moeda(qint64 centavos) { return Money::fromCents(centavos).toDecimalText(); }

// One order item: exactly one of produto and conjunto is non-zero; cor and estofado are set only
// for products, and any zero key is bound as NULL.
struct Item {
    int produto = 0;   // key in PRODUTO, or 0 for a set
    int conjunto = 0;  // key in CONJUNTO, or 0 for a product
    int qtd = 1;
    int cor = 0, estofado = 0;
    qint64 centavos = 0;
};

// primeiroItem/itens and primeiraLinha/linhas are ranges into Plano::itens and Plano::linhas; the
// ranges are contiguous and follow sale order.
struct Venda {
    qint16 dia = 0;
    qint8 forma = Dinheiro;
    int cliente = -1;         // customer index; -1 the final consumer
    int primeiroItem = 0, itens = 0;
    int primeiraLinha = 0, linhas = 0;
    qint64 total = 0;
    int cheque = 0;           // COD_GERAL_CHEQUE of a cheque sale
    bool anulada = false;     // in the recycle bin: deleted, its money gone back out, its receivable flagged
};

// One receivable payment line. pag is the day it was paid at the desk, baixa the day it was
// settled into that day's register; a line with pag set and baixa still kSemDia is waiting for the
// cash desk.
struct Linha {
    int venda = 0;
    qint64 centavos = 0;
    qint16 venc = 0, pag = kSemDia, baixa = kSemDia;  // days from diaInicialVendas()
    qint8 forma = Dinheiro;                           // when paid
    int talao = 0;
    int usuario = 1;
};

// One credit-desk history row: either a sale's debt or one settled instalment.
struct Evento {
    qint16 dia = 0;
    // The sale index for debt rows and nVendas plus the line index for settlements, so on the same
    // day every debt sorts before every settlement.
    int ordem = 0;       // keeps the day's rows in the order they happened
    int venda = 0;
    int linha = -1;      // -1: the sale's debt row; else the settled instalment
};

struct Movimento {
    qint16 dia = 0;
    int minutos = 0;     // from midnight
    qint64 centavos = 0;
    QString descricao, tipo;
    int idTipo = 0;
};

// A day's register, holding the balances left after that day's withdrawals; the closing value is
// the sum of the five balances.
struct Caixa {
    qint64 abertura = 0;               // VALOR_ABERT: the previous closing
    qint64 dinheiro = 0, visa = 0, master = 0, hiper = 0, cheque = 0;  // balances at its end
    qint64 fechamento() const { return dinheiro + visa + master + hiper + cheque; }
};

// The whole year's plan. Every index stored in it refers to these vectors: Linha::venda and
// Evento::venda into vendas, Evento::linha into linhas.
struct Plano {
    std::vector<Venda> vendas;
    std::vector<Item> itens;
    std::vector<Linha> linhas;
    std::vector<Evento> eventos;
    std::vector<Movimento> retiradas, adicoes;
    std::vector<Caixa> caixas;
    // Indexed by customer index, one per CLIENTE row counted; situacaoReceber below is indexed by
    // sale index.
    std::vector<char> situacaoCliente;  // 'O', 'V' or 'A' as the status rule gives on the fixture's day
    std::vector<char> situacaoReceber;
    // Cheques numbered so far; the last number given is also the count of CHEQUE rows.
    int cheques = 0;
};

// The plan lives while the sales tables are written, shared by their entries.
std::shared_ptr<Plano> g_plano;

// Index -1 maps to the final consumer's fixed key; any other index goes to Carga::chaveCliente.
QString cliente(int indice) { return indice < 0 ? QStringLiteral("000.000.000-00") : Carga::chaveCliente(indice); }
QDate dia(int d) { return diaInicialVendas().addDays(d); }
QString login(int u) { return QStringLiteral("USER%1").arg(u); }

// Returns the query's second column as cents, in query order. The first column is not read, so
// callers map a position back to its key by counting from the first key.
std::vector<qint64> precos(Carga& c, const char* sql)
{
    std::vector<qint64> out;
    QSqlQuery q(c.db().handle());
    q.setForwardOnly(true);
    q.exec(QString::fromLatin1(sql));
    while (q.next())
        out.push_back(Money::fromDecimalText(q.value(1).toString())->cents());
    return out;
}

// Overdue wins over open; a line that is neither gives 'O'.
char situacao(bool aberta, bool atrasada) { return atrasada ? 'A' : aberta ? 'V' : 'O'; }
// Keeps the worse of two statuses by weight A > V > O; on a tie it returns the first argument.
char pior(char a, char b)
{
    auto peso = [](char s) { return s == 'A' ? 2 : s == 'V' ? 1 : 0; };
    return peso(a) >= peso(b) ? a : b;
}

std::shared_ptr<Plano> planejar(Carga& c, qint64 nVendas)
{
    auto p = std::make_shared<Plano>();
    // Position j is taken as product key 2 + j, which holds only while the keys run consecutively
    // from 2.
    const std::vector<qint64> produtos = precos(c, "SELECT ID_PRODUTO, VALOR_VENDA FROM PRODUTO WHERE ID_PRODUTO >= 2 ORDER BY ID_PRODUTO");
    // Position j is taken as set key 1 + j.
    const std::vector<qint64> conjuntos = precos(c, "SELECT ID_CONJUNTO, VALOR_VENDA FROM CONJUNTO ORDER BY ID_CONJUNTO");
    const int cores = int(c.contagem(QStringLiteral("COR")));
    const int estofados = int(c.contagem(QStringLiteral("ESTOFADO")));
    const int clientes = int(c.contagem(QStringLiteral("CLIENTE")));
    // At least 1, so c.inteiro(1, usuarios) always has a valid range.
    const int usuarios = int(std::max<qint64>(1, c.contagem(QStringLiteral("USUARIO"))));
    const int hoje = kDias - 1;
    // Orders the catalogue's fixture put in the recycle bin are deleted sales.
    QSet<int> anuladas;
    {
        QSqlQuery q(c.db().handle());
        q.setForwardOnly(true);
        // Collects every order key listed in ANULACAO; sale i is deleted when 1 + i is among them.
        q.exec(QStringLiteral("SELECT ID_PEDIDO FROM ANULACAO WHERE ID_PEDIDO IS NOT NULL"));
        while (q.next())
            anuladas.insert(q.value(0).toInt());
    }

    // Sale kinds by the number's place in twenty: 5 store credit, 8 cash, 3 Visa, 1 Mastercard,
    // 1 Hipercard, 2 cheque.
    static const Forma formas[20] = {Crediario, ChequeF,  Dinheiro, Dinheiro, Crediario, Dinheiro, Dinheiro,
                                     Dinheiro,  Crediario, Dinheiro, ChequeF,  Dinheiro, Crediario, Dinheiro,
                                     Visa,      Visa,      Crediario, Visa,    Master,   Hiper};
    // The store-credit slots are places 0, 4, 8, 12 and 16 in twenty, that is every i with i % 4
    // == 0, giving ceil(nVendas / 4) credit sales; 200000 sales give 50000.
    const qint64 nCrediario = (nVendas + 3) / 4;
    // Spreads the first customer's sales over the year. With 50000 credit sales the step is 2500,
    // so credit sales 0, 2500, 5000 and so on go to customer 0 until twenty are taken; with fewer
    // than twenty credit sales the step is 1.
    const qint64 passoCliente0 = std::max<qint64>(1, nCrediario / kVendasDoCliente);
    qint64 crediarios = 0;
    int doCliente0 = 0;

    p->vendas.reserve(size_t(nVendas));
    p->situacaoCliente.assign(size_t(clientes), 'O');
    for (qint64 i = 0; i < nVendas; ++i) {
        Venda v;
        // Sale days are non-decreasing in i, so order keys follow the days; with 200000 sales,
        // sale 1000 falls on day 1000*365/200000 = 1.
        v.dia = qint16(i * kDias / nVendas);
        v.forma = formas[i % 20];
        v.anulada = anuladas.contains(int(1 + i));
        if (v.forma == Crediario) {
            // crediarios counts credit sales, including this one, whichever branch is taken.
            if (crediarios++ % passoCliente0 == 0 && doCliente0 < kVendasDoCliente) {
                v.cliente = 0;
                ++doCliente0;
            } else {
                // Other credit sales go to customers 1 through clientes - 1, so customer 0
                // receives only the sales chosen above. This needs at least two customers.
                v.cliente = c.inteiro(1, clientes - 1);
            }
        } else {
            // Half of the other sales go to the final consumer, the rest to a random customer
            // other than the first.
            v.cliente = c.inteiro(0, 1) == 0 ? -1 : c.inteiro(1, clientes - 1);
        }

        v.primeiroItem = int(p->itens.size());
        v.itens = c.inteiro(1, 3);
        for (int k = 0; k < v.itens; ++k) {
            Item it;
            // One item in five has quantity 2.
            it.qtd = c.inteiro(0, 4) == 0 ? 2 : 1;
            // One item in twenty is a set, when any set exists.
            if (c.inteiro(0, 19) == 0 && !conjuntos.empty()) {
                const int j = c.inteiro(0, int(conjuntos.size()) - 1);
                it.conjunto = 1 + j;
                it.centavos = conjuntos[size_t(j)];
            } else {
                // One of the product's three stock rows (as the catalogue's fixture made them).
                const int j = c.inteiro(0, int(produtos.size()) - 1);
                // Picks one of three consecutive colour/upholstery pairs per product, counted
                // modulo the pairs available. With cores 4, estofados 3, j 5 and an offset of 1,
                // par is 36 % 12 = 0, giving cor 2 and estofado 2.
                const qint64 par = (qint64(j) * 7 + c.inteiro(0, 2)) % (qint64(cores) * estofados);
                it.produto = 2 + j;
                it.cor = int(2 + par % cores);
                it.estofado = int(2 + par / cores);
                it.centavos = produtos[size_t(j)];
            }
            v.total += it.centavos * it.qtd;
            p->itens.push_back(it);
        }

        v.primeiraLinha = int(p->linhas.size());
        const int venda = int(i);
        // A sale paid at once has a single line, due, paid and settled on the sale's day in the
        // sale's own payment kind.
        if (v.forma != Crediario) {
            Linha l;
            l.venda = venda;
            l.centavos = v.total;
            l.venc = l.pag = l.baixa = v.dia;
            l.forma = v.forma;
            l.usuario = c.inteiro(1, usuarios);
            // Only cheque sales that are not deleted get a cheque number, so a deleted cheque sale
            // binds a NULL cheque on its line.
            if (v.forma == ChequeF && !v.anulada)
                v.cheque = ++p->cheques;
            p->linhas.push_back(l);
            v.linhas = 1;
        } else {
            // Integer division, with the last instalment taking the remainder: a total of 12345
            // gives nine instalments of 1234 and a last one of 12345 - 11106 = 1239.
            const qint64 parcela = v.total / kParcelas;
            const int usuario = c.inteiro(1, usuarios);
            for (int k = 1; k <= kParcelas; ++k) {
                Linha l;
                l.venda = venda;
                l.centavos = k < kParcelas ? parcela : v.total - parcela * (kParcelas - 1);
                // Due k months after the sale's day, as a day index. QDate::addMonths clamps to
                // the month's end, and later instalments may fall beyond the last day.
                l.venc = qint16(diaInicialVendas().daysTo(dia(v.dia).addMonths(k)));
                l.usuario = usuario;
                // Deleted sales and instalments not yet due stay unpaid, and so do about 8 in 100
                // of those already due.
                if (!v.anulada && l.venc <= hoje && c.inteiro(0, 99) >= 8) {
                    // Paid at the desk around its due date, settled at the cash desk that day;
                    // a request of the fixture's day may still wait for the cash desk.
                    const int pago = std::clamp(l.venc + c.inteiro(-3, 10), int(v.dia), hoje);
                    l.pag = qint16(pago);
                    const int f = c.inteiro(0, 99);
                    // Payment kinds by a roll of 0–99: 70 cash, 15 Visa, 10 Mastercard, 5
                    // Hipercard.
                    l.forma = f < 70 ? Dinheiro : f < 85 ? Visa : f < 95 ? Master : Hiper;
                    l.talao = c.inteiro(1, 999);
                    l.usuario = c.inteiro(1, usuarios);
                    // A payment before hoje is always settled on its day; one made on hoje is
                    // settled half the time and otherwise waits.
                    if (pago < hoje || c.inteiro(0, 1) == 0)
                        l.baixa = l.pag;
                }
                p->linhas.push_back(l);
            }
            v.linhas = kParcelas;
            if (!v.anulada)
                p->eventos.push_back({v.dia, int(i), venda, -1});
        }
        p->vendas.push_back(v);
    }

    // Settlements into the history, after the day's sales.
    for (int k = 0; k < int(p->linhas.size()); ++k) {
        const Linha& l = p->linhas[size_t(k)];
        if (p->vendas[size_t(l.venda)].forma == Crediario && l.baixa != kSemDia)
            p->eventos.push_back({l.baixa, int(nVendas) + k, l.venda, k});
    }
    std::stable_sort(p->eventos.begin(), p->eventos.end(), [](const Evento& a, const Evento& b) {
        return a.dia != b.dia ? a.dia < b.dia : a.ordem < b.ordem;
    });

    // Status of receivables and customers on the fixture's day.
    p->situacaoReceber.assign(p->vendas.size(), 'O');
    for (const Linha& l : p->linhas) {
        // Settled lines and lines of deleted sales do not count toward either status.
        if (l.baixa != kSemDia || p->vendas[size_t(l.venda)].anulada)
            continue;
        // An unsettled line, including one paid but still waiting for the cash desk, is 'V', or
        // 'A' when its due day is before hoje; a line due on hoje is still 'V'.
        const char s = situacao(true, l.venc < hoje);
        char& r = p->situacaoReceber[size_t(l.venda)];
        r = pior(r, s);
        const int cli = p->vendas[size_t(l.venda)].cliente;
        // The final consumer has no customer row, so its sales change no customer's status.
        if (cli >= 0)
            p->situacaoCliente[size_t(cli)] = pior(p->situacaoCliente[size_t(cli)], s);
    }

    // The registers: the day's receipts by kind, a withdrawal for expenses, change added every
    // third day, the suppliers' instalments paid in cash that day (money brought from the bank
    // when the drawer is short), and at closing the cash beyond the change, the cards and the
    // cheques taken to the bank. The last day's register is still open.
    std::vector<std::array<qint64, 5>> entradas(kDias, std::array<qint64, 5>{});
    for (const Linha& l : p->linhas)
        if (l.baixa != kSemDia && !p->vendas[size_t(l.venda)].anulada)
            entradas[size_t(l.baixa)][size_t(l.forma)] += l.centavos;
    // The payables' fixture is written before the sales: its payments leave the register as the
    // day statement counts them (an instalment paid without a cheque, of a payable not deleted).
    std::vector<qint64> fornecedores(kDias, 0);
    {
        QSqlQuery q(c.db().handle());
        q.setForwardOnly(true);
        // Each day's sum of payables instalments paid without a cheque, converted to cents in SQL.
        q.prepare(QStringLiteral("SELECT PD.DATA_PAG, CAST(SUM(PD.VALOR) * 100 AS BIGINT) FROM PAGAR PG JOIN PAGAR_DETALHE PD ON PD.ID_PAGAR = PG.ID_PAGAR "
                                 "WHERE PD.DATA_PAG BETWEEN ? AND ? AND (PG.EXCLUIDO = 'N' OR PD.FORA_DA_CONTA = 'S') AND PD.COD_GERAL_CHEQUE IS NULL "
                                 "GROUP BY PD.DATA_PAG"));
        q.addBindValue(dia(0));
        q.addBindValue(dia(kDias - 1));
        if (!q.exec())
            qFatal("payables paid: %s", qPrintable(q.lastError().text()));
        while (q.next())
            fornecedores[size_t(diaInicialVendas().daysTo(q.value(0).toDate()))] = q.value(1).toLongLong();
    }
    // Starts zeroed, so the first register opens at 0.
    Caixa anterior;
    for (int d = 0; d < kDias; ++d) {
        // Carries the previous day's balances forward; the opening value is the previous closing.
        Caixa cx = anterior;
        cx.abertura = anterior.fechamento();
        const auto& e = entradas[size_t(d)];
        cx.dinheiro += e[Dinheiro];
        cx.visa += e[Visa];
        cx.master += e[Master];
        cx.hiper += e[Hiper];
        cx.cheque += e[ChequeF];
        // Change of 10000 cents is added on days 0, 3, 6 and so on.
        if (d % 3 == 0) {
            p->adicoes.push_back({qint16(d), 8 * 60 + c.inteiro(0, 60), 10000, QStringLiteral("TROCO"),
                                  textoForma(Dinheiro), 3});
            cx.dinheiro += 10000;
        }
        if (const qint64 pago = fornecedores[size_t(d)]; pago > 0) {
            if (cx.dinheiro < pago) {
                // The shortfall is rounded up to a multiple of 10000 cents: paying 25000 with 7000
                // in the drawer gives 18000, rounded to 20000.
                const qint64 falta = (pago - cx.dinheiro + 9999) / 10000 * 10000;
                p->adicoes.push_back({qint16(d), 9 * 60 + c.inteiro(0, 60), falta, QStringLiteral("SAQUE PARA FORNECEDORES"),
                                      textoForma(Dinheiro), 3});
                cx.dinheiro += falta;
            }
            cx.dinheiro -= pago;
        }
        // The expense is 2000 to 12000 cents and is skipped on a day the drawer cannot cover it.
        const qint64 despesa = qint64(c.inteiro(20, 120)) * 100;
        if (cx.dinheiro >= despesa) {
            p->retiradas.push_back({qint16(d), 10 * 60 + c.inteiro(0, 420), despesa, QStringLiteral("DESPESAS DA LOJA"),
                                    textoForma(Dinheiro), 2});
            cx.dinheiro -= despesa;
        }
        // The last register stays open, so nothing is taken to the bank on that day.
        if (d < kDias - 1) {
            // Records one withdrawal of whatever exceeds deixar, at a time between 17:30 and
            // 17:55, and leaves exactly deixar in the balance.
            auto levar = [&](qint64& saldo, int forma, qint64 deixar, const QString& texto) {
                if (saldo > deixar) {
                    p->retiradas.push_back({qint16(d), 17 * 60 + 30 + c.inteiro(0, 25), saldo - deixar, texto,
                                            textoForma(forma), 1});
                    saldo = deixar;
                }
            };
            // Cash keeps 30000 cents in the drawer; the cards and cheques are emptied to zero.
            levar(cx.dinheiro, Dinheiro, 30000, QStringLiteral("DEPÓSITO BANCÁRIO"));
            levar(cx.visa, Visa, 0, QStringLiteral("DEPÓSITO DA OPERADORA"));
            levar(cx.master, Master, 0, QStringLiteral("DEPÓSITO DA OPERADORA"));
            levar(cx.hiper, Hiper, 0, QStringLiteral("DEPÓSITO DA OPERADORA"));
            levar(cx.cheque, ChequeF, 0, QStringLiteral("DEPÓSITO DE CHEQUES"));
        }
        // Stored after every movement of the day, so fechamento() equals the balances left in the
        // drawer.
        p->caixas.push_back(cx);
        anterior = cx;
    }
    return p;
}

const char* const bancos[] = {"BANCO DO BRASIL", "CAIXA ECONOMICA FEDERAL", "ITAU", "BRADESCO", "SANTANDER", "SICOOB"};

} // namespace

void acrescentarVendas(QList<TabelaCarga>& t)
{
    // The withdrawal and addition categories.
    t.append({QStringLiteral("TIPO"), 3, [](Carga& c, qint64) {
                  // Array order gives the keys 1, 2 and 3, which the movements use as idTipo: bank
                  // and operator deposits 1, store expenses 2, every addition 3.
                  static const char* const tipos[] = {"DEPÓSITO BANCÁRIO", "DESPESAS", "TROCO"};
                  c.lote(QStringLiteral("TIPO"), QStringLiteral("INSERT INTO TIPO (ID_TIPO, DESCRICAO) VALUES (?, ?)"), 3,
                         [](qint64 i, QSqlQuery& q) {
                             q.addBindValue(int(1 + i));
                             q.addBindValue(QString::fromUtf8(tipos[i]));
                         });
                  c.avancarGerador("GEN_ID_TIPO", 3);
              }});

    // Orders, one key per sale in the order of their days.
    t.append({QStringLiteral("PEDIDO"), 200000, [](Carga& c, qint64 n) {
                  // Plans nVendas = n sales here; every entry after this one reads g_plano.
                  g_plano = planejar(c, n);
                  const Plano& p = *g_plano;
                  const int hoje = kDias - 1;
                  c.lote(QStringLiteral("PEDIDO"),
                         QStringLiteral("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, DATA_ENTREGA, FORMA_PAG, ID_FUNCIONARIO, OBS, "
                                        "ENTREGUE, COMISSAO, TALAO, CREDIARIO) VALUES (?, ?, ?, 'A', '000.000.000-00', '', ?, 0, ?, ?)"),
                         qint64(p.vendas.size()), [&p, hoje](qint64 i, QSqlQuery& q) {
                             const Venda& v = p.vendas[size_t(i)];
                             // Delivery is fifteen days after the sale; ENTREGUE is 'S' only when
                             // that day is not after hoje, and NULL otherwise.
                             const int entrega = v.dia + 15;
                             q.addBindValue(int(1 + i));
                             q.addBindValue(dia(v.dia));
                             q.addBindValue(dia(entrega));
                             q.addBindValue(entrega <= hoje ? QVariant(QStringLiteral("S")) : QVariant(QMetaType::fromType<QString>()));
                             // The ticket number equals the order key.
                             q.addBindValue(int(1 + i));
                             q.addBindValue(v.forma == Crediario ? QStringLiteral("S") : QStringLiteral("N"));
                         });
                  c.avancarGerador("GEN_ID_PEDIDO", qint64(p.vendas.size()));
              }});

    t.append({QStringLiteral("PRODUTO_CONJUNTO_PEDIDO"), 400000, [](Carga& c, qint64) {
                  const Plano& p = *g_plano;
                  // A cursor over sales that advances as the item index grows. It relies on the
                  // rows being bound in increasing i, and on every sale having at least one item
                  // in a contiguous range.
                  size_t venda = 0;
                  c.lote(QStringLiteral("PRODUTO_CONJUNTO_PEDIDO"),
                         QStringLiteral("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (COD_GERAL_P_C_P, ID_PEDIDO, ID_CONJUNTO, ID_PRODUTO, "
                                        "QTD, VALOR, ID_COR, ID_ESTOFADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         qint64(p.itens.size()), [&p, &venda](qint64 i, QSqlQuery& q) {
                             while (p.vendas[venda].primeiroItem + p.vendas[venda].itens <= i)
                                 ++venda;
                             const Item& it = p.itens[size_t(i)];
                             // A typed NULL, bound for whichever of set, product, colour and
                             // upholstery keys is zero.
                             const QVariant nulo(QMetaType::fromType<int>());
                             q.addBindValue(int(1 + i));
                             q.addBindValue(int(1 + venda));
                             q.addBindValue(it.conjunto ? QVariant(it.conjunto) : nulo);
                             q.addBindValue(it.produto ? QVariant(it.produto) : nulo);
                             q.addBindValue(it.qtd);
                             q.addBindValue(moeda(it.centavos));
                             q.addBindValue(it.cor ? QVariant(it.cor) : nulo);
                             q.addBindValue(it.estofado ? QVariant(it.estofado) : nulo);
                         });
                  c.avancarGerador("GEN_COD_GERAL_P_C_P", qint64(p.itens.size()));
              }});

    // The cheques of the cheque sales: most cleared, a few returned or deposited, the recent
    // and pre-dated ones still to clear.
    t.append({QStringLiteral("CHEQUE"), 20000, [](Carga& c, qint64) {
                  const Plano& p = *g_plano;
                  // Collected in sale order, which is also cheque-number order, so row i holds
                  // cheque number i + 1.
                  std::vector<int> vendas;
                  for (size_t i = 0; i < p.vendas.size(); ++i)
                      if (p.vendas[i].cheque)
                          vendas.push_back(int(i));
                  const int hoje = kDias - 1;
                  c.lote(QStringLiteral("CHEQUE"),
                         QStringLiteral("INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, ID_FORNECEDOR_CLIENTE, VALOR, "
                                        "DATA_EMISSAO, DATA_COMPENSACAO, HISTORICO, TIPO_CHEQUE, PREDATADO, TITULAR, EXCLUIDO, "
                                        "SITUACAO, DEPOSITADO, DEVOLVIDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'CHEQUE', 'R', ?, ?, 'N', ?, ?, ?)"),
                         qint64(vendas.size()), [&c, &p, &vendas, hoje](qint64 i, QSqlQuery& q) {
                             const Venda& v = p.vendas[size_t(vendas[size_t(i)])];
                             // A quarter of the cheques are dated on the sale's day; the others
                             // are post-dated 30 or 60 days.
                             const int predatado = v.dia + (c.inteiro(0, 3) == 0 ? 0 : 30 * c.inteiro(1, 2));
                             const int r = c.inteiro(0, 99);
                             QString situacao = QStringLiteral("V");
                             QVariant compensacao(QMetaType::fromType<QDate>()), devolvido(QMetaType::fromType<QDate>()),
                                 depositado(QMetaType::fromType<QString>());
                             // Only cheques dated more than two days before hoje get a final
                             // state; with hoje 364, a cheque of day 361 is resolved and one of
                             // day 362 stays 'V'.
                             if (predatado < hoje - 2) {
                                 // Outcomes by a roll of 0–99: 86 cleared, 4 returned two days
                                 // later, 8 deposited, 2 marked 'A'.
                                 if (r < 86) {
                                     situacao = QStringLiteral("O");
                                     compensacao = dia(predatado);
                                 } else if (r < 90) {
                                     situacao = QStringLiteral("S");
                                     devolvido = dia(predatado + 2);
                                 } else if (r < 98) {
                                     situacao = QStringLiteral("D");
                                     depositado = QStringLiteral("BANCO DO BRASIL");
                                 } else {
                                     situacao = QStringLiteral("A");
                                 }
                             }
                             q.addBindValue(v.cheque);
                             // A random account number of the form digits, dash, check digit.
                             q.addBindValue(QStringLiteral("%1-%2").arg(c.inteiro(1000, 99999)).arg(c.inteiro(0, 9)));
                             // The cheque's own number is offset from its general key.
                             q.addBindValue(100000 + v.cheque);
                             q.addBindValue(QString::fromLatin1(bancos[c.inteiro(0, int(std::size(bancos)) - 1)]));
                             q.addBindValue(cliente(v.cliente));
                             q.addBindValue(moeda(v.total));
                             q.addBindValue(dia(v.dia));
                             q.addBindValue(compensacao);
                             // PREDATADO takes the date the cheque is written for.
                             q.addBindValue(dia(predatado));
                             q.addBindValue(c.palavras(3));
                             q.addBindValue(situacao);
                             q.addBindValue(depositado);
                             q.addBindValue(devolvido);
                         });
                  c.avancarGerador("GEN_COD_GERAL_CHEQUE", qint64(vendas.size()));
              }});

    // One receivable per sale. The deleted ones were deleted by an older program, which kept
    // their settled lines and closed their registers without them: the upgrade marked them.
    t.append({QStringLiteral("RECEBER"), 200000, [](Carga& c, qint64) {
                  const Plano& p = *g_plano;
                  c.lote(QStringLiteral("RECEBER"),
                         QStringLiteral("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO, "
                                        "EXCLUIDO, SITUACAO, DESCONTO, FORA_DO_EXTRATO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                         qint64(p.vendas.size()), [&p](qint64 i, QSqlQuery& q) {
                             // Receivable i belongs to sale i, so receivable, order and sale keys
                             // coincide.
                             const Venda& v = p.vendas[size_t(i)];
                             const bool cred = v.forma == Crediario;
                             q.addBindValue(int(1 + i));
                             q.addBindValue(cred ? QStringLiteral("(CREDIÁRIO)") : QStringLiteral("(VENDA)"));
                             q.addBindValue(moeda(v.total));
                             q.addBindValue(cliente(v.cliente));
                             q.addBindValue(int(1 + i));
                             q.addBindValue(cred ? QStringLiteral("S") : QStringLiteral("N"));
                             q.addBindValue(v.anulada ? QStringLiteral("S") : QStringLiteral("N"));
                             q.addBindValue(QString(QChar::fromLatin1(p.situacaoReceber[size_t(i)])));
                             // FORA_DO_EXTRATO is 'S' for deleted sales and NULL for every other
                             // sale.
                             q.addBindValue(v.anulada ? QVariant(QStringLiteral("S")) : QVariant(QMetaType::fromType<QString>()));
                         });
                  c.avancarGerador("GEN_ID_RECEBER", qint64(p.vendas.size()));
              }});

    // Payment lines of the sales paid at once and the store-credit instalments.
    t.append({QStringLiteral("RECEBER_DETALHE"), 650000, [](Carga& c, qint64) {
                  const Plano& p = *g_plano;
                  c.lote(QStringLiteral("RECEBER_DETALHE"),
                         QStringLiteral("INSERT INTO RECEBER_DETALHE (ID_RECEBER_DETALHE, ID_RECEBER, VALOR, COD_GERAL_CHEQUE, "
                                        "DATA_VENC, DATA_PAG, USUARIO, FORMA_PAG, DATA_BAIXA, CREDIARIO, COMPUTAR, TALAO, ID_CAIXA) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         qint64(p.linhas.size()), [&p](qint64 i, QSqlQuery& q) {
                             const Linha& l = p.linhas[size_t(i)];
                             const Venda& v = p.vendas[size_t(l.venda)];
                             const bool cred = v.forma == Crediario;
                             const QVariant semData(QMetaType::fromType<QDate>());
                             q.addBindValue(int(1 + i));
                             // A line's receivable key is its sale's key.
                             q.addBindValue(1 + l.venda);
                             q.addBindValue(moeda(l.centavos));
                             // A line of a cheque sale points to its cheque; all other lines,
                             // including those of deleted cheque sales, bind NULL.
                             q.addBindValue(v.cheque ? QVariant(v.cheque) : QVariant(QMetaType::fromType<int>()));
                             q.addBindValue(dia(l.venc));
                             q.addBindValue(l.pag == kSemDia ? semData : QVariant(dia(l.pag)));
                             q.addBindValue(login(l.usuario));
                             // The payment kind is NULL while the line is unpaid.
                             q.addBindValue(l.pag == kSemDia ? QVariant(QMetaType::fromType<QString>()) : QVariant(textoForma(l.forma)));
                             q.addBindValue(l.baixa == kSemDia ? semData : QVariant(dia(l.baixa)));
                             q.addBindValue(cred ? QStringLiteral("S") : QStringLiteral("N"));
                             q.addBindValue(cred ? QStringLiteral("S") : QStringLiteral("N"));
                             // Only paid store-credit lines carry a receipt number.
                             q.addBindValue(cred && l.pag != kSemDia ? QVariant(l.talao) : QVariant(QMetaType::fromType<int>()));
                             // Settled into the day's register (one a day, keyed by the day).
                             q.addBindValue(l.baixa == kSemDia ? QVariant(QMetaType::fromType<int>()) : QVariant(1 + int(l.baixa)));
                         });
                  c.avancarGerador("GEN_ID_RECEBER_DETALHE", qint64(p.linhas.size()));
              }});

    // The credit desk's history: each store-credit sale's debt and each settled instalment's
    // payment, in the order they happened, with each customer's running balance.
    t.append({QStringLiteral("HISTORICO_CREDIARIO"), 300000, [](Carga& c, qint64) {
                  const Plano& p = *g_plano;
                  // Running balance per customer index, in event order.
                  std::vector<qint64> saldo(p.situacaoCliente.size(), 0);
                  c.lote(QStringLiteral("HISTORICO_CREDIARIO"),
                         QStringLiteral("INSERT INTO HISTORICO_CREDIARIO (ID_HISTORICO, ID_CLIENTE, ID_PEDIDO, TIPO, VALOR, DESCRICAO, "
                                        "USUARIO, DATA, SALDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         qint64(p.eventos.size()), [&p, &saldo](qint64 i, QSqlQuery& q) {
                             const Evento& e = p.eventos[size_t(i)];
                             const Venda& v = p.vendas[size_t(e.venda)];
                             const bool debito = e.linha < 0;
                             const Linha* l = debito ? nullptr : &p.linhas[size_t(e.linha)];
                             const qint64 valor = debito ? v.total : l->centavos;
                             // Every credit sale has a customer index of 0 or above, so the index
                             // is always valid.
                             qint64& s = saldo[size_t(v.cliente)];
                             // Debt subtracts and payment adds, so the balance is minus what is
                             // owed: a 1000 sale leaves -1000, and paying a 100 instalment brings
                             // it to -900.
                             s += debito ? -valor : valor;
                             q.addBindValue(int(1 + i));
                             q.addBindValue(cliente(v.cliente));
                             // Payment rows carry order key 0; the order is named in their
                             // description instead.
                             q.addBindValue(debito ? 1 + e.venda : 0);
                             q.addBindValue(debito ? QStringLiteral("-") : QStringLiteral("+"));
                             q.addBindValue(moeda(valor));
                             q.addBindValue(debito ? QStringLiteral("(CREDIÁRIO)")
                                                   : QStringLiteral("(TR%1) (TV%2) (CREDIÁRIO)").arg(l->talao).arg(1 + e.venda));
                             // A debt row uses the first instalment's user, which is the sale's
                             // user unless that instalment was paid and received a new one.
                             q.addBindValue(login(debito ? p.linhas[size_t(v.primeiraLinha)].usuario : l->usuario));
                             q.addBindValue(dia(e.dia));
                             q.addBindValue(moeda(s));
                         });
                  c.avancarGerador("GEN_ID_HISTORICO", qint64(p.eventos.size()));
              }});

    // The year's registers: one a day, the last still open.
    t.append({QStringLiteral("CAIXA"), kDias, [](Carga& c, qint64) {
                  const Plano& p = *g_plano;
                  const int usuarios = int(std::max<qint64>(1, c.contagem(QStringLiteral("USUARIO"))));
                  c.lote(QStringLiteral("CAIXA"),
                         QStringLiteral("INSERT INTO CAIXA (ID_CAIXA, DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, "
                                        "ATUAL_CARTAO, ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE, DATA_FECHA, HORA_FECHA, VALOR_FECHA) "
                                        "VALUES (?, ?, '08:00:00', 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         qint64(p.caixas.size()), [&c, &p, usuarios](qint64 i, QSqlQuery& q) {
                             const Caixa& cx = p.caixas[size_t(i)];
                             // Only the last day's register is open, with NULL closing date, time
                             // and value.
                             const bool aberto = i == qint64(p.caixas.size()) - 1;
                             q.addBindValue(int(1 + i));
                             q.addBindValue(dia(int(i)));
                             q.addBindValue(login(c.inteiro(1, usuarios)));
                             q.addBindValue(moeda(cx.abertura));
                             // Bound in the column order ATUAL, ATUAL_CARTAO, ATUAL_MASTER,
                             // ATUAL_HIPER, ATUAL_CHEQUE.
                             for (qint64 v : {cx.dinheiro, cx.visa, cx.master, cx.hiper, cx.cheque})
                                 q.addBindValue(moeda(v));
                             q.addBindValue(aberto ? QVariant(QMetaType::fromType<QDate>()) : QVariant(dia(int(i))));
                             q.addBindValue(aberto ? QVariant(QMetaType::fromType<QTime>()) : QVariant(QTime(18, 0)));
                             q.addBindValue(aberto ? QVariant(QMetaType::fromType<QString>()) : QVariant(moeda(cx.fechamento())));
                         });
                  c.avancarGerador("GEN_ID_CAIXA", qint64(p.caixas.size()));
              }});

    // Two entries share one body; the captured table name selects the movement list, the statement
    // and the generator.
    for (const char* tabela : {"RET_CAIXA", "ADIC_CAIXA"}) {
        const QString nome = QString::fromLatin1(tabela);
        t.append({nome, 1500, [nome](Carga& c, qint64) {
                      const Plano& p = *g_plano;
                      const bool ret = nome == QLatin1String("RET_CAIXA");
                      const std::vector<Movimento>& m = ret ? p.retiradas : p.adicoes;
                      const int usuarios = int(std::max<qint64>(1, c.contagem(QStringLiteral("USUARIO"))));
                      c.lote(nome,
                             ret ? QStringLiteral("INSERT INTO RET_CAIXA (ID_RET_CAIXA, DATA_RET, HORA_RET, VALOR, DESCRICAO, TIPO, "
                                                  "USUARIO, ID_TIPO, ID_CAIXA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                 : QStringLiteral("INSERT INTO ADIC_CAIXA (ID_ADIC_CAIXA, DATA_ADIC, HORA_ADIC, VALOR, DESCRICAO, TIPO, "
                                                  "USUARIO, ID_TIPO, ID_CAIXA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             qint64(m.size()), [&c, &m, usuarios](qint64 i, QSqlQuery& q) {
                                 const Movimento& v = m[size_t(i)];
                                 q.addBindValue(int(1 + i));
                                 q.addBindValue(dia(v.dia));
                                 // Minutes from midnight become the time of day; for example 17*60
                                 // + 30 + 25 gives 17:55.
                                 q.addBindValue(QTime(0, 0).addSecs(v.minutos * 60));
                                 q.addBindValue(moeda(v.centavos));
                                 q.addBindValue(v.descricao);
                                 q.addBindValue(v.tipo);
                                 q.addBindValue(login(c.inteiro(1, usuarios)));
                                 q.addBindValue(v.idTipo);
                                 // The movement belongs to its day's register, key day + 1.
                                 q.addBindValue(1 + int(v.dia));
                             });
                      c.avancarGerador(ret ? "GEN_ID_RET_CAIXA" : "GEN_ID_ADIC_CAIXA", qint64(m.size()));
                  }});
    }
    // The payables' instalments paid in the year left the day's register.
    t.append({QStringLiteral("PAGAR_DETALHE (caixa)"), 1, [](Carga& c, qint64) {
                  Transaction tx(c.db());
                  // Sets the register key, day index plus 1, for every payables instalment paid
                  // within the year, matching the CAIXA keys.
                  Sql(QStringLiteral("UPDATE PAGAR_DETALHE SET ID_CAIXA = DATEDIFF(DAY FROM CAST(:INICIO AS DATE) TO DATA_PAG) + 1 "
                                     "WHERE DATA_PAG BETWEEN :INICIO AND :FIM"),
                      c.db())
                      .bind(QStringLiteral("INICIO"), dia(0))
                      .bind(QStringLiteral("FIM"), dia(kDias - 1))
                      .exec();
                  tx.commit();
              }});

    // Each customer's status as the status rule leaves it; the first customer (the credit
    // desk's) active and off the credit bureau's list.
    t.append({QStringLiteral("CLIENTE (situação)"), 50000, [](Carga& c, qint64) {
                  const Plano& p = *g_plano;
                  c.lote(QStringLiteral("CLIENTE (situação)"),
                         QStringLiteral("UPDATE CLIENTE SET SITUACAO = ?, EXCLUIDO = CASE WHEN ID_CLIENTE = ? THEN 'N' ELSE EXCLUIDO END, "
                                        "SPC = CASE WHEN ID_CLIENTE = ? THEN 'N' ELSE SPC END WHERE ID_CLIENTE = ?"),
                         qint64(p.situacaoCliente.size()), [&p](qint64 i, QSqlQuery& q) {
                             // Computed again for each row; the first customer's key is bound
                             // twice, once for each CASE.
                             const QString primeiro = Carga::chaveCliente(0);
                             q.addBindValue(QString(QChar::fromLatin1(p.situacaoCliente[size_t(i)])));
                             q.addBindValue(primeiro);
                             q.addBindValue(primeiro);
                             q.addBindValue(Carga::chaveCliente(i));
                         });
                  // Releases the plan. Any entry that reads g_plano after this one would find it
                  // empty.
                  g_plano.reset();
              }});
}
