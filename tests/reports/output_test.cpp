// Delivering a report: the preview window, PDF files on A4 and A3, printing
// on paper without a printer, and the messages of a missing or broken
// template and of a failing fill.

#include "db/schema.h"
#include "platform/program_font.h"
#include "platform/report/report_output.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_render.h"
#include "platform/report/report_template.h"
#include "print_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_support.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::platform::report;

namespace {

// The material list table read by a template of the test's own.
const char* kTemplate = R"({
  "paper": "%1", "orientation": "%2",
  "title": {"text": "{MC}", "size": 18},
  "queries": {"lines": {"from": "DY_WZLB", "orderBy": ["WZBM"]}},
  "columns": [
    {"caption": "物资编码", "field": "WZBM", "width": 40},
    {"caption": "物资名称", "field": "WZMC", "width": 80},
    {"caption": "参考单价", "field": "DJ", "width": 30, "format": "price", "total": "sum"}
  ],
  "totals": {},
  "pageNumber": "第 {PAGE} 页 共 {PAGES} 页"
})";

class OutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeTemplate(QStringLiteral("list_a4.rpt"), "A4", "portrait");
        writeTemplate(QStringLiteral("LIST_A3.rpt"), "A3", "landscape");
        QFile bad(folder_.filePath(QStringLiteral("broken.rpt")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(R"({"columns": [{"field": "WZBM", "format": "money"}]})");
        bad.close();
        setTemplateFolder(folder_.path());
        setPrinterCheck([] { return false; });

        scratch_ = std::make_unique<test::ScratchDatabase>(db::Engine::Sqlite);
        {
            db::Connection c = scratch_->connect();
            test::createCommonSchema(c);
        }
        c_ = scratch_->connect();
        db::createPerConnectionTables(c_);
    }
    void TearDown() override {
        setTemplateFolder(QString());
        setPrinterCheck(nullptr);
    }

    void writeTemplate(const QString& name, const char* paper, const char* orientation) {
        QFile f(folder_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString::fromUtf8(kTemplate).arg(QLatin1String(paper), QLatin1String(orientation)).toUtf8());
    }

    // Fills the list with n rows.
    std::function<void(db::Connection&)> fill(int n) {
        return [n](db::Connection& c) {
            c.exec(QStringLiteral("DELETE FROM DY_WZLB"));
            for (int i = 0; i < n; ++i)
                c.exec(QStringLiteral("INSERT INTO DY_WZLB(WZBM,WZMC,DJ) VALUES(?,?,?)"),
                       {QStringLiteral("%1").arg(i, 4, 10, QChar(u'0')), QStringLiteral("水泥 P.O 42.5 第%1号").arg(i),
                        Money::of("12.5")});
        };
    }

    ReportRequest request(const QString& name, Destination d = Destination::Preview, const QString& pdf = QString()) {
        ReportRequest r;
        r.templateName = name;
        r.formulas.insert(QStringLiteral("MC"), QStringLiteral("物 资 清 单"));
        r.destination = d;
        r.pdfPath = pdf;
        return r;
    }

    QTemporaryDir dir_;
    QDir folder_{dir_.path()};
    std::unique_ptr<test::ScratchDatabase> scratch_;
    db::Connection c_;
    test::ScriptedDialogs dialogs_;
};

