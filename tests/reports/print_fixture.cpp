#include "print_fixture.h"

#include "db/schema.h"
#include "platform/report/report_output.h"
#include "platform/report/report_template.h"

#include <QProcess>
#include <map>
#include <QRegularExpression>
#include <QStandardPaths>

namespace vurn::test {

namespace {

struct EngineDatabases {
    std::unique_ptr<ScratchDatabase> common, accountSet;
};

std::map<db::Engine, EngineDatabases>& sharedDatabases() {
    static std::map<db::Engine, EngineDatabases> dbs;
    return dbs;
}

// The tables the tests write, emptied before each test.
const char* const kAccountSetTables[] = {"WZLB", "GSZL", "RKDT", "RKDM", "DHDT", "DHDM", "LLDT", "LLDM",
                                         "THDT", "THDM", "TKDT", "TKDM", "CKDT", "CKDM", "PFDT", "PFDM"};

}  // namespace

void PrintFixture::TearDownTestSuite() { sharedDatabases().clear(); }

void PrintFixture::SetUp() {
    platform::report::setTemplateFolder(QStringLiteral(VURN_REPORTS_DIR));
    platform::report::setPrinterCheck([] { return false; });

    EngineDatabases& shared = sharedDatabases()[GetParam()];
    if (!shared.common) {
        shared.common = std::make_unique<ScratchDatabase>(GetParam());
        shared.accountSet = std::make_unique<ScratchDatabase>(GetParam());
        db::Connection c = shared.common->connect();
        db::createCommonSchema(c);
        db::Connection a = shared.accountSet->connect();
        db::createAccountSetSchema(a);
    }
    commonDb_ = shared.common.get();
    setDb_ = shared.accountSet.get();
    dbs_.CommonDatabase = secondCommonConnection();
    dbs_.AccountSetDatabase = setDb_->connect();
    {
        db::Transaction tx(dbs_.AccountSetDatabase);
        for (const char* t : kAccountSetTables)
            dbs_.AccountSetDatabase.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        tx.commit();
    }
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
    const QString sql = QStringLiteral("INSERT INTO WZLB(WZBM,WZMC,WZGG,JZDW,DW,XS,MJ,JB) VALUES(?,?,?,?,?,?,?,?)");
    const db::Value xs = factor.isEmpty() ? db::Value(db::Null{}) : db::Value(Money::of(factor.toLatin1().constData()));
    dbs_.AccountSetDatabase.exec(sql, {code, name, spec, unit, unit, xs, db::Flag{true}, 3});
    if (inCommon) dbs_.CommonDatabase.exec(sql, {code, name, spec, unit, unit, xs, db::Flag{true}, 3});
}

void PrintFixture::addCompany(const QString& name) {
    dbs_.AccountSetDatabase.exec(QStringLiteral("INSERT INTO GSZL(MC) VALUES(?)"), {name});
}

bool havePdfInfo() { return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty(); }

std::optional<int> pdfPages(const QString& path, Sheet sheet) {
    const std::optional<PdfInfo> info = readPdfInfo(path);
    if (!info) return std::nullopt;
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
