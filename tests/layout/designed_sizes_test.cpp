// The report dialogs of the statistics, payment, comparison and count-sheet
// reports keep their designed sizes in every skin, and the symbol palette
// its small square boxes with every symbol readable and drawn with ink, on
// the screen and on paper.
#include "masterdata/catalogue/FrmGGXZ.h"
#include "platform/geometry.h"
#include "reports/dialogs/FrmBBCLHY.h"
#include "reports/dialogs/FrmBBCRKLJ.h"
#include "reports/dialogs/FrmBBDHRK.h"
#include "reports/dialogs/FrmBBGYSFK.h"
#include "reports/dialogs/FrmBBJHHZ.h"
#include "reports/dialogs/FrmBBJHSJ.h"
#include "reports/dialogs/FrmBBJXCLL.h"
#include "reports/dialogs/FrmBBJXCMX.h"
#include "reports/dialogs/FrmBBKCBB.h"
#include "reports/dialogs/FrmBBLLDWFK.h"
#include "reports/dialogs/FrmBBLLLLDW.h"
#include "reports/dialogs/FrmBBLLLLDWWZ.h"
#include "reports/dialogs/FrmBBRKGYS.h"
#include "reports/dialogs/FrmBBRKWZ.h"
#include "support/glyph_ink.h"
#include "support/installation.h"
#include "support/layout_check.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vurn;

namespace designed_sizes_test {

const QStringList& skinFiles() {
    static const QStringList files = QDir(QStringLiteral(VURN_SOURCE_DIR "/skins"))
                                         .entryList({QStringLiteral("*.vzk")}, QDir::Files, QDir::Name);
    return files;
}

// Account set 1 entered, with the skins beside the program.
class DesignedSize : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setFont(platform::programFont());
        inst_.enter(QStringLiteral("1"));
        inst_.session.CurMonth = QStringLiteral("12");
        const QDir from(QStringLiteral(VURN_SOURCE_DIR "/skins"));
        QDir(inst_.home()).mkpath(QStringLiteral("skins"));
        for (const QString& f : from.entryList(QDir::Files))
            QFile::copy(from.filePath(f), QDir(inst_.home()).filePath(QStringLiteral("skins/") + f));
    }

    // The window made anew in each skin and shown: its faults as a reader
    // finds them, with its size when it is not the designed one.
    QStringList shownInEverySkin(const std::function<std::unique_ptr<QWidget>()>& make, const QSize& twips) {
        QStringList faults;
        for (const QString& skin : skinFiles()) {
            inst_.session.SkinFile = skin;
            std::unique_ptr<QWidget> w = make();
            w->show();
            QCoreApplication::processEvents();
            if (w->size() != platform::twipsSize(twips.width(), twips.height()))
                faults << QStringLiteral("%1: %2 x %3 twips").arg(skin).arg(w->width() * 15).arg(w->height() * 15);
            for (const QString& f : test::layoutFaults(w.get())) faults << skin + QStringLiteral(": ") + f;
        }
        return faults;
    }

    test::Installation inst_{db::Engine::Sqlite, QStringLiteral("1")};
    test::ScriptedDialogs dialogs_;
};

template <class W, class... A>
std::function<std::unique_ptr<QWidget>(Session&, db::Databases&)> dialog(A... args) {
    return [args...](Session& s, db::Databases& d) -> std::unique_ptr<QWidget> {
        return std::make_unique<W>(s, d, args..., nullptr);
    };
}