TEST_F(OutputTest, PreviewOpensMaximisedAndPagesThroughWithoutAPrinter) {
    const QString pdf = folder_.filePath(QStringLiteral("from_preview.pdf"));
    dialogs_.chooseFile(pdf);
    bool seen = false;
    dialogs_.onModal([&](QDialog* d) {
        auto* preview = qobject_cast<ReportPreview*>(d);
        EXPECT_NE(preview, nullptr);
        if (!preview) return int(QDialog::Rejected);
        seen = true;
        EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(preview->pageCount(), 3);
        EXPECT_EQ(preview->pageCounterText(), QStringLiteral("第 1 页 共 3 页"));
        EXPECT_FALSE(preview->previousAction()->isEnabled());
        preview->nextAction()->trigger();
        EXPECT_EQ(preview->pageCounterText(), QStringLiteral("第 2 页 共 3 页"));
        preview->lastAction()->trigger();
        EXPECT_EQ(preview->currentPage(), 2);
        EXPECT_FALSE(preview->nextAction()->isEnabled());
        preview->nextPage();  // beyond the last page stays there
        EXPECT_EQ(preview->currentPage(), 2);
        preview->firstAction()->trigger();
        EXPECT_EQ(preview->currentPage(), 0);
        preview->setZoom(1.5);
        EXPECT_DOUBLE_EQ(preview->zoom(), 1.5);
        preview->setZoom(10);
        EXPECT_DOUBLE_EQ(preview->zoom(), 4.0);

        // Export to PDF asks for the file and needs no printer.
        preview->pdfAction()->trigger();
        EXPECT_TRUE(QFileInfo(pdf).size() > 0);
        EXPECT_TRUE(dialogs_.messages().empty());

        // Printing on paper without a printer: the message, nothing else.
        EXPECT_FALSE(preview->printToPaper());
        EXPECT_EQ(dialogs_.lastText(), noPrinterText());
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(runReport(nullptr, c_, request(QStringLiteral("list_a4.rpt")), fill(80)));
    EXPECT_TRUE(seen);
    EXPECT_EQ(dialogs_.modalShown(), QStringList{QStringLiteral("vurn::platform::report::ReportPreview")});
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].icon, platform::Icon::Information);
    EXPECT_EQ(noPrinterText(), QStringLiteral("对不起，请您安装默认打印机！\r建议安装 【Canon Bubble-Jet BJC-4650】 型打印机"));
    if (auto info = test::readPdfInfo(pdf)) {
        EXPECT_EQ(info->pages, 3);
    }
}

// Each button of the preview whose caption underlines a letter answers Alt
// and that letter while the preview has the focus, as a clicked button does:
// the export writes its PDF, printing without a printer says so, and closing
// closes the preview.
TEST_F(OutputTest, ThePreviewsButtonsAnswerAltAndTheirUnderlinedLetter) {
    const QString pdf = folder_.filePath(QStringLiteral("by_key.pdf"));
    dialogs_.chooseFile(pdf);
    bool seen = false;
    dialogs_.onModalWindow<ReportPreview>([&](ReportPreview& w) {
        ReportPreview* preview = &w;
        seen = true;
        // The letters the buttons show.
        const struct {
            QAction* action;
            QString caption;
        } buttons[] = {
            {preview->printAction(), QStringLiteral("打印(&P)")},
            {preview->pdfAction(), QStringLiteral("导出PDF(&E)")},
            {preview->closeAction(), QStringLiteral("关闭(&Q)")},
        };
        for (const auto& b : buttons) EXPECT_EQ(b.action->text(), b.caption);
        preview->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(preview));

        QTest::keyClick(preview, Qt::Key_E, Qt::AltModifier);
        EXPECT_TRUE(QFileInfo(pdf).size() > 0);
        EXPECT_EQ(dialogs_.proposedFiles().size(), 1);
        EXPECT_TRUE(dialogs_.messages().empty());

        QTest::keyClick(preview, Qt::Key_P, Qt::AltModifier);
        EXPECT_EQ(dialogs_.texts(), QStringList{noPrinterText()});

        EXPECT_TRUE(preview->isVisible());
        QTest::keyClick(preview, Qt::Key_Q, Qt::AltModifier);
        EXPECT_FALSE(preview->isVisible());
        EXPECT_EQ(preview->result(), int(QDialog::Rejected));
    });
    EXPECT_TRUE(runReport(nullptr, c_, request(QStringLiteral("list_a4.rpt")), fill(3)));
    EXPECT_TRUE(seen);
}

