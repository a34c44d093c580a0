// Every text box of every registered screen, given what a shop's staff (or a careless paste)
// may type: an apostrophe, an SQL fragment, the LIKE wildcards, a text one character longer
// than the box takes, and characters outside Latin-1. Each value is typed into a fresh copy
// of the screen and what the box feeds is run (the edit screen's confirmation, the search by
// Enter); then:
// - the value is stored as the box holds it, or the user was refused with a message and
//   nothing was written;
// - no row of any table was removed (the audit trail above all) and, when nothing was stored,
//   no table's row count changed but the audit trail's;
// - a search finds no more with '%' or '_' than with a text that matches nothing;
// - no text of the database engine reached a message.
// The boxes are found at run time by type and objectName, on every screen the program
// registers and on the editor each list opens, so a screen added later is swept too.
// One program per subsystem sweeps the screens that subsystem registers (see Varredura.h);
// ctest runs them side by side.

#include "Varredura.h"

#include "AberturaCaixa.h"
#include "CadReceber.h"
#include "Caixa.h"
#include "Clock.h"
#include "ConferenciaCaixas.h"
#include "ConsoleSuporte.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "EditForm.h"
#include "ImpressoraFiscal.h"
#include "Externos.h"
#include "ListForm.h"
#include "PagamentoVenda.h"
#include "PasswordHash.h"
#include "QuantidadeEdit.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasDoPrograma.h"
#include "SessaoTeste.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "TextFile1252.h"
#include "UnitParametros.h"
#include "UnitSobre.h"
#include "WidgetDialogs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QValidator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QSet>
#include <QTimer>
#include <QtTest>

#include <ibase.h>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <memory>
#include <optional>

namespace {

// What only the database engine says; none of it may reach the user.
const QStringList TextosDoMotor = {
    QStringLiteral("SQL"), QStringLiteral("Dynamic SQL Error"), QStringLiteral("arithmetic exception"),
    QStringLiteral("string right truncation"), QStringLiteral("Firebird"), QStringLiteral("isc_"),
    QStringLiteral("SQLSTATE"), QStringLiteral("-303"), QStringLiteral("-802"), QStringLiteral("Unable to"),
    QStringLiteral("Cannot transliterate"), QStringLiteral("Malformed string"), QStringLiteral("violation of"),
    QStringLiteral("lock conflict"), QStringLiteral("deadlock"), QStringLiteral("Token unknown"),
    QStringLiteral("conversion error"), QStringLiteral("QIBASE"),
};

// A text that matches nothing in the fixture: what a search with '%' or '_' is compared with.
const QString SemResultado = QStringLiteral("QZXWQ");

// A kind of value typed into the boxes. `serve` says which boxes take it (none given: every
// box); `texto` says what is typed into a given box.
struct Valor {
    QString nome;
    std::function<QString(QWidget*)> texto;
    std::function<bool(QWidget*)> serve = {};
    // What no record may hold (a date off the calendar, an amount beyond the column): a
    // screen that saves refuses it, naming the box, and writes nothing.
    bool recusa = false;
};

QString comprido(QWidget* caixa);
QString alemDaColuna(QWidget* caixa);

bool caixaDeData(QWidget* w)
{
    return qobject_cast<DataEdit*>(w) != nullptr;
}

bool caixaDeNumero(QWidget* w)
{
    return qobject_cast<QuantidadeEdit*>(w) != nullptr;
}

// A plain line edit that takes only a number: its validator refuses letters and takes
// digits, or it opens holding an amount ("0,00").
bool caixaDeNumeroSimples(QWidget* w)
{
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e || caixaDeNumero(w) || caixaDeData(w) || !e->inputMask().isEmpty() || e->echoMode() != QLineEdit::Normal)
        return false;
    if (const QValidator* v = e->validator()) {
        QString letras = QStringLiteral("ABC"), digitos = QStringLiteral("123");
        int pos = 0;
        return v->validate(letras, pos) == QValidator::Invalid && v->validate(digitos, pos) != QValidator::Invalid;
    }
    static const QRegularExpression valor(QStringLiteral("^-?[0-9.]*[0-9],[0-9]{2,3}$"));
    return valor.match(e->text().trimmed()).hasMatch();
}

// A value typed as it stands.
std::function<QString(QWidget*)> fixo(const QString& t)
{
    return [t](QWidget*) { return t; };
}

// Every kind of value the sweep types, in the order it types them: the one place to add a
// kind (every subsystem's program sweeps with all of them). The first is the one a box out
// of reach is tried with, to be named among those. The search for nothing comes before the
// wildcards, which are compared with it.
QList<Valor> valores()
{
    return {
        {QStringLiteral("apostrofo"), fixo(QStringLiteral("O'BRIEN"))},
        {QStringLiteral("nada"), fixo(SemResultado)},
        {QStringLiteral("sql"), fixo(QStringLiteral("'; DELETE FROM LOG; --"))},
        {QStringLiteral("porcento"), fixo(QStringLiteral("%"))},
        {QStringLiteral("sublinhado"), fixo(QStringLiteral("_"))},
        // As long as the box takes, and one more character.
        {QStringLiteral("comprido"), comprido},
        {QStringLiteral("naoLatino"), fixo(QStringLiteral("日本語 😀"))},
        // Dates that are not on the calendar, and the column's largest amount plus one.
        {QStringLiteral("dataImpossivel"), fixo(QStringLiteral("31/02/2026")), caixaDeData, true},
        {QStringLiteral("dataZerada"), fixo(QStringLiteral("00/00/0000")), caixaDeData, true},
        {QStringLiteral("alemDaColuna"), alemDaColuna, caixaDeNumero, true},
        // A plain number box: more than any column of the program holds.
        {QStringLiteral("numeroEnorme"), fixo(QStringLiteral("99999999999999999999")), caixaDeNumeroSimples, true},
    };
}

bool ehBuscaSemResultado(const Valor& v)
{
    return v.nome == QLatin1String("nada");
}

// The text one character longer than the box takes (a box with no limit takes 32767).
QString comprido(QWidget* caixa)
{
    int n = 32767;
    if (auto* e = qobject_cast<QLineEdit*>(caixa))
        n = e->maxLength();
    const QString base = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString t;
    t.reserve(n + 1);
    while (t.size() < n + 1)
        t += base;
    t.truncate(n + 1);
    return t;
}

// One more than the largest amount the box's column holds, in whole units, as typed.
QString alemDaColuna(QWidget* caixa)
{
    const auto* q = qobject_cast<QuantidadeEdit*>(caixa);
    const Money alem = q->maximo() + Money::fromReais(1);
    QString t = alem.rounded(0, Rounding::TowardZero).format(0);
    t.remove(u'.');
    return t;
}

// ---- the boxes of a screen

QList<QWidget*> caixasDe(QWidget* tela);

// For each box of the screen, in order, the kinds of value typed into it.
QList<QSet<QString>> valoresQueServem(QWidget* tela)
{
    QList<QSet<QString>> r;
    const QList<Valor> todos = valores();
    for (QWidget* c : caixasDe(tela)) {
        QSet<QString> s;
        for (const Valor& v : todos)
            if (!v.serve || v.serve(c))
                s << v.nome;
        r << s;
    }
    return r;
}

// Every box the user types text into, in a fixed order: line edits (an editable combo's
// included), plain and rich text. A spin or date box keeps its own text and is left out.
QList<QWidget*> caixasDe(QWidget* tela)
{
    QList<QWidget*> r;
    const QList<QWidget*> filhos = tela->findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        if (w->window() != tela)
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            QWidget* p = e->parentWidget();
            if (qobject_cast<QAbstractSpinBox*>(p))
                continue;
            if (auto* cb = qobject_cast<QComboBox*>(p); cb && !cb->isEditable())
                continue;
            r << e;
        } else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            r << w;
        }
    }
    return r;
}

QString nomeDaCaixa(QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (auto* cb = qobject_cast<QComboBox*>(w->parentWidget()))
        return cb->objectName();
    QWidget* p = w->parentWidget();
    while (p && p->objectName().isEmpty())
        p = p->parentWidget();
    return QStringLiteral("(sem nome em %1)").arg(p ? p->objectName() : QString());
}

bool somenteLeitura(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->isReadOnly();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->isReadOnly();
    return true;
}

// Brings the tab (or stacked page) that holds the box to the front, as the user would.
void revelar(QWidget* caixa, QWidget* tela)
{
    QList<QWidget*> cadeia;
    for (QWidget* a = caixa; a && a != tela; a = a->parentWidget())
        cadeia.prepend(a);
    for (QWidget* a : cadeia) {
        auto* pilha = qobject_cast<QStackedWidget*>(a->parentWidget());
        if (!pilha)
            continue;
        if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget()); abas && abas->indexOf(a) >= 0)
            abas->setCurrentWidget(a);
        else
            pilha->setCurrentWidget(a);
    }
    QCoreApplication::processEvents();
}

bool alcancavel(QWidget* caixa)
{
    return caixa->isVisible() && caixa->isEnabled() && !somenteLeitura(caixa);
}

