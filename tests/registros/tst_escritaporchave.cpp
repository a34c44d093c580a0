// Writes by key to every register's record, with another workstation (a connection of its own)
// deleting, re-keying or reusing the key between this one's reading and its write: the write
// lands only on the record that was read, still there, not deleted and as it was read;
// otherwise it is refused with what happened, and nothing is written (no row, no audit row,
// no recycle-bin mark).

#include "Cheques.h"
#include "Clientes.h"
#include "Conjuntos.h"
#include "Cores.h"
#include "Dialogs.h"
#include "Dito.h"
#include "Fornecedores.h"
#include "Funcionarios.h"
#include "Materia.h"
#include "OutraEstacao.h"
#include "Produtos.h"
#include "SessaoTeste.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "Usuarios.h"

#include <QTest>

#include <functional>

namespace {

using Salvar = std::function<void()>;

// One register as a screen reaches it.
struct Caso {
    // Used as the prefix of each row's name.
    QString nome;
    // Used by retrato() and by the re-keying UPDATE run on the other workstation.
    QString tabela, colunaChave;
    // Writes a record and gives its key. A text key is the one given; other keys come from
    // the register's generator. `n` tells records apart (name, code).
    std::function<QVariant(const QString& chave, int n, Database& db)> criar;
    // The other workstation's deletion, its key bound as :K.
    QString excluirLa;
    // Reads the record as its editor does when it opens, and gives the save of a change.
    std::function<Salvar(const QVariant& chave)> abrir;
    // The list's deletion; empty when the register has none here.
    std::function<void(const QVariant& chave)> excluir;
    // Only registers keyed by a given text get the re-keying paths, since those move the record to
    // Chave2 and reuse Chave1.
    bool chaveTexto = false;
};

// Pads the record number to four digits: 1 gives "0001" and 2 gives "0002", so two records get
// distinct codes.
QString codigo(int n) { return QString::number(n).rightJustified(4, u'0'); }

// Like an insert with RETURNING, but on the given connection and with bound values. criar uses it
// both in the session and on the other workstation.
int inserirComChave(const QString& sql, const QString& chaveRetornada, Valores valores, Database& db)
{
    Sql q(sql + QStringLiteral(" RETURNING ") + chaveRetornada, db);
    {
        Transaction tx(db);
        ligar(q, valores).exec();
        tx.commit();
    }
    q.next();
    return q.integer(0);
}

// Binds every value given through ligar, unlike the other test's helper of the same name, which
// binds by placeholder.
void executarEm(Database& db, const QString& sql, Valores valores)
{
    Sql q(sql, db);
    ligar(q, valores).exec();
}

const QList<Caso>& casos()
{
    // Built once. Records created with n = 1 get the names ("CLIENTE 1", "MESA 1", "JOAO1") that
    // the deletions below pass.
    static const QList<Caso> c = {
        {"cliente", "CLIENTE", "ID_CLIENTE",
         [](const QString& k, int n, Database& db) {
             executarEm(db, "INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, RG_INSC_EST, COD_CLIENTE) "
                            "VALUES (:K, :N, 'F', '1', :C)",
                        {{"K", k}, {"N", QString("CLIENTE %1").arg(n)}, {"C", codigo(n)}});
             return QVariant(k);
         },
         "UPDATE CLIENTE SET EXCLUIDO = 'S' WHERE ID_CLIENTE = :K",
         [](const QVariant& k) -> Salvar {
             // Read when the editor opens; the save keeps this read copy and sends both it and the
             // changed name.
             const Clientes::Dados lido = Clientes::ler(k.toString());
             return [k, lido] {
                 Clientes::Dados d = lido;
                 d.insert("NOME", QStringLiteral("NOME NOVO"));
                 Clientes::alterar(k.toString(), d, lido);
             };
         },
         [](const QVariant& k) { Clientes::excluir(k.toString(), "CLIENTE 1", "MUDOU"); }, true},
        {"fornecedor", "FORNECEDOR", "ID_FORNECEDOR",
         [](const QString& k, int n, Database& db) {
             // A supplier's deletion is an ANULACAO mark, while a client's is an EXCLUIDO flag.
             executarEm(db, "INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, TIPO_PESSOA, PAGAR_ROY) VALUES (:K, :N, 'F', 'N')",
                        {{"K", k}, {"N", QString("FORNECEDOR %1").arg(n)}});
             return QVariant(k);
         },
         "INSERT INTO ANULACAO (ID_FORNECEDOR) VALUES (:K)",
         [](const QVariant& k) -> Salvar {
             const Fornecedores::Dados lido = Fornecedores::ler(k.toString());
             return [k, lido] {
                 Fornecedores::Dados d = lido;
                 d.insert("NOME", QStringLiteral("NOME NOVO"));
                 Fornecedores::alterar(k.toString(), d, lido);
             };
         },
         [](const QVariant& k) { Fornecedores::excluir(k.toString(), "FORNECEDOR 1"); }, true},
        {"funcionário", "FUNCIONARIO", "ID_FUNCIONARIO",
         [](const QString& k, int n, Database& db) {
             executarEm(db, "INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, RG, SALARIO_BASE, INSS, COMISSAO, REPRESENTANTE, "
                            "DEMITIDO, COD_FUNCIONARIO, SOLICITA_PONTO) VALUES (:K, :N, '1', 1000, 0, 0, 'N', 'N', :C, 'N')",
                        {{"K", k}, {"N", QString("FUNCIONARIO %1").arg(n)}, {"C", codigo(n)}});
             return QVariant(k);
         },
         "UPDATE FUNCIONARIO SET DEMITIDO = 'S' WHERE ID_FUNCIONARIO = :K",
         [](const QVariant& k) -> Salvar {
             const Funcionarios::Dados lido = Funcionarios::ler(k.toString());
             return [k, lido] {
                 Funcionarios::Dados d = lido;
                 d.insert("NOME", QStringLiteral("NOME NOVO"));
                 Funcionarios::alterar(k.toString(), d, lido);
             };
         },
         [](const QVariant& k) { Funcionarios::demitir(k.toString(), "FUNCIONARIO 1"); }, true},
        {"produto", "PRODUTO", "ID_PRODUTO",
         [](const QString&, int n, Database& db) {
             // The key comes from the generator, so the Chave1 passed to criar is ignored here.
             return QVariant(inserirComChave("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA) VALUES (:D, 10)", "ID_PRODUTO",
                                             {{"D", QString("MESA %1").arg(n)}}, db));
         },
         "UPDATE PRODUTO SET EXCLUIDO = 'S' WHERE ID_PRODUTO = :K",
         [](const QVariant& k) -> Salvar {
             // Nothing is read at opening. The save carries only the key and the new description.
             return [k] {
                 DadosProduto d;
                 d.descricao = "MESA NOVA";
                 Produtos::alterar(k.toInt(), d);
             };
         },
         [](const QVariant& k) { Produtos::excluir(k.toInt(), "MESA 1"); }},
        {"matéria-prima", "MATERIA", "ID_MATERIA",
         [](const QString&, int n, Database& db) {
             return QVariant(inserirComChave("INSERT INTO MATERIA (DESCRICAO, QTD_ESTOQUE, UN_MEDIDA) VALUES (:D, 5, 'MT')",
                                             "ID_MATERIA", {{"D", QString("TECIDO %1").arg(n)}}, db));
         },
         "INSERT INTO ANULACAO (ID_MATERIA) VALUES (:K)",
         [](const QVariant& k) -> Salvar {
             // The stock quantity read at opening is handed to alterar along with the new data.
             const std::optional<Money> lida = Materias::quantidadeEmEstoque(k.toInt());
             return [k, lida] { Materias::alterar(k.toInt(), {"TECIDO NOVO", Money::fromReais(5), "MT", Money()}, lida); };
         },
         [](const QVariant& k) { Materias::excluir(k.toInt(), "TECIDO 1"); }},
        {"cor", "COR", "ID_COR",
         [](const QString&, int n, Database& db) {
             return QVariant(inserirComChave("INSERT INTO COR (COR, SIGLA) VALUES (:D, 'S')", "ID_COR",
                                             {{"D", QString("AZUL %1").arg(n)}}, db));
         },
         "INSERT INTO ANULACAO (ID_COR) VALUES (:K)",
         [](const QVariant& k) -> Salvar {
             // The colour save, like the upholstery one, carries only the key and the new name and
             // initials.
             return [k] { RegistroCores::alterar(RegistroCores::Lado::Cor, k.toInt(), {"AZUL NOVO", "AN"}, {}, {}); };
         },
         [](const QVariant& k) { RegistroCores::excluir(RegistroCores::Lado::Cor, k.toInt(), "AZUL 1"); }},
        {"cor de estofado", "ESTOFADO", "ID_ESTOFADO",
         [](const QString&, int n, Database& db) {
             return QVariant(inserirComChave("INSERT INTO ESTOFADO (COR, SIGLA) VALUES (:D, 'S')", "ID_ESTOFADO",
                                             {{"D", QString("VELUDO %1").arg(n)}}, db));
         },
         "INSERT INTO ANULACAO (ID_ESTOFADO) VALUES (:K)",
         [](const QVariant& k) -> Salvar {
             return [k] { RegistroCores::alterar(RegistroCores::Lado::Estofado, k.toInt(), {"VELUDO NOVO", "VN"}, {}, {}); };
         },
         [](const QVariant& k) { RegistroCores::excluir(RegistroCores::Lado::Estofado, k.toInt(), "VELUDO 1"); }},
        {"conjunto", "CONJUNTO", "ID_CONJUNTO",
         [](const QString&, int n, Database& db) {
             return QVariant(inserirComChave("INSERT INTO CONJUNTO (DESCRICAO) VALUES (:D)", "ID_CONJUNTO",
                                             {{"D", QString("SALA %1").arg(n)}}, db));
         },
         "INSERT INTO ANULACAO (ID_CONJUNTO) VALUES (:K)",
         [](const QVariant& k) -> Salvar {
             return [k] { RegistroConjuntos::alterar(k.toInt(), {"SALA NOVA", Money(), Money(), 0, "0000", "II"}); };
         },
         [](const QVariant& k) { RegistroConjuntos::excluir(k.toInt(), "SALA 1"); }},
        {"usuário", "USUARIO", "ID_USUARIO",
         [](const QString&, int n, Database& db) {
             return QVariant(inserirComChave("INSERT INTO USUARIO (LOGIN) VALUES (:D)", "ID_USUARIO",
                                             {{"D", QString("JOAO%1").arg(n)}}, db));
         },
         "INSERT INTO ANULACAO (ID_USUARIO) VALUES (:K)",
         [](const QVariant& k) -> Salvar { return [k] { Usuarios::alterar(k.toInt(), "JOANA", std::nullopt); }; },
         [](const QVariant& k) { Usuarios::excluir(k.toInt(), "JOAO1"); }},
        {"permissões do usuário", "USUARIO", "ID_USUARIO",
         [](const QString&, int n, Database& db) {
             return QVariant(inserirComChave("INSERT INTO USUARIO (LOGIN) VALUES (:D)", "ID_USUARIO",
                                             {{"D", QString("JOAO%1").arg(n)}}, db));
         },
         "INSERT INTO ANULACAO (ID_USUARIO) VALUES (:K)",
         [](const QVariant& k) -> Salvar {
             // Grants every right. With an empty list deletion, this case and the cheque get only
             // the first two paths.
             return [k] {
                 Usuarios::Direitos d{};
                 d.fill(true);
                 Usuarios::gravarDireitos(k.toInt(), "JOAO1", d);
             };
         },
         {}},
        {"cheque", "CHEQUE", "COD_GERAL_CHEQUE",
         [](const QString&, int n, Database& db) {
             return QVariant(inserirComChave("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, VALOR, TIPO_CHEQUE) "
                                             "VALUES ('99', :N, 'BB', 50, 'E')",
                                             "COD_GERAL_CHEQUE", {{"N", n}}, db));
         },
         "UPDATE CHEQUE SET EXCLUIDO = 'S' WHERE COD_GERAL_CHEQUE = :K",
         [](const QVariant& k) -> Salvar {
             // Read when the editor opens. The save copies account, number and bank from it and
             // changes the value to 60.
             const std::optional<Cheques::Registro> lido = Cheques::ler(k.toInt());
             return [k, lido] {
                 Cheques::Cheque c;
                 c.conta = lido->conta;
                 c.numero = lido->numero;
                 c.banco = lido->banco;
                 c.valor = Money::fromReais(60);
                 c.tipo = u'E';
                 Cheques::alterar(k.toInt(), c);
             };
         },
         {}},
    };
    return c;
}

// The paths a row can take; escrita_data picks which of them apply to each register.
enum class Caminho {
    SemConcorrencia,   // nobody else: the save is written
    AlterarExcluido,   // deleted elsewhere between reading and saving
    ExcluirDeNovo,     // deleted elsewhere, then deleted here
    ExcluirRechaveado, // re-keyed elsewhere, then deleted here by the old key
    ChaveReaproveitada // re-keyed elsewhere and the old key given to a new record, then saved here
};

// Chave1 is the first record's key. Re-keying moves that record to Chave2, and the reuse path
// gives Chave1 to a new record with n = 2.
const QString Chave1 = QStringLiteral("111.444.777-35");
const QString Chave2 = QStringLiteral("529.982.247-25");

// Every row of the register's table and the bin, and the audit trail.
QStringList retrato(const Caso& c)
{
    // Rows ordered by the register's key column, then the recycle bin by its own key, then the
    // audit trail.
    return linhasDe(comNomes("SELECT * FROM %1 ORDER BY %2", {c.tabela, c.colunaChave}))
        + linhasDe("SELECT * FROM ANULACAO ORDER BY ID_ANULACAO") + logs();
}

void naOutraEstacao(const TestDatabase& t, const std::function<void(Database&)>& op)
{
    // Runs op on its own connection to the same database file and requires it to finish without
    // error.
    OutraEstacao b(t.path(), op);
    QVERIFY(b.terminar());
    QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
}

} // namespace

