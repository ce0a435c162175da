// The command registry: a name is registered once; a second registration of
// the name is refused and leaves the first opener in place.
#include "platform/commands.h"

#include <gtest/gtest.h>

namespace vurn {
namespace {

TEST(CommandRegistry, RefusesANameRegisteredTwice) {
    CommandRegistry r;
    QStringList opened;
    r.add(QStringLiteral("FrmRKGL"), [&](Program&, const Opening&) { opened << QStringLiteral("first"); });
    r.add(QStringLiteral("FrmLLGL"), [&](Program&, const Opening&) { opened << QStringLiteral("other"); });
    EXPECT_THROW(r.add(QStringLiteral("FrmRKGL"), [&](Program&, const Opening&) { opened << QStringLiteral("second"); }),
                 DuplicateCommand);

    Program p;
    EXPECT_TRUE(r.open(QStringLiteral("FrmRKGL"), p, nullptr));
    EXPECT_EQ(opened, QStringList{QStringLiteral("first")});
    // After a clear the name is free again.
    r.clear();
    EXPECT_NO_THROW(r.add(QStringLiteral("FrmRKGL"), {}));
}

}  // namespace
}  // namespace vurn
