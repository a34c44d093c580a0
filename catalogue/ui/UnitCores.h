#pragma once
// Colour list ("Cores de Produtos") and the base it shares with the fabric-colour list
// (UnitEstofados.h). The default row 'XXXXX' is listed but can't be opened or deleted.

#include "Cores.h"
#include "ListForm.h"

class ListaCores : public ListForm {
    Q_OBJECT
public:
    RegistroCores::Lado lado() const { return m_lado; }

protected:
    ListaCores(RegistroCores::Lado lado, const QString& nome, QWidget* parent);
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;

private:
    RegistroCores::Lado m_lado;
    bool m_porNome = false;
};

class TFrmCores : public ListaCores {
    Q_OBJECT
public:
    explicit TFrmCores(QWidget* parent = nullptr);
};

// Registers "TFrmCores" and "TFrmEstofados" with the main window.
void registrarTelasCores();