class TstEscritaPorChave : public QObject {
    Q_OBJECT
private slots:
    void init() { todosOsDireitos(); }

    void escrita_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<int>("caminho");
        for (int i = 0; i < casos().size(); ++i) {
            const Caso& c = casos()[i];
            // Every register gets the first two paths. A cheque ends with two rows, a product with
            // three (it has a list deletion), and a client with all five.
            const auto linha = [&](Caminho caminho, const char* nome) {
                QTest::newRow(qPrintable(c.nome + QStringLiteral(": ") + QString::fromUtf8(nome))) << i << int(caminho);
            };
            linha(Caminho::SemConcorrencia, "sem outra estação");
            linha(Caminho::AlterarExcluido, "alterado depois de excluído");
            if (c.excluir)
                linha(Caminho::ExcluirDeNovo, "excluído outra vez");
            if (c.chaveTexto) {
                linha(Caminho::ExcluirRechaveado, "excluído depois de mudar de chave");
                linha(Caminho::ChaveReaproveitada, "alterado com a chave dada a outro");
            }
        }
    }
    void escrita()
    {
        QFETCH(int, caso);
        QFETCH(int, caminho);
        const Caso& c = casos()[caso];
        TestDatabase t;
        ScriptedDialogs d;
        // Created in the test session. Registers with generated keys ignore Chave1.
        const QVariant chave = c.criar(Chave1, 1, Database::session());
        // The editor is read before any other workstation acts.
        const Salvar salvar = c.abrir(chave);
        const QVariant k = chave;
        const QString excluirLa = c.excluirLa;

        switch (Caminho(caminho)) {
        case Caminho::SemConcorrencia: {
            // Alone, the save must not be refused as a missing record and must add exactly one
            // audit row.
            const QStringList antes = logs();
            const QStringList texto = dito(salvar, d);
            QVERIFY2(!texto.contains(RegistroAusente::Texto), qPrintable(texto.join(u'|')));
            QCOMPARE(logs().size(), antes.size() + 1);
            return;
        }
        case Caminho::AlterarExcluido:
            // The same deletion as the next path. The paths differ only in what this workstation
            // then does: save, or delete again.
            naOutraEstacao(t, [&](Database& db) { executarEm(db, excluirLa, {{"K", k}}); });
            break;
        case Caminho::ExcluirDeNovo:
            naOutraEstacao(t, [&](Database& db) { executarEm(db, excluirLa, {{"K", k}}); });
            break;
        case Caminho::ExcluirRechaveado:
        case Caminho::ChaveReaproveitada:
            naOutraEstacao(t, [&](Database& db) {
                // Moves the record read from Chave1 to Chave2, so the old key no longer names it.
                executarEm(db, comNomes("UPDATE %1 SET %2 = :N WHERE %2 = :K", {c.tabela, c.colunaChave}),
                           {{"N", Chave2}, {"K", k}});
                // On the same connection, gives Chave1 to a new record numbered 2, so the old key
                // now names a record that was never read.
                if (Caminho(caminho) == Caminho::ChaveReaproveitada)
                    c.criar(Chave1, 2, db);
            });
            break;
        }
        // Taken after the other workstation's change, so the comparison catches only this
        // workstation's write.
        const QStringList antes = retrato(c);
        // The deletion paths run the list's deletion by the old key, and the others run the save
        // prepared at opening.
        const bool excluindo = Caminho(caminho) == Caminho::ExcluirDeNovo || Caminho(caminho) == Caminho::ExcluirRechaveado;
        const QStringList texto = dito(excluindo ? std::function<void()>([&] { c.excluir(chave); }) : salvar, d);
        // A second deletion is refused as already deleted. Every other path, including a save
        // against a reused key, is refused as a missing record.
        QCOMPARE(texto, QStringList{Caminho(caminho) == Caminho::ExcluirDeNovo ? RegistroJaExcluido::Texto
                                                                                : RegistroAusente::Texto});
        QCOMPARE(retrato(c), antes);
    }
};

QTEST_MAIN(TstEscritaPorChave)
#include "tst_escritaporchave.moc"
