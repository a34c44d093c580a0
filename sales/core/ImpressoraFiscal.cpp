/*
 * Implements the simulated fiscal printer and the session's printer slot. Every call of
 * ImpressoraSimulada goes through registrar, which picks the answer code, appends a quoted journal
 * line to the day's file under a file lock, and returns that code. The tax-rate calls also read or
 * rewrite Aliquotas.txt in the same folder, and only after registrar answered 1. impressoraFiscal
 * builds the printer from ImpressoraFiscal.ini on first use and keeps it in a function-local
 * static until definirImpressoraFiscal replaces it.
 */
#include "ImpressoraFiscal.h"

#include "Clock.h"
#include "ParamIni.h"
#include "SafeFile.h"
#include "TextFile1252.h"

#include <QDir>
#include <QFile>
#include <QSettings>

ImpressoraFiscal::~ImpressoraFiscal() = default;

QString argumentoTexto(const QString& texto)
{
    // Only double quotes are escaped: ab"c becomes "ab\"c", quotes included.
    QString t = texto;
    t.replace(u'"', QStringLiteral("\\\""));
    return u'"' + t + u'"';
}

QString linhaDiario(const QString& hora, const QString& funcao, const QStringList& argumentos, int codigo)
{
    // The arguments are joined with ", " and the code goes last, so a call without arguments reads
    // like "08:00:00 LeituraX() = 1".
    return QStringLiteral("%1 %2(%3) = %4").arg(hora, funcao, argumentos.join(QStringLiteral(", "))).arg(codigo);
}

// ---------------------------------------------------------------- simulated printer

ImpressoraSimulada::ImpressoraSimulada(QString pastaDiario)
    : m_pasta(std::move(pastaDiario))
{
}

QString ImpressoraSimulada::arquivoDoDia() const
{
    // The date part comes from the session clock, so each new day starts a new journal file in the
    // same folder.
    return QDir(m_pasta).filePath(QStringLiteral("CupomFiscal_%1.txt").arg(Clock::today().toString(QStringLiteral("yyyyMMdd"))));
}

namespace {

// Adds `linha` to the end of `caminho` through a temporary file and a rename.
bool acrescentar(const QString& caminho, const QString& linha)
{
    // The lock is waited on for up to 5000 ms. If no lock is obtained, nothing is read or written
    // and the caller gets false.
    const std::unique_ptr<QLockFile> trava = SafeFile::lock(caminho, 5000);
    if (!trava)
        return false;
    QByteArray conteudo;
    QFile atual(caminho);
    // A missing file starts the journal empty. A file that exists but cannot be opened fails the
    // append rather than overwriting it.
    if (atual.exists()) {
        if (!atual.open(QIODevice::ReadOnly))
            return false;
        conteudo = atual.readAll();
        atual.close();
    }
    // The whole old content is rewritten with the new line at its end, encoded as Windows-1252 and
    // ended with CRLF.
    conteudo += TextFile1252::encode(linha) + QByteArrayLiteral("\r\n");
    return SafeFile::writeIfDifferent(caminho, conteudo);
}

} // namespace

int ImpressoraSimulada::registrar(const QString& funcao, const QStringList& argumentos)
{
    // A per-call override set by responder(funcao, codigo) wins over the general answer. The
    // override map is cleared whenever responder(codigo) sets a new general answer.
    const int codigo = m_porFuncao.value(funcao, m_resposta);
    // Both the folder and the journal must be writable, or the call answers -8 instead of the
    // configured code.
    if (!QDir().mkpath(m_pasta))
        return -8;
    const QString linha = linhaDiario(Clock::time().toString(QStringLiteral("HH:mm:ss")), funcao, argumentos, codigo);
    if (!acrescentar(arquivoDoDia(), linha))
        return -8;
    return codigo;
}

int ImpressoraSimulada::AbreCupom(const QString& cpfCnpj)
{
    return registrar(QStringLiteral("AbreCupom"), {argumentoTexto(cpfCnpj)});
}

int ImpressoraSimulada::VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                                  const QString& tipoQuantidade, const QString& quantidade, int casasDecimais,
                                  const QString& valorUnitario, const QString& tipoDesconto, const QString& desconto)
{
    return registrar(QStringLiteral("VendeItem"),
                     {argumentoTexto(codigo), argumentoTexto(descricao), argumentoTexto(aliquota), argumentoTexto(tipoQuantidade),
                      argumentoTexto(quantidade), QString::number(casasDecimais), argumentoTexto(valorUnitario),
                      argumentoTexto(tipoDesconto), argumentoTexto(desconto)});
}

int ImpressoraSimulada::IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipoAcrescimoDesconto,
                                              const QString& valor)
{
    return registrar(QStringLiteral("IniciaFechamentoCupom"),
                     {argumentoTexto(acrescimoDesconto), argumentoTexto(tipoAcrescimoDesconto), argumentoTexto(valor)});
}

int ImpressoraSimulada::EfetuaFormaPagamentoDescricaoForma(const QString& forma, const QString& valor, const QString& descricao)
{
    return registrar(QStringLiteral("EfetuaFormaPagamentoDescricaoForma"),
                     {argumentoTexto(forma), argumentoTexto(valor), argumentoTexto(descricao)});
}

