/*
 * Sets up the databases and report settings that the print tests run on, and reads written PDFs
 * back through the pdfinfo program. SetUp points the templates at the shipped folder, opens new
 * connections to the shared databases, empties the listed tables and fills the session; TearDown
 * closes both connections and resets the two report settings. The add methods and builder write
 * through those connections, so they work only between the two. pdfPages takes its figures from
 * readPdfInfo, which first asks havePdfInfo.
 */
#include "print_fixture.h"

#include "db/schema.h"
#include "platform/report/report_output.h"
#include "platform/report/report_template.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace vurn::test {

void PrintFixture::SetUp() {
    platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
    // The check answers that there is no printer, so a test sees the same result on a machine that
    // has one.
    platform::report::setPrinterCheck([] { return false; });

    commonDb_ = &sharedCommon();
    setDb_ = &sharedAccountSet();
    dbs_.CommonDatabase = secondCommonConnection();
    dbs_.AccountSetDatabase = setDb_->connect();
    // The databases are shared between tests, so rows left by an earlier one would otherwise show
    // up in the next test's reports.
    emptyTables(dbs_.AccountSetDatabase, {"WZLB", "GSZL", "RKDT", "RKDM", "DHDT", "DHDM", "LLDT", "LLDM", "THDT",
                                          "THDM", "TKDT", "TKDM", "CKDT", "CKDM", "PFDT", "PFDM"});
    dbs_.CommonDatabase.exec(QStringLiteral("DELETE FROM WZLB"));

    session_.DbKind = GetParam() == db::Engine::Postgres ? QStringLiteral("1") : QStringLiteral("0");
    session_.CurSetCode = QStringLiteral("1");
    session_.CurSetName = QStringLiteral("二〇〇六年材料账");
    session_.CurYear = QStringLiteral("2006");
    session_.CurMonth = QStringLiteral("3");
    session_.ExchangeFactor = Money::fromInt(1);
}

void PrintFixture::TearDown() {
    dbs_.CommonDatabase.close();
    dbs_.AccountSetDatabase.close();
    platform::report::setTemplateFolder(QString());
    platform::report::setPrinterCheck(nullptr);
}

db::Connection PrintFixture::secondCommonConnection() const {
    db::Connection c = commonDb_->connect();
    db::createPerConnectionTables(c);
    return c;
}

void PrintFixture::addMaterial(const QString& code, const QString& name, const QString& factor, const QString& spec,
                               const QString& unit, bool inCommon) {
    // An empty factor becomes no value rather than zero, so a material without a factor can be
    // told from one whose factor is 0.
    const std::optional<Money> xs =
        factor.isEmpty() ? std::nullopt : std::optional<Money>(Money::of(factor.toLatin1().constData()));
    SetBuilder(dbs_.AccountSetDatabase, inCommon ? &dbs_.CommonDatabase : nullptr)
        .material({.code = code, .name = name, .spec = spec, .unit = unit, .measureUnit = unit, .factor = xs, .level = 3});
}

SetBuilder PrintFixture::builder() const { return SetBuilder(dbs_.AccountSetDatabase, &dbs_.CommonDatabase); }

void PrintFixture::addCompany(const QString& name) {
    dbs_.AccountSetDatabase.exec(QStringLiteral("INSERT INTO GSZL(MC) VALUES(?)"), {name});
}

bool havePdfInfo() { return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(); }

std::optional<int> pdfPages(const QString& path, Sheet sheet) {
    const std::optional<PdfInfo> info = readPdfInfo(path);
    if (!info) return std::nullopt;
    // Points are millimetres / 25.4 * 72: 210 mm gives 595.28, 297 mm 841.89 and 420 mm 1190.55.
    // A3 landscape is 297 mm high, hence a4Long as its height.
    const double a4Short = 595.28, a4Long = 841.89, a3Long = 1190.55;
    const auto [width, height] = sheet == Sheet::A4Portrait    ? std::pair{a4Short, a4Long}
                                 : sheet == Sheet::A4Landscape ? std::pair{a4Long, a4Short}
                                                               : std::pair{a3Long, a4Long};
    EXPECT_NEAR(info->widthPt, width, 2) << path.toStdString();
    EXPECT_NEAR(info->heightPt, height, 2) << path.toStdString();
    return info->pages;
}

std::optional<PdfInfo> readPdfInfo(const QString& path) {
    if (!havePdfInfo()) return std::nullopt;
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    // A failed or slow pdfinfo fails the test but still returns a value, with 0 pages, because an
    // empty result means that the program is not installed.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdfinfo refused " << path.toStdString() << ": " << p.readAllStandardError().toStdString();
        return PdfInfo{};
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    PdfInfo info;
    const auto pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(out);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption)
                          .match(out);
    if (size.hasMatch()) {
        info.widthPt = size.captured(1).toDouble();
        info.heightPt = size.captured(2).toDouble();
    }
    return info;
}

}  // namespace vurn::test
