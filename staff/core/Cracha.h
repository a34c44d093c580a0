#pragma once
// The employee's ID badge: front (photo, badge name, job title) and back (name, CPF,
// identity card and a Code 128 barcode of the card code the time clock reads: "0" followed by
// the eleven digits of the CPF), drawn over the templates img/cracha/frente_modelo1.jpg and
// img/cracha/verso_modelo1.jpg of the program's folder.

#include <QImage>
#include <QString>

namespace Cracha {

struct Dados {
    QString cpf;          // ID_FUNCIONARIO
    QString nome;
    QString rg;
    QString nomeCracha;
    QString funcao;
    QString foto;         // FOTO as stored
};

// "0" + the eleven digits of the CPF.
QString codigoCartao(const QString& cpf);

// The picture a badge shows for a stored FOTO: the file when it is a readable picture inside
// img/func of the program's folder, else the placeholder img/nofoto.jpg.
QString fotoParaMostrar(const QString& pastaPrograma, const QString& foto);

struct Imagem {
    QImage frente;
    QImage verso;
    QString codigo;       // what the barcode carries
    QString foto;         // the picture file used
};
// Draws both sides. A missing template gives a plain white card of the same size.
Imagem desenhar(const QString& pastaPrograma, const Dados& d);
// Front and back side by side, with the caption "Código de Barras" under the barcode.
QImage lado_a_lado(const Imagem& i);

} // namespace Cracha
