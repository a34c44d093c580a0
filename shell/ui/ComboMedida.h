#pragma once
// A combo box sized exactly as a plain QComboBox is (wide enough for its widest entry), that
// measures its entries once where QComboBox measures them three times when a form first shows:
// for the size it asks for, for its least size (the same figure while no minimum length of
// contents is set) and again as it shows. QComboBox keeps each measure until something it
// depends on changes; this combo keeps them for exactly as long, and when QComboBox would
// measure again with nothing changed since its last measure (the same entries, font, style
// and settings), it gives that measure instead of taking it again.

#include <QComboBox>
#include <QPersistentModelIndex>

class ComboMedida : public QComboBox {
    Q_OBJECT
public:
    explicit ComboMedida(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The settings a measure depends on, besides the entries, the font and the style.
    struct Ajustes {
        SizeAdjustPolicy politica = AdjustToContentsOnFirstShow;
        int minimoConteudo = 0;
        QSize icone;
        QString textoVazio;
        int coluna = 0;
        QPersistentModelIndex raiz;
        const QAbstractItemModel* modelo = nullptr;
        bool operator==(const Ajustes&) const = default;
    };
    struct Medida {
        bool valida = false;
        QSize tamanho;
        Ajustes ajustes;
        quint64 geracao = 0;
    };
    void seguirModelo() const;
    void conferirAjustes() const;
    QSize medida(Medida& guardada, bool minima) const;

    mutable Medida m_pedida;   // the size asked for, kept as QComboBox keeps its own
    mutable Medida m_minima;   // the least size, likewise
    mutable Medida m_ultima;   // the last measure taken afresh, with what it was taken under
    mutable Ajustes m_ajustes;
    // Counts the changes of the entries, the font and the style.
    mutable quint64 m_geracao = 1;
    mutable const QAbstractItemModel* m_modeloSeguido = nullptr;
    bool m_mostrado = false;
};
