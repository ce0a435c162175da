// A master change reaches the common database first and then the copy; a
// failure on either side leaves that side as it was and says which side.

#include "masterdata/master_write.h"

#include "support/installation.h"

#include <gtest/gtest.h>

using namespace vurn;

namespace master_write_test {

class MasterWriteTest : public test::AccountSetTest {
protected:
    // Two rows per write, so a half-done write would show.
    void addTwoWarehouses() {
        masterdata::writeMaster(inst->dbs, [](const db::Connection& c, db::DatabaseKind) {
            c.exec(QStringLiteral("INSERT INTO CK(BH,MC,SF) VALUES(?,?,0)"), {"01", "一号库"});
            c.exec(QStringLiteral("INSERT INTO CK(BH,MC,SF) VALUES(?,?,0)"), {"02", "二号库"});
        });
    }
    int count(const db::Connection& c) { return c.scalar(QStringLiteral("SELECT COUNT(*) FROM CK")).toInt(); }
};

TEST_P(MasterWriteTest, WritesBothDatabasesOrSaysWhichOneFailed) {
    addTwoWarehouses();
    EXPECT_EQ(count(inst->dbs.CommonDatabase), 2);
    EXPECT_EQ(count(inst->dbs.AccountSetDatabase), 2);

    inst->dbs.CommonDatabase.exec(QStringLiteral("DELETE FROM CK"));
    inst->dbs.AccountSetDatabase.exec(QStringLiteral("DELETE FROM CK"));
    test::refuse(inst->dbs.AccountSetDatabase, QStringLiteral("CK"), QStringLiteral("INSERT"));
    EXPECT_THROW(addTwoWarehouses(), masterdata::CopyWriteError);
    EXPECT_EQ(count(inst->dbs.CommonDatabase), 2);
    EXPECT_EQ(count(inst->dbs.AccountSetDatabase), 0);
    test::allow(inst->dbs.AccountSetDatabase, QStringLiteral("CK"));
    // Refused once more, the copy fails the same way.
    test::refuse(inst->dbs.AccountSetDatabase, QStringLiteral("CK"), QStringLiteral("INSERT"));
    EXPECT_THROW(masterdata::writeMaster(inst->dbs, [](const db::Connection& c, db::DatabaseKind) {
                     c.exec(QStringLiteral("INSERT INTO CK(BH,MC,SF) VALUES(?,?,0)"), {"03", "三号库"});
                 }),
                 masterdata::CopyWriteError);
    test::allow(inst->dbs.AccountSetDatabase, QStringLiteral("CK"));

    // The unique code in the common database: nothing reaches the copy.
    try {
        addTwoWarehouses();
        ADD_FAILURE() << "a code that exists was added";
    } catch (const masterdata::CopyWriteError&) {
        ADD_FAILURE() << "the copy was written after the common database refused";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::DuplicateKey);
    }
    EXPECT_EQ(count(inst->dbs.CommonDatabase), 3);
    EXPECT_EQ(count(inst->dbs.AccountSetDatabase), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, MasterWriteTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace master_write_test
