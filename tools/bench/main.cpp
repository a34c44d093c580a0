// orvalith4-bench: the development benchmark. Makes a database with a big store's catalogue
// (deterministic from a seed; --scale multiplies every table), then times each list, search,
// report and the stock exchange twice: through the program's own path (its core function and
// the list model, as a screen loads it) and as the same SQL run bare through the driver
// (forward-only). Prints the median of the runs, their ratio and the peak memory of each load.
//
//   build/bin/orvalith4-bench [--scale 1] [--seed 20240501] [--runs 5] [--folder DIR] [--keep] [--reuse]
//                             [--day yyyy-mm-dd] [--only text] [--plans]
//
// A development tool: nothing here is a pass or fail; CI runs it at a tiny scale to see it
// complete.

#include "AtualizacaoBanco.h"
#include "Acesso.h"
#include "Alertas.h"
#include "Anulacoes.h"
#include "ArquivoIntegracaoEstoque.h"
#include "ArvoreAlertas.h"
#include "Carga.h"
#include "CargaVendas.h"
#include "Clientes.h"
#include "Clock.h"
#include "ComboBusca.h"
#include "Conjuntos.h"
#include "Cores.h"
#include "DatabaseCreator.h"
#include "FirebirdEnv.h"
#include "ItensPedido.h"
#include "LogConsulta.h"
#include "Medicao.h"
#include "Materia.h"
#include "PlanoConsulta.h"
#include "Produtos.h"
#include "RelatoriosCatalogo.h"
#include "RowModel.h"
#include "Sessao.h"
#include "TrocaEstoque.h"
#include "UnitProdutos.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QApplication>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <optional>

QTextStream saida(stdout);

namespace {

// --only: the loads whose name holds one of these texts (all when empty).
QStringList g_somente;

} // namespace

bool medirCarga(const QString& nome)
{
    return g_somente.isEmpty()
        || std::any_of(g_somente.cbegin(), g_somente.cend(), [&](const QString& t) { return nome.contains(t, Qt::CaseInsensitive); });
}

namespace {

// ---- measuring

// Peak resident memory (VmHWM, kB), reset before each load through clear_refs once the memory
// freed by the load before has gone back to the system.
void zeraPico()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

qint64 pico()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

struct Medida {
    double segundos = 0;  // median of the runs
    qint64 picoKb = 0;    // of its untimed run
    qint64 linhas = 0;
};

int g_execucoes = 5;

// One timed run of `f`: its time and its rows. The memory freed by the runs before stays with
// the process, as it does in a program that has been open all day.
std::optional<double> g_tempoDaExecucao;

void umaExecucao(const std::function<qint64()>& f, QList<double>& tempos, Medida& m)
{
    // Between runs the program's own events go on as they would at the counter: among them a
    // connection that took its mark of a workstation at work moves it to a fresh transaction,
    // so a mark taken by a sale does not hold back the row versions of every later load.
    QCoreApplication::processEvents();
    g_tempoDaExecucao.reset();
    QElapsedTimer t;
    t.start();
    m.linhas = f();
    const double s = t.nsecsElapsed() / 1e9;
    tempos << g_tempoDaExecucao.value_or(s);
}

// One untimed run of `f` for its peak memory alone: the heap is handed back to the system
// first, so the peak is the load's own and not what earlier loads left behind. Doing that
// before a timed run would make every run fault its memory in afresh, which the program at
// work doesn't.
void execucaoDaMemoria(const std::function<qint64()>& f, Medida& m)
{
    zeraPico();
    m.linhas = f();
    m.picoKb = pico();
}

Medida mediana(QList<double> tempos, Medida m)
{
    std::sort(tempos.begin(), tempos.end());
    m.segundos = tempos[tempos.size() / 2];
    return m;
}

// The sides of one load measured run by run in turn (the program's, then the bare SQL's, then
// the other way round in the next run), so neither side always finds the engine's and the
// disk's caches as the other left them, and a passing slowdown of the machine falls on both.
// A side of a few milliseconds is run at least kExecucoesCurtas times: over so few runs a
// passing slowdown of the machine would decide its median. (A streamed list's whole SQL,
// seconds long, keeps the runs asked for.)
constexpr int kExecucoesCurtas = 25;
constexpr double kCargaCurta = 0.02;

QList<Medida> medirLado(const QList<std::function<qint64()>>& lados)
{
    QList<QList<double>> tempos(lados.size());
    QList<Medida> m(lados.size());
    for (int k = 0; k < lados.size(); ++k)
        execucaoDaMemoria(lados[k], m[k]);
    QList<int> execucoes(lados.size(), g_execucoes);
    for (int i = 0; i < *std::max_element(execucoes.cbegin(), execucoes.cend()); ++i) {
        for (int j = 0; j < lados.size(); ++j) {
            const int k = i % 2 == 0 ? j : int(lados.size()) - 1 - j;
            if (i < execucoes[k])
                umaExecucao(lados[k], tempos[k], m[k]);
        }
        if (i == 0)
            for (int k = 0; k < lados.size(); ++k)
                if (tempos[k].front() < kCargaCurta)
                    execucoes[k] = std::max(execucoes[k], kExecucoesCurtas);
    }
    for (int k = 0; k < lados.size(); ++k)
        m[k] = mediana(tempos[k], m[k]);
    return m;
}

Medida medir(const std::function<qint64()>& f)
{
    return medirLado({f}).front();
}

// How many rows a list's first page holds when the bare SQL's first screen is timed: the
// page a streamed list reads when it opens.
constexpr qint64 kPrimeiraPagina = RowModel::TamanhoPagina;

} // namespace

