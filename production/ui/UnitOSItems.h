#pragma once
// Service-order product picker ("Adicione os Itens a serem Fabricados:"): a product with a
// whole quantity above zero, then its colour and fabric colour among those linked to it in
// the catalogue; each addition is written at once under the editor's order key (and, when an
// order is altered, in its undo journal).

#include "SeletorItens.h"

class DiarioAlteracao;

class TFrmOSItems : public SeletorItens {
    Q_OBJECT
public:
    TFrmOSItems(int os, DiarioAlteracao* diario, std::function<void()> aoMudar, QWidget* parent = nullptr);

protected:
    Sql listar() override;
    int gravar(int chave, int qtd) override;
    void gravarCor(int item, int idCor) override;
    void gravarEstofado(int item, int idEstofado) override;

private:
    int m_os = 0;
    DiarioAlteracao* m_diario = nullptr;
};
