#pragma once
// A pick list over a table too big to load whole (the customers of a big store). The combo
// holds a window of the list in its order and reads it a page at a time: the first page
// when it opens, the next ones as the drop-down scrolls down or the arrows pass its end,
// the ones before as the drop-down scrolls up. Choosing a key or typing the start of a
// name moves the window there with one short read, so opening and choosing take the same
// time whatever the table's size.
//
//   ListaBusca l;
//   l.select = "SELECT ID_CLIENTE, NOME, ENDERECO, ID_CLIENTE AS CHAVE, NOME AS ORDEM "
//              "FROM CLIENTE WHERE EXCLUIDO = 'N'";
//   l.texto = [](const Sql& q) { return q.text("NOME") + " - " + q.text("ENDERECO"); };
//   cbCliente->abrir(l);
//   cbCliente->escolherChave("000.000.000-00");
//
// The SELECT names two columns: ORDEM, the text the list is sorted by (typing searches it),
// and CHAVE, the unique key (currentData() of a row, of the column's own type). It is read as
// a table: each page is picked and ordered by fixed conditions over those two columns, so an
// index on the columns behind them (and a descending one) keeps every read short. Only values
// are bound, the SELECT's own ones through valores.

#include "ComboMedida.h"
#include "Sql.h"

#include <QMap>
#include <QVariant>

#include <functional>

struct ListaBusca {
    QString select;   // a complete SELECT with the columns ORDEM and CHAVE
    std::function<QString(const Sql&)> texto;                         // the text shown
    std::function<void(const Sql&, QMap<int, QVariant>&)> papeis;      // more roles of a row
    bool linhaVazia = false;   // a first entry for nothing chosen
    QString textoVazio;        // what that entry shows ("T O D O S", ...)
    QVariant chaveVazia = QString();   // and its currentData()
    // Typing searches the start of the key instead of the order column, for a list whose
    // rows show the key first ("12/SOFA").
    bool buscaNaChave = false;
    // Binds the SELECT's own :parameters (any name but K, S, T and N), on every read.
    std::function<void(Sql&)> valores;
};

class ModeloBusca;

class ComboBusca : public ComboMedida {
    Q_OBJECT
public:
    explicit ComboBusca(QWidget* parent = nullptr);

    // Reads the list's first page; nothing is chosen (the empty entry, when the list has
    // one). Given a key, opens on its row instead and chooses it (nothing chosen when the
    // key is unknown). Throws SqlError.
    void abrir(const ListaBusca& lista, const QString& chave = {});
    // Chooses the row of this key, moving the window to it when it is not read yet. An
    // unknown key chooses nothing and returns false. Throws SqlError.
    bool escolherChave(const QString& chave);
    QString chaveEscolhida() const;
    // The row whose order column starts with the text (case aside), as typing on the
    // closed combo does: the chosen row when it matches (with seguinte, the row after it),
    // else the first that matches; false leaves the choice as it was. Throws SqlError.
    bool procurar(const QString& inicio, bool seguinte = false);

    void showPopup() override;

    // The statement that reads the list's first page, as abrir() runs it (bound :N, the
    // page's size): for checking its plan.
    static QString textoPrimeiraPagina(const ListaBusca& lista);
    // And the one that reads its last page, as End does.
    static QString textoUltimaPagina(const ListaBusca& lista);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void trocarJanela(const std::function<void()>& ler);
    void escolherLinha(int linha, bool peloUsuario);
    void voltarNaLista();
    ModeloBusca* m_modelo;
    QString m_busca;
    qint64 m_ultimaTecla = 0;
    bool m_rolagemLigada = false;
};
