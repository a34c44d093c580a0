#include "ArquivoIntegracaoEstoque.h"

#include "Helpers.h"
#include "TextFile1252.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <set>
#include <tuple>

namespace IntegracaoEstoque {

namespace {

constexpr int LarguraNumero = 5;
constexpr int LarguraDescricao = 90;
constexpr int LarguraDinheiro = 18;

// The largest amount a NUMERIC(15,2) column holds, plus one cent.
constexpr qint64 LimiteDinheiro = 10000000000000LL * Money::Scale;

// Left-aligned in its width. A value wider than its field is refused.
bool campo(QString& linha, const QString& valor, int largura)
{
    if (valor.size() > largura)
        return false;
    linha += valor;
    linha.resize(linha.size() + largura - valor.size(), u' ');
    return true;
}

QString textoInteiro(const std::optional<int>& v)
{
    return v ? QString::number(*v) : QString();
}

QString textoDinheiroOuBranco(const std::optional<Money>& v)
{
    return v ? textoDinheiro(*v) : QString();
}

QString naoCabe(const QString& oque, const QString& valor, int largura)
{
    return QStringLiteral("O valor \"%1\" (%2) não cabe nas %3 posições do arquivo de integração.")
        .arg(valor, oque)
        .arg(largura);
}

// Positions first..first+len-1 (1-based), cut at the line's end as a fixed-width reader does.
QString pos(const QString& linha, int primeira, int tamanho)
{
    return linha.mid(primeira - 1, tamanho);
}

std::optional<int> inteiro(const QString& campoBruto, bool comSinal)
{
    static const QRegularExpression semSinal(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression sinal(QStringLiteral("^-?[0-9]+$"));
    const QString t = campoBruto.trimmed();
    if (!(comSinal ? sinal : semSinal).match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QStringList linhasDe(const QByteArray& bytes)
{
    const QString texto = TextFile1252::decode(bytes);
    QStringList linhas = texto.split(u'\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast(); // the line end of the last line
    for (QString& l : linhas)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return linhas;
}

bool temControle(const QString& linha)
{
    for (QChar c : linha)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

} // namespace

// A text as it will stand in the file: one character per code point, control characters as
// blanks (a line break inside a description would cut its record), and what the code page
// lacks as '?'. Its length is then its width in bytes.
QString textoArquivo(const QString& s)
{
    // Most texts are printable Latin-1 already: they stand as they are.
    bool simples = true;
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        if (!((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF))) {
            simples = false;
            break;
        }
    }
    if (simples)
        return s;
    QString out;
    out.reserve(s.size());
    for (char32_t cp : s.toUcs4()) {
        if (cp < 0x20 || cp == 0x7F)
            out += u' ';
        else if (cp > 0xFFFF)
            out += u'?';
        else
            out += QChar(char16_t(cp));
    }
    return TextFile1252::decode(TextFile1252::encode(out));
}

std::optional<Money> lerDinheiro(const QString& campoBruto)
{
    // Digits, grouped by thousands dots only in their places (1.234.567) or not at all, then
    // a decimal comma and the decimals. "5.00" is no amount of these files: it is refused, not
    // read as 500.
    static const QRegularExpression forma(QStringLiteral("^-?([0-9]+|[0-9]{1,3}(\\.[0-9]{3})+)(,[0-9]+)?$"));
    const QString t = campoBruto.trimmed();
    if (t.isEmpty())
        return Money::zero();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    const auto v = Money::fromDecimalText(qev::ConverteDinheiro(t));
    if (!v || v->units() >= LimiteDinheiro || v->units() <= -LimiteDinheiro)
        return std::nullopt;
    return v;
}

QString textoDinheiro(const Money& valor)
{
    const qint64 cents = valor.cents();
    const qint64 a = cents < 0 ? -cents : cents;
    QString t;
    t.reserve(24);
    if (cents < 0)
        t += u'-';
    t += QString::number(a / 100);
    t += u',';
    t += QChar(u'0' + char16_t(a % 100 / 10));
    t += QChar(u'0' + char16_t(a % 10));
    return t;
}

namespace {

// The file's lines, one after the other, each handed to poeLinha as it is made (the same
// buffer every time); false with the reason when a value does not fit.
bool montar(const ArquivoIntegracao& arquivo, QString* erro, const std::function<void(const QString&)>& poeLinha)
{
    auto recusa = [&](const QString& texto) {
        if (erro)
            *erro = texto;
        return false;
    };
    if (!arquivo.data.isValid() || !arquivo.hora.isValid())
        return recusa(QStringLiteral("Data ou hora inválida para o arquivo de integração."));

    poeLinha(arquivo.data.toString(QStringLiteral("dd/MM/yyyy")));
    poeLinha(arquivo.hora.toString(QStringLiteral("hh:mm:ss")));

    const QString empresa = QString::number(arquivo.idEmpresa);
    if (empresa.size() > LarguraNumero)
        return recusa(naoCabe(QStringLiteral("número da empresa"), empresa, LarguraNumero));

    QString l;
    l.reserve(std::max(LarguraProduto, LarguraEstoque));

    for (const ProdutoIntegracao& p : arquivo.produtos) {
        const QString chave = QString::number(p.idProduto);
        // The record's name, for a refusal only.
        const auto qual = [&chave] { return QStringLiteral("produto de código %1").arg(chave); };
        l.resize(0);
        campo(l, empresa, LarguraNumero);
        if (!campo(l, chave, LarguraNumero))
            return recusa(naoCabe(QStringLiteral("código do produto"), chave, LarguraNumero));
        const QString descricao = p.descricao ? textoArquivo(*p.descricao) : QString();
        if (!campo(l, descricao, LarguraDescricao))
            return recusa(naoCabe(qual() + QStringLiteral(", descrição"), descricao, LarguraDescricao));
        const QString venda = textoDinheiroOuBranco(p.valorVenda);
        const QString varejo = textoDinheiroOuBranco(p.valorVarejo);
        const QString custo = textoDinheiroOuBranco(p.custo);
        if (!campo(l, venda, LarguraDinheiro))
            return recusa(naoCabe(qual() + QStringLiteral(", valor de venda"), venda, LarguraDinheiro));
        if (!campo(l, varejo, LarguraDinheiro))
            return recusa(naoCabe(qual() + QStringLiteral(", valor de varejo"), varejo, LarguraDinheiro));
        if (!campo(l, custo, LarguraDinheiro))
            return recusa(naoCabe(qual() + QStringLiteral(", custo"), custo, LarguraDinheiro));
        // The last field is not padded: a null flag ends the line at position 154.
        const QString excluido = p.excluido ? textoArquivo(*p.excluido) : QString();
        if (excluido.size() > 1)
            return recusa(naoCabe(qual() + QStringLiteral(", excluído"), excluido, 1));
        l += excluido;
        poeLinha(l);
    }

    poeLinha(QString::fromLatin1(MarcaEstoque));
    for (const EstoqueIntegracao& e : arquivo.estoque) {
        const auto qual = [&e] { return QStringLiteral("estoque do produto de código %1").arg(textoInteiro(e.idProduto)); };
        l.resize(0);
        campo(l, empresa, LarguraNumero);
        const std::pair<const std::optional<int>*, const char*> campos[] = {
            {&e.idProduto, "código do produto"}, {&e.idCor, "cor"}, {&e.idEstofado, "estofado"},
            {&e.estoque, "estoque"}, {&e.saldo, "saldo"}};
        for (const auto& [valor, nome] : campos) {
            const QString t = textoInteiro(*valor);
            if (!campo(l, t, LarguraNumero))
                return recusa(naoCabe(qual() + QStringLiteral(", ") + QString::fromUtf8(nome), t, LarguraNumero));
        }
        poeLinha(l);
    }
    poeLinha(QString::fromLatin1(MarcaFim));
    return true;
}

} // namespace

std::optional<QStringList> montarLinhas(const ArquivoIntegracao& arquivo, QString* erro)
{
    QStringList linhas;
    linhas.reserve(arquivo.produtos.size() + arquivo.estoque.size() + 4);
    if (!montar(arquivo, erro, [&linhas](const QString& l) { linhas << l; }))
        return std::nullopt;
    return linhas;
}

namespace {

bool recusar(QString* erro, const QString& texto)
{
    if (erro)
        *erro = texto;
    return false;
}

// Printable Latin-1: stands in the file as it is, one byte a character (see textoArquivo).
bool simples(QStringView s)
{
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        if (!((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF)))
            return false;
    }
    return true;
}

// Bytes at the end of the file being written. Its room doubles when full: a file of a big
// catalogue grows in a few steps instead of many small ones.
void acrescentar(QByteArray& saida, const char* bytes, qsizetype tamanho)
{
    if (saida.capacity() - saida.size() < tamanho)
        saida.reserve(std::max(saida.size() + tamanho, std::max<qsizetype>(saida.capacity() * 2, 64 * 1024)));
    saida.append(bytes, tamanho);
}

// A record being written: fields left-aligned in their widths, blanks after them.
class Registro {
public:
    int tamanho() const { return m_n; }
    const char* bytes() const { return m_buf; }

    // False (nothing written) when the value is wider than the field.
    bool campo(const char* valor, int tamanho, int largura)
    {
        if (tamanho > largura)
            return false;
        std::memcpy(m_buf + m_n, valor, size_t(tamanho));
        std::memset(m_buf + m_n + tamanho, ' ', size_t(largura - tamanho));
        m_n += largura;
        return true;
    }
    // A text as the file writes it (textoArquivo), in the code page; its text in *comoFica.
    bool texto(const QString& valor, int largura, QString* comoFica)
    {
        if (valor.size() <= largura) {
            // Printable Latin-1 stands as it is, one byte a character: copied in one pass,
            // which stops at the first character that needs converting.
            char* d = m_buf + m_n;
            const char16_t* c = reinterpret_cast<const char16_t*>(valor.constData());
            const char16_t* const fim = c + valor.size();
            for (; c != fim; ++c) {
                const char16_t u = *c;
                if (!((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF)))
                    break;
                *d++ = char(u);
            }
            if (c == fim) {
                std::memset(d, ' ', size_t(largura - valor.size()));
                m_n += largura;
                return true;
            }
        } else if (simples(valor)) {
            *comoFica = valor;
            return false;
        }
        *comoFica = textoArquivo(valor);
        if (comoFica->size() > largura)
            return false;
        const QByteArray b = TextFile1252::encode(*comoFica);
        return campo(b.constData(), int(b.size()), largura);
    }
    // An integer in plain decimal (blanks for null), written in place; false (nothing
    // written) when it is wider than the field.
    bool inteiro(const std::optional<int>& valor, int largura)
    {
        char* d = m_buf + m_n;
        char* fim = d;
        if (valor) {
            const auto r = std::to_chars(d, d + largura, *valor);
            if (r.ec != std::errc())
                return false;
            fim = r.ptr;
        }
        std::fill(fim, d + largura, ' ');
        m_n += largura;
        return true;
    }
    // The last field, unpadded.
    void cortar(int largura) { m_n -= largura; }
    // The record and its line end at the end of `saida`.
    void poeLinha(QByteArray& saida)
    {
        m_buf[m_n] = '\r';
        m_buf[m_n + 1] = '\n';
        acrescentar(saida, m_buf, m_n + 2);
    }

private:
    char m_buf[LarguraProduto + 2];
    int m_n = 0;
};

// Digits as QString::number writes them; returns how many.
int digitos(char* destino, qint64 v)
{
    return int(std::to_chars(destino, destino + 24, v).ptr - destino);
}

// As textoDinheiro.
int digitosDinheiro(char* destino, const Money& valor)
{
    const qint64 cents = valor.cents();
    const qint64 a = cents < 0 ? -cents : cents;
    char* d = destino;
    if (cents < 0)
        *d++ = '-';
    d += digitos(d, a / 100);
    *d++ = ',';
    *d++ = char('0' + a % 100 / 10);
    *d++ = char('0' + a % 10);
    return int(d - destino);
}

} // namespace

void EscritorArquivo::linha(const char* bytes, int tamanho)
{
    acrescentar(m_saida, bytes, tamanho);
    acrescentar(m_saida, "\r\n", 2);
}

bool EscritorArquivo::inicio(const QDate& data, const QTime& hora, int idEmpresa, QString* erro)
{
    if (!data.isValid() || !hora.isValid())
        return recusar(erro, QStringLiteral("Data ou hora inválida para o arquivo de integração."));
    TextFile1252::appendEncoded(m_saida, data.toString(QStringLiteral("dd/MM/yyyy")));
    m_saida.append("\r\n", 2);
    TextFile1252::appendEncoded(m_saida, hora.toString(QStringLiteral("hh:mm:ss")));
    m_saida.append("\r\n", 2);
    m_tamEmpresa = digitos(m_empresa, idEmpresa);
    if (m_tamEmpresa > LarguraNumero)
        return recusar(erro, naoCabe(QStringLiteral("número da empresa"), QString::number(idEmpresa), LarguraNumero));
    return true;
}

bool EscritorArquivo::produto(const ProdutoIntegracao& p, QString* erro)
{
    Registro r;
    char num[32];
    r.campo(m_empresa, m_tamEmpresa, LarguraNumero);
    if (!r.inteiro(p.idProduto, LarguraNumero))
        return recusar(erro, naoCabe(QStringLiteral("código do produto"), QString::number(p.idProduto), LarguraNumero));
    // The record's name, for a refusal only.
    const auto qual = [&p] { return QStringLiteral("produto de código %1").arg(QString::number(p.idProduto)); };
    QString comoFica;
    if (!r.texto(p.descricao.value_or(QString()), LarguraDescricao, &comoFica))
        return recusar(erro, naoCabe(qual() + QStringLiteral(", descrição"), comoFica, LarguraDescricao));
    const std::pair<const std::optional<Money>*, const char*> precos[] = {
        {&p.valorVenda, ", valor de venda"}, {&p.valorVarejo, ", valor de varejo"}, {&p.custo, ", custo"}};
    for (const auto& [valor, nome] : precos) {
        const int n = *valor ? digitosDinheiro(num, **valor) : 0;
        if (!r.campo(num, n, LarguraDinheiro))
            return recusar(erro, naoCabe(qual() + QString::fromUtf8(nome), textoDinheiro(**valor), LarguraDinheiro));
    }
    // The last field is not padded: a null flag ends the line at position 154.
    if (!r.texto(p.excluido.value_or(QString()), 1, &comoFica))
        return recusar(erro, naoCabe(qual() + QStringLiteral(", excluído"), comoFica, 1));
    if (!p.excluido || p.excluido->isEmpty())
        r.cortar(1);
    r.poeLinha(m_saida);
    return true;
}

void EscritorArquivo::marcaEstoque()
{
    linha(MarcaEstoque, int(sizeof(MarcaEstoque) - 1));
}

bool EscritorArquivo::estoque(const EstoqueIntegracao& e, QString* erro)
{
    Registro r;
    r.campo(m_empresa, m_tamEmpresa, LarguraNumero);
    const std::pair<const std::optional<int>*, const char*> campos[] = {
        {&e.idProduto, "código do produto"}, {&e.idCor, "cor"}, {&e.idEstofado, "estofado"},
        {&e.estoque, "estoque"}, {&e.saldo, "saldo"}};
    for (const auto& [valor, nome] : campos) {
        if (!r.inteiro(*valor, LarguraNumero))
            return recusar(erro, naoCabe(QStringLiteral("estoque do produto de código %1").arg(textoInteiro(e.idProduto))
                                             + QStringLiteral(", ") + QString::fromUtf8(nome),
                                         textoInteiro(*valor), LarguraNumero));
    }
    r.poeLinha(m_saida);
    return true;
}

void EscritorArquivo::fim()
{
    linha(MarcaFim, int(sizeof(MarcaFim) - 1));
}

std::optional<QByteArray> montarArquivo(const ArquivoIntegracao& arquivo, QString* erro)
{
    QByteArray out;
    out.reserve((arquivo.produtos.size() + 1) * (LarguraProduto + 2) + (arquivo.estoque.size() + 3) * (LarguraEstoque + 2));
    EscritorArquivo w(out);
    if (!w.inicio(arquivo.data, arquivo.hora, arquivo.idEmpresa, erro))
        return std::nullopt;
    for (const ProdutoIntegracao& p : arquivo.produtos)
        if (!w.produto(p, erro))
            return std::nullopt;
    w.marcaEstoque();
    for (const EstoqueIntegracao& e : arquivo.estoque)
        if (!w.estoque(e, erro))
            return std::nullopt;
    w.fim();
    return out;
}

std::optional<ArquivoIntegracao> lerArquivo(const QByteArray& bytes, QString* erro)
{
    auto recusa = [&](const QString& texto) -> std::optional<ArquivoIntegracao> {
        if (erro)
            *erro = texto;
        return std::nullopt;
    };
    auto naLinha = [&](int indice, const QString& texto) {
        return recusa(QStringLiteral("linha %1: %2").arg(indice + 1).arg(texto));
    };

    const QStringList linhas = linhasDe(bytes);
    if (linhas.isEmpty())
        return recusa(QStringLiteral("o arquivo está vazio"));

    ArquivoIntegracao arquivo;
    arquivo.data = QDate::fromString(linhas[0].trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!arquivo.data.isValid())
        return naLinha(0, QStringLiteral("data inválida, esperada no formato dd/mm/aaaa"));
    if (linhas.size() < 2)
        return recusa(QStringLiteral("falta a linha da hora"));
    const QString hora = linhas[1].trimmed();
    arquivo.hora = QTime::fromString(hora, QStringLiteral("hh:mm:ss"));
    if (!arquivo.hora.isValid())
        arquivo.hora = QTime::fromString(hora, QStringLiteral("h:mm:ss"));
    if (!arquivo.hora.isValid())
        return naLinha(1, QStringLiteral("hora inválida, esperada no formato hh:mm:ss"));

    std::optional<int> empresa;
    // The store number of a record: numeric, and the same on every record.
    auto confereEmpresa = [&](const QString& linha) -> std::optional<QString> {
        const auto n = inteiro(pos(linha, 1, LarguraNumero), false);
        if (!n)
            return QStringLiteral("número da empresa inválido: \"%1\"").arg(pos(linha, 1, LarguraNumero).trimmed());
        if (empresa && *empresa != *n)
            return QStringLiteral("número da empresa %1 diferente do %2 das linhas anteriores").arg(*n).arg(*empresa);
        empresa = n;
        return std::nullopt;
    };

    int i = 2;
    QSet<int> chaves;
    bool achouEstoque = false;
    for (; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        if (l.trimmed() == QLatin1String(MarcaEstoque)) {
            achouEstoque = true;
            ++i;
            break;
        }
        if (l.trimmed() == QLatin1String(MarcaFim))
            return naLinha(i, QStringLiteral("\"%1\" antes da linha \"%2\"").arg(QLatin1String(MarcaFim), QLatin1String(MarcaEstoque)));
        if (temControle(l))
            return naLinha(i, QStringLiteral("caractere de controle no registro"));
        if (l.size() > LarguraProduto)
            return naLinha(i, QStringLiteral("registro de produto com %1 caracteres, o máximo é %2").arg(l.size()).arg(LarguraProduto));
        if (const auto falha = confereEmpresa(l))
            return naLinha(i, *falha);
        ProdutoIntegracao p;
        const auto chave = inteiro(pos(l, 6, LarguraNumero), false);
        if (!chave)
            return naLinha(i, QStringLiteral("código do produto inválido: \"%1\"").arg(pos(l, 6, LarguraNumero).trimmed()));
        if (*chave <= 0)
            return naLinha(i, QStringLiteral("código do produto %1: deve ser maior que zero").arg(*chave));
        if (chaves.contains(*chave))
            return naLinha(i, QStringLiteral("o produto de código %1 aparece mais de uma vez").arg(*chave));
        chaves.insert(*chave);
        p.idProduto = *chave;
        p.descricao = pos(l, 11, LarguraDescricao).trimmed();
        const std::pair<std::optional<Money>*, int> precos[] = {{&p.valorVenda, 101}, {&p.valorVarejo, 119}, {&p.custo, 137}};
        for (const auto& [destino, inicio] : precos) {
            *destino = lerDinheiro(pos(l, inicio, LarguraDinheiro));
            if (!*destino || (*destino)->isNegative())
                return naLinha(i, QStringLiteral("valor inválido nas posições %1-%2: \"%3\"")
                                      .arg(inicio).arg(inicio + LarguraDinheiro - 1)
                                      .arg(pos(l, inicio, LarguraDinheiro).trimmed()));
        }
        // 'S' or 'N'; a product whose flag is null ends its line at 154.
        p.excluido = pos(l, 155, 1).trimmed();
        if (!p.excluido->isEmpty() && *p.excluido != QLatin1String("S") && *p.excluido != QLatin1String("N"))
            return naLinha(i, QStringLiteral("excluído deve ser 'S' ou 'N', não \"%1\"").arg(*p.excluido));
        arquivo.produtos << p;
    }
    if (!achouEstoque)
        return recusa(QStringLiteral("falta a linha \"%1\"").arg(QLatin1String(MarcaEstoque)));
    if (arquivo.produtos.isEmpty())
        return recusa(QStringLiteral("o arquivo não traz nenhum produto"));

    std::set<std::tuple<int, std::optional<int>, std::optional<int>>> linhasEstoque;
    bool achouFim = false;
    for (; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        if (l.trimmed() == QLatin1String(MarcaFim)) {
            achouFim = true;
            ++i;
            break;
        }
        if (temControle(l))
            return naLinha(i, QStringLiteral("caractere de controle no registro"));
        if (l.size() > LarguraEstoque)
            return naLinha(i, QStringLiteral("registro de estoque com %1 caracteres, o máximo é %2").arg(l.size()).arg(LarguraEstoque));
        if (const auto falha = confereEmpresa(l))
            return naLinha(i, *falha);
        EstoqueIntegracao e;
        const std::pair<std::optional<int>*, int> campos[] = {
            {&e.idProduto, 6}, {&e.idCor, 11}, {&e.idEstofado, 16}, {&e.estoque, 21}, {&e.saldo, 26}};
        for (const auto& [destino, inicio] : campos) {
            const QString t = pos(l, inicio, LarguraNumero).trimmed();
            if (t.isEmpty())
                continue; // a null travels as blanks
            *destino = inteiro(t, true);
            if (!*destino)
                return naLinha(i, QStringLiteral("número inválido nas posições %1-%2: \"%3\"")
                                      .arg(inicio).arg(inicio + LarguraNumero - 1).arg(t));
        }
        // Product, colour and fabric colour keys are never negative. A product's stock line
        // comes once per colour and fabric colour; a set's line names product 0 (or none), and
        // several sets may share colours. A stock line may name a product the file lacks: a
        // branch that took the head office's product list keeps the stock rows of its own
        // former products, and sends them; the copy's list shows only products with their line.
        for (const auto& [valor, inicio] : {std::pair{e.idProduto, 6}, std::pair{e.idCor, 11}, std::pair{e.idEstofado, 16}})
            if (valor && *valor < 0)
                return naLinha(i, QStringLiteral("código negativo nas posições %1-%2: %3")
                                      .arg(inicio).arg(inicio + LarguraNumero - 1).arg(*valor));
        const int produto = e.idProduto.value_or(0);
        if (produto != 0) {
            const auto linha = std::make_tuple(produto, e.idCor, e.idEstofado);
            if (linhasEstoque.contains(linha))
                return naLinha(i, QStringLiteral("o estoque do produto de código %1 na cor %2 e estofado %3 aparece mais de uma vez")
                                      .arg(produto)
                                      .arg(textoInteiro(e.idCor), textoInteiro(e.idEstofado)));
            linhasEstoque.insert(linha);
        }
        arquivo.estoque << e;
    }
    if (!achouFim)
        return recusa(QStringLiteral("falta a linha \"%1\"").arg(QLatin1String(MarcaFim)));
    for (; i < linhas.size(); ++i)
        if (!linhas[i].trimmed().isEmpty())
            return naLinha(i, QStringLiteral("conteúdo depois da linha \"%1\"").arg(QLatin1String(MarcaFim)));

    arquivo.idEmpresa = *empresa;
    return arquivo;
}

} // namespace IntegracaoEstoque
