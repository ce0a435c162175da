// The report engine without a screen: template names and format, the page
// model (title, formulas, rows in order, totals, groups, page breaks with the
// header repeated, paper sizes) and the reading of print tables.

#include "db/schema.h"
#include "platform/guarded_application.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_output.h"
#include "platform/report/report_query.h"
#include "platform/report/report_template.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::platform::report;

namespace {

// A small list: code, name, quantity, price, amount; totals of quantity and
// amount, the price total as amount over quantity.
const char* kListTemplate = R"({
  "paper": "A4",
  "formulas": {"MC": "缺省标题", "DWMC": ""},
  "title": {"text": "{MC}", "size": 18, "doubleUnderline": true},
  "subtitles": [{"text": "{DWMC}"}],
  "head": [[{"label": "账套", "text": "{ZTMC}", "width": 90}, {"label": "日期", "text": "{RQ}"}]],
  "columns": [
    {"caption": "物资编码", "field": "WZBM", "width": 30},
    {"caption": "物资名称", "field": "WZMC", "width": 50},
    {"caption": "数量", "field": "SL", "width": 30, "format": "quantity", "total": "sum"},
    {"caption": "单价", "field": "DJ", "width": 30, "format": "price", "total": "JE/SL"},
    {"caption": "金额", "field": "JE", "width": 40, "format": "amount", "total": "sum"}
  ],
  "totals": {"caption": "合计"},
  "footer": [[{"label": "制单人", "text": "{ZD}"}]],
  "pageNumber": "第 {PAGE} 页 共 {PAGES} 页"
})";

// Swaps the paper entry in the JSON text before parsing, which adds the orientation as well. The
// search text must match the entry in kListTemplate character for character; if the two drift
// apart, nothing is replaced and both arguments are silently ignored.
ReportTemplate listTemplate(const QString& paper = QStringLiteral("A4"), const QString& orientation = QStringLiteral("portrait")) {
    QByteArray json(kListTemplate);
    json.replace(R"("paper": "A4")", QStringLiteral(R"("paper": "%1", "orientation": "%2")").arg(paper, orientation).toUtf8());
    return parseTemplate(json, QStringLiteral("list.rpt"));
}

// Builds one row and derives its price from the other two figures: amount 5 over quantity 2 gives
// 2.5. When the division yields no value, the price falls back to a default Money.
Record line(const QString& code, const char* qty, const char* amount) {
    Record r;
    r.setText(QStringLiteral("WZBM"), code);
    r.setText(QStringLiteral("WZMC"), QStringLiteral("材料") + code);
    r.setNumber(QStringLiteral("SL"), Money::of(qty));
    r.setNumber(QStringLiteral("JE"), Money::of(amount));
    r.setNumber(QStringLiteral("DJ"), Money::of(amount).dividedBy(Money::of(qty)).value_or(Money()));
    return r;
}

// Every row has quantity 2 and amount 5, so n rows total 2n and 5n at a price of 2.500. The codes
// step by seven modulo the row count: nine rows give 100, 107, 105, 103 and so on. They stay
// distinct unless the count is a multiple of seven. Zero rows leave just the formulas and the
// head.
ReportData listData(int rows) {
    ReportData d;
    d.formulas.insert(QStringLiteral("MC"), QStringLiteral("物 资 入 库 凭 单"));
    d.formulas.insert(QStringLiteral("DWMC"), QStringLiteral("某某建设公司"));
    d.formulas.insert(QStringLiteral("ZTMC"), QStringLiteral("材料账"));
    d.head.setDate(QStringLiteral("RQ"), QDate(2006, 3, 15));
    d.head.setText(QStringLiteral("ZD"), QStringLiteral("张三"));
    // Codes deliberately out of order: the page keeps the data's order.
    for (int i = 0; i < rows; ++i)
        d.rows.push_back(line(QStringLiteral("%1").arg((i * 7) % rows + 100), "2", "5"));
    return d;
}

// Joins the data row indices of all pages in page order, so a row lost, repeated or moved at a
// page break shows up as a difference from 0, 1, 2 and so on.
std::vector<int> allRows(const Document& doc) {
    std::vector<int> out;
    for (const Page& p : doc.pages)
        for (int r : p.dataRows()) out.push_back(r);
    return out;
}

