#pragma once
// The about box: the program's version, the history of releases, and the link to the
// release notes of a chosen version.

#include <QDialog>
#include <QUrl>
#include <functional>

class QComboBox;
class QLabel;

// How the about box opens a web address. The program opens it in the default browser
// (QDesktopServices::openUrl); tests install their own to read the address.
using AbridorUrl = std::function<bool(const QUrl&)>;
void setAbridorUrl(AbridorUrl abridor); // empty: the browser

class TFrmSobre : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSobre(QWidget* parent = nullptr);

    // The maker's web site, where the release notes live.
    static QString site() { return QStringLiteral("https://www.orvalith.com.br"); }
    // The release notes of a version: the site, "/version/Orvalith/", the version without
    // its '.', '-' and '/', and ".pdf" (4.1.0.120 → .../410120.pdf).
    static QUrl enderecoNotas(const QString& versao);

public slots:
    // Change of the version choice: its summary line into lblMelhorias.
    void ComboBox1Change();
    // Click on the link: opens the chosen version's release notes.
    void Label8Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QComboBox* ComboBox1 = nullptr;
    QLabel* lblMelhorias = nullptr;
    QLabel* Label8 = nullptr;
    bool m_aberto = false;
};
