/*
 * Builds and checks PBKDF2-SHA256 password hashes, and still accepts clear-text passwords. make
 * writes four '$'-separated fields that verify splits apart again. verify uses the rounds and salt
 * stored in the text, not the current Rounds, so hashes made with another count still verify.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace PasswordHash {

namespace {
constexpr int Rounds = 20000;
const QLatin1String Tag("PBKDF2-SHA256");

QByteArray derive(const QString& password, const QByteArray& salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds, 32);
}
} // namespace

QString make(const QString& password)
{
    QByteArray salt(16, Qt::Uninitialized);
    // Sixteen bytes, filled as four 32-bit words from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return QStringList{Tag, QString::number(Rounds), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, Rounds).toBase64())}
        .join(u'$');
}

bool looksHashed(const QString& stored)
{
    return stored.startsWith(Tag + u'$');
}

bool verify(const QString& password, const QString& stored)
{
    const QStringList p = stored.split(u'$');
    if (p.size() != 4 || p[0] != Tag)
        return false;
    bool ok = false;
    const int rounds = p[1].toInt(&ok);
    // The round count comes from the stored text, so it is bounded to 1..10,000,000 before any
    // derivation runs.
    if (!ok || rounds < 1 || rounds > 10'000'000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(p[2].toLatin1());
    const QByteArray want = QByteArray::fromBase64(p[3].toLatin1());
    const QByteArray got = derive(password, salt, rounds);
    // A stored hash that decodes empty, or to a length other than the 32 derived bytes, never
    // matches.
    if (want.size() != got.size() || want.isEmpty())
        return false;
    // Compare every byte, whatever the first difference.
    unsigned char diff = 0;
    for (int i = 0; i < got.size(); ++i)
        diff |= static_cast<unsigned char>(got[i] ^ want[i]);
    return diff == 0;
}

bool confere(const QString& typed, const QString& stored)
{
    if (stored.isEmpty() || typed.isEmpty())
        return false;
    // Only text starting with "PBKDF2-SHA256$" is treated as a hash; anything else is compared as
    // clear text.
    return looksHashed(stored) ? verify(typed, stored) : typed == stored;
}

} // namespace PasswordHash
