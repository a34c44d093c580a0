/*
 * Supports the parameters screen. colunas() lists each PARAMETROS column with its kind, and
 * carregar reads the row into a Linha according to those kinds. The screen edits the Linha, and
 * salvar writes back the columns of colunasGravadas in one UPDATE, together with a log entry,
 * inside a transaction. After a save, aplicarParametrosSalvos reloads the shared tParametros cache
 * and then runs the hook set with aoSalvarParametros. Linha keeps numbers as Money units, flags as
 * "S"/"N" text and times as QTime, keyed by upper-cased name. An absent key stands for a null
 * column.
 */
#include "ParametrosEdicao.h"
#include "Anulacoes.h"

#include "Helpers.h"
#include "PasswordHash.h"
#include "Sessao.h"
#include "ValidaDocumentos.h"

namespace ParametrosEdicao {

namespace {

std::function<void()>& gancho()
{
    // Holds one hook, empty until aoSalvarParametros sets it. Setting it again replaces the
    // earlier hook.
    static std::function<void()> f;
    return f;
}

} // namespace

const QList<Coluna>& colunas()
{
    using T = Tipo;
    // The kind chosen here decides how carregar reads the column and how salvar binds it. Sistema
    // columns are read but never written, because colunasGravadas holds every other column of this
    // list and none of the Sistema ones.
    static const QList<Coluna> c = {
        {"ID_PARAMETROS", T::Sistema},
        {"EMPRESA", T::Texto},
        {"CNPJ", T::Texto},
        {"MUNICIPIO", T::Texto},
        {"ENDERECO", T::Texto},
        {"ESTADO", T::Texto},
        {"FONE1", T::Texto},
        {"FONE2", T::Texto},
        {"LOGO", T::Texto},
        {"VERIF_AUTO", T::Flag},
        {"VERIF_CPF_CNPJ", T::Flag},
        {"UTILIZA_GAVETA", T::Flag},
        {"UTILIZA_CUPOM", T::Flag},
        {"VERIF_IE", T::Flag},
        {"NOME_FANTASIA", T::Texto},
        {"LOGORELLARGO", T::Flag},
        {"DATAFOLHAPAG", T::Inteiro},
        {"IMPRESSAOLARGURA", T::Numero},
        {"IMPRESSAOCOMPRIMENTO", T::Numero},
        {"CALCULOPRAZO", T::Flag},
        {"EMAIL", T::Texto},
        {"LINHA_EXTRA", T::Flag},
        {"UTILIZA_FISCAL", T::Flag},
        {"PERC_ROY", T::Numero},
        {"MODELO_IMG", T::Texto},
        {"FECHA_SENHA", T::Flag},
        {"SENHA_FECHAR", T::Senha},
        {"LOGO_PRINCIPAL", T::Flag},
        {"HINTBALAO", T::Flag},
        {"FOTO_PONTO", T::Flag},
        {"TOLERANCIA_PONTO", T::Hora},
        {"TOLERANCIA_ATRASO", T::Hora},
        {"TAXA_JUROS", T::Numero},
        {"MULTA_ATRASO", T::Numero},
        {"UTILIZAR_PRODUCAO", T::Flag},
        {"RETIRADA_AUTO", T::Flag},
        {"USAR_TALAO", T::Flag},
        {"JUROS_VENDA", T::Numero},
        {"ACESSO_ESPECIAL", T::Senha},
        {"SALDO_DEVEDOR_AUTOMATICO", T::Flag},
        {"USAR_ACESSO_ESPECIAL", T::Flag},
        {"IMPRIMIR_NOTA_VENDA", T::Flag},
        {"PONTO_DEFINIDO", T::Flag},
        {"INFORMACOES", T::Memo},
        {"IMPRIMIR_COMPROVANTES", T::Flag},
        {"IMPRIMIR_2COMPROVANTES", T::Flag},
        {"LARGURA2", T::Numero},
        {"COMPRIMENTO2", T::Numero},
        {"CHEQUE_CREDIARIO", T::Flag},
        {"CONTROLE_FISCAL", T::Flag},
        {"ALIQUOTA_PADRAO", T::Texto},
        {"COBRANCA_PADRAO", T::Memo},
        {"CAIXA_COM_CREDIARIO", T::Flag},
        {"PADRAO_CNPJ", T::Flag},
        {"PADRAO_DIREITOS", T::Texto},
        {"PERGUNTAR_COMPROVANTES", T::Flag},
        {"INTERVALO_PONTO", T::Flag},
        {"APENAS_ESTOQUE_GERAL", T::Flag},
        {"NOME_FANTASIA_CLIENTE", T::Flag},
        {"INVERTER_RAZAO_FANTASIA", T::Flag},
        {"TRAVAR_COMISSAO", T::Flag},
        {"REL_PONTO_FUNCIONARIO", T::Flag},
        {"SCRIPT", T::Sistema},
        {"UNIDADES_CAIXA", T::Flag},
        {"SLOGAN", T::Texto},
        {"LOGO_LARGO", T::Flag},
        {"FECHA_APOS_IMPRIMIR", T::Flag},
        {"OPCAO_IMPRIMIR_CAIXA", T::Flag},
        {"TRAVAR_ESTOQUE", T::Flag},
        {"AVISO_CLIENTES", T::Inteiro},
        {"LIMITE_DESCONTO", T::Numero},
        {"PADRAO_PARC_COM_ENTRADA", T::Flag},
        {"ENTREGA_AUTO", T::Flag},
        {"ESTOQUE_CREDIARIO", T::Flag},
        {"HORA_ENVIO_ESTOQUE", T::Hora},
        {"HORA_RECEB_ESTOQUE", T::Hora},
        {"USAR_ANALISE_LUCROS", T::Flag},
        {"ALTERAR_PRECOS", T::Flag},
        {"SER_FILIAL", T::Flag},
        {"PRECOS_MATRIZ", T::Flag},
        {"CLIENTE_ATRASO", T::Texto},
        // Declared by every reader, edited by no screen.
        {"RETIRAR_CHEQUE_AUTO", T::Sistema},
        {"PROXY_END", T::Texto},
        {"PROXY_PORTA", T::Texto},
        // Written by the main window when a newer program first runs.
        {"ULTIMA_VERSAO", T::Sistema},
        {"COBRANCA_PADRAO_2", T::Memo},
    };
    return c;
}

Tipo tipo(const QString& coluna)
{
    // Built once, on the first call, from colunas().
    static const QHash<QString, Tipo> porNome = [] {
        QHash<QString, Tipo> h;
        for (const Coluna& c : colunas())
            h.insert(c.nome, c.tipo);
        return h;
    }();
    // The lookup is upper-cased, so "taxa_juros" gives Numero. A name not in colunas() counts as
    // Sistema.
    return porNome.value(coluna.toUpper(), Tipo::Sistema);
}

QStringList colunasDoTipo(Tipo t)
{
    QStringList l;
    // The names come back in the order colunas() lists them.
    for (const Coluna& c : colunas())
        if (c.tipo == t)
            l << c.nome;
    return l;
}

QStringList colunasGravadas()
{
    // The texts first, then the numbers, times, passwords and memos as the screen groups
    // them, then every flag.
    static const QStringList l = [] {
        // salvar turns each name into both "NAME = :NAME" and a bound value. A name added here
        // must therefore be a real PARAMETROS column, and it needs an entry in colunas() so that
        // tipo() binds it by its kind instead of as text.
        QStringList g = {
            "EMPRESA", "NOME_FANTASIA", "CNPJ", "MUNICIPIO", "ENDERECO", "ESTADO", "FONE1", "FONE2",
            "IMPRESSAOLARGURA", "IMPRESSAOCOMPRIMENTO", "LARGURA2", "COMPRIMENTO2", "EMAIL", "SLOGAN",
            "MODELO_IMG", "PERC_ROY", "TOLERANCIA_PONTO", "TOLERANCIA_ATRASO", "HORA_ENVIO_ESTOQUE",
            "HORA_RECEB_ESTOQUE", "SENHA_FECHAR", "ACESSO_ESPECIAL", "TAXA_JUROS", "JUROS_VENDA",
            "MULTA_ATRASO", "INFORMACOES", "LIMITE_DESCONTO", "COBRANCA_PADRAO", "COBRANCA_PADRAO_2",
            "ALIQUOTA_PADRAO", "LOGO", "AVISO_CLIENTES", "CLIENTE_ATRASO", "PROXY_END", "PROXY_PORTA",
            "DATAFOLHAPAG", "PADRAO_DIREITOS",
            "VERIF_AUTO", "VERIF_CPF_CNPJ", "UTILIZA_GAVETA", "UTILIZA_CUPOM", "VERIF_IE", "LOGORELLARGO",
            "CALCULOPRAZO", "UTILIZA_FISCAL", "LINHA_EXTRA", "FECHA_SENHA", "LOGO_PRINCIPAL", "HINTBALAO",
            "FOTO_PONTO", "UTILIZAR_PRODUCAO", "RETIRADA_AUTO", "USAR_TALAO", "SALDO_DEVEDOR_AUTOMATICO",
            "USAR_ACESSO_ESPECIAL", "IMPRIMIR_NOTA_VENDA", "PONTO_DEFINIDO", "IMPRIMIR_COMPROVANTES",
            "IMPRIMIR_2COMPROVANTES", "CHEQUE_CREDIARIO", "CONTROLE_FISCAL", "CAIXA_COM_CREDIARIO",
            "PADRAO_CNPJ", "PERGUNTAR_COMPROVANTES", "INTERVALO_PONTO", "APENAS_ESTOQUE_GERAL",
            "NOME_FANTASIA_CLIENTE", "INVERTER_RAZAO_FANTASIA", "TRAVAR_COMISSAO", "REL_PONTO_FUNCIONARIO",
            "UNIDADES_CAIXA", "LOGO_LARGO", "FECHA_APOS_IMPRIMIR", "OPCAO_IMPRIMIR_CAIXA", "TRAVAR_ESTOQUE",
            "ENTREGA_AUTO", "PADRAO_PARC_COM_ENTRADA", "ESTOQUE_CREDIARIO", "SER_FILIAL",
            "USAR_ANALISE_LUCROS", "ALTERAR_PRECOS", "PRECOS_MATRIZ",
        };
        return g;
    }();
    return l;
}

// ------------------------------------------------------------------ Linha

QString Linha::texto(const QString& coluna) const
{
    const QVariant v = m_valores.value(coluna.toUpper());
    return v.isNull() ? QString() : v.toString();
}

bool Linha::flag(const QString& coluna) const
{
    return texto(coluna) == QLatin1String("S");
}

Money Linha::numero(const QString& coluna) const
{
    const QVariant v = m_valores.value(coluna.toUpper());
    // Kept as Money units, so a number stored by setNumero comes back exactly, with no floating
    // point in between. An absent key gives a default Money.
    return v.isNull() ? Money() : Money::fromUnits(v.toLongLong());
}

int Linha::inteiro(const QString& coluna) const
{
    const QVariant v = m_valores.value(coluna.toUpper());
    return v.isNull() ? 0 : v.toInt();
}

QTime Linha::hora(const QString& coluna) const
{
    const QVariant v = m_valores.value(coluna.toUpper());
    const QTime t = v.isNull() ? QTime() : v.toTime();
    // A null or invalid time reads as 00:00, so salvar always binds a time for Hora columns and
    // never a null.
    return t.isValid() ? t : QTime(0, 0);
}

bool Linha::nulo(const QString& coluna) const
{
    return m_valores.value(coluna.toUpper()).isNull();
}

void Linha::setTexto(const QString& coluna, const QString& v)
{
    m_valores.insert(coluna.toUpper(), v);
}

void Linha::setFlag(const QString& coluna, bool v)
{
    // The flag is stored as the text "S" or "N", so flag() and texto() read it the same way the
    // table holds it.
    m_valores.insert(coluna.toUpper(), QString(v ? QStringLiteral("S") : QStringLiteral("N")));
}

void Linha::setNumero(const QString& coluna, const Money& v)
{
    m_valores.insert(coluna.toUpper(), QVariant::fromValue<qint64>(v.units()));
}

void Linha::setInteiro(const QString& coluna, int v)
{
    m_valores.insert(coluna.toUpper(), v);
}

void Linha::setHora(const QString& coluna, const QTime& v)
{
    m_valores.insert(coluna.toUpper(), v);
}

void Linha::setNulo(const QString& coluna)
{
    // The key is removed instead of storing a null value, so nulo() and every reader treat it as
    // an empty column.
    m_valores.remove(coluna.toUpper());
}

// ------------------------------------------------------------------ reading

std::optional<Linha> carregar(Database& db)
{
    Sql q(QStringLiteral("SELECT * FROM PARAMETROS"), db);
    q.exec();
    // With no row, the result is nullopt. Parametros::carregar keeps empty columns in that case
    // instead.
    if (!q.next())
        return std::nullopt;
    Linha l;
    const QStringList existentes = q.columns();
    for (const Coluna& c : colunas()) {
        // A column the table lacks, or that holds NULL, is left out of the Linha, so the Linha
        // reads it as null. The existence check ignores case.
        if (!existentes.contains(c.nome, Qt::CaseInsensitive) || q.isNull(c.nome))
            continue;
        switch (c.tipo) {
        case Tipo::Numero:
            l.setNumero(c.nome, q.money(c.nome));
            break;
        case Tipo::Inteiro:
            l.setInteiro(c.nome, q.integer(c.nome));
            break;
        case Tipo::Hora:
            l.setHora(c.nome, q.time(c.nome));
            break;
        case Tipo::Memo: {
            // Text blobs may come over as bytes.
            const QVariant v = q.value(c.nome);
            l.setTexto(c.nome, v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                                           : v.toString());
            break;
        }
        case Tipo::Sistema: {
            const QVariant v = q.value(c.nome);
            // Sistema columns that arrive as integers stay integers in the Linha, and anything
            // else is kept as text.
            if (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong)
                l.setInteiro(c.nome, v.toInt());
            else
                l.setTexto(c.nome, q.text(c.nome));
            break;
        }
        default:
            l.setTexto(c.nome, q.text(c.nome));
            break;
        }
    }
    return l;
}

QList<QPair<QString, QString>> royalties(Database& db)
{
    // Only suppliers with PAGAR_ROY 'S' that pass the Anulacoes::naoAnulado condition are listed.
    // Each becomes a pair of ID and name as text, sorted by name.
    Sql q(QStringLiteral("SELECT ID_FORNECEDOR, NOME FROM FORNECEDOR WHERE PAGAR_ROY = 'S' "
                         "AND ") + Anulacoes::naoAnulado("FORNECEDOR.ID_FORNECEDOR") + QStringLiteral(" ORDER BY NOME"),
          db);
    q.exec();
    QList<QPair<QString, QString>> l;
    while (q.next())
        l.append({q.text(QStringLiteral("ID_FORNECEDOR")), q.text(QStringLiteral("NOME"))});
    return l;
}

QString informacoesDaLoja()
{
    const QString t = tParametros().text(QStringLiteral("INFORMACOES"));
    // Text that is only whitespace counts as none. Any other text comes back as stored, untrimmed.
    // The value is read from the tParametros cache, not from the table.
    return t.trimmed().isEmpty() ? QStringLiteral("Nenhuma Informação Cadastrada nos Parâmetros!") : t;
}

bool cnpjAceito(const Linha& carregada, const QString& cnpj)
{
    // When VERIF_CPF_CNPJ isn't 'S', any text is accepted, even an empty one. Otherwise the dots,
    // dashes and slashes are removed before the check.
    if (!carregada.flag(QStringLiteral("VERIF_CPF_CNPJ")))
        return true;
    return qev::Valida_CNPJ(qev::TiraPontoTracoBarra(cnpj));
}

QString senhaGravada(const QString& digitada, const QString& guardada)
{
    // An empty typed password keeps the stored value exactly as it is. A typed one is upper-cased
    // before hashing, which matches the upper-cased comparison in confereSenhaFechar.
    if (digitada.isEmpty())
        return guardada;
    return PasswordHash::make(digitada.toUpper());
}

// ------------------------------------------------------------------ writing

void salvar(const Linha& linha, Database& db)
{
    const QStringList gravadas = colunasGravadas();
    QStringList atribuicoes;
    for (const QString& c : gravadas)
        atribuicoes << c + QStringLiteral(" = :") + c;
    // The table holds its single row: the statement sets it.
    Sql up(QStringLiteral("UPDATE PARAMETROS SET ") + atribuicoes.join(QStringLiteral(", ")), db);
    for (const QString& c : gravadas) {
        switch (tipo(c)) {
        case Tipo::Flag:
            // A flag missing from the Linha reads as false here, so it is written as not set.
            up.bindFlag(c, linha.flag(c));
            break;
        case Tipo::Numero:
            up.bind(c, linha.numero(c).rounded(2));
            break;
        case Tipo::Inteiro:
            up.bind(c, linha.inteiro(c));
            break;
        case Tipo::Hora:
            up.bind(c, linha.hora(c));
            break;
        case Tipo::Senha:
            // An empty password is stored as NULL, not as empty text.
            if (linha.texto(c).isEmpty())
                up.bindNull(c, QMetaType::QString);
            else
                up.bind(c, linha.texto(c));
            break;
        default:
            up.bind(c, linha.texto(c));
            break;
        }
    }
    // The statement is built and bound outside the transaction. The UPDATE and its log entry are
    // committed together, and if either throws, commit is never reached.
    Transaction tx(db);
    up.exec();
    RegistrarLog(logAtualizou(), db);
    tx.commit();
}

void aoSalvarParametros(std::function<void()> hook)
{
    // Passing an empty function removes the hook.
    gancho() = std::move(hook);
}

void aplicarParametrosSalvos()
{
    // The reload comes first so that the hook sees the saved values. If it throws SqlError, the
    // hook doesn't run.
    tParametros().carregar();
    if (gancho())
        gancho()();
}

} // namespace ParametrosEdicao