// Each report dialog of the inventory, statistics, payment, comparison and
// count-sheet reports at its size (twips), every control readable: the ones
// whose design gives a size at that size (the unit receipts at the size of
// their twin, the supplier payments), the arrival dialog as wide as designed
// and as tall as its date frame needs, the others as their rows need.
TEST_F(DesignedSize, EveryReportDialogKeepsItsSizeInEverySkin) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>(Session&, db::Databases&)> make;
        QSize twips;
    } cases[] = {
        {"FrmBBJXCMX", dialog<reports::FrmBBJXCMX>(reports::InventoryReportMode::Detail,
                                                   reports::FrmBBJXCMX::detailTitle()), {5820, 4200}},
        {"FrmBBJXCLL", dialog<reports::FrmBBJXCLL>(), {8025, 4290}},
        {"FrmBBRKGYS", dialog<reports::FrmBBRKGYS>(), {5415, 3360}},
        {"FrmBBRKWZ", dialog<reports::FrmBBRKWZ>(), {5820, 4740}},
        {"FrmBBLLLLDW", dialog<reports::FrmBBLLLLDW>(), {5820, 4350}},
        {"FrmBBLLLLDWWZ", dialog<reports::FrmBBLLLLDWWZ>(), {5820, 4740}},
        {"FrmBBCRKLJ", dialog<reports::FrmBBCRKLJ>(), {5820, 2820}},
        {"FrmBBGYSFK", dialog<reports::FrmBBGYSFK>(), {5940, 3540}},
        {"FrmBBLLDWFK", dialog<reports::FrmBBLLDWFK>(), {5940, 3540}},
        {"FrmBBDHRK", dialog<reports::FrmBBDHRK>(), {5250, 3510}},
        {"FrmBBJHSJ", dialog<reports::FrmBBJHSJ>(), {4860, 2550}},
        {"FrmBBJHHZ", dialog<reports::FrmBBJHHZ>(), {4875, 1785}},
        {"FrmBBKCBB", dialog<reports::FrmBBKCBB>(), {5820, 4650}},
        {"FrmBBCLHY", dialog<reports::FrmBBCLHY>(), {8025, 3960}},
    };
    for (const auto& c : cases) {
        const QStringList faults =
            shownInEverySkin([&] { return c.make(inst_.session, inst_.dbs); }, c.twips);
        EXPECT_TRUE(faults.isEmpty()) << c.name << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }
}


// The palette's 84 boxes stand 270 twips square in the designed window, each
// symbol whole and readable in it.
TEST_F(DesignedSize, SymbolPaletteBoxesAreSmallSquaresWithEverySymbolReadable) {
    QLineEdit sizeModel;
    {
        masterdata::FrmGGXZ palette(inst_.session, &sizeModel);
        QStringList other;
        for (int i : palette.TB1.indexes())
            if (palette.TB1(i)->size() != platform::twipsSize(270, 270))
                other << QStringLiteral("%1 (%2x%3 px)").arg(i).arg(palette.TB1(i)->width()).arg(palette.TB1(i)->height());
        EXPECT_TRUE(other.isEmpty()) << "boxes not 270 twips square: " << other.join(QStringLiteral(", ")).toStdString();
    }
    const QStringList faults = shownInEverySkin(
        [&] { return std::make_unique<masterdata::FrmGGXZ>(inst_.session, &sizeModel); }, {4530, 2835});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n  ")).toStdString();
}

// Each of the 84 boxes draws its symbol with ink in every skin (Micro Hei
// alone drew Ⅴ, Ⅹ and ℃ as blank boxes), the symbol a double click puts
// into the size and model shows there, and each symbol prints and goes into
// a PDF with ink.
TEST_F(DesignedSize, SymbolPaletteDrawsEverySymbolWithInkInEverySkinAndOnPaper) {
    QWidget editor;
    auto* sizeModel = new QLineEdit(&editor);
    sizeModel->resize(120, 24);
    editor.show();
    for (const QString& skin : skinFiles()) {
        inst_.session.SkinFile = skin;
        masterdata::FrmGGXZ palette(inst_.session, sizeModel);
        palette.show();
        QCoreApplication::processEvents();
        if (const QString dir = qEnvironmentVariable("VURN_SKIN_SHOTS"); !dir.isEmpty())
            palette.grab().save(QDir(dir).filePath(QStringLiteral("palette-%1.png").arg(skin)));
        QStringList faults;
        ASSERT_EQ(palette.TB1.indexes().size(), 84);
        for (int i : palette.TB1.indexes())
            for (const QString& f : test::blankInBox(&palette, palette.TB1(i)))
                faults << QStringLiteral("box %1: ").arg(i) + f;
        EXPECT_TRUE(faults.isEmpty()) << skin.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }
    const int roman5 = int(masterdata::FrmGGXZ::symbols().indexOf(QStringLiteral("Ⅴ")));
    ASSERT_GE(roman5, 0);
    {
        masterdata::FrmGGXZ palette(inst_.session, sizeModel);
        sizeModel->setText(QStringLiteral("32"));
        palette.pick(roman5);
    }
    EXPECT_EQ(sizeModel->text(), QStringLiteral("Ⅴ32"));
    EXPECT_TRUE(test::blankInBox(&editor, sizeModel, QStringLiteral("Ⅴ")).isEmpty());

    const QStringList printed = test::blankOnPaper(masterdata::FrmGGXZ::symbols());
    EXPECT_TRUE(printed.isEmpty()) << printed.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace designed_sizes_test
