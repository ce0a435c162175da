/*
 * Hashes passwords with libsodium and checks typed ones against stored values; hashing and hash
 * checking both work on the UTF-8 bytes.
 */
#include "common/password.h"

#include <sodium.h>

#include <stdexcept>

namespace vurn {
namespace {
void ensureSodium() {
    // Runs sodium_init once; it returns 1 when the library was already initialised, which also
    // counts as success.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("无法初始化密码散列库");
}
}  // namespace

bool IsPasswordHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2id$")); }

QString HashPassword(const QString& password) {
    ensureSodium();
    QByteArray pw = password.toUtf8();
    // Each call salts afresh, so two hashes of one password differ and must be checked through
    // VerifyPassword. libsodium ends the text with a NUL, which fromLatin1 relies on.
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a login must answer at once.
    if (crypto_pwhash_str(out, pw.constData(), pw.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("计算密码散列时内存不足");
    sodium_memzero(pw.data(), pw.size());
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& stored, const QString& typed) {
    if (!IsPasswordHash(stored)) return stored == typed;
    ensureSodium();
    QByteArray h = stored.toLatin1();
    QByteArray pw = typed.toUtf8();
    bool ok = crypto_pwhash_str_verify(h.constData(), pw.constData(), pw.size()) == 0;
    sodium_memzero(pw.data(), pw.size());
    return ok;
}

}  // namespace vurn