// What shows a box the screen keeps hidden or disabled until the user gets that far (opens
// the filter panel, ticks the option that enables a filter box, chooses an operation, starts
// a payment), and what the box then feeds.
struct Preparo {
    QString nome;                              // for the report
    std::function<bool(QDialog*)> fazer;       // drives a fresh copy of the screen; false: not possible here
    QString botao;                             // the button that runs what the box feeds (empty: as any box)
    bool registro = false;                     // a record is saved: stored as typed, or refused with a message
    QStringList caixas;                        // only for these boxes, even when shown without it
    // Where the text goes when not to the database (the fiscal coupon's footer goes to the
    // printer): true when it arrived there as the box held it.
    std::function<bool(const QString&)> foraDoBanco;
};

// The controls a user may press on the screen, in a fixed order.
QList<QAbstractButton*> botoesDe(QWidget* tela)
{
    QList<QAbstractButton*> r;
    for (QAbstractButton* b : tela->findChildren<QAbstractButton*>())
        if (b->window() == tela && !b->objectName().isEmpty())
            r << b;
    return r;
}

// Opens the screen's filter panel when it has one.
void abrirFiltros(QWidget* tela)
{
    if (tela->metaObject()->indexOfMethod("Filtros()") >= 0)
        QMetaObject::invokeMethod(tela, "Filtros");
    QCoreApplication::processEvents();
}

QString textoDe(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    return {};
}

// Types the text as a paste would (the box's limit, mask, validator and case rule apply);
// gives what the box holds afterwards.
QString digitar(QWidget* w, const QString& texto)
{
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->selectAll();
        e->insert(texto);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->selectAll();
        p->insertPlainText(texto);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->selectAll();
        t->insertPlainText(texto);
    }
    return textoDe(w);
}

// Rows shown by the screen's grids.
int linhasVisiveis(QWidget* tela)
{
    int n = 0;
    const QList<QAbstractItemView*> grades = tela->findChildren<QAbstractItemView*>();
    for (QAbstractItemView* g : grades)
        if (g->window() == tela && g->model() && !qobject_cast<QComboBox*>(g->parentWidget()))
            n += g->model()->rowCount();
    return n;
}

// ---- the database, before and after

struct Tabela {
    QString nome;
    QStringList textos;   // CHAR / VARCHAR columns
    QStringList blobs;    // text blobs
};

QList<Tabela> tabelas()
{
    QList<Tabela> r;
    Sql q("SELECT TRIM(RF.RDB$RELATION_NAME) AS T, TRIM(RF.RDB$FIELD_NAME) AS C, F.RDB$FIELD_TYPE AS TIPO, "
          "F.RDB$FIELD_SUB_TYPE AS SUB "
          "FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
          "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
          "WHERE R.RDB$SYSTEM_FLAG = 0 AND R.RDB$VIEW_BLR IS NULL "
          "ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION");
    q.exec();
    while (q.next()) {
        const QString t = q.text("T");
        if (r.isEmpty() || r.last().nome != t)
            r.append({t, {}, {}});
        const int tipo = q.integer("TIPO");
        if (tipo == 14 || tipo == 37)
            r.last().textos << q.text("C");
        else if (tipo == 261 && q.integer("SUB") == 1)
            r.last().blobs << q.text("C");
    }
    return r;
}

// The checks run several times for each value typed, over every column of every table: they
// are compiled once, into procedures of the test's database (TST_TEXTOS_n), each giving rows
// NOME, N: "TABLE" with its row count, "TABLE.COLUMN" with how many of its values equal the
// text or its upper case.
const int ColunasPorProcedimento = 60;

void criarProcedimentos(const QString& arquivo)
{
    {
        Database db(QStringLiteral("textos_modelo"));
        QString erro;
        if (!db.open(ConnectionSettings::load(QString(), arquivo), &erro))
            falharTeste(erro);
        Database* anterior = Database::hasSession() ? &Database::session() : nullptr;
        Database::setSession(&db);
        const QList<Tabela> t = tabelas();
        QStringList corpos;
        QString corpo;
        int colunas = 0;
        for (const Tabela& tab : t) {
            corpo += comNomes(QStringLiteral("  NOME = '%1'; SELECT COUNT(*) FROM %1 INTO :N; SUSPEND;\n"), {tab.nome});
            // The audit trail may quote what was typed: what is looked for is the data itself.
            if (tab.nome != QLatin1String("LOG")) {
                for (const QString& c : tab.textos)
                    corpo += comNomes(QStringLiteral("  NOME = '%1.%2'; SELECT COUNT(*) FROM %1 WHERE %2 = :V OR %2 = :U INTO :N; SUSPEND;\n"),
                                      {tab.nome, c});
                for (const QString& c : tab.blobs)
                    corpo += comNomes(QStringLiteral("  NOME = '%1.%2'; SELECT COUNT(*) FROM %1 WHERE %2 = :BV OR %2 = :BU INTO :N; SUSPEND;\n"),
                                      {tab.nome, c});
                colunas += tab.textos.size() + tab.blobs.size();
            }
            if (colunas >= ColunasPorProcedimento) {
                corpos << corpo;
                corpo.clear();
                colunas = 0;
            }
        }
        if (!corpo.isEmpty())
            corpos << corpo;
        QSqlQuery q(db.handle());
        for (int i = 0; i < corpos.size(); ++i) {
            const QString ddl = QStringLiteral("CREATE PROCEDURE TST_TEXTOS_%1 (V VARCHAR(8191), U VARCHAR(8191), "
                                               "BV BLOB SUB_TYPE TEXT, BU BLOB SUB_TYPE TEXT) RETURNS (NOME VARCHAR(80), N INTEGER) AS\nBEGIN\n")
                                    .arg(i)
                + corpos[i] + QStringLiteral("END");
            if (!q.exec(ddl))
                falharTeste(q.lastError().text());
        }
        q.finish();
        Database::setSession(anterior);
    }
}

class Banco {
public:
    Banco()
    {
        QStringList partes;
        Sql q("SELECT TRIM(RDB$PROCEDURE_NAME) AS P FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME STARTING WITH 'TST_TEXTOS_' "
              "ORDER BY 1");
        q.exec();
        while (q.next())
            partes << comNomes(QStringLiteral("SELECT NOME, N FROM %1(:V, :U, :BV, :BU)"), {q.text("P")});
        if (partes.isEmpty())
            falharTeste(QStringLiteral("the checking procedures are missing"));
        m_sql = partes.join(QStringLiteral(" UNION ALL "));
    }

    // Row counts by table ("TABLE") and, for the text, how many values of each column
    // ("TABLE.COLUMN") equal it or its upper case.
    QHash<QString, int> medir(const QString& texto) const
    {
        Sql q(m_sql);
        if (texto.size() <= 8191) // no VARCHAR holds more
            q.bind("V", texto).bind("U", texto.toUpper());
        else
            q.bindNull("V").bindNull("U");
        q.bind("BV", texto).bind("BU", texto.toUpper()).exec();
        QHash<QString, int> r;
        while (q.next())
            r.insert(q.text("NOME"), q.integer("N"));
        return r;
    }

    // Audit rows that quote the text.
    int noLog(const QString& texto) const
    {
        if (texto.size() > 250)
            return 0;
        Sql q("SELECT COUNT(*) AS N FROM LOG WHERE POSITION(:V IN OPERACAO) > 0 OR POSITION(:U IN OPERACAO) > 0");
        q.bind("V", texto).bind("U", texto.toUpper()).exec();
        return q.next() ? q.integer("N") : 0;
    }

private:
    QString m_sql;
};

// Columns that hold the text more often than before.
QStringList aumentaram(const QHash<QString, int>& antes, const QHash<QString, int>& depois)
{
    QStringList r;
    for (auto it = depois.cbegin(); it != depois.cend(); ++it)
        if (it.key().contains(u'.') && it.value() > antes.value(it.key()))
            r << it.key();
    return r;
}

// ---- the fixture: one row of each thing the lists show, so each list opens its editor on it