TEST(ReportTemplateName, ResolvesWithoutCaseAndModeFolder) {
    QTemporaryDir dir;
    // The names on disk are in lower case, so the mixed-case requests below succeed only if the
    // lookup itself ignores case, even on a file system that does not.
    for (const char* name : {"dy_dj.rpt", "dy_djll.rpt"}) {
        QFile f(QDir(dir.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{}");
    }
    // The folder setting outlives this test, which is why it is put back at the end; otherwise
    // later lookups would point into a temporary folder that has been deleted.
    setTemplateFolder(dir.path());
    const QString dj = QDir(dir.path()).filePath(QStringLiteral("dy_dj.rpt"));
    const QString djll = QDir(dir.path()).filePath(QStringLiteral("dy_djll.rpt"));
    struct Case {
        const char* name;
        QString expected;
    };
    // A request may carry one of the two mode folders, with either slash, and still lands in the
    // same flat folder. A different prefix or a missing file gives an empty path rather than an
    // error.
    const Case cases[] = {
        {"dy_dj.rpt", dj},
        {"DY_DJ.RPT", dj},
        {"dy_djLL.rpt", djll},
        {"reports\\SQL\\dy_dj.rpt", dj},
        {"reports\\VZD\\dy_djLL.rpt", djll},
        {"SQL/dy_dj.rpt", dj},
        {"vzd\\DY_DJ.rpt", dj},
        {"dy_djck.rpt", QString()},           // not shipped here
        {"other\\dy_dj.rpt", QString()},      // only the mode folders are accepted
        {"..\\dy_dj.rpt", QString()},
        {"", QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(findTemplateFile(QString::fromUtf8(c.name)), c.expected) << c.name;
    setTemplateFolder(QString());
}

// Each JSON text holds one mistake. The error must quote the offending word and begin with the
// template's name, so that whoever edits a template can find the place.
TEST(ReportTemplateFormat, RefusesWhatItDoesNotKnow) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    const Case cases[] = {
        {"not json", "JSON"},
        {R"({"papr": "A4"})", "papr"},
        {R"({"paper": "B5"})", "B5"},
        {R"({"orientation": "sideways"})", "sideways"},
        {R"({"columns": [{"field": "SL", "format": "percent"}]})", "percent"},
        {R"({"columns": [{"field": "SL", "align": "middle"}]})", "middle"},
        {R"({"columns": [{"field": "SL", "total": "avg"}]})", "avg"},
        {R"({"columns": [{"field": "SL", "total": "JE/SL"}]})", "SL"},  // JE not among the columns
        {R"({"columns": [{"field": "S L"}]})", "S L"},
        {R"({"queries": {"lines": {"from": "DY_DJM; DROP TABLE X"}}})", "DY_DJM; DROP TABLE X"},
        {R"({"head": [[{"lable": "x"}]]})", "lable"},
    };
    // Getting past parseTemplate means the mistake was accepted, which is recorded without
    // stopping the loop. An exception of another type is not caught here and fails the test.
    for (const Case& c : cases) {
        try {
            parseTemplate(QByteArray(c.json), QStringLiteral("t.rpt"));
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const TemplateError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mentions))) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("t.rpt"))) << e.message().toStdString();
        }
    }
}

