#pragma once
// What the writes by key tests share.

#include "Dialogs.h"
#include "Sql.h"

#include <QStringList>
#include <functional>

// What this workstation's operation left the user with: the refusal it threw, or the texts
// it showed.
inline QStringList dito(const std::function<void()>& op, ScriptedDialogs& d)
{
    d.clear();
    try {
        op();
    } catch (const SqlError& e) {
        return {e.message()};
    }
    return d.texts();
}