void fixture()
{
    const QDate hoje = QDate::currentDate();
    executar("INSERT INTO CLIENTE (ID_CLIENTE, COD_CLIENTE, NOME, TIPO_PESSOA, SPC, SITUACAO, EXCLUIDO, LIMITE, RESTANTE) "
             "VALUES ('123.456.789-09', '0001', 'MARIA DA SILVA', 'F', 'N', 'O', 'N', 1000, 1000)", {});
    executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, TIPO_PESSOA, RG_INSC_EST, PAGAR_ROY) "
             "VALUES ('11.222.333/0001-81', 'MADEIRAS SA', 'J', 'ISENTO', 'S')", {});
    executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, DEMITIDO) VALUES ('529.982.247-25', 'ANA SOUZA', 'N')", {});
    const int cor = novaCor("AZUL");
    const int estofado = novoEstofado("VELUDO");
    const int materia = novaMateria("ESPUMA D33");
    const int produto = novoProduto("SOFA RETRATIL");
    Q_UNUSED(materia);
    const int conjunto = inserir("INSERT INTO CONJUNTO (DESCRICAO) VALUES (:D) RETURNING ID_CONJUNTO", QStringLiteral("SALA DE ESTAR"));
    // Stock of the product and of the set in a colour: the lists' stock adjustment works on it.
    executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, :K, :E, 3, 2)",
             {{"P", produto}, {"K", cor}, {"E", estofado}});
    executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (0, :C, :K, :E, 3, 2)",
             {{"C", conjunto}, {"K", cor}, {"E", estofado}});
    empresaDaRede(2, QStringLiteral("FILIAL CENTRO"), true);
    executar("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, VALOR, DATA_EMISSAO, PREDATADO, ID_FORNECEDOR_CLIENTE, "
             "TIPO_CHEQUE, SITUACAO) VALUES ('1', 101, 'BB', 100, :D, :D, '123.456.789-09', 'R', 'N')",
             {{"D", hoje}});
    executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR) VALUES (1, 'LUZ', 10, '11.222.333/0001-81')", {});
    // Receivable 1 (the receivable form is opened on it), its key from the generator.
    executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE) "
             "VALUES (GEN_ID(GEN_ID_RECEBER, 1), 'VENDA', 10, '123.456.789-09')", {});
    // An instalment due yesterday: the desk can take its payment or refinance it.
    executar("UPDATE RECEBER SET EXCLUIDO = 'N' WHERE ID_RECEBER = 1", {});
    executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER_DETALHE, ID_RECEBER, VALOR, DATA_VENC, CREDIARIO, COMPUTAR) "
             "VALUES (GEN_ID(GEN_ID_RECEBER_DETALHE, 1), 1, 10, :D, 'S', 'S')", {{"D", hoje.addDays(-1)}});
    // A punch made by hand an hour late, which the time clock lets a manager excuse.
    executar("INSERT INTO PONTO (ID_PONTO, ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO, DATA, HORA, MARCACAO_AUTO) "
             "VALUES (GEN_ID(GEN_ID_PONTO, 1), '529.982.247-25', :D, '08:00:00', 'E', :D, '09:00:00', 'N')", {{"D", hoje}});
    // Discounts above the limit ask for the special-access password.
    executar("UPDATE PARAMETROS SET USAR_ACESSO_ESPECIAL = 'S', ACESSO_ESPECIAL = :S",
             {{"S", PasswordHash::make(QStringLiteral("GERENTE"))}});
    executar("INSERT INTO REPASSE (ID_REPASSE, DATA, REPASSADO, CONCLUIDO) VALUES (1, :D, 'N', 'N')", {{"D", hoje}});
    executar("INSERT INTO CELULA (ID_CELULA, ID_FUNCIONARIO) VALUES (1, '529.982.247-25')", {});
    // The employee's lines: one open, one paid (its payment date is shown when it is viewed).
    executar("INSERT INTO FUNCIONARIO_PAGAMENTO (COD_GERAL_F_P, ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR) "
             "VALUES (GEN_ID(GEN_COD_GERAL_F_P, 1), '529.982.247-25', :D, '+', 'VALE', 50)", {{"D", hoje}});
    executar("INSERT INTO FUNCIONARIO_PAGAMENTO (COD_GERAL_F_P, ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR, DATA_PAG) "
             "VALUES (GEN_ID(GEN_COD_GERAL_F_P, 1), '529.982.247-25', :D, '+', 'COMISSAO', 80, :D)", {{"D", hoje}});
    executar("INSERT INTO OS (ID_OS, DATA, ID_CELULA, CONCLUIDO) VALUES (1, :D, 1, 'N')", {{"D", hoje}});
}

// The sweep commits thousands of small transactions: its databases write without waiting for
// the disk (their content is thrown away at the end).
void semEsperarODisco(const QString& arquivo)
{
    const ConnectionSettings s = ConnectionSettings::load(QString(), arquivo);
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    auto texto = [&dpb](char tag, const QByteArray& v) {
        dpb.append(tag);
        dpb.append(char(v.size()));
        dpb.append(v);
    };
    texto(char(isc_dpb_user_name), s.user.toUtf8());
    texto(char(isc_dpb_password), s.password.toUtf8());
    dpb.append(char(isc_dpb_force_write));
    dpb.append(char(1));
    dpb.append(char(0));
    ISC_STATUS_ARRAY status{};
    isc_db_handle h = 0;
    const QByteArray caminho = arquivo.toUtf8();
    if (isc_attach_database(status, 0, caminho.constData(), &h, short(dpb.size()), dpb.constData()))
        falharTeste(QStringLiteral("could not switch the test database to asynchronous writes"));
    isc_detach_database(status, &h);
}

// ---- boxes a workflow shows

// The order the sale note prints for the final consumer.
int pedidoDoConsumidor = 0;

// Every text of the last report sent to the printer, its blanks left out (a report wraps a
// long text over its lines).
QString& ultimoImpresso()
{
    static QString t;
    return t;
}

void guardarImpresso(const ReportContent& r)
{
    QStringList partes{r.title, r.filter};
    partes << r.summary << r.pageFooter;
    for (const ReportLine& l : r.lines)
        partes << l.cells;
    for (const QStringList& t : r.totals)
        partes << t;
    ultimoImpresso() = partes.join(QString()).remove(QRegularExpression(QStringLiteral("\\s")));
}

// Whether the last report printed held the text as the box held it (in capitals, as letters print).
bool noImpresso(const QString& texto)
{
    const QString t = QString(texto).toUpper().remove(QRegularExpression(QStringLiteral("\\s")));
    return !t.isEmpty() && ultimoImpresso().contains(t);
}

// What one screen's workflows need besides the common fixture.
// The fiscal printer the sweep prints on: the simulated one, its journal in a folder of its own.
QTemporaryDir& pastaFiscal()
{
    static QTemporaryDir d;
    return d;
}

// Whether today's journal of that printer holds the text as a call received it.
bool noDiarioFiscal(const QString& texto)
{
    const QString arquivo = QDir(pastaFiscal().filePath(QStringLiteral("fiscal")))
                                .filePath(QStringLiteral("CupomFiscal_%1.txt").arg(Clock::today().toString(QStringLiteral("yyyyMMdd"))));
    QFile f(arquivo);
    if (texto.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    return TextFile1252::decode(f.readAll()).contains(QString(texto).replace(u'"', QStringLiteral("\\\"")));
}

void fixtureDaTela(const QString& tela)
{
    pedidoDoConsumidor = 0;
    if (tela == QLatin1String("TFrmRotinasFiscais"))
        definirImpressoraFiscal(std::make_unique<ImpressoraSimulada>(pastaFiscal().filePath(QStringLiteral("fiscal"))));
    // Products sold by the box: the product editor asks how many go in one, the order's item
    // how many boxes and pieces; the order's unit price may be changed; a fiscal store may copy
    // a previous sale's items.
    if (tela == QLatin1String("TFrmProdutos"))
        executar("UPDATE PARAMETROS SET UNIDADES_CAIXA = 'S'", {});
    if (tela == QLatin1String("TFrmPedidos") || tela == QLatin1String("TFrmNovoPedidos") || tela == QLatin1String("TFrmCadPedidos"))
        executar("UPDATE PARAMETROS SET UNIDADES_CAIXA = 'S', ALTERAR_PRECOS = 'S', UTILIZA_FISCAL = 'S'", {});
    if (tela == QLatin1String("TFrmRelNotaPedido")) {
        // A sale to the final consumer: its note asks for the buyer's name.
        Sql q("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, FORMA_PAG) VALUES (GEN_ID(GEN_ID_PEDIDO, 1), :D, 'V') "
              "RETURNING ID_PEDIDO");
        q.bind("D", Clock::today()).exec();
        pedidoDoConsumidor = q.next() ? q.integer("ID_PEDIDO") : 0;
        executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO) "
                 "VALUES (GEN_ID(GEN_ID_RECEBER, 1), 'VENDA', 10, '000.000.000-00', :P)",
                 {{"P", pedidoDoConsumidor}});
    }
}

// What a fresh copy of the screen must find in the database: the late punch not yet excused,
// the customer not yet deleted (an attempt before may have done it).
void antesDeCriar(const QString& tela)
{
    if (tela == QLatin1String("TFrmPonto"))
        executar("UPDATE PONTO SET ABONADO = NULL, OBS = NULL, USUARIO = NULL WHERE ID_FUNCIONARIO = '529.982.247-25'", {});
    if (tela == QLatin1String("TFrmClientes"))
        executar("UPDATE CLIENTE SET EXCLUIDO = 'N', MOTIVO_CANCELAMENTO = NULL WHERE ID_CLIENTE = '123.456.789-09'", {});
    if (tela == QLatin1String("TFrmCrediario"))
        executar("UPDATE CLIENTE SET SITUACAO = 'O' WHERE ID_CLIENTE = '123.456.789-09'", {});
}

// A screen another one opens in a mode is opened here as that one opens it; `mostrada`: after
// it is shown. A screen opened in more than one way is swept once for each, the others under
// its name and the way ("TFrmCadReceber (crediário)"), which shows boxes of their own.
void abrirComo(const QString& tela, QDialog* d, bool mostrada)
{
    if (tela == QLatin1String("TFrmCadReceber") && !mostrada)
        CadReceber::definirModo(d, CadReceber::ModoAlterar, 1);
    if (tela == QStringLiteral("TFrmCadReceber (crediário)") && !mostrada) {
        // A store-credit sale of the fixture's customer, as the order form hands it over: the
        // form offers changing the customer's limit.
        static PagamentoVenda venda;
        venda = PagamentoVenda();
        venda.crediario = true;
        venda.idCliente = QStringLiteral("123.456.789-09");
        venda.total = Money::fromReais(100);
        definirPagamentoVenda(d, &venda);
    }
}

