#pragma once
// The fiscal printer: the calls the fiscal routines and the coupon make, each answering a
// whole number (1 success, 0 and negative numbers the printer's error codes, whose messages
// Analisa_iRetorno shows). Texts are sent as the printer takes them (Windows-1252).
//
// The printer in use is a setting of the workstation, the file ImpressoraFiscal.ini in the
// program's folder:
//
//   [Impressora]
//   Modelo=Simulada        ; the built-in simulated printer (the default)
//   Diario=<folder>        ; where it keeps its journal (default: <program folder>/Fiscal)
//   Resposta=1             ; the code it answers every call with (default 1, success)
//
// The simulated printer prints onto a journal: one file a day (CupomFiscal_yyyymmdd.txt),
// one line per call with its arguments as sent and the code it answered. Each line is
// added through a temporary file and a rename, so the journal is never seen half-written.
// A real device is added as one more implementation of ImpressoraFiscal, chosen by Modelo.

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class ImpressoraFiscal {
public:
    virtual ~ImpressoraFiscal();

    virtual int AbreCupom(const QString& cpfCnpj) = 0;
    virtual int VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                          const QString& tipoQuantidade, const QString& quantidade, int casasDecimais,
                          const QString& valorUnitario, const QString& tipoDesconto, const QString& desconto) = 0;
    virtual int IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipoAcrescimoDesconto,
                                      const QString& valor) = 0;
    virtual int EfetuaFormaPagamentoDescricaoForma(const QString& forma, const QString& valor,
                                                   const QString& descricao) = 0;
    virtual int TerminaFechamentoCupom(const QString& mensagem) = 0;
    virtual int CancelaCupom() = 0;
    virtual int LeituraX() = 0;
    virtual int ReducaoZ(const QString& data, const QString& hora) = 0;
    // `aliquotas` arrives as a buffer of 79 blanks and leaves as the printer filled it.
    virtual int RetornoAliquotas(QString& aliquotas) = 0;
    // `tipo` 0 for ICMS, 1 for ISS.
    virtual int ProgramaAliquota(const QString& aliquota, int tipo) = 0;
};

// The built-in printer: every call goes to the journal. It keeps its programmed tax rates
// in Aliquotas.txt in the journal's folder.
class ImpressoraSimulada : public ImpressoraFiscal {
public:
    explicit ImpressoraSimulada(QString pastaDiario);

    // The code every call answers from now on (1 success).
    void responder(int codigo) { m_resposta = codigo; m_porFuncao.clear(); }
    // The code one call answers (by its name, "AbreCupom"), the others keep theirs.
    void responder(const QString& funcao, int codigo) { m_porFuncao.insert(funcao, codigo); }

    QString pasta() const { return m_pasta; }
    // Today's journal file, by the session clock.
    QString arquivoDoDia() const;

    int AbreCupom(const QString& cpfCnpj) override;
    int VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota, const QString& tipoQuantidade,
                  const QString& quantidade, int casasDecimais, const QString& valorUnitario, const QString& tipoDesconto,
                  const QString& desconto) override;
    int IniciaFechamentoCupom(const QString& acrescimoDesconto, const QString& tipoAcrescimoDesconto,
                              const QString& valor) override;
    int EfetuaFormaPagamentoDescricaoForma(const QString& forma, const QString& valor, const QString& descricao) override;
    int TerminaFechamentoCupom(const QString& mensagem) override;
    int CancelaCupom() override;
    int LeituraX() override;
    int ReducaoZ(const QString& data, const QString& hora) override;
    int RetornoAliquotas(QString& aliquotas) override;
    int ProgramaAliquota(const QString& aliquota, int tipo) override;

private:
    // Writes the call into the journal and gives the code it answers; a journal that can't
    // be written answers -8 (the printer's own "can't write its files").
    int registrar(const QString& funcao, const QStringList& argumentos);
    QStringList aliquotas() const;

    QString m_pasta;
    int m_resposta = 1;
    QHash<QString, int> m_porFuncao;
};

// The session's printer: the one installed by definirImpressoraFiscal, otherwise the one the
// workstation's setting names (read on first use).
ImpressoraFiscal& impressoraFiscal();
// Replaces the session's printer (tests, a device driver); nullptr goes back to the setting.
void definirImpressoraFiscal(std::unique_ptr<ImpressoraFiscal> impressora);

// A journal line as the simulated printer writes it, for readers of the journal:
// "hh:mm:ss Funcao(\"arg1\", \"arg2\", 2) = 1".
QString linhaDiario(const QString& hora, const QString& funcao, const QStringList& argumentos, int codigo);
// Quotes a text argument for the journal (a quote inside becomes \").
QString argumentoTexto(const QString& texto);