VigiaDaJanela::VigiaDaJanela()
{
    m_tique.setTimerType(Qt::PreciseTimer);
    m_tique.setInterval(1);
    QObject::connect(&m_tique, &QTimer::timeout, [this] {
        const qint64 agora = m_relogio.nsecsElapsed();
        m_maior = std::max(m_maior, agora - m_ultimo);
        m_ultimo = agora;
    });
    m_relogio.start();
    m_tique.start();
}

double VigiaDaJanela::maiorBloqueio() const
{
    return std::max(m_maior, m_relogio.nsecsElapsed() - m_ultimo) / 1e9;
}

void tempoDaExecucao(double segundos)
{
    g_tempoDaExecucao = segundos;
}

// The SQL alone: prepared, bound, every value of every row read (or of the first `limite`
// rows), forward only.
qint64 sqlPuro(Database& db, const QString& texto, const Valores& valores, qint64 limite)
{
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    if (!q.prepare(texto))
        qFatal("%s\n%s", qPrintable(q.lastError().text()), qPrintable(texto));
    for (const auto& [nome, v] : valores)
        q.bindValue(u':' + nome, v);
    if (!q.exec())
        qFatal("%s\n%s", qPrintable(q.lastError().text()), qPrintable(texto));
    // A client knows its statement's columns: the driver's description of them is asked for
    // once per text (for a scaled number it reads the catalogue), as the program's SQL layer does.
    static QHash<QString, int> colunasDoTexto;
    auto c = colunasDoTexto.constFind(texto);
    if (c == colunasDoTexto.constEnd())
        c = colunasDoTexto.insert(texto, q.record().count());
    const int colunas = *c;
    qint64 n = 0;
    while ((limite < 0 || n < limite) && q.next()) {
        for (int c = 0; c < colunas; ++c)
            q.value(c);
        ++n;
    }
    return n;
}

