#pragma once
// Passwords are kept as salted, slow hashes: "PBKDF2-SHA256$<rounds>$<salt>$<hash>" (Base64).

#include <QString>

namespace PasswordHash {

QString make(const QString& password);
bool verify(const QString& password, const QString& stored);
bool looksHashed(const QString& stored);
// Whether the typed password opens what `stored` keeps: its hash, or the text itself when an
// older program kept it in clear. Nothing stored matches nothing.
bool confere(const QString& typed, const QString& stored);

} // namespace PasswordHash