// The preview opens as large as the main window it is opened from, and its
// PDF export proposes the voucher's number, else the report's title, else the
// template's name; never a character a file name cannot hold.
TEST_F(OutputTest, PreviewTakesTheMainWindowsSizeAndProposesTheDocumentsName) {
    QMainWindow main;
    main.setGeometry(40, 30, 1100, 760);
    auto* inside = new QWidget(&main);
    main.setCentralWidget(inside);
    main.show();
    const struct {
        const char* documentName;
        const char* title;
        const char* proposed;
    } cases[] = {
        {"C1202601001", "物 资 入 库 凭 单", "C1202601001.pdf"},
        {"", "物 资 清 单", "物资清单.pdf"},
        {"", "", "list_a4.pdf"},
        {"A/B:1", "", "A_B_1.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed);
        dialogs_.onModal([&](QDialog* d) {
            auto* preview = qobject_cast<ReportPreview*>(d);
            EXPECT_NE(preview, nullptr);
            if (!preview) return int(QDialog::Rejected);
            EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
            EXPECT_EQ(preview->normalGeometry().size(), main.geometry().size());
            EXPECT_FALSE(preview->exportPdf());  // the file dialog is cancelled
            return int(QDialog::Accepted);
        });
        ReportRequest r = request(QStringLiteral("list_a4.rpt"));
        r.documentName = QString::fromUtf8(c.documentName);
        r.formulas.insert(QStringLiteral("MC"), QString::fromUtf8(c.title));
        EXPECT_TRUE(runReport(inside, c_, r, fill(3)));
        ASSERT_FALSE(dialogs_.proposedFiles().isEmpty());
        EXPECT_EQ(dialogs_.proposedFiles().last(), QDir::home().filePath(QString::fromUtf8(c.proposed)));
    }
    EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(OutputTest, PaperWithoutAPrinterShowsTheMessagePdfStillWorks) {
    EXPECT_FALSE(runReport(nullptr, c_, request(QStringLiteral("list_a4.rpt"), Destination::Printer), fill(3)));
    EXPECT_EQ(dialogs_.texts(), QStringList{noPrinterText()});
    EXPECT_EQ(dialogs_.messages()[0].icon, platform::Icon::Information);
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());

    dialogs_.clear();
    const QString pdf = folder_.filePath(QStringLiteral("direct.pdf"));
    EXPECT_TRUE(runReport(nullptr, c_, request(QStringLiteral("list_a4.rpt"), Destination::Pdf, pdf), fill(3)));
    EXPECT_TRUE(dialogs_.messages().empty());
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}

TEST_F(OutputTest, PdfPagesTakeTheTemplatesPaper) {
    if (!test::havePdfInfo()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed; CI installs it";
    struct Case {
        const char* name;  // any case: the files are list_a4.rpt and LIST_A3.rpt
        double w, h;       // points
    };
    const Case cases[] = {{"LIST_A4.RPT", 595.28, 841.89}, {"reports\\SQL\\list_a3.rpt", 1190.55, 841.89}};
    for (const Case& c : cases) {
        const QString pdf = folder_.filePath(QString::fromLatin1(c.name).section(u'\\', -1) + QStringLiteral(".pdf"));
        ASSERT_TRUE(runReport(nullptr, c_, request(QString::fromLatin1(c.name), Destination::Pdf, pdf), fill(5))) << c.name;
        const auto info = test::readPdfInfo(pdf);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->pages, 1) << c.name;
        EXPECT_NEAR(info->widthPt, c.w, 1.0) << c.name;
        EXPECT_NEAR(info->heightPt, c.h, 1.0) << c.name;
    }
}

TEST_F(OutputTest, MissingTemplateShowsItsMessageAndKeepsTheRows) {
    EXPECT_FALSE(runReport(nullptr, c_, request(QStringLiteral("dy_nosuch.rpt")), fill(4)));
    EXPECT_EQ(dialogs_.texts(), QStringList{QStringLiteral("对不起，打印模板不存在，请与软件提供人联系！")});
    EXPECT_EQ(dialogs_.messages()[0].icon, platform::Icon::Information);
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    // The fill was committed: the table keeps the rows until the next print.
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_WZLB")).toInt(), 4);
}

TEST_F(OutputTest, BrokenTemplateAndFailingFillEndInAMessage) {
    EXPECT_FALSE(runReport(nullptr, c_, request(QStringLiteral("broken.rpt")), fill(1)));
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].icon, platform::Icon::None);
    // The template's fault follows a sentence of the program's own.
    EXPECT_TRUE(dialogs_.lastText().startsWith(QStringLiteral("对不起，打印模板有误，请与软件提供人联系！\r原因：")))
        << dialogs_.lastText().toStdString();
    EXPECT_TRUE(dialogs_.lastText().contains(QStringLiteral("money"))) << dialogs_.lastText().toStdString();

    // A failing statement rolls the whole fill back and says so in Chinese,
    // not in the engine's words.
    dialogs_.clear();
    EXPECT_FALSE(runReport(nullptr, c_, request(QStringLiteral("list_a4.rpt")), [](db::Connection& c) {
        c.exec(QStringLiteral("DELETE FROM DY_WZLB"));
        c.exec(QStringLiteral("INSERT INTO DY_WZLB(WZBM) VALUES(?)"), {QStringLiteral("X")});
        c.exec(QStringLiteral("INSERT INTO DY_WZLB(NOSUCH) VALUES(?)"), {QStringLiteral("Y")});
    }));
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_EQ(dialogs_.messages()[0].icon, platform::Icon::Warning);
    EXPECT_EQ(dialogs_.lastText(), db::unforeseenFailureText());
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_WZLB")).toInt(), 1);  // the rows of the fill before
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
}