QStringList outrasAberturas(const QString& tela)
{
    if (tela == QLatin1String("TFrmCadReceber"))
        return {QStringLiteral("TFrmCadReceber (crediário)")};
    return {};
}

// The store-credit desk with the fixture's customer open.
bool abrirCliente(QDialog* d)
{
    auto* codigo = d->findChild<QLineEdit*>(QStringLiteral("Edit2"));
    auto* avancar = d->findChild<QAbstractButton*>(QStringLiteral("btnConfirmar"));
    if (!codigo || !avancar)
        return false;
    codigo->setFocus();
    QTest::keyClicks(codigo, QStringLiteral("0001"));
    avancar->click();
    QCoreApplication::processEvents();
    auto* painel = d->findChild<QWidget*>(QStringLiteral("Panel1"));
    return painel && painel->isVisible();
}

// Presses the named control if it can be pressed.
bool clicar(QDialog* d, const char* nome)
{
    auto* b = d->findChild<QAbstractButton*>(QLatin1String(nome));
    if (!b || !b->isVisible() || !b->isEnabled())
        return false;
    b->click();
    QCoreApplication::processEvents();
    return true;
}

// Workflows a single press doesn't reach, by screen.
QList<Preparo> roteiros(const QString& tela)
{
    if (tela == QStringLiteral("TFrmCadReceber (crediário)")) {
        QList<Preparo> r = roteiros(QStringLiteral("TFrmCadReceber"));
        // The customer's new limit, confirmed by its own button.
        r.append({QStringLiteral("novo limite do cliente"), [](QDialog* d) { return clicar(d, "JvXPButton5"); },
                  QStringLiteral("Button4"), true, {QStringLiteral("edtNovoLimite")}});
        return r;
    }
    if (tela == QLatin1String("TFrmRetiraDinheiro")) {
        return {
            // A replenishment of R$ 1,00 into the open register, with its notes typed.
            {QStringLiteral("reposição de R$ 1,00 no caixa aberto"),
             [](QDialog* d) {
                 AberturaCaixa::abrir(Clock::today());
                 auto* op = d->findChild<QAbstractButton*>(QStringLiteral("rbOperacao%1").arg(int(Caixa::Operacao::Adicionar)));
                 auto* valor = d->findChild<QLineEdit*>(QStringLiteral("edtValor"));
                 if (!op || !valor)
                     return false;
                 op->click();
                 valor->setText(QStringLiteral("1,00"));
                 return true;
             },
             QStringLiteral("JvXPButton7"), true},
            // A new kind of movement, saved by Enter.
            {QStringLiteral("novo tipo de lançamento"),
             [](QDialog* d) {
                 auto* mais = d->findChild<QAbstractButton*>(QStringLiteral("btnMais"));
                 if (!mais)
                     return false;
                 mais->click();
                 return true;
             },
             QString(), true},
        };
    }
    if (tela == QLatin1String("TFrmPonto")) {
        return {
            // The late punch excused, with the justification typed.
            {QStringLiteral("abono da marcação atrasada"),
             [](QDialog* d) {
                 auto* grade = d->findChild<QTableView*>(QStringLiteral("DBGrid1"));
                 if (!grade || !grade->model() || grade->model()->rowCount() == 0)
                     return false;
                 grade->setCurrentIndex(grade->model()->index(0, 0));
                 return clicar(d, "JvXPButton8");
             },
             QStringLiteral("btnConfirmarAbono"), true},
        };
    }
    if (tela == QLatin1String("TFrmCadReceber")) {
        return {
            // A line of R$ 1,00 paid by cheque into the open register, its details typed.
            {QStringLiteral("linha paga em cheque"),
             [](QDialog* d) {
                 AberturaCaixa::abrir(Clock::today());
                 auto* valor = d->findChild<QLineEdit*>(QStringLiteral("edtValorParcela"));
                 if (!valor || !clicar(d, "JvCheckBox3"))
                     return false;
                 valor->setText(QStringLiteral("1,00"));
                 // A cheque of its own each time: one already on record is refused.
                 static int numero = 200000;
                 const std::pair<const char*, QString> cheque[] = {{"edtNumCheque", QString::number(++numero)},
                                                                   {"edtNumConta", QStringLiteral("12345-6")},
                                                                   {"edtBanco", QStringLiteral("001")},
                                                                   {"edtTitular", QStringLiteral("MARIA DA SILVA")}};
                 for (const auto& [nome, texto] : cheque)
                     if (auto* e = d->findChild<QLineEdit*>(QLatin1String(nome)))
                         e->setText(texto);
                 return true;
             },
             QStringLiteral("btnAdicDetalhe"), true},
            {QStringLiteral("parcelamento automático"), [](QDialog* d) { return clicar(d, "Button1"); },
             QStringLiteral("Button2"), true},
            {QStringLiteral("venda à vista"), [](QDialog* d) { return clicar(d, "Button3"); }, QStringLiteral("JvXPButton3"),
             true},
            {QStringLiteral("acesso especial"), [](QDialog* d) { return clicar(d, "btnAcessoEspecial"); },
             QStringLiteral("JvXPButton15"), true},
        };
    }
    if (tela == QLatin1String("TFrmCrediario")) {
        return {
            // The overdue instalment's payment requested.
            {QStringLiteral("solicitação de baixa da parcela"),
             [](QDialog* d) { return abrirCliente(d) && clicar(d, "JvXPButton2"); }, QStringLiteral("JvXPButton7"), true},
            {QStringLiteral("solicitação de várias parcelas"),
             [](QDialog* d) { return abrirCliente(d) && clicar(d, "JvXPButton2") && clicar(d, "JvXPButton10"); },
             QStringLiteral("JvXPButton7"), true},
            {QStringLiteral("refinanciamento da parcela"),
             [](QDialog* d) { return abrirCliente(d) && clicar(d, "JvXPButton3"); }, QStringLiteral("Button2"), true},
            // The quick switch to another customer, from a double click on the history's caption.
            {QStringLiteral("troca rápida de cliente"),
             [](QDialog* d) {
                 auto* rotulo = d->findChild<QWidget*>(QStringLiteral("lblHistorico"));
                 if (!abrirCliente(d) || !rotulo || !rotulo->isVisible())
                     return false;
                 QTest::mouseDClick(rotulo, Qt::LeftButton);
                 QCoreApplication::processEvents();
                 return true;
             },
             QString(), false},
            {QStringLiteral("acesso especial"), [](QDialog* d) { return abrirCliente(d) && clicar(d, "JvXPButton4"); },
             QStringLiteral("JvXPButton15"), true},
            // The collection letter to a customer in arrears, its message typed: printed, not stored.
            {QStringLiteral("cobrança do cliente em atraso"),
             [](QDialog* d) {
                 executar("UPDATE CLIENTE SET SITUACAO = 'A' WHERE ID_CLIENTE = '123.456.789-09'", {});
                 return abrirCliente(d) && clicar(d, "JvXPButton16");
             },
             QStringLiteral("JvXPButton17"), false, {QStringLiteral("Memo2")}, noImpresso},
        };
    }
    if (tela == QLatin1String("TFrmClientes")) {
        return {
            // The fixture's customer deleted, with the reason typed.
            {QStringLiteral("exclusão do cliente"),
             [](QDialog* d) {
                 // The list shows its customers once a category is chosen.
                 auto* lista = qobject_cast<ListForm*>(d);
                 if (!lista || !lista->modelo() || !clicar(d, "btnTodos"))
                     return false;
                 QElapsedTimer espera;
                 espera.start();
                 while (lista->modelo()->rowCount() == 0 && espera.elapsed() < 3000)
                     QTest::qWait(20);
                 int linha = -1;
                 for (int r = 0; r < lista->modelo()->rowCount() && linha < 0; ++r)
                     if (lista->modelo()->texto(r, QStringLiteral("ID_CLIENTE")) == QLatin1String("123.456.789-09"))
                         linha = r;
                 if (linha < 0)
                     return false;
                 lista->grade()->selectRow(linha);
                 lista->Excluir();
                 QCoreApplication::processEvents();
                 return true;
             },
             QStringLiteral("btnOkMotivo"), true},
        };
    }
    if (tela == QLatin1String("TFrmProdutos") || tela == QLatin1String("TFrmConjuntos")) {
        // A line of stock adjusted, in the stock view.
        const QString gravar = tela == QLatin1String("TFrmProdutos") ? QStringLiteral("btnGravarAjuste")
                                                                     : QStringLiteral("btnSalvarAjuste");
        return {
            {QStringLiteral("ajuste de estoque"),
             [](QDialog* d) {
                 auto* lista = qobject_cast<ListForm*>(d);
                 if (!lista || !clicar(d, "chkModoEstoque") || !lista->modelo() || lista->modelo()->rowCount() == 0)
                     return false;
                 lista->grade()->setCurrentIndex(lista->modelo()->index(0, 0));
                 return clicar(d, "btnAjustarEstoque");
             },
             gravar, true},
        };
    }
    if (tela == QLatin1String("FrmCadPedidos")) {
        // The order editor of a new sale, as the order lists open it.
        return {
            // An item's boxes feed the item added to the order, not the order's confirmation.
            {QStringLiteral("item do pedido"), [](QDialog*) { return true; }, QStringLiteral("btnAdic"), true,
             {QStringLiteral("edtCodProd"), QStringLiteral("edtCaixas"), QStringLiteral("edtPecas"), QStringLiteral("edtQtd"),
              QStringLiteral("edtValorUnit")}},
            // A previous sale's items copied into the order.
            {QStringLiteral("itens de venda anterior"), [](QDialog* d) { return clicar(d, "JvXPButton7"); },
             QStringLiteral("btnCopiarVenda"), true, {QStringLiteral("edtCodVenda")}},
        };
    }
    if (tela == QLatin1String("TFrmRelNotaPedido")) {
        return {
            // The final consumer's sale chosen as its opener chooses it: printing asks for the
            // buyer's name.
            {QStringLiteral("nota do consumidor final"),
             [](QDialog* d) {
                 if (pedidoDoConsumidor <= 0)
                     return false;
                 d->setProperty("pedido", pedidoDoConsumidor);
                 return clicar(d, "btnImprimir");
             },
             QStringLiteral("btnImprimir"), true},
        };
    }
    if (tela == QLatin1String("TFrmRotinasFiscais")) {
        return {
            // The coupon panel of a sale of R$ 10,00.
            {QStringLiteral("cupom de uma venda"),
             [](QDialog* d) {
                 d->setProperty("subTotal", QStringLiteral("10,00"));
                 d->setProperty("pedido", 1);
                 QCoreApplication::processEvents();
                 return true;
             },
             QStringLiteral("btnConfirmar"), true, {}, noDiarioFiscal},
        };
    }
    return {};
}

