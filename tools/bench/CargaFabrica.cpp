// The fixture's back office: suppliers and their payables with instalments and purchases,
// production batches with their items, the cells and their service orders, and the staff:
// employees with a year of payroll lines and of time-clock punches. Rows are written as the
// program writes them, so its own lists, payroll and time-clock book work on them.
//
// Everything dates from the year ending on the fixture's "today" (diaDaCargaVendas), so a run
// on any day makes the same rows.

#include "Carga.h"
#include "CargaVendas.h"

#include <QDate>
#include <QTime>

#include <vector>

namespace {

// The last day the fixture's activity reaches.
const QDate kFim = diaDaCargaVendas();

// Keys 1 of COR, ESTOFADO and PRODUTO ship with every database; the fixture's start at 2.
constexpr int kPrimeira = 2;

// The i-th supplier's key: a CNPJ-shaped text.
QString chaveFornecedor(qint64 i)
{
    // Pads 1 + i to eight digits and cuts them into the CNPJ groups; the last two digits come from
    // i % 100, so chaveFornecedor(5) gives "00.000.006/0001-05". The keys stay distinct while 1 +
    // i fits in eight digits.
    const QString d = QStringLiteral("%1").arg(1 + i, 8, 10, QChar('0'));
    return d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + QStringLiteral("/0001-") + QStringLiteral("%1").arg(i % 100, 2, 10, QChar('0'));
}

// The i-th employee's key: a CPF-shaped text in a range no customer's key of the fixture
// takes.
QString chaveFuncionario(qint64 i)
{
    // The leading 9 plus ten padded digits make an eleven-digit string. For i = 0 that is
    // "90000000001", which is cut 3/3/3/2 into "900.000.000-01".
    const QString d = QStringLiteral("9%1").arg(1 + i, 10, 10, QChar('0'));
    return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

// A product of the catalogue with one of the three colour / fabric-colour pairs its stock
// rows hold (the catalogue fixture gives product j the pairs (j·7 + k) mod (colours ×
// fabrics), k = 0, 1, 2).
struct ItemCatalogo {
    // Catalogue keys: a product and the colour and fabric of one of its stock pairs.
    int produto, cor, estofado;
};
// Reads the catalogue sizes from the counts made by earlier entries, so COR, ESTOFADO and PRODUTO
// must be filled before any table that calls this. Each call draws two numbers from the shared
// generator.
ItemCatalogo itemCatalogo(Carga& c)
{
    const int produtos = int(c.contagem(QStringLiteral("PRODUTO")));
    const int cores = int(c.contagem(QStringLiteral("COR")));
    const int estofados = int(c.contagem(QStringLiteral("ESTOFADO")));
    const int j = c.inteiro(0, produtos - 1);
    // Pair index k of product j. With 5 colours, 4 fabrics, j = 3 and k = 2: (21 + 2) % 20 = 3,
    // giving colour 2 + 3 % 5 = 5, fabric 2 + 3 / 5 = 2, product 5.
    const qint64 par = (qint64(j) * 7 + c.inteiro(0, 2)) % (qint64(cores) * estofados);
    return {kPrimeira + j, int(kPrimeira + par % cores), int(kPrimeira + par / cores)};
}

// A null QVariant that carries type t, so the bound value is SQL NULL while the driver still knows
// the column's type.
QVariant nula(QMetaType::Type t)
{
    return QVariant(QMetaType(t));
}

// ---- payables: each payable's instalments are drawn first, so the header carries their
// total and the status their dates give.
struct Parcela {
    QString valor;
    QDate vencimento;
    bool paga;
};
// A payable's instalments and their total in cents; the total becomes the header's VALOR.
struct Conta {
    QList<Parcela> parcelas;
    qint64 centavos = 0;
};
// Shared between the PAGAR and PAGAR_DETALHE entries. PAGAR fills it and PAGAR_DETALHE reads it
// and then empties it, so these two entries must keep that order.
std::vector<Conta>& contas()
{
    static std::vector<Conta> v;
    return v;
}

// Cents to "reais.centavos" text: 123456 gives "1234.56" and 5 gives "0.05". Every caller here
// passes a non-negative amount.
QString deCentavos(qint64 c)
{
    return QStringLiteral("%1.%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0'));
}

// Employees' schedule: two shifts on weekdays, the morning one on Saturdays.
const QTime kTurnos[4] = {QTime(8, 0), QTime(12, 0), QTime(13, 0), QTime(18, 0)};

} // namespace

void acrescentarFabrica(QList<TabelaCarga>& t)
{
    // The supplier's key is its CNPJ-shaped text, so this table advances no generator.
    t.append({QStringLiteral("FORNECEDOR"), 500, [](Carga& c, qint64 n) {
                  static const char* const cidades[] = {"BELO HORIZONTE", "UBA", "SAO PAULO", "NOVA SERRANA", "BOM DESPACHO"};
                  c.lote(QStringLiteral("FORNECEDOR"),
                         QStringLiteral("INSERT INTO FORNECEDOR (ID_FORNECEDOR, TIPO_PESSOA, NOME, NOME_FANTASIA, CONTATO, FONE_1, "
                                        "CIDADE, ESTADO, PAGAR_ROY, OBSERVACAO) VALUES (?, 'J', ?, ?, ?, ?, ?, 'MG', ?, '')"),
                         n, [&c](qint64 i, QSqlQuery& q) {
                             q.addBindValue(chaveFornecedor(i));
                             // The row index makes each name distinct even when the two random
                             // words repeat. The same text, cut to 50 characters, also fills
                             // NOME_FANTASIA.
                             const QString nome = QStringLiteral("FABRICA DE ") + c.palavras(2) + QStringLiteral(" LTDA %1").arg(i);
                             q.addBindValue(nome);
                             q.addBindValue(nome.left(50));
                             q.addBindValue(c.palavras(1).left(20));
                             q.addBindValue(QStringLiteral("(31)%1-%2").arg(c.inteiro(3000, 9999)).arg(c.inteiro(1000, 9999)));
                             q.addBindValue(QString::fromLatin1(cidades[c.inteiro(0, 4)]));
                             // About one supplier in 25 gets S in PAGAR_ROY.
                             q.addBindValue(c.inteiro(0, 24) == 0 ? QStringLiteral("S") : QStringLiteral("N"));
                         });
              }});

    // Payables over two years up to kFim: one to four monthly instalments, those due before
    // the last month paid on their due date in cash, one in fifty deleted from the list.
    t.append({QStringLiteral("PAGAR"), 30000, [](Carga& c, qint64 n) {
                  // The supplier count is read before the lote, so each payable can pick a
                  // supplier key that already exists.
                  const qint64 fornecedores = c.contagem(QStringLiteral("FORNECEDOR"));
                  const QDate inicio = kFim.addYears(-2);
                  const int dias = int(inicio.daysTo(kFim));
                  std::vector<Conta>& v = contas();
                  // Drawn up front because the header row needs the total and status of
                  // instalments that are inserted later, in PAGAR_DETALHE.
                  v.assign(size_t(n), Conta{});
                  for (qint64 i = 0; i < n; ++i) {
                      Conta& conta = v[size_t(i)];
                      // Spreads first due dates evenly across the two years, then adds up to 20
                      // days. With n = 30000 and dias = 730, payable 15000 starts on day 365 to
                      // 385.
                      const QDate primeiro = inicio.addDays(qint64(i) * dias / n + c.inteiro(0, 20));
                      const int parcelas = c.inteiro(1, 4);
                      for (int p = 0; p < parcelas; ++p) {
                          const qint64 centavos = qint64(c.inteiro(50, 3000)) * 100 + c.inteiro(0, 99);
                          const QDate venc = primeiro.addMonths(p);
                          // Paid when due more than 30 days before kFim. Otherwise one draw in
                          // four marks it paid anyway. Thanks to ||, that draw is made only for
                          // recent instalments.
                          conta.parcelas.append({deCentavos(centavos), venc, venc < kFim.addDays(-30) || c.inteiro(0, 3) == 0});
                          conta.centavos += centavos;
                      }
                  }
                  c.lote(QStringLiteral("PAGAR"),
                         QStringLiteral("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, SITUACAO, EXCLUIDO) "
                                        "VALUES (?, ?, ?, ?, ?, ?)"),
                         n, [&c, &v, fornecedores](qint64 i, QSqlQuery& q) {
                             const Conta& conta = v[size_t(i)];
                             q.addBindValue(int(1 + i));
                             // Indices divisible by ten (keys 1, 11, 21, …) are the ones
                             // ENTRADA_PRODUTO points to. Only the other rows draw words, because
                             // the ternary evaluates one branch.
                             q.addBindValue(i % 10 == 0 ? QStringLiteral("(COMPRA DE PRODUTO)") : QStringLiteral("DESPESA ") + c.palavras(3));
                             q.addBindValue(deCentavos(conta.centavos));
                             q.addBindValue(chaveFornecedor(c.inteiro(0, int(fornecedores) - 1)));
                             // Starts at O when every instalment is paid. An unpaid instalment due
                             // before kFim sets A, and once A is set it stays. An unpaid one due
                             // on or after kFim sets V unless A is already set. So one overdue and
                             // one future unpaid instalment give A in either order.
                             QChar s = u'O';
                             for (const Parcela& p : conta.parcelas)
                                 if (!p.paga)
                                     s = p.vencimento < kFim ? u'A' : (s == u'A' ? s : u'V');
                             q.addBindValue(QString(s));
                             q.addBindValue(c.inteiro(0, 49) == 0 ? QStringLiteral("S") : QStringLiteral("N"));
                         });
                  // Keys were bound explicitly, so the generator is moved past them; later inserts
                  // by the program then get new keys.
                  c.avancarGerador("GEN_ID_PAGAR", n);
              }});
    // Ignores its scaled count: one row per instalment drawn by PAGAR, about 2.5 per payable on
    // average.
    t.append({QStringLiteral("PAGAR_DETALHE"), 75000, [](Carga& c, qint64) {
                  std::vector<Conta>& v = contas();
                  // Pairs of payable key and instalment pointer. The pointers stay valid because
                  // the vector is not resized before v.clear() at the end.
                  QList<QPair<int, const Parcela*>> linhas;
                  for (size_t i = 0; i < v.size(); ++i)
                      for (const Parcela& p : v[i].parcelas)
                          linhas.append({int(1 + i), &p});
                  c.lote(QStringLiteral("PAGAR_DETALHE"),
                         QStringLiteral("INSERT INTO PAGAR_DETALHE (ID_PAGAR_DETALHE, ID_PAGAR, VALOR, DATA_VENC, DATA_PAG, "
                                        "FORMA_PAG, USUARIO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         linhas.size(), [&linhas](qint64 i, QSqlQuery& q) {
                             const Parcela& p = *linhas[i].second;
                             q.addBindValue(int(1 + i));
                             q.addBindValue(linhas[i].first);
                             q.addBindValue(p.valor);
                             q.addBindValue(p.vencimento);
                             // Paid instalments get a payment date, a form and a user; unpaid ones
                             // get typed NULLs in all three.
                             q.addBindValue(p.paga ? QVariant(p.vencimento) : nula(QMetaType::QDate));
                             q.addBindValue(p.paga ? QVariant(QStringLiteral("Dinheiro")) : nula(QMetaType::QString));
                             q.addBindValue(p.paga ? QVariant(QStringLiteral("USER1")) : nula(QMetaType::QString));
                         });
                  c.avancarGerador("GEN_ID_PAGAR_DETALHE", linhas.size());
                  v.clear();
              }});

    // Product purchases: the payables of every tenth key, three lines each.
    t.append({QStringLiteral("ENTRADA_PRODUTO"), 3000, [](Carga& c, qint64 n) {
                  // (P + 9) / 10 is the number of payable indices divisible by ten. With 30000
                  // payables that is 3000, so every purchase has a payable.
                  n = std::min(n, (c.contagem(QStringLiteral("PAGAR")) + 9) / 10);
                  c.lote(QStringLiteral("ENTRADA_PRODUTO"),
                         QStringLiteral("INSERT INTO ENTRADA_PRODUTO (ID_ENTRADA_PRODUTO, DATA, ID_PAGAR, FRETE, ENCARGOS, NOTA_FISCAL) "
                                        "VALUES (?, ?, ?, ?, 0, ?)"),
                         n, [&c, n](qint64 i, QSqlQuery& q) {
                             q.addBindValue(int(1 + i));
                             // Purchase dates are spread evenly over 730 days from two years
                             // before kFim.
                             q.addBindValue(kFim.addYears(-2).addDays(i * 730 / n));
                             // Purchase i points to payable index 10·i, whose key is 1 + 10·i.
                             // That is one of the payables described as a product purchase.
                             q.addBindValue(int(1 + 10 * i));
                             q.addBindValue(c.dinheiro(0, 300));
                             q.addBindValue(c.inteiro(1000, 999999));
                         });
                  c.avancarGerador("GEN_ID_ENTRADA_PRODUTO", n);
                  c.lote(QStringLiteral("ITENS_ENTRADA_PRODUTO"),
                         QStringLiteral("INSERT INTO ITENS_ENTRADA_PRODUTO (COD_GERAL_I_E_P, ID_ENTRADA_PRODUTO, ID_PRODUTO, QTD, VALOR) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         3 * n, [&c](qint64 i, QSqlQuery& q) {
                             q.addBindValue(int(1 + i));
                             // Three consecutive item rows share one purchase: rows 0, 1 and 2
                             // belong to purchase 1.
                             q.addBindValue(int(1 + i / 3));
                             q.addBindValue(itemCatalogo(c).produto);
                             q.addBindValue(QStringLiteral("%1.000").arg(c.inteiro(1, 10)));
                             q.addBindValue(c.dinheiro(100, 5000));
                         });
                  c.avancarGerador("GEN_COD_GERAL_I_E_P", 3 * n);
              }});

    // Employees: ten salesmen, three dismissed, every one of the others on the time clock.
    t.append({QStringLiteral("FUNCIONARIO"), 60, [](Carga& c, qint64 n) {
                  // The employee key is text, so no generator is advanced. The fixed schedule
                  // literals match kTurnos.
                  c.lote(QStringLiteral("FUNCIONARIO"),
                         QStringLiteral("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, NOME_CRACHA, FUNCAO, RG, FONE, CIDADE, ESTADO, "
                                        "OBSERVACAO, CTPS, SERIE, SALARIO_BASE, REPRESENTANTE, COMISSAO, INSS, SENHA_PONTO, "
                                        "TURNO_1_ENT, TURNO_1_SAI, TURNO_2_ENT, TURNO_2_SAI, TURNO_3_ENT, TURNO_3_SAI, "
                                        "CARGA_HORARIA_DIA, CARGA_HORARIA_SAB, CARGA_HORARIA_DOM, SOLICITA_PONTO, "
                                        "SOLICITA_PONTO_SAB, SOLICITA_PONTO_DOM, DEMITIDO, DATA_ADMISSAO, COD_FUNCIONARIO, FOTO, PIS) "
                                        "VALUES (?, ?, ?, ?, ?, ?, 'BELO HORIZONTE', 'MG', '', ?, ?, ?, ?, ?, ?, '', "
                                        "'08:00:00', '12:00:00', '13:00:00', '18:00:00', '00:00:00', '00:00:00', "
                                        "'09:00:00', '04:00:00', '00:00:00', ?, ?, 'N', ?, ?, ?, '', '')"),
                         n, [&c](qint64 i, QSqlQuery& q) {
                             // At 60 employees, i % 6 == 5 picks 10 salesmen and i % 20 == 19
                             // picks indices 19, 39 and 59; 59 is both. FUNCIONARIO_PAGAMENTO,
                             // PONTO and CELULA repeat these two rules, so a change here must be
                             // made there too.
                             const bool vendedor = i % 6 == 5;
                             const bool demitido = i % 20 == 19;
                             q.addBindValue(chaveFuncionario(i));
                             const QString nome = c.palavras(2) + QStringLiteral(" DA SILVA %1").arg(i);
                             q.addBindValue(nome);
                             q.addBindValue(nome.left(16));
                             q.addBindValue(vendedor ? QStringLiteral("VENDEDOR") : QStringLiteral("ESTOFADOR"));
                             q.addBindValue(QString::number(c.inteiro(1000000, 9999999)));
                             q.addBindValue(QStringLiteral("(31)%1-%2").arg(c.inteiro(3000, 9999)).arg(c.inteiro(1000, 9999)));
                             q.addBindValue(QString::number(c.inteiro(10000, 99999)));
                             q.addBindValue(QString::number(c.inteiro(100, 999)));
                             q.addBindValue(c.dinheiro(1500, 4500));
                             q.addBindValue(vendedor ? QStringLiteral("S") : QStringLiteral("N"));
                             q.addBindValue(vendedor ? QStringLiteral("3.00") : QStringLiteral("0.00"));
                             q.addBindValue(QStringLiteral("%1.00").arg(c.inteiro(8, 11)));
                             // Salesmen are not asked to punch, on weekdays or Saturdays.
                             q.addBindValue(vendedor ? QStringLiteral("N") : QStringLiteral("S"));
                             q.addBindValue(vendedor ? QStringLiteral("N") : QStringLiteral("S"));
                             q.addBindValue(demitido ? QStringLiteral("S") : QStringLiteral("N"));
                             // Admission dates fall within 3000 days of a fixed date, so they do
                             // not depend on kFim.
                             q.addBindValue(QDate(2015, 1, 1).addDays(c.inteiro(0, 3000)));
                             q.addBindValue(QStringLiteral("%1").arg(i + 1, 4, 10, QChar('0')));
                         });
              }});

    // A year of payroll: each month's salary and INSS lines of every employee, now and then
    // an overtime credit or an advance; months before the last one paid on their due date.
    t.append({QStringLiteral("FUNCIONARIO_PAGAMENTO"), 2000, [](Carga& c, qint64) {
                  // One payroll line, gathered before inserting so the row count is known for
                  // lote.
                  struct Lancamento {
                      int funcionario;
                      QDate vencimento;
                      QChar tipo;
                      QString descricao;
                      QString valor;
                  };
                  QList<Lancamento> l;
                  const int funcionarios = int(c.contagem(QStringLiteral("FUNCIONARIO")));
                  for (int m = 11; m >= 0; --m) {
                      // m runs from 11 down to 0, which gives the twelve months ending in kFim's
                      // month, oldest first. Each is due on the 5th.
                      const QDate mes = QDate(kFim.year(), kFim.month(), 1).addMonths(-m);
                      const QDate venc(mes.year(), mes.month(), 5);
                      for (int f = 0; f < funcionarios; ++f) {
                          if (f % 20 == 19)
                              continue; // dismissed
                          // The salary does not come from the generator: employee 1 earns 1537, so
                          // its INSS line is 1537 × 9 cents = "138.33".
                          const int salario = 1500 + (f * 37) % 3000;
                          l.append({f, venc, u'+', QStringLiteral("FOLHA DE PAGAMENTO MENSAL"), QStringLiteral("%1.00").arg(salario)});
                          l.append({f, venc, u'-', QStringLiteral("DESCONTO MENSAL INSS"), deCentavos(qint64(salario) * 9)});
                          if (c.inteiro(0, 2) == 0)
                              l.append({f, venc.addDays(c.inteiro(0, 20)), u'+', QStringLiteral("HORAS EXTRAS"), c.dinheiro(50, 400)});
                          if (c.inteiro(0, 3) == 0)
                              l.append({f, venc.addDays(c.inteiro(5, 20)), u'-', QStringLiteral("VALE"), c.dinheiro(50, 300)});
                      }
                  }
                  // Lines due before the first day of kFim's month are paid. Extras in earlier
                  // months fall on the 25th at the latest, so they are paid too. The current
                  // month's lines are left open.
                  const QDate pagoAte = QDate(kFim.year(), kFim.month(), 1);
                  c.lote(QStringLiteral("FUNCIONARIO_PAGAMENTO"),
                         QStringLiteral("INSERT INTO FUNCIONARIO_PAGAMENTO (COD_GERAL_F_P, ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, "
                                        "DESCRICAO, VALOR, DATA_PAG, ID_PEDIDO) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                         l.size(), [&l, pagoAte](qint64 i, QSqlQuery& q) {
                             const Lancamento& x = l[i];
                             q.addBindValue(int(1 + i));
                             q.addBindValue(chaveFuncionario(x.funcionario));
                             q.addBindValue(x.vencimento);
                             q.addBindValue(QString(x.tipo));
                             q.addBindValue(x.descricao);
                             q.addBindValue(x.valor);
                             q.addBindValue(x.vencimento < pagoAte ? QVariant(x.vencimento) : nula(QMetaType::QDate));
                         });
                  // Only the key bound first advances a generator. The second column is the
                  // employee's text key.
                  c.avancarGerador("GEN_COD_GERAL_F_P", l.size());
              }});

    // A year of the time clock in scheduled mode: the day's slots of every employee who
    // punches, punched within a few minutes of their time; one in fifty days an absence the
    // daily closing recorded; a few excused.
    t.append({QStringLiteral("PONTO"), 68000, [](Carga& c, qint64) {
                  // One scheduled punch: an employee, a day and an index into kTurnos.
                  struct Vaga {
                      int funcionario;
                      QDate dia;
                      int turno;
                  };
                  QList<Vaga> vagas;
                  const int funcionarios = int(c.contagem(QStringLiteral("FUNCIONARIO")));
                  // Covers the 365 or 366 days ending on kFim. Sundays are skipped, Saturdays get
                  // the first two slots (the morning shift) and weekdays get all four.
                  for (QDate d = kFim.addYears(-1).addDays(1); d <= kFim; d = d.addDays(1)) {
                      if (d.dayOfWeek() == 7)
                          continue;
                      const int turnos = d.dayOfWeek() == 6 ? 2 : 4;
                      for (int f = 0; f < funcionarios; ++f) {
                          // The same rules as FUNCIONARIO's salesman and dismissed flags.
                          if (f % 6 == 5 || f % 20 == 19)
                              continue; // salesmen and the dismissed don't punch
                          for (int k = 0; k < turnos; ++k)
                              vagas.append({f, d, k});
                      }
                  }
                  const QString falta = QStringLiteral("MARCAÇÃO NÃO EFETUADA - (FALTA)");
                  c.lote(QStringLiteral("PONTO"),
                         QStringLiteral("INSERT INTO PONTO (ID_PONTO, ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO, DATA, HORA, "
                                        "OBS, USUARIO, MARCACAO_AUTO, ABONADO, FOTO, OK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', NULL)"),
                         vagas.size(), [&c, &vagas, falta](qint64 i, QSqlQuery& q) {
                             const Vaga& v = vagas[i];
                             const QTime definida = kTurnos[v.turno];
                             // About one slot in 50 is an absence. Only an absence draws the
                             // 1-in-3 excuse, because && stops early, so the generator's sequence
                             // depends on these outcomes.
                             const bool faltou = c.inteiro(0, 49) == 0;
                             const bool abonado = faltou && c.inteiro(0, 2) == 0;
                             q.addBindValue(int(1 + i));
                             q.addBindValue(chaveFuncionario(v.funcionario));
                             q.addBindValue(v.dia);
                             q.addBindValue(definida);
                             // Even slots (8:00, 13:00) are entries and odd ones (12:00, 18:00)
                             // are exits.
                             q.addBindValue(v.turno % 2 == 0 ? QStringLiteral("E") : QStringLiteral("S"));
                             q.addBindValue(v.dia);
                             // A punched time lands within ±900 s (15 minutes) of the scheduled
                             // one. An absence records the scheduled time itself.
                             q.addBindValue(faltou ? definida : definida.addSecs(c.inteiro(-900, 900)));
                             q.addBindValue(faltou ? (abonado ? QStringLiteral("FÉRIAS") : falta) : QString());
                             q.addBindValue(faltou ? QStringLiteral("ADMIN") : QStringLiteral("USER1"));
                             q.addBindValue(faltou ? QStringLiteral("S") : QStringLiteral("N"));
                             q.addBindValue(abonado ? QStringLiteral("S") : QStringLiteral("N"));
                         });
                  c.avancarGerador("GEN_ID_PONTO", vagas.size());
              }});

    // Ten production cells of four members each, among the employees who punch.
    t.append({QStringLiteral("CELULA"), 40, [](Carga& c, qint64 n) {
                  // The candidates are the employees who punch. CELULA is capped at their number,
                  // and each run of four rows forms one cell.
                  const int funcionarios = int(c.contagem(QStringLiteral("FUNCIONARIO")));
                  QList<int> membros;
                  for (int f = 0; f < funcionarios; ++f)
                      if (f % 6 != 5 && f % 20 != 19)
                          membros << f;
                  n = std::min<qint64>(n, membros.size());
                  c.lote(QStringLiteral("CELULA"), QStringLiteral("INSERT INTO CELULA (ID_CELULA, ID_FUNCIONARIO) VALUES (?, ?)"), n,
                         [&membros](qint64 i, QSqlQuery& q) {
                             // Rows 0 to 3 go to cell 1 and rows 4 to 7 to cell 2, so 40 rows make
                             // ten cells.
                             q.addBindValue(int(1 + i / 4));
                             q.addBindValue(chaveFuncionario(membros[int(i)]));
                         });
              }});

    // Production batches over two years, four items each (products and sets in a colour);
    // all but the last month's concluded and handed over, one in a hundred in the bin.
    t.append({QStringLiteral("REPASSE"), 5000, [](Carga& c, qint64 n) {
                  const QDate inicio = kFim.addYears(-2);
                  const QDate recente = kFim.addMonths(-1);
                  c.lote(QStringLiteral("REPASSE"),
                         QStringLiteral("INSERT INTO REPASSE (ID_REPASSE, DATA, REPASSADO, CONCLUIDO) VALUES (?, ?, ?, ?)"), n,
                         [n, inicio, recente](qint64 i, QSqlQuery& q) {
                             // Batch dates are spread over 730 days. Batches before the last month
                             // are both handed over and concluded. Recent ones are never
                             // concluded, and only the even indices are handed over.
                             const QDate d = inicio.addDays(i * 730 / n);
                             q.addBindValue(int(1 + i));
                             q.addBindValue(d);
                             q.addBindValue(d < recente || i % 2 == 0 ? QStringLiteral("S") : QStringLiteral("N"));
                             q.addBindValue(d < recente ? QStringLiteral("S") : QStringLiteral("N"));
                         });
                  c.avancarGerador("GEN_ID_REPASSE", n);
                  c.lote(QStringLiteral("ANULACAO"), QStringLiteral("INSERT INTO ANULACAO (ID_REPASSE) VALUES (?)"),
                         std::max<qint64>(1, n / 100), [&c, n](qint64, QSqlQuery& q) { q.addBindValue(c.inteiro(1, int(n))); });
                  // Zero when no earlier entry made sets. Every fourth item is then a product as
                  // well.
                  const qint64 conjuntos = c.contagem(QStringLiteral("CONJUNTO"));
                  c.lote(QStringLiteral("REPASSE_PEDIDO"),
                         QStringLiteral("INSERT INTO REPASSE_PEDIDO (COD_GERAL_R_P, ID_REPASSE, ID_PEDIDO, ID_PRODUTO, ID_CONJUNTO, "
                                        "ID_COR, ID_ESTOFADO, QTD) VALUES (?, ?, 0, ?, ?, ?, ?, ?)"),
                         4 * n, [&c, conjuntos](qint64 i, QSqlQuery& q) {
                             q.addBindValue(int(1 + i));
                             q.addBindValue(int(1 + i / 4));
                             // A set item leaves product 0 and uses colour and fabric key 1, the
                             // keys every database ships with. Product items use a catalogue pair
                             // instead.
                             if (i % 4 == 3 && conjuntos > 0) {
                                 q.addBindValue(0);
                                 q.addBindValue(c.inteiro(1, int(conjuntos)));
                                 q.addBindValue(1);
                                 q.addBindValue(1);
                             } else {
                                 const ItemCatalogo it = itemCatalogo(c);
                                 q.addBindValue(it.produto);
                                 q.addBindValue(0);
                                 q.addBindValue(it.cor);
                                 q.addBindValue(it.estofado);
                             }
                             // The quantity is drawn after either branch, so each row ends with
                             // the same draw.
                             q.addBindValue(c.inteiro(1, 6));
                         });
                  c.avancarGerador("GEN_COD_GERAL_R_P", 4 * n);
              }});

    // Service orders of the cells, three items each; the concluded ones with their points.
    t.append({QStringLiteral("OS"), 5000, [](Carga& c, qint64 n) {
                  // Rounds the CELULA rows up to whole cells: 40 rows give 10. It is at least 1 so
                  // i % celulas never divides by zero.
                  const int celulas = std::max(1, int((c.contagem(QStringLiteral("CELULA")) + 3) / 4));
                  const QDate inicio = kFim.addYears(-2);
                  const QDate recente = kFim.addDays(-15);
                  c.lote(QStringLiteral("OS"),
                         QStringLiteral("INSERT INTO OS (ID_OS, DATA, ID_CELULA, CONCLUIDO, EXCLUIDO) VALUES (?, ?, ?, ?, 'N')"), n,
                         [n, celulas, inicio, recente](qint64 i, QSqlQuery& q) {
                             const QDate d = inicio.addDays(i * 730 / n);
                             q.addBindValue(int(1 + i));
                             q.addBindValue(d);
                             q.addBindValue(int(1 + i % celulas));
                             q.addBindValue(d < recente ? QStringLiteral("S") : QStringLiteral("N"));
                         });
                  c.avancarGerador("GEN_ID_OS", n);
                  // Each order's total in cents, filled while its items are bound and read back
                  // for the points rows.
                  std::vector<qint64> centavos(size_t(n), 0);
                  c.lote(QStringLiteral("OS_ITEM"),
                         QStringLiteral("INSERT INTO OS_ITEM (ID_OS_ITEM, ID_OS, ID_PRODUTO, QTD, VALOR, ID_COR, ID_ESTOFADO) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         3 * n, [&c, &centavos](qint64 i, QSqlQuery& q) {
                             const ItemCatalogo it = itemCatalogo(c);
                             const int qtd = c.inteiro(1, 4);
                             const qint64 valor = qint64(c.inteiro(100, 4000)) * 100;
                             // Whole-real prices, times the quantity. Rows 3k to 3k + 2 add to
                             // order k.
                             centavos[size_t(i / 3)] += qtd * valor;
                             q.addBindValue(int(1 + i));
                             q.addBindValue(int(1 + i / 3));
                             q.addBindValue(it.produto);
                             q.addBindValue(qtd);
                             q.addBindValue(deCentavos(valor));
                             q.addBindValue(it.cor);
                             q.addBindValue(it.estofado);
                         });
                  c.avancarGerador("GEN_ID_OS_ITEM", 3 * n);
                  QList<int> concluidas;
                  // Repeats the date rule that set CONCLUIDO, so the points go to exactly the
                  // orders marked concluded.
                  for (qint64 i = 0; i < n; ++i)
                      if (inicio.addDays(i * 730 / n) < recente)
                          concluidas << int(i);
                  c.lote(QStringLiteral("PONTOS_CELULA"),
                         QStringLiteral("INSERT INTO PONTOS_CELULA (ID_PONTOS_CELULA, DATA, ID_CELULA, PONTOS, ID_OS) VALUES (?, ?, ?, ?, ?)"),
                         concluidas.size(), [&concluidas, &centavos, n, celulas, inicio](qint64 i, QSqlQuery& q) {
                             const int os = concluidas[int(i)];
                             q.addBindValue(int(1 + i));
                             // Points are dated two days after their order.
                             q.addBindValue(inicio.addDays(qint64(os) * 730 / n + 2));
                             q.addBindValue(int(1 + os % celulas));
                             // Points are a tenth of the order's total. Items totalling 300000
                             // cents give 30000 cents, which becomes "300.00".
                             q.addBindValue(deCentavos(centavos[size_t(os)] / 10));
                             q.addBindValue(1 + os);
                         });
                  c.avancarGerador("GEN_ID_PONTOS_CELULA", concluidas.size());
              }});
}
