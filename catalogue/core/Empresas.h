#pragma once
// The register of stores (EMPRESA): one row per store of the network, this installation's
// own store included (PROPRIA = 'S'). ID_EMPRESA is the store number the stock exchange
// writes into its file, IDENTIFICACAO the store's folder on the FTP server.

#include "Sessao.h"
#include "Sql.h"

#include <QString>

struct DadosEmpresa {
    QString nome;            // upper case, at most 50 characters
    QString identificacao;   // lower case, at most 50 characters
    bool matriz = false;     // head office
    bool propria = false;    // this installation's own store
};

namespace Empresas {

// Every store, by name or by key (the list's context menu).
Sql listar(bool porCodigo = false);
// The filter panel: the stores whose name contains the text as typed ('%' and '_' are plain
// characters), by name.
Sql pesquisar(const QString& texto);

// Whether the identification can name one folder on the server (not empty, no separators,
// no control characters, not "." or "..").
bool identificacaoValida(const QString& identificacao);

// Writes with their audit rows, each in one transaction (joining the caller's when open).
int incluir(const DadosEmpresa& d);      // returns the key the database gave
void alterar(int id, const DadosEmpresa& d);
// Deletes the row itself (no recycle-bin entry); the store's copy rows stay.
void excluir(int id, const QString& nome);

// The main window shows the stores button only to the support login.
inline constexpr char LoginSuporte[] = "ZELADOR";
inline bool botaoEmpresasVisivel(const Sessao& s = Sessao::atual())
{
    return s.usuario == QLatin1String(LoginSuporte);
}

} // namespace Empresas