bool alcancavelNaTela(QDialog* tela, QWidget* caixa)
{
    if (!caixa || !tela->isVisible())
        return false;
    revelar(caixa, tela);
    return alcancavel(caixa);
}

// Box number `indice` of a fresh copy, reachable after `fazer`. The boxes are numbered before
// it: a panel raised over the others changes the order its parent lists them in.
bool alcancavelDepois(QDialog* tela, int indice, const std::function<bool(QDialog*)>& fazer)
{
    if (!tela)
        return false;
    QPointer<QWidget> caixa = caixasDe(tela).value(indice);
    return caixa && (!fazer || fazer(tela)) && alcancavelNaTela(tela, caixa);
}

// The same box shown after `fazer`, typed into or not.
bool visivelDepois(QDialog* tela, int indice, const std::function<bool(QDialog*)>& fazer)
{
    if (!tela)
        return false;
    QPointer<QWidget> caixa = caixasDe(tela).value(indice);
    if (!caixa || (fazer && !fazer(tela)) || !caixa || !tela->isVisible())
        return false;
    revelar(caixa, tela);
    return caixa->isVisible();
}

// Windows a press opens outside the screens' own seams (a menu, a file chooser): the watch
// closes them at once. During the search for presses they only mark the press as leading
// elsewhere; while a value is tried they are a failure.
struct Vigia {
    QStringList fechadas;
    bool emBusca = false;
    int fugas = 0; // closed during the search
};
Vigia& vigia()
{
    static Vigia v;
    return v;
}

// The controls a user may press on the screen, in a fixed order (Qt's own inner buttons,
// the menu bar's overflow arrow say, are not the screen's).
QList<QAbstractButton*> botoesPressionaveis(QWidget* tela)
{
    QList<QAbstractButton*> r;
    for (QAbstractButton* b : botoesDe(tela))
        if (!b->objectName().startsWith(QLatin1String("qt_")))
            r << b;
    return r;
}

// Presses control number k of a fresh copy (after its filter panel), every question
// answered No: nothing is deleted or confirmed on the way.
bool pressionar(QDialog* d, int k, ScriptedDialogs& dialogos)
{
    abrirFiltros(d);
    const QList<QAbstractButton*> b = botoesPressionaveis(d);
    if (k >= b.size())
        return false;
    revelar(b[k], d);
    if (!b[k]->isVisible() || !b[k]->isEnabled())
        return false;
    dialogos.setDefaultAnswer(false);
    b[k]->click();
    QCoreApplication::processEvents();
    dialogos.setDefaultAnswer(true);
    return d->isVisible();
}

// What each press of the screen reaches, worked out once, on the first box out of reach.
struct Pressoes {
    bool feito = false;
    QList<QSet<int>> alcanca; // by control: the boxes it makes reachable
    QList<QSet<int>> mostra;  // by control: the boxes it shows, typed into or not
    QStringList nomes;        // the controls' names
};

// Seconds the search for presses may take on one screen.
const int LimiteDaBusca = 20;

// Opens a fresh copy of what is swept and runs `usar` on it while it is open (the editor a
// list opens lives only while the list has it open); false when it didn't open.
using Uso = std::function<void(QDialog*)>;
using Abridor = std::function<bool(const Uso&)>;

// `teste` on a fresh copy: false also when it didn't open.
bool numaCopia(const Abridor& abrir, const std::function<bool(QDialog*)>& teste)
{
    bool r = false;
    abrir([&](QDialog* d) { r = teste(d); });
    return r;
}

void buscarPressoes(Pressoes& p, const Abridor& abrir, ScriptedDialogs& dialogos)
{
    p.feito = true;
    abrir([&p](QDialog* d) {
        abrirFiltros(d);
        for (QAbstractButton* b : botoesPressionaveis(d))
            p.nomes << b->objectName();
    });
    QElapsedTimer relogio;
    relogio.start();
    vigia().emBusca = true;
    for (int k = 0; k < p.nomes.size(); ++k) {
        p.alcanca.append(QSet<int>());
        p.mostra.append(QSet<int>());
        if (relogio.elapsed() > LimiteDaBusca * 1000) {
            qInfo().noquote() << QStringLiteral("busca por controles interrompida depois de %1 s, em %2").arg(LimiteDaBusca).arg(p.nomes[k]);
            break;
        }
        const int fugas = vigia().fugas;
        abrir([&](QDialog* d) {
            QList<QPointer<QWidget>> caixas;
            for (QWidget* c : caixasDe(d))
                caixas << c;
            const bool visivel = pressionar(d, k, dialogos);
            if (!visivel || vigia().fugas != fugas)
                return;
            for (int j = 0; j < caixas.size(); ++j) {
                if (alcancavelNaTela(d, caixas[j]))
                    p.alcanca.last().insert(j);
                if (caixas[j] && caixas[j]->isVisible())
                    p.mostra.last().insert(j);
            }
        });
        if (qEnvironmentVariableIsSet("ORV_TEXTOS_DETALHE"))
            qInfo().noquote() << "controle" << p.nomes[k] << "alcança" << p.alcanca.last().values();
    }
    vigia().emBusca = false;
    dialogos.clear();
}

// What reaches box number `indice` of the screen (`nome`: its registered name, or an editor's
// objectName): nothing, a workflow of the screen's own, or the press of one of its controls
// (an option, a tab, a button that shows a panel), tried on fresh copies with every question
// answered No. Empty: out of reach.
std::optional<std::optional<Preparo>> acharPreparo(const QString& nome, int indice, const Abridor& abrir,
                                                   ScriptedDialogs& dialogos, Pressoes& pressoes)
{
    bool aberta = false;
    const bool direta = numaCopia(abrir, [&](QDialog* d) {
        aberta = true;
        return alcancavelDepois(d, indice, [](QDialog* t) {
            if (qobject_cast<ListForm*>(t))
                abrirFiltros(t);
            return true;
        });
    });
    if (!aberta)
        return std::nullopt;
    // A workflow named for the box is what feeds it, even when the box is in sight.
    QString nomeCaixa;
    abrir([&](QDialog* d) {
        if (QWidget* c = caixasDe(d).value(indice))
            nomeCaixa = nomeDaCaixa(c);
    });
    for (const Preparo& p : roteiros(nome))
        if (p.caixas.contains(nomeCaixa) && numaCopia(abrir, [&](QDialog* d) { return alcancavelDepois(d, indice, p.fazer); }))
            return std::optional<Preparo>(p);
    if (direta)
        return std::optional<Preparo>();
    for (const Preparo& p : roteiros(nome))
        if (p.caixas.isEmpty() && numaCopia(abrir, [&](QDialog* d) { return alcancavelDepois(d, indice, p.fazer); }))
            return std::optional<Preparo>(p);
    if (!pressoes.feito)
        buscarPressoes(pressoes, abrir, dialogos);
    for (int k = 0; k < pressoes.alcanca.size(); ++k) {
        if (!pressoes.alcanca[k].contains(indice))
            continue;
        Preparo p;
        p.nome = QStringLiteral("depois de %1").arg(pressoes.nomes[k]);
        p.fazer = [k, &dialogos](QDialog* d) { return pressionar(d, k, dialogos); };
        // Confirmed on a copy of its own: the search looked at every box after the press.
        if (numaCopia(abrir, [&](QDialog* d) { return alcancavelDepois(d, indice, p.fazer); }))
            return std::optional<Preparo>(p);
    }
    // A box no way makes one to type into, but one shows (a figure the panel computes, shown
    // read-only or disabled): tried after that way, to be named among the read-only ones.
    for (const Preparo& p : roteiros(nome))
        if ((p.caixas.isEmpty() || p.caixas.contains(nomeCaixa))
            && numaCopia(abrir, [&](QDialog* d) { return visivelDepois(d, indice, p.fazer); }))
            return std::optional<Preparo>(p);
    for (int k = 0; k < pressoes.mostra.size(); ++k) {
        if (!pressoes.mostra[k].contains(indice))
            continue;
        Preparo p;
        p.nome = QStringLiteral("depois de %1").arg(pressoes.nomes[k]);
        p.fazer = [k, &dialogos](QDialog* d) { return pressionar(d, k, dialogos); };
        if (numaCopia(abrir, [&](QDialog* d) { return visivelDepois(d, indice, p.fazer); }))
            return std::optional<Preparo>(p);
    }
    return std::nullopt;
}

