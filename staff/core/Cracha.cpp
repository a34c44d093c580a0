/*
 * Renders an employee ID badge as two images in memory. desenhar computes the card code and the
 * photo file, then loads each side's template from the program folder, or draws a white bordered
 * card of the default size when the template is missing. It paints text, photo and barcode at
 * positions given as fractions of that side's width and height, so a template of any size keeps
 * the same layout. lado_a_lado puts the finished sides on one white canvas. Nothing is written to
 * disk here.
 */
#include "Cracha.h"

#include "Code128.h"
#include "FotosCliente.h"
#include "Helpers.h"

#include <QDir>
#include <QFont>
#include <QPainter>

namespace Cracha {

namespace {

// A badge is 54 × 86 mm, portrait; drawn at 8 pixels a millimetre.
const QSize TamanhoPadrao(432, 688);

// Converted to RGB32 whether it was loaded or drawn, so both sides have the same format.
QImage modelo(const QString& pastaPrograma, const char* nome)
{
    QImage i(QDir(pastaPrograma).filePath(QStringLiteral("img/cracha/") + QString::fromLatin1(nome)));
    if (i.isNull()) {
        i = QImage(TamanhoPadrao, QImage::Format_RGB32);
        i.fill(Qt::white);
        QPainter p(&i);
        p.setPen(QPen(Qt::black, 3));
        // The rectangle is pulled inward so the 3-pixel pen isn't cut off at the image's edges.
        p.drawRect(i.rect().adjusted(1, 1, -2, -2));
    }
    return i.convertToFormat(QImage::Format_RGB32);
}

void texto(QPainter& p, const QRectF& r, const QString& t, double altura, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    // The pixel size has a floor of 8. For example, the default 688-pixel height gives 41 pixels
    // for the front name (0.06 × 688 = 41.28).
    f.setPixelSize(qMax(8, int(altura)));
    f.setBold(negrito);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, t);
}

void barras(QPainter& p, const QRectF& caixa, const QString& codigo)
{
    const std::optional<BarcodeBars> b = encodeCode128(codigo);
    if (!b || b->isEmpty())
        return;
    // The encoder's bar geometry is scaled separately in x and y to fill the box. A failed or
    // empty encoding draws nothing.
    const double sx = caixa.width() / b->width;
    const double sy = caixa.height() / b->height;
    for (const QRectF& r : b->bars)
        p.fillRect(QRectF(caixa.left() + r.x() * sx, caixa.top() + r.y() * sy, r.width() * sx, r.height() * sy), Qt::black);
}

} // namespace

QString codigoCartao(const QString& cpf)
{
    // A leading '0' plus the CPF without separators. For example, 123.456.789-09 gives
    // 012345678909.
    return u'0' + qev::TiraPontoTracoBarra(cpf).trimmed();
}

QString fotoParaMostrar(const QString& pastaPrograma, const QString& foto)
{
    const FotosCliente fotos(pastaPrograma, QStringLiteral("img/func"));
    // caminhoSeguro decides whether the stored name is usable. An empty result falls back to the
    // placeholder.
    const QString seguro = fotos.caminhoSeguro(foto);
    return seguro.isEmpty() ? fotos.semFoto() : seguro;
}

Imagem desenhar(const QString& pastaPrograma, const Dados& d)
{
    Imagem out;
    out.codigo = codigoCartao(d.cpf);
    out.foto = fotoParaMostrar(pastaPrograma, d.foto);

    out.frente = modelo(pastaPrograma, "frente_modelo1.jpg");
    {
        QPainter p(&out.frente);
        const double w = out.frente.width(), h = out.frente.height();
        // The photo box is the middle half of the width, from 22% to 64% of the height.
        const QRectF caixaFoto(w * 0.25, h * 0.22, w * 0.5, h * 0.42);
        const QImage foto(out.foto);
        if (!foto.isNull()) {
            // The photo is fitted with its aspect ratio kept and centred in the box. An unreadable
            // photo leaves the box as the template drew it.
            const QSizeF t = QSizeF(foto.size()).scaled(caixaFoto.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(caixaFoto.center() - QPointF(t.width() / 2, t.height() / 2), t), foto);
        }
        texto(p, QRectF(0, h * 0.67, w, h * 0.1), d.nomeCracha, h * 0.06, true);
        texto(p, QRectF(0, h * 0.78, w, h * 0.08), d.funcao, h * 0.045);
    }

    out.verso = modelo(pastaPrograma, "verso_modelo1.jpg");
    {
        QPainter p(&out.verso);
        const double w = out.verso.width(), h = out.verso.height();
        texto(p, QRectF(w * 0.05, h * 0.15, w * 0.9, h * 0.14), d.nome, h * 0.04, true);
        texto(p, QRectF(w * 0.05, h * 0.31, w * 0.9, h * 0.07), QStringLiteral("CPF: ") + d.cpf, h * 0.035);
        texto(p, QRectF(w * 0.05, h * 0.39, w * 0.9, h * 0.07), QStringLiteral("Identidade: ") + d.rg, h * 0.035);
        // The bars encode out.codigo, the same text that is printed just below them.
        barras(p, QRectF(w * 0.08, h * 0.55, w * 0.84, h * 0.2), out.codigo);
        texto(p, QRectF(0, h * 0.76, w, h * 0.06), out.codigo, h * 0.035);
    }
    return out;
}

QImage lado_a_lado(const Imagem& i)
{
    const int margem = 24;
    const int alturaLegenda = 40;
    // The canvas is as tall as the taller side plus a 40-pixel caption strip. For example, two
    // default 432 × 688 sides give an 888 × 728 canvas.
    const int h = qMax(i.frente.height(), i.verso.height());
    QImage out(i.frente.width() + margem + i.verso.width(), h + alturaLegenda, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, i.frente);
    p.drawImage(i.frente.width() + margem, 0, i.verso);
    // The caption sits under the back side only.
    texto(p, QRectF(i.frente.width() + margem, h, i.verso.width(), alturaLegenda), QStringLiteral("Código de Barras"), 24);
    return out;
}

} // namespace Cracha
