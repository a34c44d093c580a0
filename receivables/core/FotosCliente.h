#pragma once
// Customer photo files under img/cli of the program's folder. For a customer whose key has
// the digits D, img/cli/D.jpg is the current photo; while an editor is open every new picture
// pushes the one before it to img/cli/Dx<n>.jpg, so that Cancel can put the customer's files
// back exactly as they were when the editor opened (and a customer never saved keeps none),
// and Confirm keeps only the last picture.
//
// A photo path read from the database is only used when it names a readable picture inside
// img/cli of this program's folder.
//
// Employees keep their photos the same way under img/func: give that folder to the constructor.

#include <QHash>
#include <QString>

class FotosCliente {
public:
    explicit FotosCliente(const QString& pastaPrograma, const QString& subpasta = QStringLiteral("img/cli"));

    QString pastaCli() const;                     // the photos' folder (img/cli, or the one given)
    QString semFoto() const;                      // img/nofoto.jpg
    QString atual(const QString& d) const;        // img/cli/D.jpg
    QString versao(const QString& d, int n) const; // img/cli/Dx<n>.jpg

    // The picture to show for a stored FOTO: the file when it is a readable picture inside
    // img/cli, otherwise empty (the caller shows the placeholder).
    QString caminhoSeguro(const QString& foto) const;

    // A new capture (a JPEG file anywhere, moved away) becomes D.jpg; the earlier D.jpg, if
    // any, is kept as the next numbered version. False when a file could not be moved.
    bool guardarCaptura(const QString& d, const QString& jpeg);

    // Writes the picture shown on the form as D.jpg and gives its path: `origem` is the file
    // shown, or empty for the placeholder. Nothing is copied when it is D.jpg already. Empty
    // on failure.
    QString gravar(const QString& d, const QString& origem);

    // The customer was saved under D: its numbered versions go; the files of any other
    // digits touched meanwhile (the key was changed while the editor was open) go back.
    void confirmar(const QString& d);
    // Every file touched since the editor opened goes back as it was.
    void cancelar();

private:
    struct Estado {
        bool existia = false; // D.jpg was there before the editor first touched it
        int x = 1;            // number of the next version
    };
    Estado& tocar(const QString& d);
    bool guardar(const QString& d, const QString& origem, bool mover);
    void restaurar(const QString& d, const Estado& e);
    void apagarVersoes(const QString& d, const Estado& e);

    QString m_pasta;
    QString m_subpasta;
    QHash<QString, Estado> m_tocados;
};