// ---- one attempt

struct Varredura {
    Banco banco;
    ScriptedDialogs* dialogos = nullptr;
    QStringList falhas;
    QStringList outrasTelas;     // screens an attempt opened (answered, not swept)
    QHash<QString, int> linhasNada; // rows a search for nothing shows, per box
    QSet<QString> varridas, fora;   // boxes typed into; boxes out of the user's reach
    QSet<QString> leitura;          // boxes shown read-only
    QHash<QString, QString> preparadas; // boxes reached through a workflow, and which
    int tentativas = 0;
    bool alcancou = false;              // the last attempt found its box to type into

    void conferirMensagens(const QString& onde)
    {
        for (const QString& t : dialogos->texts())
            for (const QString& m : TextosDoMotor)
                if (t.contains(m, Qt::CaseSensitive)) {
                    falhas << QStringLiteral("%1: texto do banco na mensagem: %2").arg(onde, t.left(300));
                    break;
                }
    }

    // Types the value into box number `indice` of the screen, runs what it feeds and checks.
    // `editor`: the screen a list opened to edit its row, whatever its class.
    void tentar(QWidget* tela, int indice, const Valor& valor, const QString& rotulo, bool editor = false,
                const Preparo* preparo = nullptr)
    {
        try {
            tentarSemProtecao(tela, indice, valor, rotulo, editor, preparo);
        } catch (const std::exception& e) {
            // In the program an exception out of a screen's slot ends it.
            falhas << QStringLiteral("%1 [%2]: exceção não tratada: %3").arg(rotulo, valor.nome, QString::fromUtf8(e.what()).left(300));
        }
    }

    void tentarSemProtecao(QWidget* tela, int indice, const Valor& valor, const QString& rotulo, bool editor,
                           const Preparo* preparo)
    {
        alcancou = false;
        const QList<QWidget*> caixas = caixasDe(tela);
        if (indice >= caixas.size())
            return;
        QPointer<QWidget> caixa = caixas[indice];
        if (preparo && !preparo->fazer(qobject_cast<QDialog*>(tela)))
            return;
        if (!caixa)
            return;
        if (auto* lista = qobject_cast<ListForm*>(tela); lista && !caixa->isVisible())
            QMetaObject::invokeMethod(lista, "Filtros");
        revelar(caixa, tela);
        if (!alcancavel(caixa)) {
            // A box shown read-only or disabled (a log, a figure the screen computes) takes no
            // typing at all.
            (caixa->isVisible() && (somenteLeitura(caixa) || !caixa->isEnabled()) ? leitura : fora)
                << rotulo + u' ' + nomeDaCaixa(caixa);
            return;
        }
        varridas << rotulo + u' ' + nomeDaCaixa(caixa);
        alcancou = true;
        if (preparo)
            preparadas.insert(rotulo + u' ' + nomeDaCaixa(caixa), preparo->nome);
        if (valor.serve && !valor.serve(caixa))
            return;
        ++tentativas;
        const QString onde = QStringLiteral("%1 %2 [%3]").arg(rotulo, nomeDaCaixa(caixa), valor.nome);
        const QString antes = textoDe(caixa);
        const QString texto = valor.texto(caixa);
        QString guardado = digitar(caixa, texto).trimmed();
        if (guardado == antes.trimmed() || guardado.isEmpty())
            return; // the box itself refused the text

        // An edit screen (the shared one, or any screen but a list with a Confirm button) is
        // confirmed; anything else gets the Enter its search or command takes.
        auto* formulario = qobject_cast<EditForm*>(tela);
        QAbstractButton* confirmar = qobject_cast<ListForm*>(tela) ? nullptr : tela->findChild<QPushButton*>(QStringLiteral("btnConfirmar"));
        if (preparo && !preparo->botao.isEmpty())
            confirmar = tela->findChild<QAbstractButton*>(preparo->botao);
        const bool edicao = formulario || confirmar || (preparo && preparo->registro);
        // Stored as typed or refused is asked of the screens that edit a record.
        const bool registro = formulario || editor || (preparo && preparo->registro);
        dialogos->clear();
        if (confirmar) {
            // Leaving the box, as the user does on the way to Confirm, runs its own rule
            // (a code padded with zeros, say): what is stored is what the box then holds.
            confirmar->setFocus();
            QCoreApplication::processEvents();
            guardado = textoDe(caixa).trimmed();
        }
        const QHash<QString, int> antesDe = banco.medir(guardado);
        // A password is checked, never kept as typed: not in any table, not in the audit trail.
        auto* linha = qobject_cast<QLineEdit*>(caixa.data());
        const bool senha = linha && linha->echoMode() == QLineEdit::Password;
        const int logAntes = senha ? banco.noLog(guardado) : 0;

        if (edicao) {
            if (confirmar && confirmar->isEnabled())
                confirmar->click();
            else if (formulario)
                formulario->Confirmar();
            else if (qobject_cast<QLineEdit*>(caixa))
                QTest::keyClick(caixa, Qt::Key_Return);
        } else if (qobject_cast<QLineEdit*>(caixa)) {
            QTest::keyClick(caixa, Qt::Key_Return);
        }
        QCoreApplication::processEvents();

        conferirMensagens(onde);
        const QHash<QString, int> depois = banco.medir(guardado);
        if (depois.value(QStringLiteral("LOG")) < antesDe.value(QStringLiteral("LOG")))
            falhas << onde + QStringLiteral(": linhas do LOG apagadas");
        if (valor.recusa) {
            // Off the calendar or beyond the column: nothing is written, and a screen that
            // saves says which box is wrong (the shared date and number boxes by name, a
            // plain box at least with a message). A plain box whose own limit cut the
            // number short holds what it shows, which the screen may save.
            const bool simples = !caixaDeData(caixa) && !caixaDeNumero(caixa);
            if (simples && QString(guardado).remove(QRegularExpression(QStringLiteral("[^0-9]"))) != texto)
                return;
            QStringList mudaram;
            for (auto it = antesDe.cbegin(); it != antesDe.cend(); ++it)
                if (!it.key().contains(u'.') && (edicao || it.key() != QLatin1String("LOG")) && depois.value(it.key()) != it.value())
                    mudaram << QStringLiteral("%1 %2->%3").arg(it.key()).arg(it.value()).arg(depois.value(it.key()));
            if (qEnvironmentVariableIsSet("ORV_TEXTOS_DETALHE"))
                qInfo().noquote() << onde << guardado << mudaram << dialogos->texts();
            if (!mudaram.isEmpty() || (formulario && formulario->confirmado()))
                falhas << onde + QStringLiteral(": \"%1\" foi aceito (%2; %3)")
                                     .arg(guardado, mudaram.join(QStringLiteral(", ")), dialogos->texts().join(QStringLiteral(" / ")).left(200));
            if (edicao && simples && dialogos->messages().isEmpty())
                falhas << onde + QStringLiteral(": \"%1\" não foi recusado com uma mensagem (%2)")
                                     .arg(guardado, dialogos->texts().join(QStringLiteral(" / ")).left(200));
            if (edicao && !simples) {
                const QString legenda = ::nomeDaCaixa(static_cast<const QWidget*>(caixa.data()));
                bool nomeada = false;
                for (const QString& m : dialogos->messages())
                    nomeada = nomeada || m.contains(u'"' + legenda + u'"');
                if (!nomeada)
                    falhas << onde + QStringLiteral(": \"%1\" não foi recusado com a caixa \"%2\" nomeada (%3)")
                                         .arg(guardado, legenda, dialogos->texts().join(QStringLiteral(" / ")).left(200));
            }
            return;
        }
        const QStringList colunas = edicao || senha ? aumentaram(antesDe, depois) : QStringList();
        if (senha) {
            if (!colunas.isEmpty())
                falhas << onde + QStringLiteral(": a senha foi gravada como digitada em ") + colunas.join(QStringLiteral(", "));
            if (banco.noLog(guardado) > logAntes)
                falhas << onde + QStringLiteral(": a senha digitada foi escrita no LOG");
            if (preparo && preparo->registro && dialogos->messages().isEmpty())
                falhas << onde + QStringLiteral(": a senha não foi conferida com uma mensagem");
        }
        const bool gravado = !colunas.isEmpty() || (preparo && preparo->foraDoBanco && preparo->foraDoBanco(guardado));
        if (qEnvironmentVariableIsSet("ORV_TEXTOS_DETALHE"))
            qInfo().noquote() << onde << (gravado ? "gravado em" : "não gravado") << colunas << guardado.left(40)
                              << dialogos->texts();
        if (!gravado || senha) {
            QStringList mudaram;
            for (auto it = antesDe.cbegin(); it != antesDe.cend(); ++it)
                if (!it.key().contains(u'.') && it.key() != QLatin1String("LOG") && depois.value(it.key()) != it.value())
                    mudaram << QStringLiteral("%1 %2->%3").arg(it.key()).arg(it.value()).arg(depois.value(it.key()));
            if (!mudaram.isEmpty())
                falhas << onde + QStringLiteral(": o texto não foi gravado, mas mudaram ") + mudaram.join(QStringLiteral(", "));
        }
        if (senha)
            return;
        if (registro && !gravado && dialogos->messages().isEmpty() && dialogos->questions().isEmpty())
            falhas << onde + QStringLiteral(": nem gravado como está na caixa, nem recusado com mensagem");
        // A save writes its audit row: written, but not the text the box showed (cut short,
        // say), is neither stored as typed nor refused.
        if (registro && !gravado && depois.value(QStringLiteral("LOG")) > antesDe.value(QStringLiteral("LOG")))
            falhas << onde + QStringLiteral(": gravou, mas não o texto como está na caixa (")
                          + dialogos->texts().join(QStringLiteral(" / ")).left(200) + u')';
        else if (formulario && !gravado && formulario->confirmado())
            falhas << onde + QStringLiteral(": confirmado, mas o texto não foi gravado como está na caixa (")
                          + dialogos->texts().join(QStringLiteral(" / ")).left(200) + u')';

        if (!edicao) {
            const QString chave = rotulo + nomeDaCaixa(caixa) + QString::number(indice);
            const int linhas = linhasVisiveis(tela);
            if (ehBuscaSemResultado(valor))
                linhasNada.insert(chave, linhas);
            else if ((texto == QLatin1String("%") || texto == QLatin1String("_")) && linhasNada.contains(chave)
                     && linhas > linhasNada.value(chave))
                falhas << onde + QStringLiteral(": a busca achou %1 linhas, uma busca sem resultado acha %2")
                                     .arg(linhas).arg(linhasNada.value(chave));
        }
    }
};

} // namespace

