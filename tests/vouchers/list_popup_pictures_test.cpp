// The pictures of a management list's pop-up menu come from PICS/ in the
// program folder, found whatever the case of their names.

#include "vouchers/stockin/FrmRKGL.h"

#include "master_rows.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::vouchers;

namespace list_popup_pictures_test {

class PopupPicturesTest : public test_rows::VoucherWindowTest {};

TEST_P(PopupPicturesTest, EveryToolShowsItsPictureFromTheProgramFolder) {
    // The shipped pictures, in the program folder the test runs from; the
    // menu asks for "cancel.GIF", the file is CANCEL.GIF.
    const QDir shipped(QStringLiteral(VURN_SOURCE_DIR "/PICS"));
    const QDir pics(QDir(inst->home()).filePath(QStringLiteral("PICS")));
    ASSERT_TRUE(QDir(inst->home()).mkpath(QStringLiteral("PICS")));
    for (const char* name : {"FIND.GIF", "ADD.GIF", "DELETE.BMP", "CANCEL.GIF", "HEGE.GIF"})
        ASSERT_TRUE(QFile::copy(shipped.filePath(QLatin1String(name)), pics.filePath(QLatin1String(name)))) << name;

    FrmRKGL list(inst->session, inst->dbs);
    for (bool posted : {true, false}) {
        SCOPED_TRACE(posted ? "posted" : "not posted");
        int tools = 0;
        for (QAction* a : list.popupMenu(posted)->actions()) {
            if (a->isSeparator()) continue;
            ++tools;
            EXPECT_FALSE(a->icon().pixmap(16, 16).isNull()) << a->objectName().toStdString();
        }
        EXPECT_EQ(tools, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PopupPicturesTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace list_popup_pictures_test
