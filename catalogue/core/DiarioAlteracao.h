#pragma once
// The edit-session undo journal (table AUX_ALTERACAO): the detail rows an editor adds while
// it alters an existing record, so that its Cancel can take exactly those out again.
//
// One DiarioAlteracao belongs to one editing session (one open editor). It writes its rows
// into AUX_ALTERACAO, and keeps the list of what it wrote itself: the session's Cancel
// works from that list, and closing the session deletes that session's rows only. The
// table is shared by every workstation and has no session column, so a row written by
// another editor is never read, undone or deleted here.
//
// Use:
//   DiarioAlteracao diario;                       // when the editor opens on an existing record
//   diario.registrar(idCor, "C", [&]{ ...insert the link row... });   // both rows, or neither
//   for (int id : diario.chaves("C")) ...         // Cancel: the keys this session added
//   diario.encerrar();                            // when the editor closes (also done by the destructor)

#include "Money.h"
#include "Sql.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

struct EntradaDiario {
    int id = 0;                  // key of the journalled row (colour, fabric, product, set, material…)
    QString tipo;                // its kind: empty, or one letter, as the editor uses them
    std::optional<Money> valor;  // a money amount (the payables editor), or none
};

class DiarioAlteracao {
public:
    explicit DiarioAlteracao(Database& db = Database::session());
    ~DiarioAlteracao();
    DiarioAlteracao(const DiarioAlteracao&) = delete;
    DiarioAlteracao& operator=(const DiarioAlteracao&) = delete;

    // Writes one journal row and, in the same transaction, whatever `junto` writes (the
    // detail row being journalled, on the same connection): all of it is committed, or none of it and SqlError is
    // thrown. The session remembers the entry once it is committed, so it must not be
    // called inside an open Transaction (std::logic_error).
    void registrar(int id, const QString& tipo = {}, const std::function<void()>& junto = {},
                   std::optional<Money> valor = {});

    // What this session journalled.
    const QList<EntradaDiario>& entradas() const { return m_entradas; }
    // Keys journalled with this kind (empty: without a kind), in the order written.
    QList<int> chaves(const QString& tipo = {}) const;
    bool vazio() const { return m_entradas.isEmpty(); }

    // Deletes this session's rows from AUX_ALTERACAO (and nothing of other sessions) and
    // empties the session. Throws SqlError; the session is then left as it was.
    void encerrar();

private:
    Database& m_db;
    QList<EntradaDiario> m_entradas;
};
