/*
 * Writes each message to stderr, flushed at once, ignoring kind and caption; questions print and
 * answer false.
 */
#include "ConsoleDialogs.h"

#include <cstdio>

void ConsoleDialogs::message(const QString& text, MessageKind, const QString&)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

bool ConsoleDialogs::question(const QString& text, const QString& caption)
{
    message(text, MessageKind::Info, caption);
    return false;
}
