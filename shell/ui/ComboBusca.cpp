#include "ComboBusca.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace {

constexpr int TamanhoPagina = 200;

// The list's own SELECT read as a table, its rows picked and ordered by fixed conditions over
// its ORDEM and CHAVE columns; only values are bound (the page's size as :N).
QString textoLeitura(const QString& select, const QString& condicao, const QString& ordem)
{
    QString texto = QStringLiteral("SELECT * FROM (") + select + QStringLiteral(") B");
    if (!condicao.isEmpty())
        texto += QStringLiteral(" WHERE ") + condicao;
    return texto + QStringLiteral(" ORDER BY ") + ordem + QStringLiteral(" ROWS :N");
}

const QString Crescente = QStringLiteral("ORDEM, CHAVE");
const QString Decrescente = QStringLiteral("ORDEM DESC, CHAVE DESC");

} // namespace

// The window of the list: rows in the list's order (order column, then key), with whether
// it begins at the list's start and whether it reaches its end.
class ModeloBusca : public QAbstractListModel {
public:
    struct Linha {
        // The order value: a date as read, written as text only when a search compares it;
        // any other column's text.
        QVariant ordem;
        bool ordemNula = false;
        QString chave;
        QVariant valor;   // the key as the column holds it
        QString texto;
        QMap<int, QVariant> papeis;
    };

    using QAbstractListModel::QAbstractListModel;

    ListaBusca lista;
    QVector<Linha> linhas;
    bool aberto = false;
    bool noInicio = true;
    bool noFim = true;

    int deslocamento() const { return lista.linhaVazia ? 1 : 0; }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !aberto ? 0 : deslocamento() + linhas.size();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int r = index.row() - deslocamento();
        if (!index.isValid() || r >= linhas.size())
            return {};
        if (r < 0) {
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return lista.textoVazio;
            return role == Qt::UserRole ? lista.chaveVazia : QVariant();
        }
        const Linha& l = linhas[r];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return l.texto;
        case Qt::UserRole:
            return l.valor;
        default:
            return l.papeis.value(role);
        }
    }

    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && aberto && !noFim; }

    void fetchMore(const QModelIndex& parent) override
    {
        if (!canFetchMore(parent))
            return;
        QVector<Linha> novas;
        try {
            novas = linhas.isEmpty() ? primeiras() : depois(linhas.last(), false);
        } catch (const SqlError& e) {
            qWarning("ComboBusca: %s", qPrintable(e.message()));
            noFim = true;
            return;
        }
        noFim = novas.size() < TamanhoPagina;
        if (novas.isEmpty())
            return;
        const int de = rowCount();
        beginInsertRows({}, de, de + novas.size() - 1);
        linhas += novas;
        endInsertRows();
    }

    // Reads the rows before the window's first and puts them above it; returns how many.
    int voltar()
    {
        if (!aberto || noInicio || linhas.isEmpty())
            return 0;
        QVector<Linha> antes = anteriores(linhas.first(), TamanhoPagina);
        noInicio = antes.size() < TamanhoPagina;
        if (antes.isEmpty())
            return 0;
        std::reverse(antes.begin(), antes.end());
        beginInsertRows({}, deslocamento(), deslocamento() + antes.size() - 1);
        linhas = antes + linhas;
        endInsertRows();
        return antes.size();
    }

    void mostrar(QVector<Linha> novas, bool inicio, bool fim)
    {
        beginResetModel();
        aberto = true;
        linhas = std::move(novas);
        noInicio = inicio;
        noFim = fim;
        endResetModel();
    }

    // The window from the list's start.
    void doInicio()
    {
        QVector<Linha> novas = primeiras();
        const bool fim = novas.size() < TamanhoPagina;
        mostrar(std::move(novas), true, fim);
    }

    // The window from this row on (it included).
    void aPartirDe(const Linha& l)
    {
        QVector<Linha> novas = depois(l, true);
        const bool fim = novas.size() < TamanhoPagina;
        mostrar(std::move(novas), false, fim);
    }

    // The window ending on the list's last row.
    void doFim()
    {
        QVector<Linha> novas = ler({}, Decrescente, {}, TamanhoPagina);
        const bool inicio = novas.size() < TamanhoPagina;
        std::reverse(novas.begin(), novas.end());
        mostrar(std::move(novas), inicio, true);
    }

    int linhaDaChave(const QString& chave) const
    {
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].chave == chave)
                return deslocamento() + i;
        return -1;
    }

    std::optional<Linha> daChave(const QString& chave) const
    {
        const QVector<Linha> l = ler(QStringLiteral("CHAVE = :K"), Crescente,
                                     [&](Sql& q) { q.bind(QStringLiteral("K"), chave); }, 1);
        return l.isEmpty() ? std::nullopt : std::optional<Linha>(l.first());
    }

    // The first row whose order value is not below the text.
    std::optional<Linha> primeiraDesde(const QString& texto) const
    {
        const QVector<Linha> l = ler(QStringLiteral("ORDEM >= :S"), Crescente,
                                     [&](Sql& q) { q.bind(QStringLiteral("S"), texto); }, 1);
        return l.isEmpty() ? std::nullopt : std::optional<Linha>(l.first());
    }

    // The first row whose key starts with the text (case aside), after the row given when
    // there is one.
    std::optional<Linha> primeiraComChave(const QString& texto, const Linha* apos) const
    {
        const QString comeca = QStringLiteral("UPPER(CAST(CHAVE AS VARCHAR(60))) STARTING WITH :T");
        const QVector<Linha> l = ler(apos ? QStringLiteral("(") + condicaoDepois(*apos, false) + QStringLiteral(") AND ") + comeca : comeca,
                                     Crescente, [&](Sql& q) {
                                         q.bind(QStringLiteral("T"), texto.toUpper());
                                         if (apos)
                                             bindDepois(q, *apos);
                                     }, 1);
        return l.isEmpty() ? std::nullopt : std::optional<Linha>(l.first());
    }