// A connection lost before the print reads as the lost connection at every
// try, never as an empty box.
TEST_F(OutputTest, ALostConnectionReadsAsTheLostConnectionAtEveryTry) {
    test::loseConnection(c_);
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_FALSE(runReport(nullptr, c_, request(QStringLiteral("list_a4.rpt")), fill(1)));
    EXPECT_EQ(dialogs_.texts(), QStringList(2, db::connectionLostText()));
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
}

TEST_F(OutputTest, PagesDrawWithTheChineseFont) {
    // Micro Hei, from the copy without its empty glyphs.
    EXPECT_EQ(QFontInfo(reportFont(20, false)).family(), QString::fromUtf16(platform::kProgramFamily));

    db::Transaction tx(c_);
    fill(3)(c_);
    const PreparedReport p = prepareReport(c_, request(QStringLiteral("list_a4.rpt")));
    tx.commit();
    ASSERT_EQ(p.status, PreparedReport::Status::Ready);
    const double k = 4;  // pixels per mm
    QImage img(int(210 * k), int(297 * k), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter painter(&img);
        paintPage(painter, p.document.pages[0], k);
    }
    auto inkIn = [&](const QRectF& mm) {
        int ink = 0;
        for (int y = int(mm.top() * k); y < int(mm.bottom() * k); ++y)
            for (int x = int(mm.left() * k); x < int(mm.right() * k); ++x) ink += qGray(img.pixel(x, y)) < 128 ? 1 : 0;
        return ink;
    };
    const PageItem* title = p.document.pages[0].findText(Role::Title);
    ASSERT_NE(title, nullptr);
    EXPECT_GT(inkIn(title->rect), 50);                   // the title's glyphs are drawn
    EXPECT_EQ(inkIn(QRectF(0, 0, 210, 8)), 0);           // the top margin stays blank
    EXPECT_EQ(inkIn(QRectF(0, 100, 14, 100)), 0);        // and the left one
}

}  // namespace