namespace {

// A list as a screen loads it: the core query, the grid's model (its columns typed as the screens
// type them), the first screen of cells shown.
qint64 pelaTela(Sql q, const QList<ColunaGrade>& colunas)
{
    RowModel m;
    m.setColunas(colunas);
    m.carregar(q);
    const int primeiraTela = std::min(m.rowCount(), 40);
    for (int r = 0; r < primeiraTela; ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            m.data(m.index(r, c));
    return m.rowCount();
}

// A streamed list as a screen opens it: the list model reads its first page and the first
// screen of cells is shown. The grid names every column of the statement, typed as a screen
// types it (see tipoDaColuna).
qint64 pelaTela(const ListQuery& l, const QList<ColunaGrade>& colunas)
{
    RowModel m;
    m.setColunas(colunas);
    m.abrir(l);
    const int primeiraTela = std::min(m.rowCount(), 40);
    for (int r = 0; r < primeiraTela; ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            m.data(m.index(r, c));
    return m.rowCount();
}

// A grid column as the screens declare one for a column of this type: dates, times and
// whole numbers keep their value and are written when a cell is shown, amounts as money, the
// rest as text.
ColunaGrade::Tipo tipoDaColuna(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::QDate:
        return ColunaGrade::Data;
    case QMetaType::QTime:
        return ColunaGrade::Hora;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return ColunaGrade::Inteiro;
    case QMetaType::Double:
        return f.precision() > 0 ? ColunaGrade::Dinheiro : ColunaGrade::Texto;
    default:
        return ColunaGrade::Texto;
    }
}

QString textoDe(const ListQuery& l)
{
    return l.order.isEmpty() ? l.select : l.select + QStringLiteral(" ORDER BY ") + l.order;
}

struct Linha {
    QString nome;
    Medida programa;
    std::optional<Medida> puro;      // every row
    std::optional<Medida> puroTela;  // a list's first page only
    QString plano;
    bool inteira = false;            // a list its screen loads whole: compared with every row
};
QList<Linha> g_linhas;

// The grid's columns for a statement: every column it selects, typed as a screen types it.
QList<ColunaGrade> colunasDaGrade(const QString& texto, const Valores& valores)
{
    QSqlQuery q(Database::session().handle());
    q.setForwardOnly(true);
    q.prepare(texto);
    for (const auto& [nome, v] : valores)
        q.bindValue(u':' + nome, v);
    if (!q.exec())
        qFatal("%s\n%s", qPrintable(q.lastError().text()), qPrintable(texto));
    const QSqlRecord r = q.record();
    QList<ColunaGrade> colunas;
    for (int i = 0; i < r.count(); ++i)
        colunas.append({r.fieldName(i), r.fieldName(i), tipoDaColuna(r.field(i)), 80});
    return colunas;
}

QString segundos(const std::optional<Medida>& m)
{
    return m ? QString::number(m->segundos, 'f', 3) : QStringLiteral("-");
}

// A streamed list is compared with its SQL's first page (what a screen must show to open), a
// list its screen loads whole and anything else with the whole SQL.
void imprimir(const Linha& l)
{
    const std::optional<Medida>& base = l.puroTela && !l.inteira ? l.puroTela : l.puro;
    const QString razao = base && base->segundos > 0 ? QString::number(l.programa.segundos / base->segundos, 'f', 2)
                                                     : QStringLiteral("-");
    saida << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |\n")
                 .arg(l.nome)
                 .arg(l.programa.linhas)
                 .arg(l.programa.segundos, 0, 'f', 3)
                 .arg(segundos(l.puroTela), segundos(l.puro), razao)
                 .arg(l.programa.picoKb / 1024.0, 0, 'f', 0);
    saida.flush();
}

} // namespace

// A load whose program path is a core function returning its query.
void lista(const QString& nome, const std::function<Sql()>& programa, const Valores& valores)
{
    if (!medirCarga(nome))
        return;
    const QString texto = programa().textOf();
    const QList<ColunaGrade> colunas = colunasDaGrade(texto, valores);
    const QList<Medida> m = medirLado({[&] { return pelaTela(programa(), colunas); },
                                       [&] { return sqlPuro(Database::session(), texto, valores, kPrimeiraPagina); },
                                       [&] { return sqlPuro(Database::session(), texto, valores); }});
    Linha l{nome, m[0], m[2], m[1], {}, true};
    l.plano = planoDaConsulta(texto);
    g_linhas << l;
    imprimir(l);
}

// A list that streams: its program path is a core function returning its ListQuery.
void lista(const QString& nome, const std::function<ListQuery()>& programa, const Valores& valores, const QList<Mao>& maos)
{
    if (!medirCarga(nome))
        return;
    const ListQuery exemplo = programa();
    const QString texto = textoDe(exemplo);
    const QList<ColunaGrade> colunas = colunasDaGrade(texto, valores);
    QList<std::function<qint64()>> lados{[&] { return pelaTela(programa(), colunas); },
                                         [&] { return sqlPuro(Database::session(), texto, valores, kPrimeiraPagina); },
                                         [&] { return sqlPuro(Database::session(), texto, valores); }};
    for (const Mao& mao : maos)
        lados << [&] { return sqlPuro(Database::session(), mao.texto, valores, kPrimeiraPagina); };
    const QList<Medida> m = medirLado(lados);
    Linha l{nome, m[0], m[2], m[1], {}};
    l.plano = planoDaConsulta(texto);
    g_linhas << l;
    imprimir(l);
    // Each hand-written statement's first page: the program against it.
    for (int i = 0; i < maos.size(); ++i) {
        Linha h{nome + QStringLiteral(" — à mão: ") + maos[i].rotulo, l.programa, std::nullopt, m[3 + i], {}};
        h.plano = planoDaConsulta(maos[i].texto);
        g_linhas << h;
        imprimir(h);
    }
}

// A load whose program path isn't a single query (a report's rows, the alerts tree, the
// stock exchange): its bare side is given as SQL text, as a function, or not at all.
void carga(const QString& nome, const std::function<qint64()>& programa, const std::function<qint64()>& puro,
           const QString& plano)
{
    if (!medirCarga(nome))
        return;
    Linha l{nome, {}, std::nullopt, std::nullopt, plano};
    if (puro) {
        const QList<Medida> m = medirLado({programa, puro});
        l.programa = m[0];
        l.puro = m[1];
    } else {
        l.programa = medir(programa);
    }
    g_linhas << l;
    imprimir(l);
}

void carga(const QString& nome, const std::function<qint64()>& programa, const QString& texto,
           const Valores& valores)
{
    if (texto.isEmpty())
        return carga(nome, programa, std::function<qint64()>());
    carga(nome, programa, [&] { return sqlPuro(Database::session(), texto, valores); }, planoDaConsulta(texto));
}

namespace {

// ---- the loads

void medirListas()
{
    using namespace Produtos;
    saida << "\n| Carga | Linhas | Programa (s) | SQL puro, 1ª página (s) | SQL puro, tudo (s) | Razão | Pico (MB) |\n"
             "|---|---:|---:|---:|---:|---:|---:|\n";

    lista(QStringLiteral("Produtos: lista"), [] { return *Produtos::lista({}); });
    lista(QStringLiteral("Produtos: lista por cor"), [] {
        FiltroLista f;
        f.forma = Forma::PorCor;
        return *Produtos::lista(f);
    });
    lista(QStringLiteral("Produtos: busca por descrição"), [] {
        FiltroLista f;
        f.texto = QStringLiteral("SOFA RETRATIL");
        return *Produtos::lista(f);
    }, {{QStringLiteral("BUSCA"), QStringLiteral("%SOFA RETRATIL%")}});
    lista(QStringLiteral("Produtos: busca por referência"), [] {
        FiltroLista f;
        f.campo = Campo::Referencia;
        f.texto = QStringLiteral("0123");
        return *Produtos::lista(f);
    }, {{QStringLiteral("BUSCA"), QStringLiteral("0123")}});
    lista(QStringLiteral("Produtos: combo de cores"), [] { return coresFiltro(); });
    lista(QStringLiteral("Produtos: combo de estofados"), [] { return estofadosFiltro(); });
    // The "Produto:" filter (its box made once, as the screen has it) opens on its first page,
    // read in description order; bare, the same page of undeleted products.
    ComboBusca produtos;
    carga(QStringLiteral("Produtos: combo de produtos"), [&produtos] {
        ComboBusca& cb = produtos;
        cb.abrir(listaFiltroProdutos());
        for (int i = 0; i < cb.count(); ++i)
            cb.itemText(i);
        return qint64(cb.count() - 1);
    }, QStringLiteral("SELECT ID_PRODUTO, DESCRICAO FROM PRODUTO WHERE ") + Anulacoes::naoAnulado("PRODUTO.ID_PRODUTO")
          + QStringLiteral(" AND COALESCE(EXCLUIDO, 'N') <> 'S' ORDER BY DESCRICAO, ID_PRODUTO ROWS 200"));

    lista(QStringLiteral("Conjuntos: lista"), [] { return RegistroConjuntos::lista(); });
    lista(QStringLiteral("Conjuntos: lista por cor"), [] { return RegistroConjuntos::listaPorCor(); });
    lista(QStringLiteral("Matérias-primas: lista"), [] { return Materias::lista(); });
    lista(QStringLiteral("Matérias-primas: busca por descrição"),
          [] { return *Materias::pesquisar(Materias::Busca::Descricao, QStringLiteral("ESPUMA")); },
          {{QStringLiteral("D"), QStringLiteral("%ESPUMA%")}});
    lista(QStringLiteral("Cores: lista"), [] { return RegistroCores::listar(RegistroCores::Lado::Cor, true); });
    lista(QStringLiteral("Pedido: catálogo de produtos"), [] { return ItensPedido::listaCatalogo(TipoItem::Produto); });

    const QDate dia = QDate(2023, 1, 1).addDays(500);
    lista(QStringLiteral("Log: todos"), [] { return LogConsulta::lista(); });
    lista(QStringLiteral("Log: um dia"), [dia] { return LogConsulta::listaPorData(dia); }, {{QStringLiteral("D"), dia}});
    lista(QStringLiteral("Log: um usuário"), [] { return LogConsulta::listaPorUsuario(QStringLiteral("USER3")); },
          {{QStringLiteral("U"), QStringLiteral("USER3")}});

    // The catalogue report's two forms.
    const QString naoAnuladoP = Anulacoes::naoAnulado("PRODUTO.ID_PRODUTO");
    carga(QStringLiteral("Relatório de produtos"),
          [] { return qint64(RelatoriosCatalogo::listaSimples(RelatoriosCatalogo::Tipo::Produto, std::nullopt, {}).size()); },
          QStringLiteral("SELECT ID_PRODUTO AS ID, DESCRICAO, VALOR_VENDA, VALOR_VAREJO FROM PRODUTO WHERE ") + naoAnuladoP
              + QStringLiteral(" ORDER BY ID_PRODUTO"));
    carga(QStringLiteral("Relatório de produtos por cor"),
          [] { return qint64(RelatoriosCatalogo::listaPorCores(RelatoriosCatalogo::Tipo::Produto, {}).size()); },
          QStringLiteral("SELECT I.ID_PRODUTO AS ID, I.DESCRICAO, I.VALOR_VENDA, I.VALOR_VAREJO, C.COR AS COR1, S.COR AS COR2 "
                         "FROM ESTOQUE E JOIN PRODUTO I ON I.ID_PRODUTO = E.ID_PRODUTO "
                         "LEFT JOIN COR C ON C.ID_COR = E.ID_COR LEFT JOIN ESTOFADO S ON S.ID_ESTOFADO = E.ID_ESTOFADO "
                         "WHERE COALESCE(E.ID_CONJUNTO, 0) = 0 AND ")
              + Anulacoes::naoAnulado("I.ID_PRODUTO") + QStringLiteral(" ORDER BY I.ID_PRODUTO, E.SALDO, C.COR, S.COR"));

    // The customer browser's categories and search, and the overdue debt of its report.
    using Clientes::Categoria;
    auto categoria = [](Categoria c) {
        return [c] {
            Clientes::Selecao s;
            s.categoria = c;
            s.de = QDate(2023, 1, 1);
            s.ate = QDate(2023, 12, 31);
            s.limite = Clock::today().addDays(-30);
            s.campo = 1;
            s.texto = QStringLiteral("SOFA");
            return Clientes::lista(s);
        };
    };
    lista(QStringLiteral("Clientes: todos"), categoria(Categoria::Todos));
    lista(QStringLiteral("Clientes: em atraso"), categoria(Categoria::EmAtraso));
    lista(QStringLiteral("Clientes: SPC no período"), categoria(Categoria::SPCPeriodo),
          {{QStringLiteral("DE"), QDate(2023, 1, 1)}, {QStringLiteral("ATE"), QDate(2023, 12, 31)}});
    // For collection: on the machine's day every instalment of the fixture's year is overdue; on
    // the fixture's own day few are. Beside the program, by hand: testing each customer's
    // receivables' lines, and the overdue lines' customers read first.
    {
        const QString colunas = QStringLiteral("SELECT C.ID_CLIENTE, C.COD_CLIENTE, C.NOME, C.NOME_FANTASIA, C.CONTATO, C.FONE_1, "
                                               "C.EXCLUIDO, C.SPC, C.SITUACAO, C.TIPO_PESSOA ");
        const QList<Mao> maos{
            {QStringLiteral("cada cliente, pelas parcelas das suas contas"),
             colunas + QStringLiteral("FROM CLIENTE C WHERE C.EXCLUIDO = 'N' AND EXISTS (SELECT 1 FROM RECEBER R "
                                      "JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER WHERE R.ID_CLIENTE = C.ID_CLIENTE "
                                      "AND D.DATA_BAIXA IS NULL AND D.DATA_VENC <= :LIMITE)")},
            {QStringLiteral("os clientes das parcelas vencidas"),
             colunas + QStringLiteral("FROM (SELECT DISTINCT R.ID_CLIENTE FROM RECEBER_DETALHE D "
                                      "JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER + 0 WHERE D.DATA_BAIXA IS NULL "
                                      "AND D.DATA_VENC <= :LIMITE) X JOIN CLIENTE C ON C.ID_CLIENTE = X.ID_CLIENTE "
                                      "WHERE C.EXCLUIDO = 'N'")}};
        lista(QStringLiteral("Clientes: para cobrança"), categoria(Categoria::Cobranca),
              {{QStringLiteral("LIMITE"), Clock::today().addDays(-30)}}, maos);
        Clock::setFixed(QDateTime(diaDaCargaVendas(), QTime(15, 0)));
        lista(QStringLiteral("Clientes: para cobrança, no dia da carga"), categoria(Categoria::Cobranca),
              {{QStringLiteral("LIMITE"), Clock::today().addDays(-30)}}, maos);
        Clock::reset();
    }
    lista(QStringLiteral("Clientes: busca por nome"), categoria(Categoria::Busca), {{QStringLiteral("TEXTO"), QStringLiteral("%SOFA%")}});
    carga(QStringLiteral("Clientes: contagens do início"), [] {
        qint64 n = 0;
        for (Categoria c : {Categoria::Todos, Categoria::Fisicas, Categoria::Juridicas, Categoria::EmDia, Categoria::EmAtraso,
                            Categoria::SPC, Categoria::Inativos})
            n += Clientes::contar(c);
        return n;
    }, std::function<qint64()>());
    carga(QStringLiteral("Clientes: dívida atrasada"), [] { return qint64(Clientes::dividaAtrasada(Clock::today()).size()); },
          std::function<qint64()>());

    carga(QStringLiteral("Alertas: resumo"), [] {
        const ArvoreAlertas::Arvore a = ArvoreAlertas::montar(tParametros());
        return qint64(a.secoes.size());
    }, std::function<qint64()>());
}

void medirTroca(Database& db)
{
    StockExchange troca(db);
    // Sending: the program reads both tables and writes the file; bare, both tables read.
    carga(QStringLiteral("Troca de estoque: montar o arquivo"), [&] {
        // Each row written as it is read, as sending does.
        const auto bytes = troca.montarArquivo();
        if (!bytes)
            qFatal("the exchange file was not built");
        return qint64(bytes->count('\n') - 4);
    }, [&] {
        return sqlPuro(db, QStringLiteral("SELECT ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CUSTO, EXCLUIDO "
                                          "FROM PRODUTO ORDER BY ID_PRODUTO"), {})
            + sqlPuro(db, QStringLiteral("SELECT ID_PRODUTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO FROM ESTOQUE "
                                         "ORDER BY ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO"), {});
    });

    // Receiving the partner's file of the same size.
    const auto empresa = troca.empresaParceira();
    const IntegracaoEstoque::ArquivoIntegracao dados = troca.lerDados(empresa->idEmpresa);
    const QByteArray arquivo = *IntegracaoEstoque::montarArquivo(dados);
    // Bare: the same rows, each statement prepared once and bound per row, in one transaction.
    carga(QStringLiteral("Troca de estoque: importar o arquivo"), [&] {
        const auto r = troca.importar(arquivo, *empresa);
        if (r.situacao != StockExchange::Importacao::Feita)
            qFatal("import: %s", qPrintable(r.mensagem));
        return qint64(r.produtos + r.estoques);
    }, [&] {
        const auto a = IntegracaoEstoque::lerArquivo(arquivo);
        QSqlDatabase h = db.handle();
        h.transaction();
        QSqlQuery q(h);
        q.prepare(QStringLiteral("DELETE FROM INTEGRACAO_PRODUTO WHERE ID_EMPRESA = ?"));
        q.addBindValue(a->idEmpresa);
        q.exec();
        q.prepare(QStringLiteral("DELETE FROM INTEGRACAO_ESTOQUE WHERE ID_EMPRESA = ?"));
        q.addBindValue(a->idEmpresa);
        q.exec();
        q.prepare(QStringLiteral("INSERT INTO INTEGRACAO_PRODUTO (ID_EMPRESA, ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, "
                                 "CUSTO, EXCLUIDO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const auto& p : a->produtos) {
            q.addBindValue(a->idEmpresa);
            q.addBindValue(p.idProduto);
            q.addBindValue(p.descricao.value_or(QString()));
            q.addBindValue(p.valorVenda.value_or(Money::zero()).toDecimalText());
            q.addBindValue(p.valorVarejo.value_or(Money::zero()).toDecimalText());
            q.addBindValue(p.custo.value_or(Money::zero()).toDecimalText());
            q.addBindValue(p.excluido.value_or(QString()));
            q.exec();
        }
        q.prepare(QStringLiteral("INSERT INTO INTEGRACAO_ESTOQUE (ID_EMPRESA, ID_PRODUTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"));
        for (const auto& e : a->estoque) {
            q.addBindValue(a->idEmpresa);
            for (const auto& v : {e.idProduto, e.idCor, e.idEstofado, e.estoque, e.saldo})
                q.addBindValue(v ? QVariant(*v) : QVariant(QMetaType::fromType<int>()));
            q.exec();
        }
        q.finish();
        h.commit();
        return qint64(a->produtos.size() + a->estoque.size());
    });
}

// From the program's start to its login window: the connection, the database upgrade check,
// the parameters and the login list (the windows themselves are not drawn).
void medirInicio(const ConnectionSettings& s)
{
    carga(QStringLiteral("Início até o login"), [&] {
        Database outra(QStringLiteral("inicio"));
        QString erro;
        if (!outra.open(s, &erro))
            qFatal("%s", qPrintable(erro));
        AtualizacaoBanco::atualizar(outra);
        Parametros p;
        p.carregar(outra);
        Sql logins(QStringLiteral("SELECT LOGIN FROM USUARIO WHERE ") + Anulacoes::naoAnulado("USUARIO.ID_USUARIO")
                       + QStringLiteral(" ORDER BY LOGIN"),
                   outra);
        logins.exec();
        return qint64(logins.rowCount());
    }, std::function<qint64()>());
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Benchmark of the lists, searches, reports and stock exchange."));
    cl.addHelpOption();
    cl.addOption({QStringLiteral("scale"), QStringLiteral("Multiplies every table's rows (default 1)."), QStringLiteral("x"), QStringLiteral("1")});
    cl.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the data (default 20240501)."), QStringLiteral("n"), QStringLiteral("20240501")});
    cl.addOption({QStringLiteral("runs"), QStringLiteral("Runs of each load (default 5)."), QStringLiteral("n"), QStringLiteral("5")});
    cl.addOption({QStringLiteral("folder"), QStringLiteral("Where the database is made (default: a temporary folder)."), QStringLiteral("dir")});
    cl.addOption({QStringLiteral("keep"), QStringLiteral("Keep the database afterwards.")});
    cl.addOption({QStringLiteral("reuse"), QStringLiteral("With --folder: measure the database a --keep run left there, "
                                                          "instead of making a new one.")});
    cl.addOption({QStringLiteral("plans"), QStringLiteral("Print each load's plan.")});
    cl.addOption({QStringLiteral("day"), QStringLiteral("The program's day for the overdue marks at login, after the fixture's "
                                                        "last (default: four months after it, %1).")
                                             .arg(diaDaCargaVendas().addMonths(4).toString(Qt::ISODate)),
                   QStringLiteral("yyyy-mm-dd")});
    cl.addOption({QStringLiteral("only"), QStringLiteral("Measure only the loads whose name holds this text (or one of several separated by |)."),
                    QStringLiteral("text")});
    cl.process(app);

    const double escala = cl.value(QStringLiteral("scale")).toDouble();
    g_execucoes = std::max(1, cl.value(QStringLiteral("runs")).toInt());
    g_somente = cl.value(QStringLiteral("only")).split(u'|', Qt::SkipEmptyParts);
    const QDate diaDoPrograma = cl.isSet(QStringLiteral("day")) ? QDate::fromString(cl.value(QStringLiteral("day")), Qt::ISODate)
                                                                : diaDaCargaVendas().addMonths(4);
    if (!diaDoPrograma.isValid() || diaDoPrograma <= diaDaCargaVendas())
        qFatal("--day: a day after the fixture's last (%s), as yyyy-mm-dd", qPrintable(diaDaCargaVendas().toString(Qt::ISODate)));
    QTemporaryDir temporaria(QDir::tempPath() + QStringLiteral("/orvalith-bench-XXXXXX"));
    temporaria.setAutoRemove(!cl.isSet(QStringLiteral("keep")));
    const QString pasta = cl.isSet(QStringLiteral("folder")) ? cl.value(QStringLiteral("folder")) : temporaria.path();
    QDir().mkpath(pasta);
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("bench.fdb"));
    const bool reusar = cl.isSet(QStringLiteral("reuse")) && cl.isSet(QStringLiteral("folder")) && QFile::exists(arquivo);
    if (!reusar)
        QFile::remove(arquivo);

    QString erro;
    if (!FirebirdEnv::prepare(pasta, &erro))
        qFatal("%s", qPrintable(erro));
    const ConnectionSettings s = ConnectionSettings::load(QString(), arquivo);
    QElapsedTimer total;
    total.start();
    if (!reusar && !DatabaseCreator::create(s, QStringLiteral("bench"), &erro))
        qFatal("%s", qPrintable(erro));
    Database db(QStringLiteral("Conexao"));
    if (!db.open(s, &erro))
        qFatal("%s", qPrintable(erro));
    Database::setSession(&db);

    saida << QStringLiteral("Banco %1, escala %2, semente %3, %4 execuções por carga\n")
                 .arg(arquivo)
                 .arg(escala)
                 .arg(cl.value(QStringLiteral("seed")))
                 .arg(g_execucoes);
    Carga c(db, cl.value(QStringLiteral("seed")).toULongLong(), escala);
    if (!reusar)
        encherBanco(c, saida);
    else
        AtualizacaoBanco::atualizar(db);   // as the program's start: indexes added since the file was made

    Sessao::atual().usuario = QStringLiteral("ADMIN");
    Sessao::atual().idUsuario = 1;
    tParametros().carregar();

    medirInicio(s);
    medirListas();
    medirTroca(db);
    medirVendas(s, diaDoPrograma);
    medirFabrica(db);
    medirFormularios(db);

    if (cl.isSet(QStringLiteral("plans"))) {
        saida << "\nPlanos:\n";
        for (const Linha& l : g_linhas)
            if (!l.plano.isEmpty())
                saida << l.nome << ":\n  " << QString(l.plano).replace(u'\n', QStringLiteral("\n  ")) << "\n";
    }
    saida << QStringLiteral("\nTotal %1 s\n").arg(total.elapsed() / 1000.0, 0, 'f', 1);
    Database::setSession(nullptr);
    return 0;
}
