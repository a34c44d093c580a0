#pragma once
// Passwords are kept as salted, slow hashes: "PBKDF2-SHA256$<rounds>$<salt>$<hash>" (Base64).

#include <QString>

namespace PasswordHash {

QString make(const QString& password);
bool verify(const QString& password, const QString& stored);
bool looksHashed(const QString& stored);

} // namespace PasswordHash
