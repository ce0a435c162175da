#pragma once
// Operator and account-set passwords are stored as Argon2id hashes, never in
// the clear. A stored value that is not a hash (a row written before hashing,
// or an empty password) is compared as it stands, so old rows keep working
// until the password is next changed.

#include <QString>

namespace vurn {

QString HashPassword(const QString& password);
bool VerifyPassword(const QString& stored, const QString& typed);
bool IsPasswordHash(const QString& stored);

}  // namespace vurn