private:
    QVector<Linha> primeiras() const { return ler({}, Crescente, {}, TamanhoPagina); }

    // The rows after l in the list's order (l too when incluida). Rows whose order value is
    // NULL come first, in key order.
    static QString condicaoDepois(const Linha& l, bool incluida)
    {
        return l.ordemNula ? (incluida ? QStringLiteral("ORDEM IS NOT NULL OR CHAVE >= :K")
                                       : QStringLiteral("ORDEM IS NOT NULL OR CHAVE > :K"))
                           : (incluida ? QStringLiteral("ORDEM >= :S AND (ORDEM > :S OR CHAVE >= :K)")
                                       : QStringLiteral("ORDEM >= :S AND (ORDEM > :S OR CHAVE > :K)"));
    }

    static void bindDepois(Sql& q, const Linha& l)
    {
        q.bind(QStringLiteral("K"), l.chave);
        if (!l.ordemNula)
            bindOrdem(q, l);
    }

    // The order value bound as the column holds it: a date as a date, anything else as text.
    static void bindOrdem(Sql& q, const Linha& l)
    {
        if (l.ordem.typeId() == QMetaType::QDate)
            q.bind(QStringLiteral("S"), l.ordem.toDate());
        else
            q.bind(QStringLiteral("S"), l.ordem.toString());
    }

    QVector<Linha> depois(const Linha& l, bool incluida) const
    {
        return ler(condicaoDepois(l, incluida), Crescente, [&](Sql& q) { bindDepois(q, l); }, TamanhoPagina);
    }

    // Up to n rows before l, nearest first.
    QVector<Linha> anteriores(const Linha& l, int n) const
    {
        QVector<Linha> out;
        if (!l.ordemNula)
            out = ler(QStringLiteral("ORDEM <= :S AND (ORDEM < :S OR CHAVE < :K)"),
                      Decrescente, [&](Sql& q) {
                          bindOrdem(q, l);
                          q.bind(QStringLiteral("K"), l.chave);
                      }, n);
        if (out.size() < n) {
            // Then the rows without an order value, which come first in the list.
            const bool todas = !l.ordemNula;
            out += ler(todas ? QStringLiteral("ORDEM IS NULL") : QStringLiteral("ORDEM IS NULL AND CHAVE < :K"),
                       QStringLiteral("CHAVE DESC"), [&](Sql& q) {
                           if (!todas)
                               q.bind(QStringLiteral("K"), l.chave);
                       }, n - out.size());
        }
        return out;
    }

    QVector<Linha> ler(const QString& condicao, const QString& ordem, const std::function<void(Sql&)>& bind, int n) const
    {
        Sql q(textoLeitura(lista.select, condicao, ordem));
        if (lista.valores)
            lista.valores(q);
        if (bind)
            bind(q);
        q.bind(QStringLiteral("N"), n);
        // Rows are made into entries as they arrive, their two columns found once.
        QVector<Linha> out;
        out.reserve(n);
        int iOrdem = -1;
        int iChave = -1;
        q.forEach([&](const Sql& r) {
            if (iOrdem < 0) {
                iOrdem = r.indexOf(QStringLiteral("ORDEM"));
                iChave = r.indexOf(QStringLiteral("CHAVE"));
            }
            Linha l;
            l.ordemNula = r.isNull(iOrdem);
            const QVariant ordem = r.value(iOrdem);
            l.ordem = ordem.typeId() == QMetaType::QDate ? ordem : QVariant(r.text(iOrdem));
            l.chave = r.text(iChave);
            const QVariant v = r.value(iChave);
            l.valor = v.typeId() == QMetaType::QString ? QVariant(l.chave) : v;
            l.texto = lista.texto ? lista.texto(r) : r.text(iOrdem);
            if (lista.papeis)
                lista.papeis(r, l.papeis);
            out << std::move(l);
        });
        return out;
    }
};