TEST(ReportTemplateFormat, ShippedTemplatesParseAndReadTheirTables) {
    test::ScratchDatabase scratch(db::Engine::Sqlite);
    db::Connection c = scratch.connect();
    test::createCommonSchema(c);
    // These tables belong to the connection they are created on, so the same connection has to be
    // used for reading the data below.
    db::createPerConnectionTables(c);
    const QDir dir(QStringLiteral(VURN_REPORTS_DIR));
    const QStringList files = dir.entryList({QStringLiteral("*.rpt")}, QDir::Files);
    // Without a lower bound, a wrong folder would give an empty list and the loop would pass
    // without testing anything.
    ASSERT_GE(files.size(), 5);
    for (const QString& f : files) {
        // Caught per file, so one bad template is reported and the remaining ones are still tried.
        try {
            const ReportTemplate t = loadTemplateFile(dir.filePath(f));
            // The same BH value is supplied to each template. The voucher X is never entered here,
            // and the report must still lay out as exactly one page.
            const ReportData d = readReportData(c, t, {{QStringLiteral("BH"), db::Value(QStringLiteral("X"))}});
            const Document doc = layoutReport(t, d);
            EXPECT_EQ(doc.pageCount(), 1) << f.toStdString();
        } catch (const TemplateError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

// Lays out three rows on one page and checks the text of each part first, then the vertical order
// of the parts by their rectangles, in millimetres.
TEST(ReportLayout, TitleFormulasRowsAndTotalsInPlace) {
    const ReportTemplate t = listTemplate();
    ReportData d = listData(3);
    // The middle row differs from its neighbours so that a mix-up of rows or a plain average of
    // prices would show. Its own price is 10.5 over 4, or 2.625.
    d.rows[1] = line(QStringLiteral("200"), "4", "10.5");
    const Document doc = layoutReport(t, d);
    ASSERT_EQ(doc.pageCount(), 1);
    const Page& p = doc.pages[0];
    EXPECT_DOUBLE_EQ(doc.pageSize.width(), 210);
    EXPECT_DOUBLE_EQ(doc.pageSize.height(), 297);

    // The caller's formula wins over the template's default.
    EXPECT_EQ(p.texts(Role::Title), QStringList{QStringLiteral("物 资 入 库 凭 单")});
    EXPECT_EQ(doc.title, QStringLiteral("物 资 入 库 凭 单"));
    EXPECT_EQ(p.texts(Role::Subtitle), QStringList{QStringLiteral("某某建设公司")});
    // A head item with a label prints as label, full-width colon and value; the date comes out in
    // year-month-day form.
    EXPECT_EQ(p.texts(Role::Head), (QStringList{QStringLiteral("账套：材料账"), QStringLiteral("日期：2006-03-15")}));
    EXPECT_EQ(p.texts(Role::Heading),
              (QStringList{"物资编码", "物资名称", "数量", "单价", "金额"}));

    // Rows in the data's order, formatted by column.
    EXPECT_EQ(p.dataRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(p.cell(0, QStringLiteral("WZBM")), QStringLiteral("100"));
    EXPECT_EQ(p.cell(1, QStringLiteral("WZBM")), QStringLiteral("200"));
    EXPECT_EQ(p.cell(1, QStringLiteral("SL")), QStringLiteral("4.0000"));
    EXPECT_EQ(p.cell(1, QStringLiteral("DJ")), QStringLiteral("2.625"));
    EXPECT_EQ(p.cell(1, QStringLiteral("JE")), QStringLiteral("10.50"));

    // The title stands above the head, the head above the table, the rows in
    // order downwards, the totals under the last row and the footer under those.
    const auto y = [&](Role r, const QString& text = QString()) { return p.findText(r, text)->rect.top(); };
    EXPECT_LT(y(Role::Title), y(Role::Head));
    EXPECT_LT(y(Role::Head), y(Role::Heading));
    // Starts at the heading, so the first row must already stand below it, and ends at the last
    // row, which the totals are then compared with.
    double last = y(Role::Heading);
    for (int row : p.dataRows()) {
        // The cells of a row share one top edge, so whichever is found last will do. If a row has
        // no cells, -1 remains and the comparison fails.
        double top = -1;
        for (const PageItem& i : p.items)
            if (i.role == Role::Cell && i.row == row) top = i.rect.top();
        EXPECT_GT(top, last);
        last = top;
    }
    EXPECT_GT(y(Role::Total), last);
    EXPECT_GT(y(Role::Footer), y(Role::Total));

    // Totals: quantity and amount summed, price as amount over quantity.
    EXPECT_EQ(p.texts(Role::Total), (QStringList{"合计", "8.0000", "2.563", "20.50"}));
    EXPECT_EQ(p.texts(Role::Footer), QStringList{QStringLiteral("制单人：张三")});
    EXPECT_EQ(p.texts(Role::PageNumber), QStringList{QStringLiteral("第 1 页 共 1 页")});

    // The title's double rule and the table's boxes are there to draw.
    int rules = 0;
    for (const PageItem& i : p.items) rules += i.role == Role::TitleRule ? 1 : 0;
    // The template asks for doubleUnderline, which is laid out as two separate rule items.
    EXPECT_EQ(rules, 2);
}

TEST(ReportLayout, ManyRowsBreakOverPagesRepeatingTheHeader) {
    const ReportTemplate t = listTemplate();
    const int n = 90;
    const Document doc = layoutReport(t, listData(n));
    // At least three pages are needed so that there is a middle page, one that neither starts nor
    // ends the report.
    ASSERT_GE(doc.pageCount(), 3);

    std::vector<int> expected(n);
    for (int i = 0; i < n; ++i) expected[size_t(i)] = i;
    EXPECT_EQ(allRows(doc), expected);  // every row once, in order, none lost at a break

    // The title, head and headings must reappear on each page, while the totals and footer wait
    // for the last one. The bottom limit is the A4 height less a margin of 12 mm, with a little
    // slack for rounding.
    for (int p = 0; p < doc.pageCount(); ++p) {
        const Page& page = doc.pages[size_t(p)];
        EXPECT_EQ(page.texts(Role::Title), QStringList{QStringLiteral("物 资 入 库 凭 单")}) << p;
        EXPECT_EQ(page.texts(Role::Head).size(), 2) << p;
        EXPECT_EQ(page.texts(Role::Heading).size(), 5) << p;
        // The total number of pages is printed on page one too, so this text can be right only if
        // the whole report has been paginated first.
        EXPECT_EQ(page.texts(Role::PageNumber),
                  QStringList{QStringLiteral("第 %1 页 共 %2 页").arg(p + 1).arg(doc.pageCount())});
        // Nothing runs into the bottom margin.
        for (const PageItem& i : page.items) EXPECT_LE(i.rect.bottom(), 297 - 12 + 1e-6);
        // Totals and footer only on the last page.
        const bool lastPage = p + 1 == doc.pageCount();
        EXPECT_EQ(page.findText(Role::Total) != nullptr, lastPage) << p;
        EXPECT_EQ(page.findText(Role::Footer) != nullptr, lastPage) << p;
    }
    const Page& lastPage = doc.pages.back();
    // Ninety rows of 2 and 5 make 180 and 450, and 450 / 180 is 2.500. The totals cover the whole
    // report, not just the rows of the last page.
    EXPECT_EQ(lastPage.texts(Role::Total), (QStringList{"合计", "180.0000", "2.500", "450.00"}));
}

TEST(ReportLayout, PaperSizesAndOrientation) {
    struct Case {
        const char* paper;
        const char* orientation;
        double w, h;
    };
    // The order matters: A4 portrait comes before A3 portrait, because its row count is the
    // measure for the taller sheet.
    const Case cases[] = {
        {"A4", "portrait", 210, 297},
        {"A4", "landscape", 297, 210},
        {"A3", "portrait", 297, 420},
        {"A3", "landscape", 420, 297},
    };
    int rowsOnA4 = 0;
    for (const Case& c : cases) {
        // Two hundred rows are enough to spill past the first page, so the number of rows on that
        // page shows how many the sheet can hold.
        const Document doc = layoutReport(listTemplate(c.paper, c.orientation), listData(200));
        EXPECT_DOUBLE_EQ(doc.pageSize.width(), c.w) << c.paper << c.orientation;
        EXPECT_DOUBLE_EQ(doc.pageSize.height(), c.h) << c.paper << c.orientation;
        for (const Page& p : doc.pages)
            for (const PageItem& i : p.items) {
                // Checked against the edge of the sheet itself, not the margin, for every item on
                // every page.
                EXPECT_LE(i.rect.right(), c.w);
                EXPECT_LE(i.rect.bottom(), c.h);
            }
        const int perPage = int(doc.pages[0].dataRows().size());
        if (QLatin1String(c.paper) == QLatin1String("A4") && QLatin1String(c.orientation) == QLatin1String("portrait"))
            rowsOnA4 = perPage;
        if (QLatin1String(c.paper) == QLatin1String("A3") && QLatin1String(c.orientation) == QLatin1String("portrait")) {
            EXPECT_GT(perPage, rowsOnA4 + 15);  // the taller sheet holds many more rows
        }
    }
}

TEST(ReportLayout, GroupsCarryTheirOwnTotals) {
    // The group footer supplies the caption of the group's total line, and the columns marked sum
    // supply its figures. The report total has a caption of its own.
    const ReportTemplate t = parseTemplate(R"({
      "columns": [
        {"caption": "物资", "field": "WZBM", "width": 40},
        {"caption": "数量", "field": "SL", "width": 30, "format": "quantity", "total": "sum"},
        {"caption": "金额", "field": "JE", "width": 30, "format": "amount", "total": "sum"}
      ],
      "groups": [{"field": "GYS", "header": "供应商：{GYS} {GYSMC}", "footer": "{GYSMC}小计"}],
      "totals": {"caption": "总计"}
    })");
    ReportData d;
    // The amount 40.005 tests rounding: it prints as 40.01 in its group's total. The report total,
    // 10 + 20 + 40.005 + 80 = 150.005, prints as 150.01.
    const struct {
        const char *gys, *name, *code, *qty, *amount;
    } rows[] = {{"G1", "甲厂", "A", "1", "10"}, {"G1", "甲厂", "B", "2", "20"}, {"G2", "乙厂", "C", "4", "40.005"},
                {"G1", "甲厂", "D", "8", "80"}};
    for (const auto& r : rows) {
        Record rec = line(QString::fromUtf8(r.code), r.qty, r.amount);
        rec.setText(QStringLiteral("GYS"), QString::fromUtf8(r.gys));
        rec.setText(QStringLiteral("GYSMC"), QString::fromUtf8(r.name));
        d.rows.push_back(rec);
    }
    const Page p = layoutReport(t, d).pages.at(0);
    // A group is a run of equal values: G1 comes back after G2 as a group of its own.
    EXPECT_EQ(p.texts(Role::GroupHeader),
              (QStringList{"供应商：G1 甲厂", "供应商：G2 乙厂", "供应商：G1 甲厂"}));
    EXPECT_EQ(p.texts(Role::GroupTotal),
              (QStringList{"甲厂小计", "3.0000", "30.00", "乙厂小计", "4.0000", "40.01", "甲厂小计", "8.0000", "80.00"}));
    // The report total runs over all three groups, including both runs of G1: 3 + 4 + 8 = 15.
    EXPECT_EQ(p.texts(Role::Total), (QStringList{"总计", "15.0000", "150.01"}));

    // Each group total stands below its group's rows and above the next group.
    std::vector<std::pair<double, QString>> order;
    // Each printed line should appear once in the sequence, so a data row is represented by its
    // WZBM cell alone and a group total by its caption, leaving out the figures beside them.
    for (const PageItem& i : p.items)
        if (i.kind == PageItem::Kind::Text && (i.role == Role::GroupHeader || i.role == Role::Cell) &&
            (i.role != Role::Cell || i.field == QLatin1String("WZBM")))
            order.emplace_back(i.rect.top(), i.text);
        else if (i.kind == PageItem::Kind::Text && i.role == Role::GroupTotal && i.text.endsWith(QStringLiteral("小计")))
            order.emplace_back(i.rect.top(), i.text);
    QStringList seq;
    for (const auto& o : order) seq << o.second;
    EXPECT_EQ(seq, (QStringList{"供应商：G1 甲厂", "A", "B", "甲厂小计", "供应商：G2 乙厂", "C", "乙厂小计",
                                "供应商：G1 甲厂", "D", "甲厂小计"}));
}

// Only what a total prints must fit the money range: a running balance no
// total names is never summed, and a sum may pass beyond the range on its way
// to a total that fits. A printed total beyond the range is refused.
TEST(ReportLayout, OnlyPrintedTotalsMustFitTheMoneyRange) {
    // JE is summed per group and for the report, whereas YE is formatted as an amount but has no
    // total. The first case depends on that difference.
    const ReportTemplate t = parseTemplate(R"({
      "columns": [
        {"caption": "单据号", "field": "BH", "width": 30},
        {"caption": "金额", "field": "JE", "width": 40, "format": "amount", "total": "sum"},
        {"caption": "余额", "field": "YE", "width": 40, "format": "amount"}
      ],
      "groups": [{"field": "GYS", "header": "供方：{GYS}", "footer": "小计"}],
      "totals": {"caption": "合计"}
    })");
    struct Row {
        const char *gys, *amount, *balance;
    };
    // A case with an empty total expects the layout to be refused; otherwise both lists hold the
    // printed caption followed by the sum.
    struct Case {
        const char* what;
        std::vector<Row> rows;
        QStringList groupTotals, total;  // both empty: refused
    };
    // One such amount fits the money range, but two together, 1000000000000000, do not.
    const char* big = "500000000000000";
    const char* minusBig = "-500000000000000";
    // In the first case the balances would add up to about three times the big amount, while JE
    // comes to 500000000000000 - 1 - 1. In the second the running sum reaches twice the big amount
    // before the negative row brings it back. In the last, each group fits and just the report
    // total goes too far.
    const Case cases[] = {
        {"a running balance near the limit, no total of its own",
         {{"G1", big, big}, {"G1", "-1", "499999999999999"}, {"G1", "-1", "499999999999998"}},
         {"小计", "499999999999998.00"},
         {"合计", "499999999999998.00"}},
        {"a sum beyond the range on its way to a total that fits",
         {{"G1", big, "0"}, {"G1", big, "0"}, {"G1", minusBig, "0"}},
         {"小计", "500000000000000.00"},
         {"合计", "500000000000000.00"}},
        {"a group total beyond the range", {{"G1", big, "0"}, {"G1", big, "0"}}, {}, {}},
        {"groups that fit, a report total that does not", {{"G1", big, "0"}, {"G2", big, "0"}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportData d;
        for (const Row& r : c.rows) {
            Record rec;
            rec.setText(QStringLiteral("GYS"), QString::fromLatin1(r.gys));
            rec.setText(QStringLiteral("BH"), QStringLiteral("C1"));
            rec.setNumber(QStringLiteral("JE"), Money::of(r.amount));
            rec.setNumber(QStringLiteral("YE"), Money::of(r.balance));
            d.rows.push_back(rec);
        }
        if (c.total.isEmpty()) {
            try {
                layoutReport(t, d);
                ADD_FAILURE() << "printed a total beyond the range";
            } catch (...) {
                // The type of the exception is left open; what counts is the text that
                // platform::exceptionText makes of it.
                EXPECT_EQ(platform::exceptionText(std::current_exception()), QStringLiteral("数量或金额超出范围"));
            }
            // A refused case has no page to look at, so the checks below are skipped.
            continue;
        }
        const Page p = layoutReport(t, d).pages.at(0);
        EXPECT_EQ(p.texts(Role::GroupTotal), c.groupTotals);
        EXPECT_EQ(p.texts(Role::Total), c.total);
        // The balance column still prints in its rows even though it is never totalled.
        EXPECT_EQ(p.cell(0, QStringLiteral("YE")), QString::fromLatin1(c.rows[0].balance) + QStringLiteral(".00"));
    }
}

TEST(ReportLayout, HeadingBandsSpanTheirColumnsAndRowsAreNumbered) {
    // headingHeight is the height of one heading row. The band adds a second row, so the whole
    // heading is 12 mm high.
    const ReportTemplate t = parseTemplate(R"({
      "columns": [
        {"caption": "序号", "field": "_ROW", "width": 10, "align": "center"},
        {"caption": "物资编码", "field": "WZBM", "width": 30},
        {"caption": "数量", "field": "SL", "width": 20, "format": "quantity"},
        {"caption": "金额", "field": "JE", "width": 20, "format": "amount"},
        {"caption": "期末\n数量", "field": "JSL", "width": 20, "format": "quantity"}
      ],
      "bands": [{"caption": "期初结存", "first": "SL", "last": "JE"}],
      "headingHeight": 6
    })");
    const Page p = layoutReport(t, listData(3)).pages.at(0);
    // The band's caption comes just before the captions of the columns it covers, not ahead of the
    // whole heading.
    EXPECT_EQ(p.texts(Role::Heading), (QStringList{"序号", "物资编码", "期初结存", "数量", "金额", "期末\n数量"}));
    // findText accepts part of a text, as the search for 期末 shows, which finds the caption that
    // continues on a second line. The search for 数量 yields the plain caption because that one
    // comes first.
    const auto heading = [&](const QString& text) { return p.findText(Role::Heading, text)->rect; };
    // The band spans its two columns on the upper row, their captions below it.
    EXPECT_DOUBLE_EQ(heading(QStringLiteral("期初结存")).left() - 1, heading(QStringLiteral("数量")).left() - 1);
    EXPECT_DOUBLE_EQ(heading(QStringLiteral("期初结存")).right(), heading(QStringLiteral("金额")).right());
    EXPECT_DOUBLE_EQ(heading(QStringLiteral("数量")).top(), heading(QStringLiteral("期初结存")).bottom());
    // Columns outside the band take both rows.
    EXPECT_DOUBLE_EQ(heading(QStringLiteral("序号")).height(), 12);
    EXPECT_DOUBLE_EQ(heading(QStringLiteral("期末")).height(), 12);
    EXPECT_GE(p.findText(Role::Cell)->rect.top(), heading(QStringLiteral("序号")).bottom());
    // _ROW is no field of the data: the layout supplies it, counting from 1, so data row 0 prints
    // 1.
    EXPECT_EQ(p.cell(0, QStringLiteral("_ROW")), QStringLiteral("1"));
    EXPECT_EQ(p.cell(2, QStringLiteral("_ROW")), QStringLiteral("3"));

    // Three kinds of wrong band: one whose last column stands before its first, two that share the
    // column JE, and one that names a column the template does not have.
    for (const char* bands : {R"([{"caption": "x", "first": "JE", "last": "SL"}])",
                              R"([{"caption": "x", "first": "SL", "last": "JE"}, {"caption": "y", "first": "JE", "last": "JSL"}])",
                              R"([{"caption": "x", "first": "NOPE", "last": "JE"}])"}) {
        const QByteArray json = QByteArray(R"({"columns": [{"field": "SL"}, {"field": "JE"}, {"field": "JSL"}], "bands": )") +
                                bands + "}";
        EXPECT_THROW(parseTemplate(json), TemplateError) << bands;
    }
}

TEST(ReportLayout, ShortListsKeepTheirRuledRows) {
    ReportTemplate t = listTemplate();
    // Set after parsing, as a minimum: two data rows are filled up to six with four empty ones.
    t.minRows = 6;
    const Page p = layoutReport(t, listData(2)).pages.at(0);
    int emptyRows = 0;
    // Filler rows carry a negative row index, which keeps them out of dataRows. Counting a single
    // column counts each row once.
    for (const PageItem& i : p.items)
        if (i.role == Role::Cell && i.row < 0 && i.field == QLatin1String("WZBM")) ++emptyRows;
    EXPECT_EQ(emptyRows, 4);
    EXPECT_EQ(p.dataRows(), (std::vector<int>{0, 1}));
}

// A form of a fixed number of lines a page: every page but the last holds
// exactly that many, all of one height, filling the body; a long text wraps
// and shrinks inside its line instead of pushing lines onto the next page;
// the totals that no longer fit go to a page of their own.
TEST(ReportLayout, AFixedNumberOfLinesFillsEveryPage) {
    ReportTemplate t = listTemplate();
    // Nine rows at four a page give pages of 4, 4 and 1.
    t.rowsPerPage = 4;
    ReportData d = listData(9);
    // Row 5 is the second line of page two. If its 120 characters made the line taller, the rows
    // after it would move and the page split would change.
    d.rows[5].setText(QStringLiteral("WZMC"), QString(120, u'长'));
    const Document doc = layoutReport(t, d);
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(doc.pages[0].dataRows(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(doc.pages[1].dataRows(), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(doc.pages[2].dataRows(), (std::vector<int>{8}));
    // The A4 height less the bottom margin of 12 mm and 7 mm for the page number leaves 278 mm.
    const double bodyBottom = 297 - 12 - 7;  // above the page number
    // Just the two full pages are measured; the last page has a single row and the totals.
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        std::vector<QRectF> cells;
        for (const PageItem& i : doc.pages[size_t(p)].items)
            if (i.role == Role::Cell && i.field == QLatin1String("WZMC")) cells.push_back(i.rect);
        // Stops here if the count is wrong, because the checks below read the first and the last
        // cell.
        ASSERT_EQ(cells.size(), 4u);
        for (const QRectF& r : cells) EXPECT_NEAR(r.height(), cells[0].height(), 1e-9);
        EXPECT_GT(cells[0].height(), t.rowHeight);  // four lines share the body
        EXPECT_NEAR(cells.back().bottom(), bodyBottom, 1e-6);
    }
    // The long name stays whole in its line, broken and set smaller.
    const PageItem* longName = nullptr;
    for (const PageItem& i : doc.pages[1].items)
        if (i.role == Role::Cell && i.row == 5 && i.field == QLatin1String("WZMC")) longName = &i;
    ASSERT_NE(longName, nullptr);
    // Taking out the inserted line breaks must give back the full name, so no character was cut
    // off to make it fit.
    EXPECT_EQ(QString(longName->text).remove(u'\n'), QString(120, u'长'));
    EXPECT_GT(longName->text.count(u'\n'), 0);
    EXPECT_LT(longName->fontSize, t.fontSize);
    // Converts the font size from points to millimetres and allows 1.35 times that per line. At 9
    // points this is 9 * 25.4 / 72 * 1.35, about 4.29 mm.
    const double lineHeight = longName->fontSize * 25.4 / 72 * 1.35;
    // The text has one line more than it has breaks, and together they must fit the height of the
    // cell.
    EXPECT_LE((longName->text.count(u'\n') + 1) * lineHeight, longName->rect.height() + 1e-9);
    // With one row on the last page the totals still fit beneath it. value(0) gives an empty
    // string if there are none, so a missing total fails the comparison and does not crash.
    EXPECT_EQ(doc.pages[2].texts(Role::Total).value(0), QStringLiteral("合计"));

    // Four rows on the last page: the totals take a page of their own.
    const Document full = layoutReport(t, listData(8));
    // Eight rows fill two pages exactly, so the third page has no data rows and exists for the
    // totals alone.
    ASSERT_EQ(full.pageCount(), 3);
    EXPECT_TRUE(full.pages[2].dataRows().empty());
    EXPECT_NE(full.pages[2].findText(Role::Total), nullptr);

    // Groups would take lines the pages count on.
    EXPECT_THROW(parseTemplate(R"({"columns": [{"field": "SL"}], "rowsPerPage": 3, "groups": [{"field": "SL"}]})"),
                 TemplateError);
}

// With no formulas supplied, the title falls back to the template's default. The sums print as
// zero, and the price total, zero over zero, prints 0.000 where a failed division might be
// expected.
TEST(ReportLayout, AnEmptyReportStillHasItsPage) {
    const Document doc = layoutReport(listTemplate(), ReportData{});
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].texts(Role::Title), QStringList{QStringLiteral("缺省标题")});
    EXPECT_EQ(doc.pages[0].texts(Role::Total), (QStringList{"合计", "0.0000", "0.000", "0.00"}));
}

TEST(ReportLayout, FieldReferences) {
    const ReportTemplate t = listTemplate();
    ReportData d = listData(2);
    // Without a format the number prints as it is, 1234.5; amount pads it to two decimals and
    // quantity to four.
    d.head.setNumber(QStringLiteral("JE"), Money::of("1234.5"));
    // The value itself looks like a reference. It must come out unchanged, which shows that the
    // text is expanded in a single pass.
    d.head.setText(QStringLiteral("DJE"), QStringLiteral("{MC} 不再展开"));
    Record row;
    // ZTMC is also among the formulas, as 材料账, so the case with this row shows which of the two
    // wins.
    row.setText(QStringLiteral("ZTMC"), QStringLiteral("行的值"));
    struct Case {
        const char* text;
        const Record* row;
        const char* expected;
    };
    // A well-formed reference to an unknown name becomes empty, while braces that form no valid
    // reference, an unknown format or a missing closing brace leave the text as written.
    const Case cases[] = {
        {"{MC}", nullptr, "物 资 入 库 凭 单"},
        {"{mc}", nullptr, "物 资 入 库 凭 单"},  // names ignore case
        {"{JE}", nullptr, "1234.5"},
        {"{JE:amount}", nullptr, "1234.50"},
        {"{JE:quantity}", nullptr, "1234.5000"},
        {"{RQ}", nullptr, "2006-03-15"},
        {"{DJE}", nullptr, "{MC} 不再展开"},  // a value is never read as a reference
        {"{NOSUCH}", nullptr, ""},
        {"{ZTMC}", &row, "行的值"},  // a group's row comes first
        {"第 {PAGE} 页 共 {PAGES} 页", nullptr, "第 2 页 共 5 页"},
        {"共 {ROWS} 条", nullptr, "共 2 条"},
        {"{ 不是引用 }", nullptr, "{ 不是引用 }"},
        {"{JE:percent}", nullptr, "{JE:percent}"},
        {"未闭合 {MC", nullptr, "未闭合 {MC"},
    };
    // The last two arguments are the page number and the page count, here page 2 of 5. {ROWS}
    // comes from the two rows in d.
    for (const Case& c : cases)
        EXPECT_EQ(expandText(QString::fromUtf8(c.text), t, d, c.row, 2, 5), QString::fromUtf8(c.expected)) << c.text;
}

// --- Reading the print tables.

class ReportQueryTest : public ::testing::TestWithParam<db::Engine> {
protected:
    // The schema is created over a connection of its own, which is closed at the end of the inner
    // block. The print tables are then created on c_, the connection that the tests read from.
    void SetUp() override {
        scratch_ = std::make_unique<test::ScratchDatabase>(GetParam());
        {
            // The account set's copy of the catalogue may hold a code twice.
            db::Connection c = scratch_->connect();
            db::createAccountSetSchema(c);
        }
        c_ = scratch_->connect();
        db::createPerConnectionTables(c_);
    }
    // Wraps a single lines query in an otherwise empty template. The name q.rpt is what error
    // messages must begin with.
    ReportTemplate lines(const char* query) {
        return parseTemplate(QStringLiteral(R"({"queries": {"lines": %1}})").arg(QString::fromUtf8(query)).toUtf8(),
                             QStringLiteral("q.rpt"));
    }
    // Declared before c_ so that it is destroyed after it: the connection closes first, and the
    // database goes away last.
    std::unique_ptr<test::ScratchDatabase> scratch_;
    db::Connection c_;
};

TEST_P(ReportQueryTest, ReadsTypedRowsOfOneVoucherWithNamesLookedUp) {
    // A voucher number that contains a quote and a statement of its own. It finds its rows only if
    // it is passed as a bound value and not pasted into the SQL.
    const QString odd = QStringLiteral("C1'; DELETE FROM DY_DJM; --");
    // Code 01 is entered twice, so a plain join would print its line twice. Code 09, used by a
    // voucher line below, is left out of the catalogue.
    const struct {
        const char *code, *name, *spec, *unit;
    } materials[] = {{"01", "水泥", "P.O 42.5", "吨"}, {"01", "水泥（重复行）", "", ""}, {"02", "钢筋", "Φ12", "吨"}};
    for (const auto& m : materials)
        c_.exec(QStringLiteral("INSERT INTO WZLB(WZBM,WZMC,WZGG,JZDW) VALUES(?,?,?,?)"),
                {m.code, m.name, m.spec, m.unit});
    // The lines go in as 02, 01, 09, so the order expected later can come only from orderBy. The
    // line of C2 must be kept out by the where clause.
    const struct {
        QString bh;
        const char *code, *qty;
    } lines[] = {{odd, "02", "1.5"}, {odd, "01", "2"}, {odd, "09", "3"}, {QStringLiteral("C2"), "01", "4"}};
    for (const auto& l : lines)
        c_.exec(QStringLiteral("INSERT INTO DY_DJM(BH,WZBM,SL,DJ,JE,BEI) VALUES(?,?,?,?,?,?)"),
                {l.bh, l.code, Money::of(l.qty), Money::of("0.5"), Money::of("-3.25"), db::Null{}});
    c_.exec(QStringLiteral("INSERT INTO DY_DJT(BH,RQ,ZL) VALUES(?,?,?)"), {odd, QDate(2006, 3, 1), QStringLiteral("采购入库")});

    // In where and match, each pair links a column to a value: where takes it from the parameters,
    // match from the line just read. The table name dy_djm is in lower case here to show that case
    // does not matter.
    ReportTemplate t = parseTemplate(R"({"queries": {
        "head": {"from": "DY_DJT", "where": {"BH": "BH"}},
        "lines": {"from": "dy_djm", "where": {"BH": "BH"}, "orderBy": ["WZBM"],
                  "lookups": [{"table": "WZLB", "match": {"WZBM": "WZBM"}, "columns": ["WZMC", "WZGG", "JZDW"]}]}}})");
    // The parameter is passed as bh although the template asks for BH, so parameter names are
    // matched without regard to case.
    const ReportData d = readReportData(c_, t, {{QStringLiteral("bh"), db::Value(odd)}});
    EXPECT_EQ(d.head.value(QStringLiteral("ZL")).text, QStringLiteral("采购入库"));
    EXPECT_EQ(d.head.value(QStringLiteral("RQ")).date, QDate(2006, 3, 1));
    ASSERT_EQ(d.rows.size(), 3u);  // the value is bound: the quote breaks nothing and C2 stays out
    EXPECT_EQ(d.rows[0].value(QStringLiteral("WZBM")).text, QStringLiteral("01"));
    EXPECT_EQ(d.rows[0].value(QStringLiteral("WZMC")).text, QStringLiteral("水泥"));  // first row by ID, no duplicate line
    EXPECT_EQ(d.rows[1].value(QStringLiteral("WZGG")).text, QStringLiteral("Φ12"));
    EXPECT_EQ(d.rows[1].value(QStringLiteral("SL")).number, Money::of("1.5"));
    // Money and null values keep their types on the way through: a negative amount stays a number,
    // and an empty BEI is null, not zero or an empty text.
    EXPECT_EQ(d.rows[1].value(QStringLiteral("JE")).number, Money::of("-3.25"));
    EXPECT_TRUE(d.rows[1].value(QStringLiteral("BEI")).isNull());
    // A material missing from the catalogue still prints, with empty names.
    EXPECT_EQ(d.rows[2].value(QStringLiteral("WZBM")).text, QStringLiteral("09"));
    EXPECT_TRUE(d.rows[2].value(QStringLiteral("WZMC")).isNull());
    // All four lines are still there, so the DELETE inside the voucher number was never run.
    EXPECT_EQ(c_.scalar(QStringLiteral("SELECT COUNT(*) FROM DY_DJM")).toInt(), 4);
}

TEST_P(ReportQueryTest, ReadsOnlyPrintTablesAndKnownColumns) {
    // Tables, filter columns, sort columns, parameters and both sides of a lookup are each checked
    // in turn. The other parts of each query are valid, so one entry tests one rule.
    const char* bad[] = {
        R"({"from": "XTUSER"})",                    // a common table, but not a print table
        R"({"from": "RKDT"})",                      // an account-set table
        R"({"from": "DY_DJM", "where": {"NOPE": "BH"}})",
        R"({"from": "DY_DJM", "orderBy": ["NOPE"]})",
        R"({"from": "DY_DJM", "where": {"BH": "MISSING"}})",  // parameter not given
        R"({"from": "DY_DJM", "lookups": [{"table": "XTUSER", "match": {"MC": "WZBM"}, "columns": ["PASS"]}]})",
        R"({"from": "DY_DJM", "lookups": [{"table": "WZLB", "match": {"WZBM": "WZBM"}, "columns": ["SL"]}]})",
        R"({"from": "DY_DJM", "lookups": [{"table": "WZLB", "match": {"WZBM": "NOPE"}, "columns": ["WZMC"]}]})",
    };
    for (const char* q : bad) {
        try {
            // The template is parsed within the same try, so a query may be refused either while
            // parsing or while reading. BH is always supplied, which leaves MISSING as the one
            // parameter without a value.
            readReportData(c_, lines(q), {{QStringLiteral("BH"), db::Value(QStringLiteral("C1"))}});
            ADD_FAILURE() << "accepted: " << q;
        } catch (const TemplateError& e) {
            // The template's name must lead the message in both cases, also when the mistake is
            // found only while the tables are being read.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("q.rpt"))) << e.message().toStdString();
        }
    }
}

// Runs the query tests once for each engine that test::engines() returns and puts the engine's
// name into the test name, so a failure shows which one it came from.
INSTANTIATE_TEST_SUITE_P(Engines, ReportQueryTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace
