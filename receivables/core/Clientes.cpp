/*
 * Keeps the customer register. It reads a customer into a column-to-value map and inserts one,
 * giving it the next four-digit code and retrying when another workstation takes the same code. It
 * alters a customer, carrying a changed key into every table that names it, and it soft-deletes
 * and recovers customers. Each write runs in its own Transaction, writes its log row inside it and
 * turns a primary-key violation into ChaveDuplicada. The list side builds SELECT text plus a
 * binder (ListQuery) by category or by free-text search, and consultar runs it.
 */
#include "Clientes.h"

#include "Anulacoes.h"
#include "Helpers.h"
#include "PesquisaTexto.h"
#include "Sessao.h"

namespace Clientes {

namespace {

// Columns written on alteration: the register keeps a customer's code and registering user.
bool mantidaNaAlteracao(const QString& coluna)
{
    // The UPDATE text in alterar has no :COD_CLIENTE or :USUARIO, so alterar skips these when
    // binding.
    return coluna == QLatin1String("COD_CLIENTE") || coluna == QLatin1String("USUARIO");
}

// Binds each value by its type. Money stays Money; an invalid QDate, such as an empty date box,
// becomes a typed NULL; a null or invalid variant becomes a string NULL; anything else, such as an
// int or bool, is bound as its text.
void ligar(Sql& q, const QString& nome, const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Money>()) {
        q.bind(nome, v.value<Money>());
    } else if (v.typeId() == QMetaType::QDate) {
        const QDate d = v.toDate();
        if (d.isValid())
            q.bind(nome, d);
        else
            q.bindNull(nome, QMetaType::QDate);
    } else if (v.isNull() || !v.isValid()) {
        q.bindNull(nome, QMetaType::QString);
    } else {
        q.bind(nome, v.toString());
    }
}

// Which constraint a refused write broke.
bool violou(const SqlError& e, const char* indice)
{
    // Tells which constraint failed only by finding its name in the server's message text,
    // ignoring case.
    return e.databaseText().contains(QLatin1String(indice), Qt::CaseInsensitive);
}

// Works as follows. If MAX is '0041', toInt gives 41 and the result is "0042". An empty table
// gives a NULL MAX, whose text fails toInt, so the result is "0001". A greatest code of '9999'
// gives "10000", which incluir refuses as CodigosEsgotados.
QString codigoSeguinte(Database& db)
{
    // Codes are four digits; anything an import left that isn't is not counted.
    Sql q(QStringLiteral("SELECT MAX(COD_CLIENTE) AS CODIGO FROM CLIENTE WHERE COD_CLIENTE <= '9999'"), db);
    q.exec();
    int maior = 0;
    if (q.next()) {
        bool ok = false;
        const int n = q.text("CODIGO").trimmed().toInt(&ok);
        if (ok)
            maior = n;
    }
    // Zero-pads to width 4; a wider number keeps all its digits.
    return QStringLiteral("%1").arg(maior + 1, 4, 10, QLatin1Char('0'));
}

const QString ColunasLista = QStringLiteral(
    "SELECT C.ID_CLIENTE, C.COD_CLIENTE, C.NOME, C.NOME_FANTASIA, C.CONTATO, C.FONE_1, C.EXCLUIDO, C.SPC, "
    "C.SITUACAO, C.TIPO_PESSOA FROM CLIENTE C ");

// SITUACAO <> 'A' is not true for a NULL SITUACAO, so a customer with no situation is in neither
// EmDia nor EmAtraso.
QString condicao(Categoria c)
{
    switch (c) {
    case Categoria::Todos: return QStringLiteral("C.EXCLUIDO = 'N'");
    case Categoria::Fisicas: return QStringLiteral("C.TIPO_PESSOA = 'F' AND C.EXCLUIDO = 'N'");
    case Categoria::Juridicas: return QStringLiteral("C.TIPO_PESSOA = 'J' AND C.EXCLUIDO = 'N'");
    case Categoria::EmDia: return QStringLiteral("C.SITUACAO <> 'A' AND C.EXCLUIDO = 'N'");
    case Categoria::EmAtraso: return QStringLiteral("C.SITUACAO = 'A' AND C.EXCLUIDO = 'N'");
    case Categoria::SPC: return QStringLiteral("C.SPC = 'S' AND C.EXCLUIDO = 'N'");
    case Categoria::Inativos: return QStringLiteral("C.EXCLUIDO = 'S'");
    case Categoria::SPCPeriodo:
        return QStringLiteral("C.SPC = 'S' AND C.INCLUSAO_SPC BETWEEN :DE AND :ATE AND C.EXCLUIDO = 'N'");
    case Categoria::Cobranca:
        // A customer with an open line due by the limit: one seek in the open lines kept by
        // customer and due date, so the list gives its rows as it walks the customers, in
        // their own order, whether most of them owe or few do. A debt balance is overdue
        // instalments rolled up: owed since its date.
        return QStringLiteral("C.EXCLUIDO = 'N' AND ((C.RESTANTE > 0 AND C.DATA_SALDO <= :LIMITE) "
                              "OR EXISTS (SELECT 1 FROM PARCELA_ABERTA P "
                              "WHERE P.ID_CLIENTE = C.ID_CLIENTE AND P.DATA_VENC <= :LIMITE))");
    // Busca has no fixed condition; lista builds its search condition itself.
    case Categoria::Busca: break;
    }
    return {};
}

} // namespace