ComboBusca::ComboBusca(QWidget* parent)
    : ComboMedida(parent)
    , m_modelo(new ModeloBusca(this))
{
    setModel(m_modelo);
}

void ComboBusca::abrir(const ListaBusca& lista, const QString& chave)
{
    int escolhida = lista.linhaVazia ? 0 : -1;
    trocarJanela([&] {
        m_modelo->lista = lista;
        const std::optional<ModeloBusca::Linha> l = chave.isEmpty() ? std::nullopt : m_modelo->daChave(chave);
        if (l) {
            m_modelo->aPartirDe(*l);
            escolhida = m_modelo->deslocamento();
        } else {
            m_modelo->doInicio();
        }
    });
    setCurrentIndex(escolhida);
}

QString ComboBusca::chaveEscolhida() const
{
    return currentIndex() >= 0 ? currentData().toString() : QString();
}

// The window changes with nothing chosen and no signal: the caller then chooses the row.
void ComboBusca::trocarJanela(const std::function<void()>& ler)
{
    const QSignalBlocker b(this);
    ler();
    setCurrentIndex(-1);
}

void ComboBusca::escolherLinha(int linha, bool peloUsuario)
{
    const int antes = currentIndex();
    setCurrentIndex(linha);
    if (peloUsuario && currentIndex() != antes) {
        emit activated(currentIndex());
        emit textActivated(currentText());
    }
}

bool ComboBusca::escolherChave(const QString& chave)
{
    const int vazia = m_modelo->lista.linhaVazia ? 0 : -1;
    if (chave.isEmpty() || !m_modelo->aberto) {
        setCurrentIndex(vazia);
        return false;
    }
    int linha = m_modelo->linhaDaChave(chave);
    if (linha < 0) {
        const std::optional<ModeloBusca::Linha> l = m_modelo->daChave(chave);
        if (!l) {
            setCurrentIndex(vazia);
            return false;
        }
        trocarJanela([&] { m_modelo->aPartirDe(*l); });
        linha = m_modelo->deslocamento();
    }
    setCurrentIndex(linha);
    return true;
}

bool ComboBusca::procurar(const QString& inicio, bool seguinte)
{
    if (inicio.isEmpty() || !m_modelo->aberto)
        return false;
    const bool naChave = m_modelo->lista.buscaNaChave;
    auto comeca = [&](const ModeloBusca::Linha& l) { return (naChave ? l.chave : l.ordem.toString()).startsWith(inicio, Qt::CaseInsensitive); };
    // The search stays on the chosen row when it matches, or (seguinte) goes on to the next
    // row that matches; else it goes to the first of them.
    const int atual = currentIndex();
    const int d = m_modelo->deslocamento();
    std::optional<ModeloBusca::Linha> l;
    if (atual >= d) {
        if (!seguinte && comeca(m_modelo->linhas[atual - d]))
            return true;
        if (seguinte && naChave) {
            l = m_modelo->primeiraComChave(inicio, &m_modelo->linhas[atual - d]);
        } else if (seguinte) {
            // The rows that start with the text stand together in the list.
            if (atual + 1 >= count() && m_modelo->canFetchMore({}))
                m_modelo->fetchMore({});
            if (atual + 1 < count() && comeca(m_modelo->linhas[atual + 1 - d])) {
                escolherLinha(atual + 1, true);
                return true;
            }
        }
    }
    if (!l && naChave) {
        l = m_modelo->primeiraComChave(inicio, nullptr);
    } else if (!l) {
        // Names are kept in capitals: the search starts at the typed text in capitals.
        l = m_modelo->primeiraDesde(inicio.toUpper());
        if (!l || !comeca(*l))
            l = m_modelo->primeiraDesde(inicio);
    }
    if (!l || !comeca(*l))
        return false;
    int linha = m_modelo->linhaDaChave(l->chave);
    if (linha < 0) {
        trocarJanela([&] { m_modelo->aPartirDe(*l); });
        linha = m_modelo->deslocamento();
    }
    escolherLinha(linha, true);
    return true;
}