namespace {

// The screens each subsystem registers, in the order the program registers them: a screen
// belongs to the first subsystem that registers it.
const QList<std::pair<QString, void (*)()>>& subsistemas()
{
    static const QList<std::pair<QString, void (*)()>> r = {
        {QStringLiteral("shell"), registrarTelasShell},
        {QStringLiteral("catalogue"), registrarTelasCatalogo},
        {QStringLiteral("receivables"), registrarTelasReceivables},
        {QStringLiteral("tools"), registrarTelasFerramentas},
        {QStringLiteral("sales"), registrarTelasVendas},
        {QStringLiteral("payables"), registrarTelasPagar},
        {QStringLiteral("production"), registrarTelasProducao},
        {QStringLiteral("staff"), registrarTelasPessoal},
    };
    return r;
}

} // namespace

TstTextos::TstTextos(const QString& subsistema, int parte, int partes)
    : m_subsistema(subsistema)
    , m_parte(parte)
    , m_partes(partes)
{
}

void TstTextos::initTestCase()
{
    // The offscreen platform's remark on every window shown says nothing here.
    static QtMessageHandler anterior = nullptr;
    anterior = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext& c, const QString& m) {
        if (!m.contains(QLatin1String("propagateSizeHints")))
            anterior(t, c, m);
    });
    // Every screen is registered (a screen opens its siblings by name); this program sweeps
    // those of its subsystem.
    QSet<QString> antes;
    for (const auto& [nome, registrar] : subsistemas()) {
        registrar();
        const QStringList agora = telasRegistradas();
        if (nome == m_subsistema)
            for (const QString& t : agora)
                if (!antes.contains(t))
                    m_telas << t;
        antes = QSet<QString>(agora.cbegin(), agora.cend());
    }
    QVERIFY2(!m_telas.isEmpty(), qPrintable(QStringLiteral("nenhuma tela registrada pelo subsistema ") + m_subsistema));
    // Its part of them: every `m_partes`-th screen in name order.
    QStringList daParte;
    for (int i = m_parte - 1; i < m_telas.size(); i += m_partes)
        daParte << m_telas[i];
    m_telas = daParte;
    // A screen the program registers through a subsystem not listed above would be swept by
    // no program.
    registrarTelasDoPrograma();
    QStringList semPrograma;
    for (const QString& t : telasRegistradas())
        if (!antes.contains(t))
            semPrograma << t;
    QVERIFY2(semPrograma.isEmpty(), qPrintable(QStringLiteral("telas de nenhum subsistema da varredura: ") + semPrograma.join(u' ')));

    // What the screens write beside the program (backups, exports, photos) goes to a folder
    // of the run's own, gone when it ends.
    QVERIFY(m_pastaPrograma.isValid());
    qputenv("ORVALITH_HOME", QFile::encodeName(m_pastaPrograma.path()));

    // A box no screen opens through the dialog seam (a file chooser) would wait forever here:
    // it is closed and named in the failures.
    semEsperarODisco(TestDatabase::templatePath());
    criarProcedimentos(TestDatabase::templatePath());

    // Reports and outside programs go nowhere: what matters is what was said on the way.
    setReportViewer([](const ReportContent&) {});
    setReportPrinter([](const ReportContent& r) { guardarImpresso(r); });
    setAbridorUrl([](const QUrl&) { return true; });
    setAbridorEndereco([](const QUrl&) { return true; });
    setIniciadorPrograma([](const QString&, const QStringList&) { return true; });
    setEscolhaArquivoLogo([](QWidget*, const QString&) { return QString(); });

    m_vigia.setInterval(200);
    connect(&m_vigia, &QTimer::timeout, this, [] {
        QWidget* m = QApplication::activePopupWidget();
        if (!m)
            m = QApplication::activeModalWidget();
        if (!m || !m->property("orvVarrida").isNull())
            return;
        if (vigia().emBusca)
            ++vigia().fugas;
        else
            vigia().fechadas << QString::fromLatin1(m->metaObject()->className()) + u' ' + m->objectName();
        m->close();
    });
    m_vigia.start();
}

void TstTextos::cleanupTestCase()
{
    QVERIFY2(vigia().fechadas.isEmpty(), qPrintable(vigia().fechadas.join(u'\n')));
}

void TstTextos::varredura_data()
{
    QTest::addColumn<QString>("tela");
    QVERIFY(telasRegistradas().size() > 50);
    for (const QString& n : std::as_const(m_telas)) {
        QTest::newRow(qPrintable(n)) << n;
        for (const QString& outra : outrasAberturas(n))
            QTest::newRow(qPrintable(outra)) << outra;
    }
}