const QStringList& colunasCadastro()
{
    // Built once, in the same order as the INSERT columns. RESTANTE and EXCLUIDO are not in the
    // list, so neither incluir nor alterar ever writes the debt balance or the deleted flag.
    static const QStringList c = {
        "TIPO_PESSOA", "DATA_CADASTRO", "ID_CLIENTE", "SPC", "RG_INSC_EST", "ORG_EXP", "DATA_EXPED", "NOME",
        "NOME_FANTASIA", "CONTATO", "LIMITE", "FOTO", "USUARIO", "ENDERECO", "COMPLEMENTO", "CIDADE", "ESTADO",
        "CEP", "FONE_1", "FONE_2", "FAX", "RAMAL", "DATA_NASCIMENTO", "NACIONALIDADE", "NATURALIDADE", "EST_CIVIL",
        "PAI", "MAE", "CONJUGE", "CPF_CONJUGE", "DATA_NASCIMENTO_CONJUGE", "PROFISSAO", "EMPRESA", "CARGO", "RENDA",
        "END_TRABALHO", "CASA_PROPRIA", "ALUGUEL", "ID_FUNCIONARIO", "OBSERVACAO", "COD_CLIENTE", "INCLUSAO_SPC",
        "RETIRADA_SPC", "REF_COM_1", "REF_COM_1_FONE", "REF_COM_2", "REF_COM_2_FONE", "REF_COM_3", "REF_COM_3_FONE",
        "REF_BANC_1", "REF_BANC_1_FONE", "REF_BANC_2", "REF_BANC_2_FONE", "AVAL_CLIENTE_LOJA", "AVAL",
        "AVAL_ENDERECO", "AVAL_BAIRRO", "AVAL_CIDADE", "AVAL_CPF", "AVAL_RG", "AVAL_ORG_EXP", "AVAL_PROFISSAO",
        "AVAL_FONE", "AVAL_EMPRESA", "AVAL_END_TRABALHO"};
    return c;
}

QString digitos(const QString& chave)
{
    return qev::TiraPontoTracoBarra(chave);
}

// Formats an 11-character key as 123.456.789-01 and a 14-character key as 12.345.678/0001-90; any
// other length comes back unchanged. Digits are assumed, not checked.
QString formatarChave(const QString& d)
{
    if (d.size() == 11)
        return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
    if (d.size() == 14)
        return d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
    return d;
}