int ImpressoraSimulada::TerminaFechamentoCupom(const QString& mensagem)
{
    return registrar(QStringLiteral("TerminaFechamentoCupom"), {argumentoTexto(mensagem)});
}

int ImpressoraSimulada::CancelaCupom() { return registrar(QStringLiteral("CancelaCupom"), {}); }

int ImpressoraSimulada::LeituraX() { return registrar(QStringLiteral("LeituraX"), {}); }

int ImpressoraSimulada::ReducaoZ(const QString& data, const QString& hora)
{
    return registrar(QStringLiteral("ReducaoZ"), {argumentoTexto(data), argumentoTexto(hora)});
}

QStringList ImpressoraSimulada::aliquotas() const
{
    const std::optional<QStringList> l = TextFile1252::readLines(QDir(m_pasta).filePath(QStringLiteral("Aliquotas.txt")));
    return l ? *l : QStringList();
}

int ImpressoraSimulada::RetornoAliquotas(QString& buffer)
{
    // The call is journaled first, so a configured failure code is returned before the buffer is
    // touched.
    const int codigo = registrar(QStringLiteral("RetornoAliquotas"), {argumentoTexto(buffer)});
    if (codigo != 1)
        return codigo;
    // Each rate as four digits ("1800" for 18,00 %), separated by commas, in the buffer's
    // 79 places (sixteen rates fill it).
    QStringList quatro;
    // Only the part before the first ';' of each Aliquotas.txt line is kept. For example, lines
    // "1800;ICMS" and "0500;ISS" become "1800,0500".
    for (const QString& a : aliquotas())
        quatro << a.section(u';', 0, 0);
    const QString texto = quatro.join(u',').left(buffer.size());
    // Only the first texto.size() places are overwritten, and the rest of the caller's buffer
    // keeps its blanks. Text longer than the buffer was already cut by left().
    buffer.replace(0, texto.size(), texto);
    return codigo;
}

int ImpressoraSimulada::ProgramaAliquota(const QString& aliquota, int tipo)
{
    // The journal gets the line with the configured code even when the checks below then answer -2
    // or -1.
    const int codigo = registrar(QStringLiteral("ProgramaAliquota"), {argumentoTexto(aliquota), QString::number(tipo)});
    if (codigo != 1)
        return codigo;
    // The printer takes "1800" or "18,00": four digits, no comma.
    QString digitos = aliquota;
    digitos.remove(u',');
    bool ok = false;
    // "18,00" becomes "1800" and passes. "18.00" fails toInt, and "180" fails the length check;
    // both answer -2.
    digitos.toInt(&ok);
    if (!ok || digitos.size() != 4)
        return -2;
    QStringList l = aliquotas();
    if (l.size() >= 16)
        return -1;
    // The stored line keeps the four digits and the tax kind: tipo 1 is written as ISS, and any
    // other value as ICMS.
    l << digitos + u';' + (tipo == 1 ? QStringLiteral("ISS") : QStringLiteral("ICMS"));
    const std::unique_ptr<QLockFile> trava = SafeFile::lock(QDir(m_pasta).filePath(QStringLiteral("Aliquotas.txt")), 5000);
    QByteArray bytes;
    for (const QString& s : l)
        bytes += TextFile1252::encode(s) + QByteArrayLiteral("\r\n");
    if (!trava || !SafeFile::writeIfDifferent(QDir(m_pasta).filePath(QStringLiteral("Aliquotas.txt")), bytes))
        return -8;
    return codigo;
}

// ---------------------------------------------------------------- the session's printer

namespace {

std::unique_ptr<ImpressoraFiscal>& instalada()
{
    // This is a function-local static, so the slot exists from the first call and lives for the
    // whole program.
    static std::unique_ptr<ImpressoraFiscal> p;
    return p;
}

std::unique_ptr<ImpressoraFiscal> daConfiguracao()
{
    const QString pasta = programFolder();
    QString diario = QDir(pasta).filePath(QStringLiteral("Fiscal"));
    int resposta = 1;
    const QString ini = QDir(pasta).filePath(QStringLiteral("ImpressoraFiscal.ini"));
    // Without a program folder or an ini file, the defaults stand: the journal in <program
    // folder>/Fiscal and answer 1. A non-numeric Resposta reads as 0.
    if (!pasta.isEmpty() && QFile::exists(ini)) {
        QSettings s(ini, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Impressora"));
        // Only the simulated printer is built in: any other model falls back to it.
        diario = s.value(QStringLiteral("Diario"), diario).toString();
        resposta = s.value(QStringLiteral("Resposta"), resposta).toInt();
    }
    auto p = std::make_unique<ImpressoraSimulada>(diario);
    p->responder(resposta);
    return p;
}

} // namespace

ImpressoraFiscal& impressoraFiscal()
{
    // The slot is empty on first use, and again after definirImpressoraFiscal(nullptr); either way
    // the ini is read anew.
    if (!instalada())
        instalada() = daConfiguracao();
    return *instalada();
}

void definirImpressoraFiscal(std::unique_ptr<ImpressoraFiscal> impressora) { instalada() = std::move(impressora); }
