/*
 * Reads and writes employee rows in FUNCIONARIO, and builds the queries for the employee list, the
 * pick lists and the financial history. Each write runs inside retryOnConflict with its own
 * Transaction and commits only after both the change and its RegistrarLog entry succeed, so a
 * thrown error keeps neither. ligar binds values per column by name and picks the type from the
 * column name (money, date, time or text). ler reads with the same rules and leaves out
 * SENHA_PONTO, which is stored only as a hash of the upper-cased password. A new employee gets a
 * four-digit code taken under a serialising lock. Dismissal only sets DEMITIDO to 'S'. A changed
 * CPF key is carried into every table listed in alterar.
 */
#include "Funcionarios.h"

#include "Anulacoes.h"
#include "Concurrency.h"
#include "Helpers.h"
#include "PasswordHash.h"
#include "Sessao.h"

#include <QTime>

namespace Funcionarios {

namespace {

// The time-clock password column: ler never returns it, and alterar writes it only when a new
// password is given.
const QString Senha = QStringLiteral("SENHA_PONTO");

bool ehDinheiro(const QString& c)
{
    return c == QLatin1String("SALARIO_BASE") || c == QLatin1String("COMISSAO") || c == QLatin1String("INSS");
}

bool ehData(const QString& c)
{
    return c == QLatin1String("DATA_ADMISSAO") || c == QLatin1String("ASS_CARTEIRA") || c == QLatin1String("DATA_DEMISSAO");
}

// Every TURNO_* and CARGA_HORARIA_* column is treated as a time.
bool ehHora(const QString& c)
{
    return c.startsWith(QLatin1String("TURNO_")) || c.startsWith(QLatin1String("CARGA_HORARIA_"));
}

// Binds v under the parameter nome with the type the column needs. Every call here passes the
// column name as both nome and coluna.
void ligar(Sql& q, const QString& nome, const QString& coluna, const QVariant& v)
{
    if (ehDinheiro(coluna)) {
        q.bind(nome, v.value<Money>());
    } else if (ehData(coluna)) {
        // An empty or invalid date is bound as a typed date NULL.
        const QDate d = v.toDate();
        if (d.isValid())
            q.bind(nome, d);
        else
            q.bindNull(nome, QMetaType::QDate);
    } else if (ehHora(coluna)) {
        // Seconds are kept and milliseconds dropped. An invalid or empty time is stored as
        // 00:00:00, never NULL, which matches ler reading a NULL time as midnight.
        const QTime t = v.toTime();
        q.bind(nome, t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : QTime(0, 0));
    } else {
        q.bind(nome, v.toString());
    }
}

// A violation is recognised by the index name appearing, in any letter case, in either the
// database text or the message.
bool violou(const SqlError& e, const char* indice)
{
    return e.databaseText().contains(QLatin1String(indice), Qt::CaseInsensitive)
           || e.message().contains(QLatin1String(indice), Qt::CaseInsensitive);
}

int maiorCodigo(Database& db)
{
    // Codes are four digits; anything else an import left is not counted.
    Sql q(QStringLiteral("SELECT MAX(COD_FUNCIONARIO) AS CODIGO FROM FUNCIONARIO "
                         "WHERE COD_FUNCIONARIO <= '9999' AND CHAR_LENGTH(COD_FUNCIONARIO) = 4"),
          db);
    q.exec();
    // MAX over no matching rows is NULL, and its text doesn't parse as a number, so the result is
    // 0 and the first code is 0001.
    if (!q.next())
        return 0;
    bool ok = false;
    const int n = q.text(QStringLiteral("CODIGO")).trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString comZeros(int n)
{
    // Left-pads with zeros to four digits, so 7 gives "0007". A five-digit number would come out
    // unpadded; incluir refuses n above 9999.
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

QString hashSenha(const QString& senha)
{
    // The password is upper-cased before hashing, so it is checked without regard to case.
    // senhaConfere upper-cases the typed password the same way.
    return PasswordHash::make(senha.toUpper());
}

} // namespace

const QStringList& colunasCadastro()
{
    // The columns the edit form fills. alterar binds every one of them, except SENHA_PONTO when no
    // new password is given. incluir adds COD_FUNCIONARIO and DEMITIDO, which it fills itself.
    static const QStringList c = {
        "NOME", "NOME_CRACHA", "ID_FUNCIONARIO", "FONE", "RG", "ENDERECO", "COMPLEMENTO", "CIDADE", "ESTADO", "CEP",
        "FONE_2", "AGENCIA", "CONTA", "SENHA_PONTO", "OBSERVACAO", "FUNCAO", "SOLICITA_PONTO", "SOLICITA_PONTO_SAB",
        "SOLICITA_PONTO_DOM", "TURNO_1_ENT", "TURNO_1_SAI", "TURNO_2_ENT", "TURNO_2_SAI", "TURNO_3_ENT", "TURNO_3_SAI",
        "CARGA_HORARIA_DIA", "CARGA_HORARIA_SAB", "CARGA_HORARIA_DOM", "FOTO", "CTPS", "SERIE", "INSS", "COMISSAO",
        "SALARIO_BASE", "REPRESENTANTE", "DATA_ADMISSAO", "ASS_CARTEIRA", "DATA_DEMISSAO", "MOTIVO_DEMISSAO", "PIS"};
    return c;
}

QString digitos(const QString& chave)
{
    // The key as stored: '.', '-' and '/' removed and outer spaces trimmed.
    return qev::TiraPontoTracoBarra(chave).trimmed();
}

QString proximoCodigo(Database& db)
{
    // Only a preview taken without the lock; incluir computes the code again inside its
    // transaction, so the code it assigns can differ.
    return comZeros(maiorCodigo(db) + 1);
}

bool existe(const QString& chave, Database& db)
{
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM FUNCIONARIO WHERE ID_FUNCIONARIO = :K"), db);
    q.bind(QStringLiteral("K"), chave).exec();
    // COUNT always yields one row, so the result of next() isn't checked.
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

Dados ler(const QString& chave, Database& db)
{
    Sql q(QStringLiteral("SELECT * FROM FUNCIONARIO WHERE ID_FUNCIONARIO = :K"), db);
    q.bind(QStringLiteral("K"), chave).exec();
    Dados d;
    // An unknown key gives an empty Dados; alterar skips its as-read comparison when lido is
    // empty.
    if (!q.next())
        return d;
    for (const QString& c : q.columns()) {
        if (c == Senha)
            continue;
        // Each column is typed by the same name rules ligar uses, so a value read here binds back
        // with the same type; a NULL time reads as midnight.
        if (ehDinheiro(c))
            d.insert(c, QVariant::fromValue(q.money(c)));
        else if (ehData(c))
            d.insert(c, q.date(c));
        else if (ehHora(c))
            d.insert(c, q.isNull(c) ? QTime(0, 0) : q.time(c));
        else
            d.insert(c, q.text(c));
    }
    return d;
}

QString incluir(Dados d, Database& db)
{
    const QString chave = d.value(QStringLiteral("ID_FUNCIONARIO")).toString();
    const QString senha = d.value(Senha).toString();
    // The form's columns plus the code and DEMITIDO, which are filled inside the transaction.
    QStringList colunas = colunasCadastro();
    colunas << QStringLiteral("COD_FUNCIONARIO") << QStringLiteral("DEMITIDO");
    // The columns above, each bound by its own name.
    static const QString texto = QStringLiteral(
        "INSERT INTO FUNCIONARIO (NOME, NOME_CRACHA, ID_FUNCIONARIO, FONE, RG, ENDERECO, COMPLEMENTO, CIDADE, "
        "ESTADO, CEP, FONE_2, AGENCIA, CONTA, SENHA_PONTO, OBSERVACAO, FUNCAO, SOLICITA_PONTO, "
        "SOLICITA_PONTO_SAB, SOLICITA_PONTO_DOM, TURNO_1_ENT, TURNO_1_SAI, TURNO_2_ENT, TURNO_2_SAI, "
        "TURNO_3_ENT, TURNO_3_SAI, CARGA_HORARIA_DIA, CARGA_HORARIA_SAB, CARGA_HORARIA_DOM, FOTO, CTPS, SERIE, "
        "INSS, COMISSAO, SALARIO_BASE, REPRESENTANTE, DATA_ADMISSAO, ASS_CARTEIRA, DATA_DEMISSAO, "
        "MOTIVO_DEMISSAO, PIS, COD_FUNCIONARIO, DEMITIDO) VALUES (:NOME, :NOME_CRACHA, :ID_FUNCIONARIO, :FONE, "
        ":RG, :ENDERECO, :COMPLEMENTO, :CIDADE, :ESTADO, :CEP, :FONE_2, :AGENCIA, :CONTA, :SENHA_PONTO, "
        ":OBSERVACAO, :FUNCAO, :SOLICITA_PONTO, :SOLICITA_PONTO_SAB, :SOLICITA_PONTO_DOM, :TURNO_1_ENT, "
        ":TURNO_1_SAI, :TURNO_2_ENT, :TURNO_2_SAI, :TURNO_3_ENT, :TURNO_3_SAI, :CARGA_HORARIA_DIA, "
        ":CARGA_HORARIA_SAB, :CARGA_HORARIA_DOM, :FOTO, :CTPS, :SERIE, :INSS, :COMISSAO, :SALARIO_BASE, "
        ":REPRESENTANTE, :DATA_ADMISSAO, :ASS_CARTEIRA, :DATA_DEMISSAO, :MOTIVO_DEMISSAO, :PIS, "
        ":COD_FUNCIONARIO, :DEMITIDO)");
    try {
        // The body may run more than once on a conflict. It re-inserts the computed fields into d
        // on each attempt and hashes the plain text held in senha, so a retry never hashes a hash.
        return retryOnConflict(QStringLiteral("O funcionário não foi cadastrado"), [&] {
            Transaction tx(db);
            // One workstation at a time takes a code: the greatest plus one under this lock.
            serializeCheck(QStringLiteral("FUNCIONARIO.COD_FUNCIONARIO"), db);
            // Checked after the lock. A row added meanwhile still ends as the PK_FUNCIONARIO
            // violation caught below.
            if (existe(chave, db))
                throw ChaveDuplicada();
            const int n = maiorCodigo(db) + 1;
            // Codes stop at 9999 because maiorCodigo only counts four-character codes.
            if (n > 9999)
                throw CodigosEsgotados();
            const QString codigo = comZeros(n);
            d.insert(QStringLiteral("COD_FUNCIONARIO"), codigo);
            d.insert(QStringLiteral("DEMITIDO"), QStringLiteral("N"));
            // An empty password stays empty, and senhaConfere refuses an empty stored value, so
            // such an employee never passes the password check.
            d.insert(Senha, senha.isEmpty() ? QString() : hashSenha(senha));
            Sql q(texto, db);
            for (const QString& c : colunas)
                ligar(q, c, c, d.value(c));
            q.exec();
            // The log entry is written in the same transaction, so it is rolled back together with
            // the insert.
            RegistrarLog(QStringLiteral("Incluiu Funcionário de CPF -> ") + chave + QStringLiteral(" (")
                             + d.value(QStringLiteral("NOME")).toString() + u')',
                         db);
            tx.commit();
            return codigo;
        }, db);
    } catch (const SqlError& e) {
        // A violation naming PK_FUNCIONARIO becomes ChaveDuplicada, the same error existe() leads
        // to; any other SQL error propagates unchanged.
        if (violou(e, "PK_FUNCIONARIO"))
            throw ChaveDuplicada();
        throw;
    }
}

const Cadastro& cadastro()
{
    // Used by exigirRegistro: it reads DEMITIDO as EXCLUIDO and locks the employee's row for the
    // rest of the transaction.
    static const Cadastro c{QStringLiteral("SELECT DEMITIDO AS EXCLUIDO FROM FUNCIONARIO WHERE ID_FUNCIONARIO = :K WITH LOCK"),
                            {}};
    return c;
}

void alterar(const QString& chaveAntiga, Dados d, const Dados& lido, Database& db)
{
    // The new key comes from d, while chaveAntiga picks the row, so a corrected CPF re-keys the
    // employee.
    const QString chave = d.value(QStringLiteral("ID_FUNCIONARIO")).toString();
    const QString senha = d.value(Senha).toString();
    // Every column of colunasCadastro(), each bound by its own name; an empty password box
    // keeps the stored password.
    static const QString comSenha = QStringLiteral(
        "UPDATE FUNCIONARIO SET NOME = :NOME, NOME_CRACHA = :NOME_CRACHA, ID_FUNCIONARIO = :ID_FUNCIONARIO, "
        "FONE = :FONE, RG = :RG, ENDERECO = :ENDERECO, COMPLEMENTO = :COMPLEMENTO, CIDADE = :CIDADE, "
        "ESTADO = :ESTADO, CEP = :CEP, FONE_2 = :FONE_2, AGENCIA = :AGENCIA, CONTA = :CONTA, "
        "SENHA_PONTO = :SENHA_PONTO, OBSERVACAO = :OBSERVACAO, FUNCAO = :FUNCAO, "
        "SOLICITA_PONTO = :SOLICITA_PONTO, SOLICITA_PONTO_SAB = :SOLICITA_PONTO_SAB, "
        "SOLICITA_PONTO_DOM = :SOLICITA_PONTO_DOM, TURNO_1_ENT = :TURNO_1_ENT, TURNO_1_SAI = :TURNO_1_SAI, "
        "TURNO_2_ENT = :TURNO_2_ENT, TURNO_2_SAI = :TURNO_2_SAI, TURNO_3_ENT = :TURNO_3_ENT, "
        "TURNO_3_SAI = :TURNO_3_SAI, CARGA_HORARIA_DIA = :CARGA_HORARIA_DIA, "
        "CARGA_HORARIA_SAB = :CARGA_HORARIA_SAB, CARGA_HORARIA_DOM = :CARGA_HORARIA_DOM, FOTO = :FOTO, "
        "CTPS = :CTPS, SERIE = :SERIE, INSS = :INSS, COMISSAO = :COMISSAO, SALARIO_BASE = :SALARIO_BASE, "
        "REPRESENTANTE = :REPRESENTANTE, DATA_ADMISSAO = :DATA_ADMISSAO, ASS_CARTEIRA = :ASS_CARTEIRA, "
        "DATA_DEMISSAO = :DATA_DEMISSAO, MOTIVO_DEMISSAO = :MOTIVO_DEMISSAO, "
        "PIS = :PIS WHERE ID_FUNCIONARIO = :ANTIGA");
    static const QString semSenha = QStringLiteral(
        "UPDATE FUNCIONARIO SET NOME = :NOME, NOME_CRACHA = :NOME_CRACHA, ID_FUNCIONARIO = :ID_FUNCIONARIO, "
        "FONE = :FONE, RG = :RG, ENDERECO = :ENDERECO, COMPLEMENTO = :COMPLEMENTO, CIDADE = :CIDADE, "
        "ESTADO = :ESTADO, CEP = :CEP, FONE_2 = :FONE_2, AGENCIA = :AGENCIA, CONTA = :CONTA, "
        "OBSERVACAO = :OBSERVACAO, FUNCAO = :FUNCAO, SOLICITA_PONTO = :SOLICITA_PONTO, "
        "SOLICITA_PONTO_SAB = :SOLICITA_PONTO_SAB, SOLICITA_PONTO_DOM = :SOLICITA_PONTO_DOM, "
        "TURNO_1_ENT = :TURNO_1_ENT, TURNO_1_SAI = :TURNO_1_SAI, TURNO_2_ENT = :TURNO_2_ENT, "
        "TURNO_2_SAI = :TURNO_2_SAI, TURNO_3_ENT = :TURNO_3_ENT, TURNO_3_SAI = :TURNO_3_SAI, "
        "CARGA_HORARIA_DIA = :CARGA_HORARIA_DIA, CARGA_HORARIA_SAB = :CARGA_HORARIA_SAB, "
        "CARGA_HORARIA_DOM = :CARGA_HORARIA_DOM, FOTO = :FOTO, CTPS = :CTPS, SERIE = :SERIE, INSS = :INSS, "
        "COMISSAO = :COMISSAO, SALARIO_BASE = :SALARIO_BASE, REPRESENTANTE = :REPRESENTANTE, "
        "DATA_ADMISSAO = :DATA_ADMISSAO, ASS_CARTEIRA = :ASS_CARTEIRA, DATA_DEMISSAO = :DATA_DEMISSAO, "
        "MOTIVO_DEMISSAO = :MOTIVO_DEMISSAO, PIS = :PIS WHERE ID_FUNCIONARIO = :ANTIGA");
    // Hashed once, before the retry loop, so each attempt binds the same hash.
    if (!senha.isEmpty())
        d.insert(Senha, hashSenha(senha));
    try {
        retryOnConflict(QStringLiteral("O funcionário não foi alterado"), [&] {
            Transaction tx(db);
            // Only the employee the screen opened, as it read it; one read dismissed stays so.
            const bool lidoDemitido = lido.value(QStringLiteral("DEMITIDO")).toString().trimmed() == QLatin1String("S");
            exigirRegistro(cadastro(), chaveAntiga, lidoDemitido ? Escrita::AlterarExcluido : Escrita::Alterar, db);
            // Hands exigirComoLido the row as read now and the row the screen read, compared over
            // the form columns and DEMITIDO.
            if (!lido.isEmpty())
                exigirComoLido(lido, ler(chaveAntiga, db), colunasCadastro() + QStringList{QStringLiteral("DEMITIDO")});
            // A different key that is already taken is refused before anything is written. An
            // unchanged key isn't looked up.
            if (chave != chaveAntiga && existe(chave, db))
                throw ChaveDuplicada();
            Sql q(senha.isEmpty() ? semSenha : comSenha, db);
            // SENHA_PONTO is left unbound with semSenha, because that text has no :SENHA_PONTO
            // parameter.
            for (const QString& c : colunasCadastro())
                if (c != Senha || !senha.isEmpty())
                    ligar(q, c, c, d.value(c));
            // Re-keyed at another workstation meanwhile: nothing is written.
            q.bind(QStringLiteral("ANTIGA"), chaveAntiga).exec().exigirLinha();
            // Runs only when the key changed, after the employee's own row was updated.
            if (chave != chaveAntiga) {
                // Every row that names the employee follows the new key.
                static const char* const reChaves[] = {
                    "UPDATE FUNCIONARIO_PAGAMENTO SET ID_FUNCIONARIO_PAGAMENTO = :NOVA WHERE ID_FUNCIONARIO_PAGAMENTO = :ANTIGA",
                    "UPDATE PONTO SET ID_FUNCIONARIO = :NOVA WHERE ID_FUNCIONARIO = :ANTIGA",
                    "UPDATE PEDIDO SET ID_FUNCIONARIO = :NOVA WHERE ID_FUNCIONARIO = :ANTIGA",
                    "UPDATE NOVOPEDIDO SET ID_FUNCIONARIO = :NOVA WHERE ID_FUNCIONARIO = :ANTIGA",
                    "UPDATE CLIENTE SET ID_FUNCIONARIO = :NOVA WHERE ID_FUNCIONARIO = :ANTIGA",
                    "UPDATE CELULA SET ID_FUNCIONARIO = :NOVA WHERE ID_FUNCIONARIO = :ANTIGA",
                    "UPDATE ANULACAO SET ID_FUNCIONARIO = :NOVA WHERE ID_FUNCIONARIO = :ANTIGA",
                };
                // Each table is updated inside the same transaction, so a failure anywhere leaves
                // every key as it was.
                for (const char* t : reChaves)
                    Sql(QString::fromLatin1(t), db)
                        .bind(QStringLiteral("NOVA"), chave)
                        .bind(QStringLiteral("ANTIGA"), chaveAntiga)
                        .exec();
            }
            RegistrarLog(QStringLiteral("Alterou Funcionário de CPF -> ") + chave + QStringLiteral(" (")
                             + d.value(QStringLiteral("NOME")).toString() + u')',
                         db);
            tx.commit();
        }, db);
    } catch (const SqlError& e) {
        if (violou(e, "PK_FUNCIONARIO"))
            throw ChaveDuplicada();
        throw;
    }
}

bool demitir(const QString& chave, const QString& nome, Database& db)
{
    // Padrao can't be dismissed: the function returns false without touching the database.
    if (chave == Padrao)
        return false;
    return retryOnConflict(QStringLiteral("O funcionário não foi excluído"), [&] {
        Transaction tx(db);
        // Excluir mode against the locked row. exigirLinha then requires the update to hit a row.
        exigirRegistro(cadastro(), chave, Escrita::Excluir, db);
        Sql(QStringLiteral("UPDATE FUNCIONARIO SET DEMITIDO = 'S' WHERE ID_FUNCIONARIO = :K"), db)
            .bind(QStringLiteral("K"), chave)
            .exec()
            .exigirLinha();
        RegistrarLog(QStringLiteral("Excluiu Funcionário de CPF -> ") + chave + QStringLiteral(" (") + nome + u')', db);
        tx.commit();
        // true is returned only after the commit; errors propagate out of retryOnConflict.
        return true;
    }, db);
}

bool senhaConfere(const QString& chave, const QString& senha, Database& db)
{
    Sql q(QStringLiteral("SELECT SENHA_PONTO FROM FUNCIONARIO WHERE ID_FUNCIONARIO = :K"), db);
    q.bind(QStringLiteral("K"), chave).exec();
    if (!q.next())
        return false;
    const QString guardada = q.text(Senha);
    // With no stored hash the check always fails, whatever is typed. Otherwise the typed text is
    // upper-cased, as hashSenha did, before it is verified.
    return !guardada.isEmpty() && PasswordHash::verify(senha.toUpper(), guardada);
}

// ---- the list

const QList<CampoBusca>& camposBusca()
{
    // Indexed by lista's campo. The three entries flagged true (SALARIO_BASE, INSS, COMISSAO) are
    // matched as exact amounts, and the rest as contained text.
    static const QList<CampoBusca> c = {
        {"Nome", "rbNome", "NOME"},
        {"CPF", "rbCPF", "ID_FUNCIONARIO"},
        {"R.G.", "rbRG", "RG"},
        {"CTPS", "rbCTPS", "CTPS"},
        {"Série", "rbSerie", "SERIE"},
        {"Salário Base R$", "rbSalario", "SALARIO_BASE", true},
        {"Desconto INSS (%)", "rbInss", "INSS", true},
        {"Comissão (%)", "rbComissao", "COMISSAO", true},
        {"Telefone (1)", "rbFone1", "FONE"},
        {"Telefone (2)", "rbFone2", "FONE_2"},
        {"Endereço", "rbEndereco", "ENDERECO"},
        {"Bairro", "rbBairro", "COMPLEMENTO"},
        {"Cidade", "rbCidade", "CIDADE"},
        {"Estado", "rbEstado", "ESTADO"},
        {"Cep", "rbCep", "CEP"},
        {"Agência", "rbAgencia", "AGENCIA"},
        {"Núm. Conta", "rbConta", "CONTA"},
    };
    return c;
}

ListQuery lista(bool demitidos, int campo, const QString& texto)
{
    ListQuery q;
    q.select = QStringLiteral(
        "SELECT F.ID_FUNCIONARIO, F.NOME, F.RG, F.CTPS, F.SERIE, F.REPRESENTANTE, F.SALARIO_BASE, F.INSS, F.COMISSAO, "
        "F.FONE, F.FONE_2, F.AGENCIA, F.CONTA, F.ENDERECO, F.COMPLEMENTO, F.CIDADE, F.ESTADO, F.CEP, F.OBSERVACAO, "
        "F.COD_FUNCIONARIO FROM FUNCIONARIO F WHERE F.DEMITIDO = :DEMIT");
    q.order = QStringLiteral("F.NOME, F.ID_FUNCIONARIO");
    const QString demit = demitidos ? QStringLiteral("S") : QStringLiteral("N");
    // An out-of-range field or empty text lists every employee with the chosen DEMITIDO value,
    // without any further filter.
    if (campo < 0 || campo >= camposBusca().size() || texto.isEmpty()) {
        q.bind = [demit](Sql& s) { s.bind(QStringLiteral("DEMIT"), demit); };
        return q;
    }
    const CampoBusca& c = camposBusca()[campo];
    if (c.dinheiro) {
        const std::optional<Money> v = Money::parse(texto);
        // Text that isn't an amount throws std::invalid_argument rather than listing everything.
        if (!v)
            throw std::invalid_argument("not an amount");
        // The column name comes from the table above, never from the search text; only the amount
        // is bound.
        q.select += QStringLiteral(" AND F.") + c.coluna + QStringLiteral(" = :VALOR");
        const Money valor = *v;
        q.bind = [demit, valor](Sql& s) { s.bind(QStringLiteral("DEMIT"), demit).bind(QStringLiteral("VALOR"), valor); };
        return q;
    }
    // Text columns go through contemTexto with at most TamanhoBusca characters of the search text.
    const CondicaoSql cond = contemTexto(QStringLiteral("F.") + c.coluna, texto.left(TamanhoBusca));
    q.select += QStringLiteral(" AND ") + cond.texto;
    // Captures by value, because the bind runs later, when the returned ListQuery is executed.
    q.bind = [demit, cond](Sql& s) {
        s.bind(QStringLiteral("DEMIT"), demit);
        cond.aplicar(s);
    };
    return q;
}

// ---- pick lists

namespace {
QList<Escolha> escolhas(Sql& q)
{
    q.exec();
    QList<Escolha> out;
    // Column 0 is the key and column 1 the name, as both SELECTs below list them.
    while (q.next())
        out.append({q.text(0), q.text(1)});
    return out;
}
} // namespace

QList<Escolha> ativos(bool comPadrao, Database& db)
{
    // :COM = 1 switches off the exclusion of Padrao, so with comPadrao true every active employee
    // is listed.
    Sql q(QStringLiteral("SELECT F.ID_FUNCIONARIO, F.NOME FROM FUNCIONARIO F WHERE F.DEMITIDO = 'N' AND "
                         "(F.ID_FUNCIONARIO <> :PADRAO OR :COM = 1) ORDER BY F.NOME, F.ID_FUNCIONARIO"),
          db);
    q.bind(QStringLiteral("PADRAO"), Padrao).bind(QStringLiteral("COM"), comPadrao ? 1 : 0);
    return escolhas(q);
}

QList<Escolha> vendedoresAtivos(Database& db)
{
    // Active representatives only, and only those that Anulacoes::naoAnulado admits.
    Sql q(QStringLiteral("SELECT F.ID_FUNCIONARIO, F.NOME FROM FUNCIONARIO F WHERE F.DEMITIDO = 'N' AND "
                         "F.REPRESENTANTE = 'S' AND ")
              + Anulacoes::naoAnulado("F.ID_FUNCIONARIO") + QStringLiteral(" ORDER BY F.NOME, F.ID_FUNCIONARIO"),
          db);
    return escolhas(q);
}

// ---- the financial history

Sql historico(const QString& chave, Database& db)
{
    // Payments whose own code and linked order both pass the Anulacoes filters, ordered by due
    // date, then payment date, then code.
    Sql q(QStringLiteral("SELECT FP.COD_GERAL_F_P, FP.ID_FUNCIONARIO_PAGAMENTO, FP.DATA_VENC, FP.TIPO, FP.DESCRICAO, "
                         "FP.VALOR, FP.DATA_PAG, FP.ID_PEDIDO, F.NOME, F.SALARIO_BASE, F.REPRESENTANTE, F.COMISSAO, F.INSS "
                         "FROM FUNCIONARIO_PAGAMENTO FP JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = FP.ID_FUNCIONARIO_PAGAMENTO "
                         "WHERE F.ID_FUNCIONARIO = :FUNC AND ")
              + Anulacoes::naoAnulado("FP.COD_GERAL_F_P") + QStringLiteral(" AND ")
              + Anulacoes::vinculoNaoAnulado("FP.ID_PEDIDO")
              + QStringLiteral(" ORDER BY FP.DATA_VENC, FP.DATA_PAG, FP.COD_GERAL_F_P"),
          db);
    // Executed before it is returned, so the caller only steps through it with next().
    q.bind(QStringLiteral("FUNC"), chave).exec();
    return q;
}

Totais totaisHistorico(const QString& chave, Database& db)
{
    // Signed sums split by whether DATA_PAG is set: '+' rows add and '-' rows subtract, and any
    // other TIPO counts as 0. For example, an unpaid +100 and an unpaid -30 give A_PAGAR 70 and
    // PAGO 0.
    Sql q(QStringLiteral("SELECT "
                         "SUM(CASE WHEN FP.DATA_PAG IS NULL AND FP.TIPO = '+' THEN FP.VALOR "
                         "         WHEN FP.DATA_PAG IS NULL AND FP.TIPO = '-' THEN -FP.VALOR ELSE 0 END) AS A_PAGAR, "
                         "SUM(CASE WHEN FP.DATA_PAG IS NOT NULL AND FP.TIPO = '+' THEN FP.VALOR "
                         "         WHEN FP.DATA_PAG IS NOT NULL AND FP.TIPO = '-' THEN -FP.VALOR ELSE 0 END) AS PAGO "
                         "FROM FUNCIONARIO_PAGAMENTO FP WHERE FP.ID_FUNCIONARIO_PAGAMENTO = :FUNC AND ")
              + Anulacoes::naoAnulado("FP.COD_GERAL_F_P") + QStringLiteral(" AND ")
              + Anulacoes::vinculoNaoAnulado("FP.ID_PEDIDO"),
          db);
    q.bind(QStringLiteral("FUNC"), chave).exec();
    Totais t;
    if (q.next()) {
        t.aPagar = q.money(QStringLiteral("A_PAGAR"));
        t.pago = q.money(QStringLiteral("PAGO"));
    }
    return t;
}

} // namespace Funcionarios
