#pragma once
// Every message box and Yes/No question goes through here. The program installs the
// real boxes (common/ui); a test installs ScriptedDialogs, answers the questions and
// reads every text that was shown.

#include <QList>
#include <QString>
#include <QStringList>

enum class MessageKind { Info, Warning, Error };

class Dialogs {
public:
    virtual ~Dialogs();
    // A plain message with an OK button.
    virtual void message(const QString& text, MessageKind kind = MessageKind::Info,
                         const QString& caption = {}) = 0;
    // A Yes/No question; true for Yes.
    virtual bool question(const QString& text, const QString& caption = {}) = 0;

    static Dialogs& current();
    // Takes no ownership. Passing nullptr puts back the silent default.
    static void install(Dialogs* d);
};

// Shorthands used by the screens.
inline void showMessage(const QString& text) { Dialogs::current().message(text); }
inline void showWarning(const QString& text) { Dialogs::current().message(text, MessageKind::Warning); }
inline void showError(const QString& text) { Dialogs::current().message(text, MessageKind::Error); }
inline bool askYesNo(const QString& text, const QString& caption = {}) { return Dialogs::current().question(text, caption); }

// Records what was shown and answers questions from a script (Yes when the script is empty,
// unless defaultAnswer says otherwise).
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        enum Type { Message, Question } type;
        QString text;
        MessageKind kind;
        QString caption;
    };
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void message(const QString& text, MessageKind kind, const QString& caption) override;
    bool question(const QString& text, const QString& caption) override;

    void answer(bool yes) { m_answers.append(yes); }
    void setDefaultAnswer(bool yes) { m_default = yes; }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    QStringList messages() const;   // messages only
    QStringList questions() const;  // questions only
    QString last() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    bool contains(const QString& text) const { return texts().contains(text); }
    void clear() { m_shown.clear(); m_answers.clear(); }

private:
    QList<Shown> m_shown;
    QList<bool> m_answers;
    bool m_default = true;
    Dialogs* m_previous = nullptr;
};
