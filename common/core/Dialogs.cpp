/*
 * Routes every message and question to the Dialogs object installed last, or to a silent one that
 * logs the text and answers No. ScriptedDialogs installs itself when built and remembers the one
 * it replaced. When destroyed it puts that one back only if it is still current, so destroying
 * nested ones in reverse order restores each in turn. It records every text with its kind and
 * caption.
 */
#include "Dialogs.h"

#include <QDebug>

namespace {

class SilentDialogs : public Dialogs {
public:
    void message(const QString& text, MessageKind, const QString&) override { qInfo().noquote() << text; }
    bool question(const QString& text, const QString&) override
    {
        // The silent default always declines, and the log line shows the answer it gave.
        qInfo().noquote() << text << "-> Não";
        return false;
    }
};

SilentDialogs g_silent;
Dialogs* g_current = nullptr;

} // namespace

Dialogs::~Dialogs() = default;

Dialogs& Dialogs::current()
{
    return g_current ? *g_current : g_silent;
}

void Dialogs::install(Dialogs* d)
{
    g_current = d;
}

ScriptedDialogs::ScriptedDialogs()
    : m_previous(g_current)
{
    install(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    if (g_current == this)
        install(m_previous);
}

void ScriptedDialogs::message(const QString& text, MessageKind kind, const QString& caption)
{
    m_shown.append({Shown::Message, text, kind, caption});
}

bool ScriptedDialogs::question(const QString& text, const QString& caption)
{
    m_shown.append({Shown::Question, text, MessageKind::Info, caption});
    // Queued answers are used once each, in the order given; then the default applies.
    return m_answers.isEmpty() ? m_default : m_answers.takeFirst();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const auto& s : m_shown)
        out << s.text;
    return out;
}

QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    for (const auto& s : m_shown)
        if (s.type == Shown::Message)
            out << s.text;
    return out;
}

QStringList ScriptedDialogs::questions() const
{
    QStringList out;
    for (const auto& s : m_shown)
        if (s.type == Shown::Question)
            out << s.text;
    return out;
}