// The code is only read here, not reserved: another workstation may take it first, and incluir
// works out its own code when it writes and returns that one.
QString proximoCodigo(Database& db)
{
    return codigoSeguinte(db);
}

bool existe(const QString& chave, Database& db)
{
    // Counts every row with the key, deleted customers included.
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM CLIENTE WHERE ID_CLIENTE = :K"), db);
    q.bind(QStringLiteral("K"), chave).exec();
    // COUNT always returns one row, so the result of next() needs no check.
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

// With no row it returns an empty Dados, which alterar treats as nothing read. LIMITE, RENDA,
// ALUGUEL and RESTANTE become Money, date and timestamp columns become QDate, and every other
// column becomes its text, or a null QVariant when NULL.
Dados ler(const QString& chave, Database& db)
{
    Sql q(QStringLiteral("SELECT * FROM CLIENTE WHERE ID_CLIENTE = :K"), db);
    q.bind(QStringLiteral("K"), chave).exec();
    Dados d;
    if (!q.next())
        return d;
    for (const QString& c : q.columns()) {
        const QVariant v = q.value(c);
        if (c == QLatin1String("LIMITE") || c == QLatin1String("RENDA") || c == QLatin1String("ALUGUEL")
            || c == QLatin1String("RESTANTE"))
            d.insert(c, QVariant::fromValue(q.money(c)));
        else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            d.insert(c, q.date(c));
        else
            d.insert(c, q.isNull(c) ? QVariant() : QVariant(q.text(c)));
    }
    return d;
}

// d is taken by value because the computed COD_CLIENTE is written into it before binding.
QString incluir(Dados d, Database& db)
{
    const QString chave = d.value(QStringLiteral("ID_CLIENTE")).toString();
    // Every column of colunasCadastro(), each bound by its own name.
    static const QString texto = QStringLiteral(
        "INSERT INTO CLIENTE (TIPO_PESSOA, DATA_CADASTRO, ID_CLIENTE, SPC, RG_INSC_EST, ORG_EXP, DATA_EXPED, "
        "NOME, NOME_FANTASIA, CONTATO, LIMITE, FOTO, USUARIO, ENDERECO, COMPLEMENTO, CIDADE, ESTADO, CEP, "
        "FONE_1, FONE_2, FAX, RAMAL, DATA_NASCIMENTO, NACIONALIDADE, NATURALIDADE, EST_CIVIL, PAI, MAE, "
        "CONJUGE, CPF_CONJUGE, DATA_NASCIMENTO_CONJUGE, PROFISSAO, EMPRESA, CARGO, RENDA, END_TRABALHO, "
        "CASA_PROPRIA, ALUGUEL, ID_FUNCIONARIO, OBSERVACAO, COD_CLIENTE, INCLUSAO_SPC, RETIRADA_SPC, "
        "REF_COM_1, REF_COM_1_FONE, REF_COM_2, REF_COM_2_FONE, REF_COM_3, REF_COM_3_FONE, REF_BANC_1, "
        "REF_BANC_1_FONE, REF_BANC_2, REF_BANC_2_FONE, AVAL_CLIENTE_LOJA, AVAL, AVAL_ENDERECO, AVAL_BAIRRO, "
        "AVAL_CIDADE, AVAL_CPF, AVAL_RG, AVAL_ORG_EXP, AVAL_PROFISSAO, AVAL_FONE, AVAL_EMPRESA, "
        "AVAL_END_TRABALHO) VALUES (:TIPO_PESSOA, :DATA_CADASTRO, :ID_CLIENTE, :SPC, :RG_INSC_EST, :ORG_EXP, "
        ":DATA_EXPED, :NOME, :NOME_FANTASIA, :CONTATO, :LIMITE, :FOTO, :USUARIO, :ENDERECO, :COMPLEMENTO, "
        ":CIDADE, :ESTADO, :CEP, :FONE_1, :FONE_2, :FAX, :RAMAL, :DATA_NASCIMENTO, :NACIONALIDADE, "
        ":NATURALIDADE, :EST_CIVIL, :PAI, :MAE, :CONJUGE, :CPF_CONJUGE, :DATA_NASCIMENTO_CONJUGE, :PROFISSAO, "
        ":EMPRESA, :CARGO, :RENDA, :END_TRABALHO, :CASA_PROPRIA, :ALUGUEL, :ID_FUNCIONARIO, :OBSERVACAO, "
        ":COD_CLIENTE, :INCLUSAO_SPC, :RETIRADA_SPC, :REF_COM_1, :REF_COM_1_FONE, :REF_COM_2, :REF_COM_2_FONE, "
        ":REF_COM_3, :REF_COM_3_FONE, :REF_BANC_1, :REF_BANC_1_FONE, :REF_BANC_2, :REF_BANC_2_FONE, "
        ":AVAL_CLIENTE_LOJA, :AVAL, :AVAL_ENDERECO, :AVAL_BAIRRO, :AVAL_CIDADE, :AVAL_CPF, :AVAL_RG, "
        ":AVAL_ORG_EXP, :AVAL_PROFISSAO, :AVAL_FONE, :AVAL_EMPRESA, :AVAL_END_TRABALHO)");

    // The code is the greatest plus one when the row is written. Codes are unique in the
    // table, so two workstations taking the same one at once can't both keep it: the one
    // refused takes the next.
    for (int tentativa = 0;; ++tentativa) {
        // Each attempt opens a new Transaction, and only a clash on the code's unique index loops
        // again: attempts 0 to 9, so ten in all, and then the error is rethrown.
        try {
            Transaction tx(db);
            // A duplicate inserted elsewhere after this check still fails on PK_CLIENTE, which the
            // catch also turns into ChaveDuplicada.
            if (existe(chave, db))
                throw ChaveDuplicada();
            const QString codigo = codigoSeguinte(db);
            if (codigo.size() > 4)
                throw CodigosEsgotados();
            // Overwrites any COD_CLIENTE the caller put in d.
            d.insert(QStringLiteral("COD_CLIENTE"), codigo);
            Sql q(texto, db);
            // A column missing from d gives an invalid QVariant, which ligar binds as NULL.
            for (const QString& c : colunasCadastro())
                ligar(q, c, d.value(c));
            q.exec();
            RegistrarLog(QStringLiteral("Incluiu Cliente de CPF / CNPJ -> ") + chave + QStringLiteral(" (")
                             + d.value(QStringLiteral("NOME")).toString() + u')',
                         db);
            // The log row is in the same transaction, so the insert is never committed without it.
            tx.commit();
            return codigo;
        } catch (const SqlError& e) {
            if (violou(e, "PK_CLIENTE"))
                throw ChaveDuplicada();
            if (!violou(e, "IX_CLIENTE_COD_CLIENTE") || tentativa >= 9)
                throw;
        }
    }
}

const Cadastro& cadastro()
{
    // Reads EXCLUIDO with WITH LOCK, so the row stays locked until this transaction ends.
    static const Cadastro c{QStringLiteral("SELECT EXCLUIDO AS EXCLUIDO FROM CLIENTE WHERE ID_CLIENTE = :K WITH LOCK"),
                            {}};
    return c;
}

void alterar(const QString& chaveAntiga, Dados d, const Dados& lido, Database& db)
{
    const QString chave = d.value(QStringLiteral("ID_CLIENTE")).toString();
    // Every column of colunasCadastro() but those kept on a change, each bound by its own name.
    static const QString texto = QStringLiteral(
        "UPDATE CLIENTE SET TIPO_PESSOA = :TIPO_PESSOA, DATA_CADASTRO = :DATA_CADASTRO, "
        "ID_CLIENTE = :ID_CLIENTE, SPC = :SPC, RG_INSC_EST = :RG_INSC_EST, ORG_EXP = :ORG_EXP, "
        "DATA_EXPED = :DATA_EXPED, NOME = :NOME, NOME_FANTASIA = :NOME_FANTASIA, CONTATO = :CONTATO, "
        "LIMITE = :LIMITE, FOTO = :FOTO, ENDERECO = :ENDERECO, COMPLEMENTO = :COMPLEMENTO, CIDADE = :CIDADE, "
        "ESTADO = :ESTADO, CEP = :CEP, FONE_1 = :FONE_1, FONE_2 = :FONE_2, FAX = :FAX, RAMAL = :RAMAL, "
        "DATA_NASCIMENTO = :DATA_NASCIMENTO, NACIONALIDADE = :NACIONALIDADE, NATURALIDADE = :NATURALIDADE, "
        "EST_CIVIL = :EST_CIVIL, PAI = :PAI, MAE = :MAE, CONJUGE = :CONJUGE, CPF_CONJUGE = :CPF_CONJUGE, "
        "DATA_NASCIMENTO_CONJUGE = :DATA_NASCIMENTO_CONJUGE, PROFISSAO = :PROFISSAO, EMPRESA = :EMPRESA, "
        "CARGO = :CARGO, RENDA = :RENDA, END_TRABALHO = :END_TRABALHO, CASA_PROPRIA = :CASA_PROPRIA, "
        "ALUGUEL = :ALUGUEL, ID_FUNCIONARIO = :ID_FUNCIONARIO, OBSERVACAO = :OBSERVACAO, "
        "INCLUSAO_SPC = :INCLUSAO_SPC, RETIRADA_SPC = :RETIRADA_SPC, REF_COM_1 = :REF_COM_1, "
        "REF_COM_1_FONE = :REF_COM_1_FONE, REF_COM_2 = :REF_COM_2, REF_COM_2_FONE = :REF_COM_2_FONE, "
        "REF_COM_3 = :REF_COM_3, REF_COM_3_FONE = :REF_COM_3_FONE, REF_BANC_1 = :REF_BANC_1, "
        "REF_BANC_1_FONE = :REF_BANC_1_FONE, REF_BANC_2 = :REF_BANC_2, REF_BANC_2_FONE = :REF_BANC_2_FONE, "
        "AVAL_CLIENTE_LOJA = :AVAL_CLIENTE_LOJA, AVAL = :AVAL, AVAL_ENDERECO = :AVAL_ENDERECO, "
        "AVAL_BAIRRO = :AVAL_BAIRRO, AVAL_CIDADE = :AVAL_CIDADE, AVAL_CPF = :AVAL_CPF, AVAL_RG = :AVAL_RG, "
        "AVAL_ORG_EXP = :AVAL_ORG_EXP, AVAL_PROFISSAO = :AVAL_PROFISSAO, AVAL_FONE = :AVAL_FONE, "
        "AVAL_EMPRESA = :AVAL_EMPRESA, AVAL_END_TRABALHO = :AVAL_END_TRABALHO WHERE ID_CLIENTE = :ANTIGA");
    try {
        Transaction tx(db);
        // Only the customer the screen opened, as it read it (its code tells it from another
        // customer given its old key meanwhile); one read among the inactive ones stays so.
        const bool lidoExcluido = lido.value(QStringLiteral("EXCLUIDO")).toString().trimmed() == QLatin1String("S");
        exigirRegistro(cadastro(), chaveAntiga, lidoExcluido ? Escrita::AlterarExcluido : Escrita::Alterar, db);
        // An empty lido skips the comparison, so only the key and the mode are checked.
        if (!lido.isEmpty())
            exigirComoLido(lido, ler(chaveAntiga, db), colunasCadastro() + QStringList{QStringLiteral("EXCLUIDO")});
        // The new key is checked only when it differs; a clash made at the same moment elsewhere
        // ends in the PK_CLIENTE catch below.
        if (chave != chaveAntiga && existe(chave, db))
            throw ChaveDuplicada();
        Sql q(texto, db);
        for (const QString& c : colunasCadastro())
            if (!mantidaNaAlteracao(c))
                ligar(q, c, d.value(c));
        // The customer re-keyed at another workstation meanwhile: nothing is written.
        q.bind(QStringLiteral("ANTIGA"), chaveAntiga).exec().exigirLinha();
        // The new key is carried into the other tables inside the same transaction, after the
        // customer row itself has changed.
        if (chave != chaveAntiga) {
            // Every row that names the customer follows the new key.
            static const char* const reChaves[] = {
                "UPDATE RECEBER SET ID_CLIENTE = :NOVA WHERE ID_CLIENTE = :ANTIGA",
                "UPDATE HISTORICO_CREDIARIO SET ID_CLIENTE = :NOVA WHERE ID_CLIENTE = :ANTIGA",
                "UPDATE CHEQUE SET ID_FORNECEDOR_CLIENTE = :NOVA WHERE ID_FORNECEDOR_CLIENTE = :ANTIGA "
                "AND COALESCE(TIPO_CHEQUE, 'R') <> 'E'",
                "UPDATE COBRANCA SET ID_CLIENTE = :NOVA WHERE ID_CLIENTE = :ANTIGA",
                "UPDATE PENDENCIA SET ID_CLIENTE = :NOVA WHERE ID_CLIENTE = :ANTIGA",
                "UPDATE ANULACAO SET ID_CLIENTE = :NOVA WHERE ID_CLIENTE = :ANTIGA",
                "UPDATE CLIENTE SET AVAL_CPF = :NOVA WHERE AVAL_CPF = :ANTIGA AND AVAL_CLIENTE_LOJA = 'S'",
            };
            // Each statement binds the same NOVA and ANTIGA.
            for (const char* t : reChaves)
                Sql(QString::fromLatin1(t), db).bind(QStringLiteral("NOVA"), chave).bind(QStringLiteral("ANTIGA"), chaveAntiga).exec();
        }
        RegistrarLog(QStringLiteral("Alterou Cliente de CPF / CNPJ -> ") + chave + QStringLiteral(" (")
                         + d.value(QStringLiteral("NOME")).toString() + u')',
                     db);
        tx.commit();
    } catch (const SqlError& e) {
        if (violou(e, "PK_CLIENTE"))
            throw ChaveDuplicada();
        throw;
    }
}

void excluir(const QString& chave, const QString& nome, const QString& motivo, Database& db)
{
    Transaction tx(db);
    // Re-keyed or already deleted (here or at another workstation): nothing is written.
    exigirRegistro(cadastro(), chave, Escrita::Excluir, db);
    // IS DISTINCT FROM treats a NULL EXCLUIDO as not deleted, so such a row is still deleted. A
    // row already 'S' is not touched, and exigirLinha then refuses.
    Sql(QStringLiteral("UPDATE CLIENTE SET EXCLUIDO = 'S', MOTIVO_CANCELAMENTO = :M WHERE ID_CLIENTE = :K "
                       "AND EXCLUIDO IS DISTINCT FROM 'S'"),
        db)
        .bind(QStringLiteral("M"), motivo).bind(QStringLiteral("K"), chave).exec().exigirLinha();
    RegistrarLog(QStringLiteral("Excluiu Cliente de CPF / CNPJ -> ") + chave + QStringLiteral(" (") + nome + u')', db);
    tx.commit();
}

void recuperar(const QString& chave, const QString& nome, Database& db)
{
    Transaction tx(db);
    // Matches only a deleted row, and exigirLinha refuses when none changed; MOTIVO_CANCELAMENTO
    // is left as it was.
    Sql(QStringLiteral("UPDATE CLIENTE SET EXCLUIDO = 'N' WHERE ID_CLIENTE = :K AND EXCLUIDO = 'S'"), db)
        .bind(QStringLiteral("K"), chave)
        .exec()
        .exigirLinha();
    RegistrarLog(QStringLiteral("Recuperou Cliente de CPF / CNPJ -> ") + chave + QStringLiteral(" (") + nome + u')', db);
    tx.commit();
}

// Checks in a fixed order: cancelled first, then SPC, then the situation. For example, excluido
// "S" and spc "S" give "CANCELADO", and an unknown situacao gives an empty text.
QString auxStatus(const QString& excluido, const QString& spc, const QString& situacao)
{
    if (excluido == QLatin1String("S"))
        return QStringLiteral("CANCELADO");
    if (spc == QLatin1String("S"))
        return QStringLiteral("SPC");
    if (situacao == QLatin1String("A"))
        return QStringLiteral("Atraso");
    if (situacao == QLatin1String("V"))
        return QStringLiteral("A Vencer");
    if (situacao == QLatin1String("O"))
        return QStringLiteral("OK");
    return {};
}

const QList<CampoBusca>& camposBusca()
{
    // Indexed by Selecao::campo; lista clamps the index into this list.
    static const QList<CampoBusca> c = {
        {QStringLiteral("Código"), QStringLiteral("COD_CLIENTE")},
        {QStringLiteral("Nome / Razão Social"), QStringLiteral("NOME")},
        {QStringLiteral("CPF / CNPJ"), QStringLiteral("ID_CLIENTE")},
        {QStringLiteral("R.G. / Insc. Estadual"), QStringLiteral("RG_INSC_EST")},
        {QStringLiteral("Nome Fantasia"), QStringLiteral("NOME_FANTASIA")},
        {QStringLiteral("Cidade"), QStringLiteral("CIDADE")},
        {QStringLiteral("Contato"), QStringLiteral("CONTATO")},
        {QStringLiteral("Telefone (1)"), QStringLiteral("FONE_1")},
        {QStringLiteral("Telefone (2)"), QStringLiteral("FONE_2")},
        {QStringLiteral("Fax"), QStringLiteral("FAX")},
        {QStringLiteral("Ramal"), QStringLiteral("RAMAL")},
        {QStringLiteral("Endereço"), QStringLiteral("ENDERECO")},
        {QStringLiteral("Bairro"), QStringLiteral("COMPLEMENTO")},
        {QStringLiteral("Estado"), QStringLiteral("ESTADO")},
        {QStringLiteral("CEP"), QStringLiteral("CEP")},
    };
    return c;
}

ListQuery lista(const Selecao& s, bool porNome)
{
    ListQuery q;
    q.select = ColunasLista;
    if (s.categoria == Categoria::Busca) {
        // An index out of range is clamped to the nearest end: -1 searches Código and 99 searches
        // CEP.
        const int campo = qBound(0, s.campo, int(camposBusca().size()) - 1);
        // The typed text is cut to TamanhoBusca characters before it is matched.
        const CondicaoSql busca = contemTexto(QStringLiteral("C.") + camposBusca()[campo].coluna,
                                              s.texto.left(TamanhoBusca), QStringLiteral("TEXTO"));
        q.select += QStringLiteral("WHERE ") + busca.texto;
        q.bind = [busca](Sql& sql) { busca.aplicar(sql); };
        porNome = true;
    } else {
        q.select += QStringLiteral("WHERE ") + condicao(s.categoria);
        if (s.categoria == Categoria::Todos)
            porNome = true;
        // The binders capture copies of the dates and the limit, because the ListQuery outlives s.
        if (s.categoria == Categoria::SPCPeriodo)
            q.bind = [de = s.de, ate = s.ate](Sql& sql) { sql.bind(QStringLiteral("DE"), de).bind(QStringLiteral("ATE"), ate); };
        else if (s.categoria == Categoria::Cobranca)
            q.bind = [limite = s.limite](Sql& sql) { sql.bind(QStringLiteral("LIMITE"), limite); };
    }
    // By name through its index, so the first page comes without sorting the register.
    if (porNome)
        q.order = QStringLiteral("C.NOME");
    return q;
}

Sql consultar(const Selecao& s, bool porNome, Database& db)
{
    const ListQuery l = lista(s, porNome);
    // The ORDER BY is added only when lista set an ordering.
    Sql q(l.order.isEmpty() ? l.select : l.select + QStringLiteral(" ORDER BY ") + l.order, db);
    if (l.bind)
        l.bind(q);
    q.exec();
    return q;
}

int contar(Categoria c, Database& db)
{
    // Uses the same condicao text that lista uses for the category.
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM CLIENTE C WHERE ") + condicao(c), db);
    q.exec();
    q.next();
    return q.integer(QStringLiteral("N"));
}

namespace {
// The given SELECT must name its columns CHAVE and NOME.
QList<Escolha> escolhas(const QString& texto, Database& db)
{
    Sql q(texto, db);
    q.exec();
    QList<Escolha> out;
    while (q.next())
        out.append({q.text(QStringLiteral("CHAVE")), q.text(QStringLiteral("NOME"))});
    return out;
}
} // namespace

QList<Escolha> vendedores(Database& db)
{
    // Only employees marked as representatives and not annulled, ordered by name.
    return escolhas(QStringLiteral("SELECT F.ID_FUNCIONARIO AS CHAVE, F.NOME FROM FUNCIONARIO F WHERE F.REPRESENTANTE = 'S' AND ")
                        + Anulacoes::naoAnulado("F.ID_FUNCIONARIO") + QStringLiteral(" ORDER BY F.NOME"),
                    db);
}

QString avalistas()
{
    // Returns the text only, with no ORDER BY; NOME is aliased as ORDEM.
    return QStringLiteral("SELECT C.ID_CLIENTE AS CHAVE, C.NOME AS ORDEM FROM CLIENTE C WHERE ")
        + Anulacoes::naoAnulado("C.ID_CLIENTE");
}

QString todosParaEscolha()
{
    // No filter at all: deleted and annulled customers are in it too.
    return QStringLiteral("SELECT ID_CLIENTE AS CHAVE, NOME AS ORDEM FROM CLIENTE");
}

// Sums, per customer, the open, counted store-credit lines due strictly before hoje, so a line due
// today is not included. Then it adds RESTANTE. For example, overdue lines of 100 and 50 with a
// RESTANTE of 30 give 180.
QHash<QString, Money> dividaAtrasada(const QDate& hoje, Database& db)
{
    Sql q(QStringLiteral("SELECT R.ID_CLIENTE, SUM(D.VALOR) AS VALOR FROM RECEBER_DETALHE D "
                         "JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                         "WHERE D.DATA_BAIXA IS NULL AND D.DATA_VENC < :HOJE AND D.CREDIARIO = 'S' "
                         "AND D.COMPUTAR = 'S' GROUP BY R.ID_CLIENTE"),
          db);
    q.bind(QStringLiteral("HOJE"), hoje).exec();
    QHash<QString, Money> out;
    while (q.next())
        out.insert(q.text(QStringLiteral("ID_CLIENTE")), q.money(QStringLiteral("VALOR")));
    // The instalments rolled into the debt balance are overdue debt still owed: the balance.
    Sql saldo(QStringLiteral("SELECT ID_CLIENTE, RESTANTE FROM CLIENTE WHERE RESTANTE > 0"), db);
    saldo.exec();
    while (saldo.next())
        out[saldo.text(QStringLiteral("ID_CLIENTE"))] += saldo.money(QStringLiteral("RESTANTE"));
    return out;
}

} // namespace Clientes
