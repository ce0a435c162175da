/*
 * Hashes passwords and verifies entries against the stored value, which may be a salted hash, an
 * unhashed text or nothing.
 */
#include "common/password.h"

#include <gtest/gtest.h>

using namespace vurn;

TEST(Password, HashedAndVerified) {
    const QString h = HashPassword(QStringLiteral("口令123"));
    EXPECT_TRUE(IsPasswordHash(h));
    EXPECT_FALSE(h.contains(QStringLiteral("口令123")));
    EXPECT_TRUE(VerifyPassword(h, QStringLiteral("口令123")));
    EXPECT_FALSE(VerifyPassword(h, QStringLiteral("口令124")));
    EXPECT_FALSE(VerifyPassword(h, QString()));
    // Two hashes of one password differ (salted) and both verify.
    const QString h2 = HashPassword(QStringLiteral("口令123"));
    EXPECT_NE(h, h2);
    EXPECT_TRUE(VerifyPassword(h2, QStringLiteral("口令123")));
}

TEST(Password, EmptyAndUnhashedStoredValues) {
    EXPECT_TRUE(VerifyPassword(QString(), QString()));
    EXPECT_FALSE(VerifyPassword(QString(), QStringLiteral("x")));
    // A stored value that is no hash is compared as it stands, case included.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("old"), QStringLiteral("old")));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("old"), QStringLiteral("Old")));
    // A hash of the empty text is not an empty value, yet accepts the empty entry.
    EXPECT_TRUE(VerifyPassword(HashPassword(QString()), QString()));
}