void ComboBusca::voltarNaLista()
{
    const int n = m_modelo->voltar();
    if (n > 0 && view()->isVisible())
        view()->scrollTo(m_modelo->index(m_modelo->deslocamento() + n), QAbstractItemView::PositionAtTop);
}

void ComboBusca::showPopup()
{
    // The rows just above the chosen one are read before the drop-down shows it.
    if (currentIndex() - m_modelo->deslocamento() < 10)
        try {
            m_modelo->voltar();
        } catch (const SqlError& e) {
            qWarning("ComboBusca: %s", qPrintable(e.message()));
        }
    // Rows read when the drop-down is scrolled up come above the first row shown. The
    // drop-down is made the first time it opens, not with every form that holds the combo.
    if (!m_rolagemLigada) {
        m_rolagemLigada = true;
        connect(view()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
            if (v == view()->verticalScrollBar()->minimum() && view()->isVisible())
                voltarNaLista();
        });
    }
    QComboBox::showPopup();
}

QString ComboBusca::textoPrimeiraPagina(const ListaBusca& lista)
{
    return textoLeitura(lista.select, {}, Crescente);
}

QString ComboBusca::textoUltimaPagina(const ListaBusca& lista)
{
    return textoLeitura(lista.select, {}, Decrescente);
}

// The wheel on the closed combo goes on past the rows read, as the arrows do.
void ComboBusca::wheelEvent(QWheelEvent* e)
{
    try {
        const int passo = e->angleDelta().y();
        if (passo < 0 && currentIndex() + 1 >= count() && m_modelo->canFetchMore({}))
            m_modelo->fetchMore({});
        else if (passo > 0 && currentIndex() == m_modelo->deslocamento() && !m_modelo->noInicio)
            m_modelo->voltar();
    } catch (const SqlError& err) {
        qWarning("ComboBusca: %s", qPrintable(err.message()));
    }
    QComboBox::wheelEvent(e);
}

void ComboBusca::keyPressEvent(QKeyEvent* e)
{
    const bool semModificador = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    try {
        if (semModificador && !isEditable()) {
            const int atual = currentIndex();
            const int primeira = m_modelo->deslocamento();
            switch (e->key()) {
            case Qt::Key_Down:
                if (atual + 1 >= count() && m_modelo->canFetchMore({}))
                    m_modelo->fetchMore({});
                break;
            case Qt::Key_Up:
                if (atual == primeira && !m_modelo->noInicio) {
                    const int n = m_modelo->voltar();
                    if (n > 0) {
                        escolherLinha(primeira + n - 1, true);
                        e->accept();
                        return;
                    }
                }
                break;
            case Qt::Key_Home:
                if (!m_modelo->noInicio) {
                    trocarJanela([&] { m_modelo->doInicio(); });
                    escolherLinha(0, true);
                    e->accept();
                    return;
                }
                break;
            case Qt::Key_PageUp:
                if (atual - primeira < 10)
                    m_modelo->voltar();
                break;
            case Qt::Key_End:
                if (!m_modelo->noFim) {
                    trocarJanela([&] { m_modelo->doFim(); });
                    escolherLinha(count() - 1, true);
                    e->accept();
                    return;
                }
                break;
            case Qt::Key_PageDown:
                while (currentIndex() + 10 >= count() && m_modelo->canFetchMore({}))
                    m_modelo->fetchMore({});
                break;
            default:
                if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
                    // Typing searches as a pick list does: a pause starts a new search from
                    // the row after the chosen one; the same letter again goes on to the
                    // next row with it.
                    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
                    const bool nova = m_busca.isEmpty() || agora - m_ultimaTecla > QApplication::keyboardInputInterval();
                    m_ultimaTecla = agora;
                    m_busca = nova ? e->text() : m_busca + e->text();
                    const bool mesmaLetra = m_busca.size() > 1 && m_busca.count(m_busca.back()) == m_busca.size();
                    procurar(mesmaLetra ? QString(m_busca.back()) : m_busca, nova || mesmaLetra);
                    e->accept();
                    return;
                }
                break;
            }
        }
    } catch (const SqlError& err) {
        qWarning("ComboBusca: %s", qPrintable(err.message()));
    }
    QComboBox::keyPressEvent(e);
}