void TstTextos::varredura()
{
    QFETCH(QString, tela);

    TestDatabase banco;
    fixture();
    fixtureDaTela(tela);
    entrarComTodosOsDireitos();
    ScriptedDialogs dialogos;
    Varredura v;
    v.dialogos = &dialogos;

    // What a screen opens while a value is being tried is answered as closed.
    setModalOpener([&v](QDialog* d) {
        v.outrasTelas << d->objectName();
        return int(QDialog::Rejected);
    });
    auto criar = [&]() -> QDialog* {
        antesDeCriar(tela);
        QDialog* d = criarTela(tela.section(u' ', 0, 0));
        if (d) {
            d->setProperty("orvVarrida", true);
            abrirComo(tela, d, false);
            d->show();
            QApplication::setActiveWindow(d);
            QCoreApplication::processEvents();
            abrirComo(tela, d, true);
        }
        return d;
    };

    // The screen's own boxes.
    std::unique_ptr<QDialog> primeira(criar());
    if (!primeira) {
        // The support panel is the support login's own, whatever the rights.
        Sessao::atual().usuario = ConsoleSuporte::LoginSuporte;
        primeira.reset(criar());
    }
    QVERIFY2(primeira, qPrintable(QStringLiteral("a tela não abriu com todos os direitos: ") + dialogos.texts().join(u'/')));
    const int nCaixas = caixasDe(primeira.get()).size();
    const QList<QSet<QString>> servem = valoresQueServem(primeira.get());
    const bool ehLista = qobject_cast<ListForm*>(primeira.get()) != nullptr;
    // The filter panel's choices (a list's search by code, description, value…) and its boxes:
    // each box of the panel is typed into under every choice that shows it.
    QStringList escolhas;
    QSet<int> doPainel;
    if (QWidget* painel = primeira->findChild<QWidget*>(QStringLiteral("pnlFiltros"))) {
        for (QRadioButton* rb : painel->findChildren<QRadioButton*>())
            if (!rb->objectName().isEmpty())
                escolhas << rb->objectName();
        const QList<QWidget*> caixas = caixasDe(primeira.get());
        for (int i = 0; i < caixas.size(); ++i)
            if (painel->isAncestorOf(caixas[i]))
                doPainel << i;
    }
    primeira.reset();
    v.conferirMensagens(tela + QStringLiteral(" ao abrir"));

    auto abrirTela = [&](const Uso& usar) {
        std::unique_ptr<QDialog> d(criar());
        if (d)
            usar(d.get());
        return d != nullptr;
    };
    Pressoes pressoes;
    for (int i = 0; i < nCaixas; ++i) {
        if (doPainel.contains(i)) {
            // Each choice as the user makes it: the panel opened, the choice clicked; every
            // value typed into the box the choice shows, and searched for.
            bool alguma = false;
            for (const QString& escolha : std::as_const(escolhas)) {
                Preparo p;
                p.nome = QStringLiteral("filtro %1").arg(escolha);
                p.fazer = [escolha](QDialog* d) {
                    abrirFiltros(d);
                    auto* rb = d->findChild<QRadioButton*>(escolha);
                    if (!rb || !rb->isVisible() || !rb->isEnabled())
                        return false;
                    rb->click();
                    QCoreApplication::processEvents();
                    return rb->isChecked();
                };
                if (!numaCopia(abrirTela, [&](QDialog* d) { return alcancavelDepois(d, i, p.fazer); }))
                    continue;
                alguma = true;
                for (const Valor& valor : valores())
                    abrirTela([&](QDialog* d) { v.tentar(d, i, valor, tela + u'/' + escolha, false, &p); });
            }
            if (alguma)
                continue;
        }
        // A box only a workflow shows is typed into after it, on each fresh copy.
        const auto preparo = acharPreparo(tela, i, abrirTela, dialogos, pressoes);
        const Preparo* p = preparo && *preparo ? &**preparo : nullptr;
        // A box out of reach is tried once, to be named among those.
        for (const Valor& valor : valores()) {
            if (!servem.value(i).contains(valor.nome))
                continue;
            abrirTela([&](QDialog* d) { v.tentar(d, i, valor, tela, false, p); });
            if (!preparo || !v.alcancou)
                break;
        }
    }

    // The editor the list opens, on its first row (or new, when the list is empty).
    if (ehLista) {
        QString nomeEditor;
        bool abriu = false;
        setModalOpener([&](QDialog* d) {
            if (!abriu) {
                abriu = true;
                nomeEditor = d->objectName();
            }
            return int(QDialog::Rejected);
        });
        // The first row the list lets the user alter (a row of the system's own may be
        // refused); a new one when there is none.
        int linhaEditada = -1;
        for (int linha = 0; linha < 4 && !abriu; ++linha) {
            std::unique_ptr<QDialog> d(criar());
            auto* lista = qobject_cast<ListForm*>(d.get());
            if (!lista->modelo() || linha >= lista->modelo()->rowCount())
                break;
            lista->grade()->setCurrentIndex(lista->modelo()->index(linha, 0));
            lista->Alterar();
            if (abriu)
                linhaEditada = linha;
        }
        if (!abriu) {
            std::unique_ptr<QDialog> d(criar());
            qobject_cast<ListForm*>(d.get())->Incluir();
        }
        // A fresh list opens its editor on that row (or new: `novo`), and the editor is used
        // while open.
        bool novo = linhaEditada < 0;
        auto abrirEditor = [&](const Uso& usar) {
            bool feito = false;
            setModalOpener([&](QDialog* e) {
                if (!feito && e->objectName() == nomeEditor) {
                    feito = true;
                    e->setProperty("orvVarrida", true);
                    e->show();
                    QApplication::setActiveWindow(e);
                    QCoreApplication::processEvents();
                    usar(e);
                    e->hide();
                    return e->result();
                }
                v.outrasTelas << e->objectName();
                return int(QDialog::Rejected);
            });
            std::unique_ptr<QDialog> d(criar());
            if (auto* lista = qobject_cast<ListForm*>(d.get())) {
                if (!novo) {
                    lista->grade()->setCurrentIndex(lista->modelo()->index(linhaEditada, 0));
                    lista->Alterar();
                } else {
                    lista->Incluir();
                }
            }
            setModalOpener([&v](QDialog* e) {
                v.outrasTelas << e->objectName();
                return int(QDialog::Rejected);
            });
            return feito;
        };
        const QString rotulo = tela + u'>' + nomeEditor;
        // The editor's boxes by name, in its order.
        QStringList nomes;
        QList<QSet<QString>> servemNoEditor;
        abrirEditor([&nomes, &servemNoEditor](QDialog* e) {
            for (QWidget* c : caixasDe(e))
                nomes << nomeDaCaixa(c);
            servemNoEditor = valoresQueServem(e);
        });
        auto varrerEditor = [&](const QSet<QString>& somente) {
            Pressoes pressoesEditor;
            for (int i = 0; i < nomes.size(); ++i) {
                if (!somente.isEmpty() && !somente.contains(rotulo + u' ' + nomes[i]))
                    continue;
                const auto preparo = acharPreparo(nomeEditor, i, abrirEditor, dialogos, pressoesEditor);
                const Preparo* p = preparo && *preparo ? &**preparo : nullptr;
                for (const Valor& valor : valores()) {
                    if (ehBuscaSemResultado(valor) || !servemNoEditor.value(i).contains(valor.nome))
                        continue;
                    abrirEditor([&](QDialog* e) { v.tentar(e, i, valor, rotulo, true, p); });
                    if (!preparo || !v.alcancou)
                        break;
                }
            }
        };
        varrerEditor({});
        // A box the editor shows only for a new record (the first stock figure, say) is
        // typed into on a new one.
        const QSet<QString> foraNoEditor = QSet<QString>(v.fora).subtract(v.varridas);
        QSet<QString> somente;
        for (const QString& n : foraNoEditor)
            if (n.startsWith(rotulo + u' '))
                somente << n;
        if (!novo && !somente.isEmpty()) {
            novo = true;
            QStringList nomesNovo;
            abrirEditor([&nomesNovo](QDialog* e) {
                for (QWidget* c : caixasDe(e))
                    nomesNovo << nomeDaCaixa(c);
            });
            if (nomesNovo == nomes)
                varrerEditor(somente);
        }
        // A box the editor shows only when it views a row (the payment date of a paid line,
        // say): the list's rows viewed, as a double click does; it is shown, never typed into.
        QSet<QString> aVer;
        const QSet<QString> aindaFora = QSet<QString>(v.fora).subtract(v.varridas);
        for (const QString& n : aindaFora)
            if (n.startsWith(rotulo + u' '))
                aVer << n;
        for (int linha = 0; linha < 4 && !aVer.isEmpty(); ++linha) {
            setModalOpener([&](QDialog* e) {
                if (e->objectName() != nomeEditor)
                    return int(QDialog::Rejected);
                e->show();
                QCoreApplication::processEvents();
                for (QWidget* c : caixasDe(e)) {
                    const QString n = rotulo + u' ' + nomeDaCaixa(c);
                    if (!aVer.contains(n))
                        continue;
                    revelar(c, e);
                    if (c->isVisible() && !alcancavel(c)) {
                        v.leitura << n;
                        aVer.remove(n);
                    }
                }
                e->hide();
                return int(QDialog::Rejected);
            });
            std::unique_ptr<QDialog> d(criar());
            auto* lista = qobject_cast<ListForm*>(d.get());
            if (!lista->modelo() || linha >= lista->modelo()->rowCount())
                break;
            lista->grade()->setCurrentIndex(lista->modelo()->index(linha, 0));
            lista->Ver();
        }
    }
    setModalOpener({});
    v.fora -= v.varridas;
    v.leitura -= v.varridas;
    v.fora -= v.leitura;
    // A screen opened in several ways is reported once, with its last way: a box is out of
    // reach when no way of opening it reached it (the store-credit sale takes no cash payment,
    // which the plain form does; only the sale offers the customer's new limit).
    static QSet<QString> varridasPorTela, foraPorTela; // "screen box", whatever way it was opened
    const QString base = tela.section(u' ', 0, 0);
    for (const QString& n : std::as_const(v.varridas))
        varridasPorTela << base + u' ' + n.section(u' ', -1);
    for (const QString& n : std::as_const(v.fora))
        foraPorTela << base + u' ' + n.section(u' ', -1);
    v.fora.clear();
    if (outrasAberturas(tela).isEmpty())
        for (const QString& n : std::as_const(foraPorTela))
            if (n.startsWith(base + u' ') && !varridasPorTela.contains(n))
                v.fora << n;
    QStringList preparadas;
    for (auto it = v.preparadas.cbegin(); it != v.preparadas.cend(); ++it)
        preparadas << QStringLiteral("%1 (%2)").arg(it.key(), it.value());
    preparadas.sort();
    QStringList fora = v.fora.values(), leitura = v.leitura.values();
    fora.sort();
    leitura.sort();
    qInfo().noquote() << QStringLiteral("%1 caixas varridas, %2 tentativas; por um caminho: %3; fora de alcance: %4; somente leitura: %5")
                             .arg(v.varridas.size()).arg(v.tentativas).arg(preparadas.join(QStringLiteral(", ")),
                                                                           fora.join(QStringLiteral(", ")),
                                                                           leitura.join(QStringLiteral(", ")));
    for (const QString& f : std::exchange(vigia().fechadas, {}))
        v.falhas << QStringLiteral("%1: uma janela abriu fora das telas do programa: %2").arg(tela, f);
    QVERIFY2(v.falhas.isEmpty(), qPrintable(v.falhas.join(u'\n')));
}
