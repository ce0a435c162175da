// A fault of the program reaches the user as the unforeseen failure's
// sentence; its own words (what it missed, in which statement) go to
// standard error, once for each failure told, never with a bound value.
#include "db/connection.h"
#include "db/row_reader.h"
#include "db/schema.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace vurn;
using namespace vurn::db;

namespace {

class FaultNoteTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<test::ScratchDatabase>(GetParam());
        c_ = scratch_->connect();
        createAccountSetSchema(c_);
        c_.exec(QStringLiteral("INSERT INTO RKDT(BH) VALUES(?)"), {kValue});
    }

    // What the call writes to standard error.
    static QString stderrOf(const std::function<void()>& call) {
        ::testing::internal::CaptureStderr();
        call();
        return QString::fromStdString(::testing::internal::GetCapturedStderr());
    }

    // A value no note may hold.
    static inline const QString kValue = QStringLiteral("机密R7");
    const QString sql_ = QStringLiteral("SELECT BH FROM RKDT WHERE BH = ?");
    std::unique_ptr<test::ScratchDatabase> scratch_;
    Connection c_;
};

TEST_P(FaultNoteTest, AFaultsNoteIsWrittenOnceWhenItIsToldToTheUser) {
    Statement s(c_, sql_);
    RowReader rows(c_, sql_);
    const struct {
        const char* what;
        std::function<void()> fail;
        const char* note;
    } faults[] = {
        {"a statement's column it has not", [&] { s.exec({kValue}).indexOf(QStringLiteral("XZ")); }, "no column XZ"},
        {"a reader's column beyond its last",
         [&] {
             rows.exec({kValue});
             rows.next();
             rows.text(3);
         },
         "no column number 3"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        std::optional<DbError> fault;
        // Thrown and caught, it is nobody's yet: nothing is written.
        EXPECT_EQ(stderrOf([&] {
                      try {
                          f.fail();
                      } catch (const DbError& e) {
                          fault.emplace(e);
                      }
                  }),
                  QString());
        ASSERT_TRUE(fault);
        ASSERT_EQ(fault->origin(), DbError::Origin::Fault);
        // A window shows its text and its reason, and passes a copy on, as a
        // failed copy of master records does: one note.
        const QString written = stderrOf([&] {
            EXPECT_EQ(fault->userText(), unforeseenFailureText());
            EXPECT_EQ(fault->reason(), unforeseenFailureReason());
            const DbError passedOn(*fault);
            EXPECT_EQ(passedOn.reason(), unforeseenFailureReason());
        });
        EXPECT_EQ(written.count(QString::fromUtf8(f.note)), 1) << written.toStdString();
        EXPECT_EQ(written.count(u'\n'), 1) << written.toStdString();
        EXPECT_TRUE(written.contains(sql_)) << written.toStdString();
        EXPECT_FALSE(written.contains(kValue)) << written.toStdString();
    }

    // The same fault again is a failure of its own, noted again.
    const QString again = stderrOf([&] {
        try {
            s.exec({kValue}).indexOf(QStringLiteral("XZ"));
        } catch (const DbError& e) {
            e.userText();
        }
    });
    EXPECT_EQ(again.count(QStringLiteral("no column XZ")), 1) << again.toStdString();
}

// The engine's failure and the program's own sentence are told in words the
// user reads (or their reason): no note of them.
TEST_P(FaultNoteTest, NothingIsWrittenForTheEngineOrTheProgramsSentence) {
    const QString written = stderrOf([&] {
        try {
            c_.exec(QStringLiteral("SELECT BH FROM GYS_GONE WHERE BH = ?"), {kValue});
            ADD_FAILURE() << "no failure";
        } catch (const DbError& e) {
            e.userText();
            e.reason();
        }
        for (const DbError& e : {DbError::sentence(QStringLiteral("账套 [9] 不存在！")),
                                 DbError(QStringLiteral("lock timeout"), sql_, DbError::Kind::InUse),
                                 DbError(QStringLiteral("server closed"), sql_, DbError::Kind::ConnectionLost)}) {
            e.userText();
            e.reason();
        }
    });
    EXPECT_EQ(written, QString());
}

INSTANTIATE_TEST_SUITE_P(Engines, FaultNoteTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
