// Every window of the program, shown offscreen in each skin over an account
// set whose records have deep categories, long names and long voucher
// numbers: no control overlaps a sibling, no caption, figure or list text is
// cut or too faint on its row's colour, no label shows a literal "&".
#include "accounts/FrmGYSFKGL.h"
#include "accounts/FrmGYSFKGLA.h"
#include "accounts/FrmGYSFKGLCX.h"
#include "accounts/FrmGYSYF.h"
#include "accounts/FrmGYSYFCX.h"
#include "accounts/FrmGYSYFGL.h"
#include "accounts/FrmLLDWFKGL.h"
#include "accounts/FrmLLDWFKGLA.h"
#include "accounts/FrmLLDWFKGLCX.h"
#include "accounts/FrmLLDWYF.h"
#include "accounts/FrmLLDWYFCX.h"
#include "accounts/FrmLLDWYFGL.h"
#include "accounts/commands.h"
#include "accountsets/FrmMJCL.h"
#include "accountsets/FrmZTADD.h"
#include "accountsets/FrmZTBG.h"
#include "accountsets/FrmZTCJG.h"
#include "accountsets/FrmZTDEL.h"
#include "accountsets/FrmZTMC.h"
#include "admin/FrmCZYLOG.h"
#include "admin/FrmCZYLOGCD.h"
#include "admin/FrmCZYMM.h"
#include "admin/FrmFG.h"
#include "admin/FrmQX.h"
#include "admin/FrmSMS.h"
#include "admin/FrmSYSINI.h"
#include "admin/FrmXTCS.h"
#include "admin/commands.h"
#include "admin/frmAbout.h"
#include "charts/FrmCRKBT.h"
#include "charts/FrmFKBT.h"
#include "charts/FrmJHSJBT.h"
#include "charts/FrmJHSJBTBT.h"
#include "charts/commands.h"
#include "charts/pie_result_window.h"
#include "accountsets/commands.h"
#include "common/system_settings.h"
#include "db/schema.h"
#include "ledger/commands.h"
#include "masterdata/commands.h"
#include "platform/commands.h"
#include "platform/date_boxes.h"
#include "platform/skins.h"
#include "platform/working_window.h"
#include "start/commands.h"
#include "start/menu_commands.h"
#include "vouchers/commands.h"
#include "ledger/FrmCZCX.h"
#include "ledger/FrmCZGL.h"
#include "ledger/FrmQXXZGL.h"
#include "ledger/FrmXZGL.h"
#include "masterdata/catalogue/FrmGGXZ.h"
#include "masterdata/catalogue/FrmLB.h"
#include "masterdata/catalogue/FrmLBADD.h"
#include "masterdata/catalogue/FrmLBCX.h"
#include "masterdata/catalogue/FrmLBDY.h"
#include "masterdata/catalogue/FrmLBMXADD.h"
#include "masterdata/pickers/FrmCLXZ.h"
#include "masterdata/pickers/FrmGYSXZ.h"
#include "masterdata/pickers/FrmLBXZ.h"
#include "masterdata/pickers/FrmLLDWXZ.h"
#include "masterdata/places/FrmCKADD.h"
#include "masterdata/places/FrmCKGL.h"
#include "masterdata/places/FrmFKGL.h"
#include "masterdata/places/FrmFKGLADD.h"
#include "masterdata/places/FrmLLDWADD.h"
#include "masterdata/places/FrmLLDWCX.h"
#include "masterdata/places/FrmLLDWDJ.h"
#include "masterdata/places/FrmLLDWGL.h"
#include "masterdata/places/FrmLLDWGLDY.h"
#include "masterdata/places/FrmSFWZ.h"
#include "masterdata/suppliers/FrmGYS.h"
#include "masterdata/suppliers/FrmGYSA.h"
#include "masterdata/suppliers/FrmGYSCX.h"
#include "masterdata/suppliers/FrmGYSDY.h"
#include "masterdata/suppliers/supplier_store.h"
#include "plans/FrmGCJHALL.h"
#include "plans/FrmGCJHALLGL.h"
#include "plans/FrmGCJHCX.h"
#include "plans/FrmGCJHM.h"
#include "plans/FrmGCJHMGL.h"
#include "plans/commands.h"
#include "platform/geometry.h"
#include "platform/shortcut_bar.h"
#include "queries/FrmWZCXFK.h"
#include "queries/FrmWZCXFKHZ.h"
#include "queries/FRMKCCXGC.h"
#include "queries/FrmKCCX.h"
#include "queries/FrmKCCXJG.h"
#include "queries/FrmWZCXJG.h"
#include "queries/FrmWZCXMC.h"
#include "queries/FrmWZCXTJ.h"
#include "queries/commands.h"
#include "queries/payment_query_commands.h"
#include "queries/query_result.h"
#include "queries/stock_commands.h"
#include "reports/dialogs/FrmBBLIUS.h"
#include "reports/dialogs/commands.h"
#include "reports/dialogs/FrmBBCLHY.h"
#include "reports/dialogs/FrmBBCRKLJ.h"
#include "reports/dialogs/FrmBBJXCLL.h"
#include "reports/dialogs/FrmBBJXCMX.h"
#include "reports/dialogs/statistics_dialog.h"
#include "reports/dialogs/FrmBBDHRK.h"
#include "reports/dialogs/FrmBBGYSFK.h"
#include "reports/dialogs/FrmBBJHHZ.h"
#include "reports/dialogs/FrmBBJHSJ.h"
#include "reports/dialogs/FrmBBKCBB.h"
#include "reports/dialogs/FrmBBLLDWFK.h"
#include "reports/dialogs/payreport_commands.h"
#include "start/FrmAADB.h"
#include "start/FrmAADH.h"
#include "start/FrmCONN.h"
#include "start/FrmZT.h"
#include "start/login.h"
#include "start/MDIFrmMAIN.h"
#include "support/installation.h"
#include "support/set_builder.h"
#include "support/layout_check.h"
#include "support/scripted_dialogs.h"
#include "vouchers/adjustment/FrmGTCXP.h"
#include "vouchers/adjustment/FrmGTD.h"
#include "vouchers/adjustment/FrmGTGL.h"
#include "vouchers/arrival/FrmDHCX.h"
#include "vouchers/arrival/FrmDHD.h"
#include "vouchers/arrival/FrmDHGL.h"
#include "vouchers/opening/FrmBEICX.h"
#include "vouchers/opening/FrmBEIF.h"
#include "vouchers/opening/FrmBEIFGL.h"
#include "vouchers/purchasereturn/FrmTHCXDY.h"
#include "vouchers/purchasereturn/FrmTHD.h"
#include "vouchers/purchasereturn/FrmTHDGL.h"
#include "vouchers/returntostock/FrmTKCXDY.h"
#include "vouchers/returntostock/FrmTKD.h"
#include "vouchers/returntostock/FrmTKDGL.h"
#include "vouchers/scrap/FrmPFCXDY.h"
#include "vouchers/scrap/FrmPFD.h"
#include "vouchers/scrap/FrmPFGL.h"
#include "vouchers/stockin/FrmRKCXDY.h"
#include "vouchers/stockin/FrmRKD.h"
#include "vouchers/stockin/FrmRKGL.h"
#include "vouchers/stockout/FrmLLCXDY.h"
#include "vouchers/stockout/FrmLLD.h"
#include "vouchers/stockout/FrmLLGL.h"
#include "vouchers/stocktake/FrmPYK.h"
#include "vouchers/stocktake/FrmPYKCXP.h"
#include "vouchers/stocktake/FrmPYKE.h"
#include "vouchers/stocktake/FrmPYKGL.h"
#include "vouchers/transfer/FrmCKD.h"
#include "vouchers/transfer/FrmCKDCXP.h"
#include "vouchers/transfer/FrmCKDGL.h"
#include "vouchers/voucher_kind.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>

using namespace vurn;
using namespace vurn::masterdata;
using namespace vurn::vouchers;

namespace {

using test::skinFiles;

// Account set 1, logged in and started, with records as long and as deep as
// the catalogue and the numbering allow.
struct World {
    // Members are built top to bottom and destroyed in reverse: the folder scope stands before the
    // program opens its databases and goes only after the program is gone. Moving program above
    // folder would turn both round.
    test::ProgramFolderScope folder;
    test::ScriptedDialogs dialogs;
    Program program;

    World() {
        // The session's fields are filled before OpenCommonJet() is given the session, and before
        // a window is built that could read the grid colours from it.
        program.session.DbKind = QStringLiteral("0");
        // The query grids' row colours as a new installation has them.
        program.session.GridColor1 = common::kDefaultGridColor1;
        program.session.GridColor2 = common::kDefaultGridColor2;
        program.session.GridColor3 = common::kDefaultGridColor3;
        // A failure comes back as a text, empty when the database opened. EXPECT records it and
        // the constructor goes on, so the first message of a failed run is the one to read; those
        // after it may only follow from it.
        const QString failure = db::OpenCommonJet(program.session, program.dbs);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        {
            // The connection lives in a block of its own, so the object is gone before
            // CompleteLogin() runs and the rest of the world works through program.dbs. The schema
            // has to be there first, since the three inserts go into its tables.
            db::Connection set = db::Connection::openSqlite(db::AccountSetFilePath(QStringLiteral("1")), true);
            db::createAccountSetSchema(set);
            // The year 2026 and the month 12 are those fill() gives the vouchers and plans.
            // reversalWindow() counts on the same month when it puts its copies into month 11, so
            // a change here has to be made in all three places.
            set.exec(QStringLiteral("INSERT INTO ZN(N) VALUES(?)"), {QStringLiteral("2026")});
            set.exec(QStringLiteral("INSERT INTO ZY(Y) VALUES(?)"), {QStringLiteral("12")});
            set.exec(QStringLiteral("INSERT INTO KZTZY(KZN, KZY) VALUES(?, ?)"),
                     {QStringLiteral("2026"), QStringLiteral("1")});
        }
        // BM1 to BM8 are the same widths as the lengths array in fill(): 2 digits, then seven
        // times 3, which is 23 digits for a code of the eighth level. The two lists must change
        // together, or the codes stored no longer fit the numbering of the set.
        common(QStringLiteral("ZT"), {{"BH", 1}, {"MC", QString::fromUtf8("华北第三建筑工程公司材料账套")},
                                     {"MON", QString::fromUtf8("人民币")}, {"XS", Money::fromInt(1)},
                                     {"BM1", 2}, {"BM2", 3}, {"BM3", 3}, {"BM4", 3}, {"BM5", 3}, {"BM6", 3},
                                     {"BM7", 3}, {"BM8", 3}});
        // MC is the name CompleteLogin() is given below, so the two texts must stay equal.
        common(QStringLiteral("XTUSER"), {{"BH", "1"}, {"MC", QString::fromUtf8("张三")}, {"PASS", QString()},
                                         {"JBXX", db::Flag{true}}, {"FGFGL", db::Flag{true}}, {"JHGL", db::Flag{true}},
                                         {"WZRK", db::Flag{true}}, {"WOUT", db::Flag{true}}, {"XXCX", db::Flag{true}},
                                         {"TJBB", db::Flag{true}}, {"XTGL", db::Flag{true}}});
        // The second text is the code and the name of the ZT row joined by a blank, "1" and the
        // long name. The login comes before fill(), which writes through
        // program.dbs.AccountSetDatabase and program.dbs.CommonDatabase.
        const start::LoginResult r = start::CompleteLogin(program.session, program.dbs, QString::fromUtf8("张三"),
                                                          QString::fromUtf8("1 华北第三建筑工程公司材料账套"));
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        // Replaced by a function that does nothing, so a window under test that asks for the
        // program's end does not end the test run with it.
        program.endProgram = [](int) {};
        fill();
    }

    void common(const QString& table, const test::Row& row) {
        test::insertRow(program.dbs.CommonDatabase, db::DatabaseKind::Common, table, row);
    }
    // A row made through both() can go to the common database as well as to the account set, one
    // made through setRows() to the account set alone. Catalogue rows and partners take the first:
    // the FrmGYSA_Editing case, for one, looks its supplier up in the common database. Vouchers
    // and plans take the second.
    test::SetBuilder both() const { return test::SetBuilder(program.dbs.AccountSetDatabase, &program.dbs.CommonDatabase); }
    test::SetBuilder setRows() const { return test::SetBuilder(program.dbs.AccountSetDatabase); }

    // Rows are written in the order they refer to each other: categories, the items under the last
    // of them, partners, then the vouchers and plans that name an item and a partner by code. The
    // codes are fixed, since the window factories below open records by them.
    void fill() {
        test::insertRow(program.dbs.AccountSetDatabase, db::DatabaseKind::AccountSet, QStringLiteral("GSZL"),
                        {{"MC", QString::fromUtf8("华北第三建筑工程公司")}});
        // Eight levels of categories, each with a long name, and an item
        // at the bottom with a long code.
        const int lengths[] = {2, 3, 3, 3, 3, 3, 3, 3};
        // code grows by one part at each level, while parent holds the code of the level above and
        // starts as "0" for the first level, which has none above it.
        QString code, parent = QStringLiteral("0");
        for (int level = 1; level <= 8; ++level) {
            // The part is padded with zeros to its level's width: level 1 with width 2 gives "01",
            // level 2 with width 3 gives "002", so the code runs "01", "01002", "01002003" and
            // ends as "01002003004005006007008". The padding counts on a level number of one
            // digit.
            const QString bh = QString(lengths[level - 1] - 1, u'0') + QString::number(level);
            code += bh;
            const QString name = QString::fromUtf8("第%1级钢材及金属制品类别").arg(level);
            both().material({.code = code, .name = name, .leaf = false, .level = level, .disabled = false,
                             .more = {{"FLM", code}, {"BH", bh}, {"SJL", parent}, {"HG", 1}, {"ZD", 1}}});
            parent = code;
        }
        for (int n = 1; n <= 3; ++n) {
            // Three more digits after the 23 of the last category, so the items end in 001, 002
            // and 003 and their codes are 26 digits long. Voucher lines use 001, and 002 where a
            // kind has a paired item.
            const QString item = code + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
            // The third item alone is disabled (n == 3), so the catalogue holds both states while
            // the two items the vouchers name stay enabled.
            both().material({.code = item, .name = QString::fromUtf8("热轧带肋钢筋HRB400E"),
                             .spec = QString::fromUtf8("Φ25×12000mm"), .unit = QString::fromUtf8("吨"),
                             .brand = QString::fromUtf8("首钢"), .origin = QString::fromUtf8("唐山"),
                             .factor = Money::of("1"), .leaf = true, .level = 9, .disabled = n == 3,
                             .more = {{"FLM", item}, {"BH", item}, {"SJL", code}, {"HG", 1}, {"ZD", 1},
                                      {"DJ", Money::of("4567.125")}}});
        }
        for (int n = 1; n <= 2; ++n) {
            const QString bh = QStringLiteral("0100100%1").arg(n);
            // One description is stored four times, as supplier, unit, warehouse and payment kind.
            // That is why the voucher heads below can put the one code 01001001 into GBH, CBH,
            // LBH, RCBH and CCBH alike. The second partner, 01001002, is the disabled one.
            const test::Partner partner{.code = bh,
                                        .name = QString::fromUtf8("唐山钢铁集团建材销售有限公司第%1分公司").arg(n),
                                        .shortName = QString::fromUtf8("唐钢"), .disabled = n == 2};
            both().supplier(partner);
            both().unit(partner);
            both().warehouse(partner);
            both().paymentKind(partner);
            // Ties each of the two suppliers to the item ending in 001, with a price and a
            // quantity of its own.
            test::insertRow(program.dbs.AccountSetDatabase, db::DatabaseKind::AccountSet, QStringLiteral("GYS_WZ"), {{"BH", bh}, {"WZBM", code + QStringLiteral("001")},
                                            {"DJ", Money::of("4567.125")}, {"SL", Money::of("12345.6789")}, {"GS", 0}});
        }
        // One voucher of every kind, with a number as long as the
        // numbering gives, a long partner name and a large amount.
        for (const VoucherKindDescription& k : voucherKinds()) {
            // A kind with sub-kinds is numbered with the letter of its first one, another kind
            // with its own letter. stored() and reversalWindow() work out the letter by the same
            // rule to find the voucher again, so a change here has to be made there too.
            const QString letter = k.subKinds.empty() ? k.letter : k.subKinds.front().letter;
            // One head serves all the kinds: it carries the partner columns under their various
            // names side by side. The columns whose names differ from kind to kind (number,
            // sub-kind, flag) are added below from the kind's description.
            test::Row head{{"RQ", QDate(2026, 12, 31)}, {"ZN", 2026}, {"ZY", 12}, {"GBH", "01001001"},
                           {"CBH", "01001001"}, {"LBH", "01001001"}, {"RCBH", "01001001"}, {"CCBH", "01001001"},
                           {"ZD", QString::fromUtf8("张三丰")}, {"SH", QString::fromUtf8("李四光")},
                           {"DJE", Money::of("123456789.12")}, {"SBH", "SG-2026-120001"}, {"HTH", "HT2026120001"},
                           {"FPH", "FP2026120001"}, {"WZBM", code + QStringLiteral("001")}};
            // An empty column name means the kind has no such column, and nothing is added for it.
            // insert_or_assign() replaces a value the row may already hold under that name, where
            // a plain insert would keep the old one.
            if (!k.numberColumn.isEmpty()) head.insert_or_assign(k.numberColumn, letter + QStringLiteral("120261200001"));
            if (!k.kindColumn.isEmpty() && !k.subKinds.empty()) head.insert_or_assign(k.kindColumn, k.subKinds.front().text);
            if (!k.flagColumn.isEmpty()) head.insert_or_assign(k.flagColumn, 0);
            // Stays empty for a kind with no line table or no number column: a line belongs to its
            // head by the number, so without that column there is nothing to tie it with.
            std::vector<test::Row> lines;
            // Two lines of the largest figures a storekeeper types.
            for (int n = 0; n < 2 && !k.lineTable.isEmpty() && !k.numberColumn.isEmpty(); ++n) {
                // The number is built exactly as in the head above; a line with another number
                // would not belong to the voucher that stored() opens.
                test::Row line{{k.numberColumn, letter + QStringLiteral("120261200001")},
                               {k.lineCodeColumn, code + QStringLiteral("001")},
                               {"WZMC", QString::fromUtf8("热轧带肋钢筋HRB400E")},
                               {"WZGG", QString::fromUtf8("Φ25×12000mm")}, {"DW", QString::fromUtf8("吨")},
                               {"SL", Money::of("12345.6789")}, {"DJ", Money::of("4567.125")},
                               {"JE", Money::of("56383116.55")}, {"ZN", 2026}, {"ZY", 12}};
                // A kind with a second item on each line gets the item ending in 002 there, so the
                // two items of a line differ.
                if (!k.pairedLineCodeColumn.isEmpty())
                    line.insert_or_assign(k.pairedLineCodeColumn, code + QStringLiteral("002"));
                lines.push_back(line);
            }
            setRows().voucher(k.kind, head, lines);
        }
        // A plan of each kind with a long project name and a large total.
        for (const char* letter : {"J", "M"}) {
            const bool monthly = QLatin1String(letter) == QLatin1String("M");
            // Gives J120261200001 and M120261200001, the very numbers the FrmGCJHALL_Stored and
            // FrmGCJHM_Stored cases open.
            const QString number = QLatin1String(letter) + QStringLiteral("120261200001");
            // Plan heads differ from voucher heads in two columns of the same name: DJE is a text
            // here, the amount in words followed by its figures, and SH is a number, with the
            // person's name in SHR instead.
            setRows().voucher(monthly ? db::DocumentKind::MonthPlan : db::DocumentKind::ProjectPlan,
                            {{"BH", number}, {"MC", QString::fromUtf8("华北第三建筑工程公司一号住宅楼工程")},
                             {"RQ", QDate(2026, 12, 31)}, {"ZDR", QString::fromUtf8("张三丰")},
                             {"SHR", QString::fromUtf8("李四光")}, {"SH", 1},
                             {"DJE", QString::fromUtf8("壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分      123456789.12")},
                             {"ZN", 2026}, {"ZY", 12}},
                            {test::materialLine(code + QStringLiteral("001"), Money::of("12345.6789"),
                                                Money::of("123456789.12"))});
        }
    }
};

// Set by SetUpTestSuite() and null outside the suite's run. The list of cases is read when the
// tests are registered, before it is set, so a factory may use it only in its body, as
// FrmRKD_Picked does.
World* world = nullptr;

// The long name of the set's first supplier, as its picker gives it.
const QString kLongSupplierName = QString::fromUtf8("唐山钢铁集团建材销售有限公司第1分公司");

using Factory = std::function<std::unique_ptr<QWidget>(Program&)>;

// The name does three jobs. It is the test's name, so it must be unique and made of letters,
// digits and underscores. The part before the first underscore is the window class, as in
// FrmCRKBT_StockOut for FrmCRKBT; the designed sizes and the coverage test below both look a case
// up by that part.
struct WindowCase {
    const char* name;
    Factory make;
    // Each tool of the window's side bar is clicked and the page it shows
    // looked at too.
    bool pages = false;
};

// For windows whose constructor takes the session, the databases, further arguments and a parent,
// in that order. The arguments are captured by copy, because the factory runs long after this call
// has returned, once for each skin. With no parent given, the window belongs to the test that made
// it.
template <class W, class... A>
Factory plain(A... args) {
    return [args...](Program& p) -> std::unique_ptr<QWidget> {
        return std::make_unique<W>(p.session, p.dbs, args..., nullptr);
    };
}

// The query result window with the stock-in lines of the set; a second
// source that fails leaves the result incomplete.
Factory queryResult(bool incomplete) {
    return [incomplete](Program& p) -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<queries::FrmWZCXJG>(p.session, p.dbs, nullptr);
        queries::InitQueryResultGrid(*w);
        // A cell for each grid column; those before VoucherNumberColumn keep their default and
        // take nothing from the query.
        std::vector<platform::ResultCell> cells(queries::QueryResultColumnCount);
        const char* const fields[] = {"BH", "SBH", "RQ", "WZBM", "WZMC", "WZGG", "DW", "PP", "CD", "SL", "DJ", "JE",
                                      "BEI", "MC", "GMC", "LLDW", "HTH", "FPH", "LH", "DH", "ZN", "ZY", "ZL"};
        // Fields and columns are matched by position: fields[0], "BH", goes to
        // VoucherNumberColumn, fields[1], "SBH", to the next, and so on. The array needs an entry
        // for each column up to QueryResultColumnCount, or the loop reads past its end; a new grid
        // column needs its field at the same place.
        for (int c = queries::VoucherNumberColumn; c < queries::QueryResultColumnCount; ++c)
            cells[size_t(c)] = platform::ResultCell::field(QLatin1String(fields[c - queries::VoucherNumberColumn]));
        // The statement has to return each field named above, so those this query takes from no
        // table (LLDW, LH, DH) are selected as constants under their names. The left joins keep a
        // line whose material, warehouse or supplier is not found.
        platform::ResultSource stockIn{
            QStringLiteral("SELECT H.BH, H.SBH, H.RQ, L.WZBM, W.WZMC, W.WZGG, W.DW, W.PP, W.CD, L.SL, L.DJ, L.JE, "
                           "L.BEI, C.MC, G.MC AS GMC, '' AS LLDW, H.HTH, H.FPH, '' AS LH, '' AS DH, H.ZN, H.ZY, H.ZL "
                           "FROM RKDT H INNER JOIN RKDM L ON H.BH = L.BH LEFT JOIN WZLB W ON W.WZBM = L.WZBM "
                           "LEFT JOIN CK C ON C.BH = H.CBH LEFT JOIN GYS G ON G.BH = H.GBH ORDER BY H.RQ"),
            {},
            cells};
        std::vector<platform::ResultSource> sources{stockIn};
        // The second source reads a table that does not exist. The rows of the first are there all
        // the same, so the window has lines to show while the fill reports itself incomplete,
        // which the two checks below both confirm.
        if (incomplete) sources.push_back({QStringLiteral("SELECT BH FROM NO_SUCH_TABLE"), {}, cells});
        const platform::ResultFill f = w->appendRows(p.dbs.AccountSetDatabase, sources);
        EXPECT_GT(w->MFG1->rows().rowCount(), 0);
        EXPECT_EQ(f.complete, !incomplete);
        return w;
    };
}

// A pie window with the stock-in or stock-out pies of the set.
Factory pies(charts::PieWindow which) {
    return [which](Program& p) -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<charts::PieResultWindow>(p.session, which, nullptr);
        charts::MaterialPieConditions k;
        // Only FrmCRKBTLLJG gets the stock-out pies. The payment window FrmFKBTJG is filled with
        // the stock-in pies too: for its layout it matters that slices and names are there, not
        // what they stand for.
        k.direction = which == charts::PieWindow::FrmCRKBTLLJG ? charts::PieDirection::StockOut
                                                               : charts::PieDirection::StockIn;
        w->setPies(charts::MaterialPies(p.dbs.AccountSetDatabase, k));
        return w;
    };
}

// The payment pies of the longest names a supplier list holds: a group's
// full name, a name of one unbroken run of letters and figures, and one typed
// with a line break.
Factory longNamedPies() {
    return [](Program& p) -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<charts::PieResultWindow>(p.session, charts::PieWindow::FrmFKBTJG, nullptr);
        const QStringList names{QString::fromUtf8("中建材华北区域建筑材料供应链管理集团有限公司"),
                                QStringLiteral("01001001001001001001001001  HRB400E-25X12000-SHOUGANG-TANGSHAN-2026"),
                                QString::fromUtf8("唐山钢铁集团建材销售有限公司\n第1分公司"), QString::fromUtf8("首钢")};
        charts::PieSet set;
        set.title = QString::fromUtf8("付款形式为 [现金] 的供方 全部凭单 饼图分析");
        // Each pie of the set gets one row with a column for each name. The amounts are equal, so
        // with four names the slices are equal too and no name goes with a slice too thin to see.
        for (platform::ChartData& pie : set.pies) {
            pie.setRowCount(1);
            pie.setColumnCount(int(names.size()));
            for (int c = 0; c < int(names.size()); ++c) {
                pie.setColumnLabel(c, names[c]);
                pie.setValue(0, c, Money::of("123456789.12"));
            }
        }
        w->setPies(set);
        return w;
    };
}

// The payment pies of one supplier of a 29-character name: the caption of
// all vouchers, or of a span of dates (the longest).
Factory longCaptionPies(bool dates) {
    return [dates](Program& p) -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<charts::PieResultWindow>(p.session, charts::PieWindow::FrmFKBTJG, nullptr);
        const QString name = QString::fromUtf8("中建材华北区域建筑材料供应链管理集团股份有限公司天津分公司");
        charts::PieSet set;
        // The name is joined with + and not put in by arg(), and the closing bracket belongs to
        // the second part, so both captions differ only in what follows the name.
        set.title = QString::fromUtf8("名称为 [") + name +
                    (dates ? QString::fromUtf8("] 的供方 [ 2026-01-01至2026-12-31 ] 不同付款形式 饼图分析")
                           : QString::fromUtf8("] 的供方 全部凭单 不同付款形式 饼图分析"));
        for (platform::ChartData& pie : set.pies) {
            pie.setRowCount(1);
            pie.setColumnCount(2);
            pie.setColumnLabel(0, QString::fromUtf8("现金"));
            pie.setColumnLabel(1, QString::fromUtf8("承兑汇票"));
            pie.setValue(0, 0, Money::of("123456789.12"));
            pie.setValue(0, 1, Money::of("1234567.12"));
        }
        w->setPies(set);
        // The whole caption is shown: the frame's title and the lines under it.
        const auto* rest = w->SpecialFrame1->findChild<QLabel*>(QStringLiteral("FrameCaptionLine"));
        // The window is not shown yet, so isVisible() would be false for every label in it.
        // isHidden() tells whether the label itself was hidden, which is what decides if the
        // caption has lines under the title.
        const QString shown = w->SpecialFrame1->title() + (rest && !rest->isHidden() ? rest->text() : QString());
        // Blanks and line breaks are taken out on both sides: the caption may break where a blank
        // stood, and only a lost character should count. The check stands in the factory and so
        // runs once in each skin.
        EXPECT_EQ(QString(shown).remove(u' ').remove(u'\n'), QString(set.title).remove(u' '));
        return w;
    };
}

// Beside a pie every share and name is read without scrolling sideways.
QStringList legendsScrollingSideways(QWidget* window) {
    // Meant for a window already shown, since a pie or list not visible is passed over. A scroll
    // bar's maximum is 0 while the columns fit in the view and above 0 as soon as a part lies
    // outside it.
    QStringList faults;
    for (const platform::PieChartView* pie : window->findChildren<platform::PieChartView*>()) {
        const QTreeWidget* legend = pie->legend();
        if (pie->isVisible() && legend->isVisible() && legend->horizontalScrollBar()->maximum() > 0)
            faults << QStringLiteral("the list beside the pie hides %1 px sideways")
                          .arg(legend->horizontalScrollBar()->maximum());
    }
    return faults;
}

Factory statistics(reports::StatisticsMember m) {
    return [m](Program& p) -> std::unique_ptr<QWidget> {
        return std::make_unique<reports::StatisticsReportDialog>(p.session, p.dbs, m, nullptr);
    };
}

// Builds a window from the session, the databases and a null parent, as plain<W>() does without
// further arguments. It serves dialogs and entry windows as well as lists.
template <class W>
Factory list() {
    return [](Program& p) -> std::unique_ptr<QWidget> { return std::make_unique<W>(p.session, p.dbs, nullptr); };
}

// An entry window showing the stored voucher of its kind.
template <class W>
Factory stored() {
    return [](Program& p) -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<W>(p.session, p.dbs, nullptr);
        // The window names its own kind, and the number follows from it by the rule fill() used,
        // so one factory serves each entry window with a kind(). If a window's kind and the stored
        // voucher did not match, openStored() would return false and the check would name the
        // class.
        const VoucherKindDescription& k = w->kind();
        const QString letter = k.subKinds.empty() ? k.letter : k.subKinds.front().letter;
        EXPECT_TRUE(w->openStored(letter + QStringLiteral("120261200001"))) << w->metaObject()->className();
        return w;
    };
}

// A plan entry form showing the stored plan of its kind.
template <class W>
Factory storedPlan(const char* number) {
    // Only the pointer is captured, so the number must be a string literal: the factory is kept in
    // a static list and runs long after this call.
    return [number](Program& p) -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<W>(p.session, p.dbs, nullptr);
        EXPECT_TRUE(w->openStored(QString::fromLatin1(number))) << number;
        return w;
    };
}

// Windows that need an owner window build it as the window's parent.
template <class Owner>
Factory ownedBy(std::function<std::unique_ptr<QWidget>(Program&, Owner&)> make) {
    // The owner is held by a unique_ptr until the window is built and hung under it, so an
    // exception in make() frees it. Afterwards the test holds the window alone; deleting a child
    // does not delete its parent, so the owner stays alive for as long as the window refers to it.
    return [make](Program& p) -> std::unique_ptr<QWidget> {
        auto owner = std::make_unique<Owner>(p.session, p.dbs, nullptr);
        std::unique_ptr<QWidget> w = make(p, *owner);
        // The flags are passed on because setParent() without them would turn the dialog into a
        // plain child drawn inside its owner. With them it stays a window of its own.
        w->setParent(owner.get(), w->windowFlags());
        // From here no smart pointer holds the owner. It goes when it is closed or, if that never
        // happens, in WindowLayout::TearDown(), which deletes the windows left without a parent.
        owner.release()->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    };
}

// An opening amount form over its list: a new entry, or the largest stored
// amount of a long-named partner shown.
template <class Owner, class W>
Factory openingEntry(bool stored) {
    // The stored form gets its values as arguments here and not from the records of fill(): the
    // negative amount of twelve digits before the point is wider than the amounts stored there.
    return ownedBy<Owner>([stored](Program& p, Owner& owner) -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<W>(p.session, p.dbs, &owner);
        if (stored)
            w->showRow(1, QStringLiteral("01001001"), QString::fromUtf8("唐山钢铁集团建材销售有限公司第1分公司"),
                       QStringLiteral("2026-12-31"), QStringLiteral("-123456789012.34"), QString::fromUtf8("张三丰"), true);
        else
            w->startAdd();
        return w;
    });
}

// An instalment form over its list: a new one, or a stored one with the
// largest figures a balance shows.
template <class Owner, class W>
Factory instalmentEntry(bool stored) {
    return ownedBy<Owner>([stored](Program& p, Owner& owner) -> std::unique_ptr<QWidget> {
        auto w = std::make_unique<W>(p.session, p.dbs, &owner);
        if (stored) {
            // The three figures are the same on purpose: each box is tried at its full width, and
            // they are not meant to add up.
            masterdata::PartnerBalance b;
            b.owed = Money::of("-123456789012.34");
            b.paid = Money::of("-123456789012.34");
            b.outstanding = Money::of("-123456789012.34");
            w->showStored(QStringLiteral("H120261200001"), QStringLiteral("01001001"),
                          QString::fromUtf8("唐山钢铁集团建材销售有限公司第1分公司"), QStringLiteral("2026-12-31"),
                          QStringLiteral("01001001"), QString::fromUtf8("唐山钢铁集团建材销售有限公司第1分公司"),
                          QStringLiteral("-12345678901.23"), b);
            w->browseState();
        } else {
            w->startAdd();
        }
        return w;
    });
}

// The reversal window over a posted copy of the voucher of every kind it
// reverses, moved to the month before the current one (made once; the copies
// show in no list of the current month).
Factory reversalWindow() {
    return [](Program& p) -> std::unique_ptr<QWidget> {
        // The factory runs once in each skin on the same account set. The copies stay in the set
        // after the first run, and inserting them again would store the same voucher numbers
        // twice.
        static bool copied = false;
        const db::Connection& set = p.dbs.AccountSetDatabase;
        // Once the copies are made, the loop runs over an empty list and does nothing. Both sides
        // of the choice give a vector, and the range-for keeps that temporary alive until the loop
        // ends.
        for (const ledger::ReversalKind& k : copied ? std::vector<ledger::ReversalKind>{} : ledger::reversalKinds()) {
            const db::DocumentKindDef& d = db::documentKind(k.kind);
            const VoucherKindDescription& world = voucherKind(k.kind);
            // The number fill() gave the voucher of this kind, found by the same rule for the
            // letter.
            const QString source =
                (world.subKinds.empty() ? world.letter : world.subKinds.front().letter) + QStringLiteral("120261200001");
            // The copy's number differs from the source in the month: 1 2026 12 00001 becomes 1
            // 2026 11 00001, in line with the month column set to 11 below. The letter is the
            // default of the reversal kind, which need not be the source's.
            const QString copy = k.defaultLetter + QStringLiteral("120261100001");
            // The head and its lines are copied alike, both under the new number. With the head
            // alone, the copy would be a voucher without lines.
            for (const QString& table : {d.headTable, d.lineTable}) {
                QStringList columns, values;
                std::vector<db::Value> bound;
                for (const db::ColumnDef& c : db::findTable(db::DatabaseKind::AccountSet, table)->columns) {
                    // The database numbers an identity column itself; copying its value would
                    // repeat the number of the source row.
                    if (c.type == db::ColumnType::Identity) continue;
                    columns << c.name;
                    // Each column gets its expression in the SELECT: a bound value for the new
                    // number and, in the head where only one sub-kind is listed, for the sub-kind;
                    // the constants 11 and 1 for month and posted; otherwise the column's own
                    // name, which copies it. columns and values must grow together, as the two
                    // lists are matched by position.
                    if (c.name == d.numberColumn) {
                        values << QStringLiteral("?");
                        bound.emplace_back(copy);
                    } else if (table == d.headTable && c.name == d.kindColumn && k.listed == ledger::ListedSubKinds::Only) {
                        values << QStringLiteral("?");
                        bound.emplace_back(k.subKindText);
                    } else if (c.name == d.monthColumn) {
                        values << QStringLiteral("11");
                    } else if (c.name == d.postedColumn) {
                        values << QStringLiteral("1");
                    } else {
                        values << c.name;
                    }
                }
                // Bound last because its question mark, in the WHERE, comes after those of the
                // SELECT list. For a table of a number and a month the statement reads INSERT INTO
                // t (BH, ZY) SELECT ?, 11 FROM t WHERE BH = ?, with the copy's number bound first
                // and the source's second.
                bound.emplace_back(source);
                set.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = ?")
                             .arg(table, columns.join(u','), values.join(u','), d.numberColumn),
                         bound);
            }
        }
        copied = true;
        auto w = std::make_unique<ledger::FrmCZGL>(p.session, p.dbs, nullptr);
        // Exactly one line in each frame's left list shows that the copy was found as posted, in
        // the right month and of the right sub-kind. Without it the window would be looked at with
        // empty lists, where no text can be cut.
        for (const auto& f : w->frames()) EXPECT_EQ(f.left->lineCount(), 1) << f.kindText.toStdString();
        return w;
    };
}

// Built once, on the first call, and shared by the parameterised suite and the coverage test. Its
// entries hold factories and no windows, because it is read at registration, when neither the
// account set nor the skin is there yet. A new window needs an entry here, or the coverage test at
// the end fails.
const std::vector<WindowCase>& windowCases() {
    static const std::vector<WindowCase> cases = {
        // Start-up, login and the main window.
        {"FrmAADB", [](Program& p) -> std::unique_ptr<QWidget> { return std::make_unique<start::FrmAADB>(p); }},
        {"FrmCONN", [](Program& p) -> std::unique_ptr<QWidget> { return std::make_unique<start::FrmCONN>(p); }},
        {"FrmZT", [](Program& p) -> std::unique_ptr<QWidget> { return std::make_unique<start::FrmZT>(p); }},
        {"MDIFrmMAIN",
         [](Program& p) -> std::unique_ptr<QWidget> {
             // It runs maximised; a common screen.
             auto w = std::make_unique<start::MDIFrmMAIN>(p);
             w->resize(1280, 800);
             return w;
         }},
        {"FrmAADH",
         [](Program& p) -> std::unique_ptr<QWidget> {
             // The same handing over of the owner as in ownedBy(), written out because the main
             // window is built from the Program and not from a session and databases.
             auto main = std::make_unique<start::MDIFrmMAIN>(p);
             auto w = std::make_unique<start::FrmAADH>(*main, nullptr);
             w->setParent(main.get(), w->windowFlags());
             main.release()->setAttribute(Qt::WA_DeleteOnClose);
             return w;
         }},
        // Account sets.
        {"FrmZTADD", plain<accountsets::FrmZTADD>(), true},
        {"FrmZTBG", plain<accountsets::FrmZTBG>()},
        {"FrmZTMC", plain<accountsets::FrmZTMC>()},
        {"FrmMJCL", plain<accountsets::FrmMJCL>()},
        {"FrmZTDEL",
         [](Program& p) -> std::unique_ptr<QWidget> {
             // The set is named as at the login, by its code and name with a blank between them.
             return std::make_unique<accountsets::FrmZTDEL>(p.session, p.dbs,
                                                            QString::fromUtf8("1 华北第三建筑工程公司材料账套"));
         }},
        {"FrmZTCJG",
         [](Program& p) -> std::unique_ptr<QWidget> {
             // Code 2, so that the set described here is not set 1, the one the world is logged
             // into.
             accountsets::AccountSetParams params;
             params.code = QStringLiteral("2");
             params.name = QString::fromUtf8("华北第三建筑工程公司材料账套");
             return std::make_unique<accountsets::FrmZTCJG>(p.session, p.dbs, params);
         }},
        // The catalogue.
        {"FrmLB", list<FrmLB>()},
        {"FrmLBADD", ownedBy<FrmLB>([](Program& p, FrmLB& lb) -> std::unique_ptr<QWidget> {
             return std::make_unique<FrmLBADD>(p.session, p.dbs, &lb);
         })},
        {"FrmLBMXADD", ownedBy<FrmLB>([](Program& p, FrmLB& lb) -> std::unique_ptr<QWidget> {
             return std::make_unique<FrmLBMXADD>(p.session, p.dbs, &lb);
         }),
         true},
        {"FrmLBCX", ownedBy<FrmLB>([](Program& p, FrmLB& lb) -> std::unique_ptr<QWidget> {
             return std::make_unique<FrmLBCX>(p.session, p.dbs, lb);
         })},
        {"FrmLBDY", list<FrmLBDY>()},
        {"FrmGGXZ",
         [](Program& p) -> std::unique_ptr<QWidget> {
             // The palette takes a pointer to the box, so the box has to exist first. Made a child
             // of the palette afterwards, it is freed with it; hidden, it is not drawn over the
             // symbols and not counted among the controls.
             auto* box = new QLineEdit;
             auto w = std::make_unique<FrmGGXZ>(p.session, box);
             box->setParent(w.get());
             box->hide();
             return w;
         }},
        // Suppliers.
        {"FrmGYS", list<FrmGYS>()},
        {"FrmGYSA", list<FrmGYSA>(), true},
        {"FrmGYSA_Editing",
         [](Program& p) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<FrmGYSA>(p.session, p.dbs);
             // The database gave the supplier its ID when fill() stored it, so it is looked up by
             // code and not written here as a number.
             const qint64 id = p.dbs.CommonDatabase
                                   .scalar(QStringLiteral("SELECT ID FROM GYS WHERE BH = ?"), {QStringLiteral("01001001")})
                                   .toLongLong();
             const std::optional<LoadedSupplier> s = loadSupplier(p.dbs, id);
             EXPECT_TRUE(s.has_value());
             // EXPECT does not stop the factory, so the result is tested again: reading an empty
             // optional would be undefined. With no supplier loaded the window is still returned,
             // unfilled, and the failure is already recorded.
             if (s) w->loadForEditing(*s);
             return w;
         },
         true},
        {"FrmGYSDY", list<FrmGYSDY>()},
        {"FrmGYSCX", ownedBy<FrmGYS>([](Program& p, FrmGYS& owner) -> std::unique_ptr<QWidget> {
             return std::make_unique<FrmGYSCX>(p.session, p.dbs, &owner);
         })},
        // Places.
        {"FrmCKGL", plain<FrmCKGL>(WarehouseRequest::Management)},
        {"FrmCKADD", list<FrmCKADD>()},
        {"FrmFKGL", plain<FrmFKGL>(PaymentKindRequest::Management)},
        {"FrmCKGL_Picker", plain<FrmCKGL>(WarehouseRequest::StockIn)},
        {"FrmCKGL_Stocktake", plain<FrmCKGL>(WarehouseRequest::Stocktake)},
        {"FrmFKGL_Picker", plain<FrmFKGL>(PaymentKindRequest::StockIn)},
        {"FrmFKGLADD", list<FrmFKGLADD>()},
        {"FrmLLDWGL", list<FrmLLDWGL>()},
        {"FrmLLDWADD", list<FrmLLDWADD>(), true},
        {"FrmLLDWDJ", list<FrmLLDWDJ>()},
        {"FrmLLDWGLDY", list<FrmLLDWGLDY>()},
        {"FrmLLDWCX", ownedBy<FrmLLDWGL>([](Program& p, FrmLLDWGL& owner) -> std::unique_ptr<QWidget> {
             return std::make_unique<FrmLLDWCX>(p.session, p.dbs, *owner.LV1);
         })},
        {"FrmSFWZ", list<FrmSFWZ>(), true},
        // Pickers.
        {"FrmCLXZ", plain<FrmCLXZ>(MaterialRequest::StockIn)},
        {"FrmCLXZ_Supplied", plain<FrmCLXZ>(MaterialRequest::Supplied)},
        {"FrmGYSXZ", plain<FrmGYSXZ>(SupplierRequest::StockIn)},
        {"FrmLLDWXZ", plain<FrmLLDWXZ>(UnitRequest::StockOut)},
        {"FrmLBXZ", plain<FrmLBXZ>(CategoryRequest::PlanActualChart)},
        {"FrmLBXZ_StockReport", plain<FrmLBXZ>(CategoryRequest::StockReport)},
        {"FrmCLXZ_Transfer", plain<FrmCLXZ>(MaterialRequest::Transfer)},
        {"FrmGYSXZ_Arrival", plain<FrmGYSXZ>(SupplierRequest::Arrival)},
        {"FrmLLDWXZ_Return", plain<FrmLLDWXZ>(UnitRequest::ReturnToStock)},
        // The posting manager.
        {"FrmXZGL", list<ledger::FrmXZGL>(), true},
        {"FrmQXXZGL", list<ledger::FrmQXXZGL>(), true},
        {"FrmCZGL", reversalWindow(), true},
        {"FrmCZCX", ownedBy<ledger::FrmCZGL>([](Program& p, ledger::FrmCZGL& owner) -> std::unique_ptr<QWidget> {
             return std::make_unique<ledger::FrmCZCX>(p.session, owner);
         })},
        // Voucher kinds: list, entry window, query dialog.
        {"FrmRKGL", list<FrmRKGL>()},
        {"FrmRKD", list<FrmRKD>()},
        {"FrmRKD_Stored", stored<FrmRKD>()},
        // A supplier taken in the picker: its name in the locked box.
        {"FrmRKD_Picked",
         [](Program& p) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<FrmRKD>(p.session, p.dbs, nullptr);
             // Set before the click, because the click opens the picker as a modal window and does
             // not return until it is closed. The handler takes the first line, whose supplier is
             // 01001001, and the check after the click sees its long name in the entry window's
             // box.
             world->dialogs.onModalWindow<FrmGYSXZ>([](FrmGYSXZ& picker) {
                 picker.LV1->selectLine(1);
                 picker.choose();
             });
             w->ImageButton1(9)->click();
             EXPECT_EQ(w->TB1(6)->text(), kLongSupplierName);
             return w;
         }},
        {"FrmRKCXDY", list<FrmRKCXDY>()},
        {"FrmLLGL", list<FrmLLGL>()},
        {"FrmLLD", list<FrmLLD>()},
        {"FrmLLD_Stored", stored<FrmLLD>()},
        {"FrmLLCXDY", list<FrmLLCXDY>()},
        {"FrmTHDGL", list<FrmTHDGL>()},
        {"FrmTHD", list<FrmTHD>()},
        {"FrmTHD_Stored", stored<FrmTHD>()},
        {"FrmTHCXDY", list<FrmTHCXDY>()},
        {"FrmTKDGL", list<FrmTKDGL>()},
        {"FrmTKD", list<FrmTKD>()},
        {"FrmTKD_Stored", stored<FrmTKD>()},
        {"FrmTKCXDY", list<FrmTKCXDY>()},
        {"FrmPYKGL", list<FrmPYKGL>()},
        {"FrmPYK", list<FrmPYK>()},
        {"FrmPYKE", list<FrmPYKE>()},
        {"FrmPYKCXP", list<FrmPYKCXP>()},
        {"FrmBEIFGL", list<FrmBEIFGL>()},
        {"FrmBEIF", list<FrmBEIF>()},
        {"FrmBEIF_Stored", stored<FrmBEIF>()},
        {"FrmBEICX", list<FrmBEICX>()},
        {"FrmGTGL", list<FrmGTGL>()},
        {"FrmGTD", list<FrmGTD>()},
        {"FrmGTD_Stored", stored<FrmGTD>()},
        {"FrmGTCXP", list<FrmGTCXP>()},
        {"FrmCKDGL", list<FrmCKDGL>()},
        {"FrmCKD", list<FrmCKD>()},
        {"FrmCKD_Stored", stored<FrmCKD>()},
        {"FrmCKDCXP", list<FrmCKDCXP>()},
        {"FrmPFGL", list<FrmPFGL>()},
        {"FrmPFD", list<FrmPFD>()},
        {"FrmPFD_Stored", stored<FrmPFD>()},
        {"FrmPFCXDY", list<FrmPFCXDY>()},
        {"FrmDHGL", list<FrmDHGL>()},
        {"FrmDHD", list<FrmDHD>()},
        {"FrmDHD_Stored", stored<FrmDHD>()},
        {"FrmDHCX", list<FrmDHCX>()},
        // Payables and receivables.
        {"FrmGYSYFGL", list<accounts::FrmGYSYFGL>()},
        {"FrmGYSYF", openingEntry<accounts::FrmGYSYFGL, accounts::FrmGYSYF>(false)},
        {"FrmGYSYF_Stored", openingEntry<accounts::FrmGYSYFGL, accounts::FrmGYSYF>(true)},
        {"FrmGYSYFCX", ownedBy<accounts::FrmGYSYFGL>([](Program& p, accounts::FrmGYSYFGL& owner) -> std::unique_ptr<QWidget> {
             return std::make_unique<accounts::FrmGYSYFCX>(p.session, p.dbs, owner);
         })},
        {"FrmLLDWYFGL", list<accounts::FrmLLDWYFGL>()},
        {"FrmLLDWYF", openingEntry<accounts::FrmLLDWYFGL, accounts::FrmLLDWYF>(false)},
        {"FrmLLDWYFCX", ownedBy<accounts::FrmLLDWYFGL>([](Program& p, accounts::FrmLLDWYFGL& owner) -> std::unique_ptr<QWidget> {
             return std::make_unique<accounts::FrmLLDWYFCX>(p.session, p.dbs, owner);
         })},
        {"FrmGYSFKGL", list<accounts::FrmGYSFKGL>()},
        {"FrmGYSFKGLA", instalmentEntry<accounts::FrmGYSFKGL, accounts::FrmGYSFKGLA>(false)},
        {"FrmGYSFKGLA_Stored", instalmentEntry<accounts::FrmGYSFKGL, accounts::FrmGYSFKGLA>(true)},
        {"FrmGYSFKGLCX", ownedBy<accounts::FrmGYSFKGL>([](Program& p, accounts::FrmGYSFKGL& owner) -> std::unique_ptr<QWidget> {
             return std::make_unique<accounts::FrmGYSFKGLCX>(p.session, p.dbs, owner);
         })},
        {"FrmLLDWFKGL", list<accounts::FrmLLDWFKGL>()},
        {"FrmLLDWFKGLA", instalmentEntry<accounts::FrmLLDWFKGL, accounts::FrmLLDWFKGLA>(true)},
        {"FrmLLDWFKGLCX", ownedBy<accounts::FrmLLDWFKGL>([](Program& p, accounts::FrmLLDWFKGL& owner) -> std::unique_ptr<QWidget> {
             return std::make_unique<accounts::FrmLLDWFKGLCX>(p.session, p.dbs, owner);
         })},
        // Queries.
        {"FrmWZCXJG", queryResult(false)},
        {"FrmWZCXJG_Incomplete", queryResult(true)},
        // Payment and receipt queries.
        {"FrmWZCXFK", plain<queries::FrmWZCXFK>(queries::PartnerSide::Supplier)},
        {"FrmWZCXFK_Detail",
         [](Program& p) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<queries::FrmWZCXFK>(p.session, p.dbs, queries::PartnerSide::Supplier, nullptr);
             w->chooseQuery(1);
             return w;
         }},
        {"FrmWZCXSK", plain<queries::FrmWZCXFK>(queries::PartnerSide::Unit)},
        {"FrmWZCXSK_Detail",
         [](Program& p) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<queries::FrmWZCXFK>(p.session, p.dbs, queries::PartnerSide::Unit, nullptr);
             w->chooseQuery(1);
             return w;
         }},
        {"FrmWZCXFKHZ",
         [](Program& p) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<queries::FrmWZCXFKHZ>(p.session, nullptr);
             queries::PaymentSummaryConditions k;
             // The beginning shared by both partner codes, 01001001 and 01001002. The caption and
             // the rows below are made from the same conditions, so the window's title tells what
             // its list holds.
             k.code = QStringLiteral("0100100");
             w->SpecialFrame1->setTitle(queries::paymentSummaryCaption(queries::PartnerSide::Supplier, k));
             w->showRows(queries::PartnerSide::Supplier,
                         queries::PaymentSummary(p.dbs.AccountSetDatabase, queries::PartnerSide::Supplier, k));
             return w;
         }},
        // Charts.
        {"FrmFKBT", list<charts::FrmFKBT>()},
        // A supplier of a long name picked.
        {"FrmFKBT_Named",
         [](Program& p) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<charts::FrmFKBT>(p.session, p.dbs, nullptr);
             // The boxes are filled directly, without the picker: what is looked at is whether a
             // long name has room in them.
             w->TB1(0)->setText(QStringLiteral("01001001"));
             w->TB1(1)->setText(kLongSupplierName);
             return w;
         }},
        {"FrmCRKBT", list<charts::FrmCRKBT>()},
        {"FrmCRKBT_Named",
         [](Program& p) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<charts::FrmCRKBT>(p.session, p.dbs, nullptr);
             w->TB1(0)->setText(kLongSupplierName);
             return w;
         }},
        {"FrmCRKBT_StockOut",
         [](Program& p) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<charts::FrmCRKBT>(p.session, p.dbs, nullptr);
             w->chooseDirection(1);
             return w;
         }},
        {"FrmJHSJBT", list<charts::FrmJHSJBT>()},
        {"FrmJHSJBT_Chosen",
         [](Program& p) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<charts::FrmJHSJBT>(p.session, p.dbs, nullptr);
             w->TB1(0)->setText(QStringLiteral("01001"));
             w->TB1(1)->setText(QString::fromUtf8("第2级钢材及金属制品类别"));
             return w;
         }},
        {"FrmJHSJBTBT",
         [](Program& p) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<charts::FrmJHSJBTBT>(p.session, nullptr);
             w->showTable(charts::PlanActualTable(p.dbs.AccountSetDatabase, QString(), 2026, Money::of("1")),
                          charts::planActualTableCaption(QString::fromUtf8("第1级钢材及金属制品类别"), QStringLiteral("2026")));
             return w;
         }},
        {"FrmJHSJBTBT_Curves",
         [](Program& p) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<charts::FrmJHSJBTBT>(p.session, nullptr);
             w->showCurves(charts::PlanActualCurves(p.dbs.AccountSetDatabase, QString(), 2026),
                           charts::planActualCurveCaption(QString::fromUtf8("第1级钢材及金属制品类别"), QStringLiteral("2026")));
             return w;
         }},
        {"FrmFKBTJG", pies(charts::PieWindow::FrmFKBTJG)},
        {"FrmCRKBTRKJG", pies(charts::PieWindow::FrmCRKBTRKJG)},
        {"FrmCRKBTLLJG", pies(charts::PieWindow::FrmCRKBTLLJG)},
        {"FrmFKBTJG_LongNames", longNamedPies()},
        {"FrmFKBTJG_LongCaption", longCaptionPies(false)},
        {"FrmFKBTJG_LongCaptionDates", longCaptionPies(true)},
        // Payment and receipt reports, plan and arrival comparisons.
        {"FrmBBGYSFK", list<reports::FrmBBGYSFK>()},
        {"FrmBBLLDWFK", list<reports::FrmBBLLDWFK>()},
        {"FrmBBDHRK", list<reports::FrmBBDHRK>()},
        {"FrmBBJHSJ", list<reports::FrmBBJHSJ>()},
        {"FrmBBJHHZ", list<reports::FrmBBJHHZ>()},
        // The stock count sheet.
        {"FrmBBKCBB", list<reports::FrmBBKCBB>()},
        // Administration and help.
        {"FrmQX", list<admin::FrmQX>()},
        {"FrmCZYMM", list<admin::FrmCZYMM>()},
        {"FrmXTCS", list<admin::FrmXTCS>()},
        {"FrmCZYLOG", list<admin::FrmCZYLOG>()},
        {"FrmCZYLOGCD", ownedBy<admin::FrmCZYLOG>([](Program& p, admin::FrmCZYLOG& log) -> std::unique_ptr<QWidget> {
             return std::make_unique<admin::FrmCZYLOGCD>(p.session, p.dbs, log, &log);
         })},
        {"FrmSYSINI",
         [](Program& p) -> std::unique_ptr<QWidget> {
             common::SystemSettings s = common::DefaultSystemSettings();
             s.skinFile = p.session.SkinFile;
             // The function given for the settings does nothing, so this window cannot write
             // settings that the cases after it would then read.
             return std::make_unique<admin::FrmSYSINI>(s, admin::FrmSYSINI::Role::MainProgram,
                                                       [](const common::SystemSettings&) {});
         }},
        {"FrmSYSINI_Custom",
         [](Program&) -> std::unique_ptr<QWidget> {
             // The other role of the window, with its optional parts switched on: a backup folder
             // with a long path, colours of its own and a skin named in the settings. Its list of
             // skins thus shows another choice than in the case above.
             common::SystemSettings s = common::DefaultSystemSettings();
             s.customBackupPath = true;
             s.backupPath = QStringLiteral("/home/storekeeper/备份/材料账套/每月备份/");
             s.customColors = true;
             s.skinFile = QStringLiteral("TopSecret.vzk");
             return std::make_unique<admin::FrmSYSINI>(s, admin::FrmSYSINI::Role::SettingsTool,
                                                       [](const common::SystemSettings&) {});
         }},
        {"FrmFG",
         [](Program& p) -> std::unique_ptr<QWidget> {
             return std::make_unique<admin::FrmFG>(p.session.SkinFile, admin::FrmFG::Pictures::MainProgram);
         },
         true},
        {"frmAbout",
         [](Program& p) -> std::unique_ptr<QWidget> { return std::make_unique<admin::frmAbout>(p.session.SkinFile); }},
        {"FrmSMS",
         [](Program& p) -> std::unique_ptr<QWidget> { return std::make_unique<admin::FrmSMS>(p.session.SkinFile); }},
        // Project plans: lists, entry forms, the query dialog on each frame.
        {"FrmGCJHALLGL", list<plans::FrmGCJHALLGL>()},
        {"FrmGCJHMGL", list<plans::FrmGCJHMGL>()},
        {"FrmGCJHALL", list<plans::FrmGCJHALL>()},
        {"FrmGCJHALL_Stored", storedPlan<plans::FrmGCJHALL>("J120261200001")},
        {"FrmGCJHM", list<plans::FrmGCJHM>()},
        {"FrmGCJHM_Stored", storedPlan<plans::FrmGCJHM>("M120261200001")},
        {"FrmGCJHCX", list<plans::FrmGCJHCX>()},
        {"FrmGCJHCX_Monthly",
         [](Program& p) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<plans::FrmGCJHCX>(p.session, p.dbs, nullptr);
             w->showFrame(plans::PlanKind::Month);
             return w;
         }},
        // The material queries.
        {"FrmWZCXMC", list<queries::FrmWZCXMC>()},
        {"FrmWZCXTJ", list<queries::FrmWZCXTJ>()},
        // The stock status query and the material ledger.
        {"FrmKCCX", list<queries::FrmKCCX>()},
        {"FrmKCCXJG",
         [](Program& p) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<queries::FrmKCCXJG>(p.session, nullptr);
             queries::InitStockStatusGrid(*w);
             // The row is made by hand and repeated three times, so the grid shows full figures
             // whatever the stock of the set comes to. The grid is set up before the first row is
             // added, and showRows() comes after the last.
             queries::StockStatusRow r;
             r.material = QStringLiteral("01001001001");
             r.name = QString::fromUtf8("热轧带肋钢筋HRB400E");
             r.spec = QString::fromUtf8("Φ25×12000mm");
             r.unit = QString::fromUtf8("吨");
             r.quantity = Money::of("12345.6789");
             r.price = Money::of("4567.12");
             r.amount = Money::of("56383116.55");
             r.warehouseName = QString::fromUtf8("一号仓库");
             for (int i = 0; i < 3; ++i) w->appendRow(r);
             w->showRows();
             return w;
         }},
        {"FRMKCCXGC",
         [](Program& p) -> std::unique_ptr<QWidget> {
             return std::make_unique<queries::FRMKCCXGC>(p.session, p.dbs, nullptr);
         }},
        {"FrmBBLIUS",
         [](Program& p) -> std::unique_ptr<QWidget> {
             return std::make_unique<reports::FrmBBLIUS>(p.session, p.dbs, reports::ledgerPickers(p.session, p.dbs),
                                                         nullptr);
         }},
        // Reports.
        {"FrmBBJXCMX", plain<reports::FrmBBJXCMX>(reports::InventoryReportMode::Detail, reports::FrmBBJXCMX::detailTitle())},
        {"FrmBBCRKLJ", list<reports::FrmBBCRKLJ>()},
        {"FrmBBJXCLL", list<reports::FrmBBJXCLL>()},
        {"FrmBBCLHY", list<reports::FrmBBCLHY>()},
        {"FrmBBCLHY_List",
         [](Program& p) -> std::unique_ptr<QWidget> {
             auto w = std::make_unique<reports::FrmBBCLHY>(p.session, p.dbs, nullptr);
             w->nextStep();
             return w;
         }},
        {"FrmBBCLHY_Units",
         [](Program& p) -> std::unique_ptr<QWidget> {
             // Goes to the last page one step at a time, as a user would. The loop counts on
             // nextStep() moving the step on at each call; a page that asked for an entry before
             // going on would need it filled in here.
             auto w = std::make_unique<reports::FrmBBCLHY>(p.session, p.dbs, nullptr);
             while (w->step() < reports::FrmBBCLHY::kLastStep) w->nextStep();
             return w;
         }},
        {"FrmBBRKGYS", statistics(reports::StatisticsMember::StockInBySupplier)},
        // A supplier, a warehouse and a category chosen: the last two in locked boxes.
        {"FrmBBRKGYS_Chosen",
         [](Program& p) -> std::unique_ptr<QWidget> {
             // The same window as the case above it, with its boxes filled directly. Two of them
             // get the long supplier name, the widest partner name in the set.
             auto w = std::make_unique<reports::StatisticsReportDialog>(p.session, p.dbs,
                                                                       reports::StatisticsMember::StockInBySupplier, nullptr);
             w->TB1(0)->setText(kLongSupplierName);
             w->TB1(1)->setText(QStringLiteral("01001001"));
             w->TB1(2)->setText(kLongSupplierName);
             w->TB1(3)->setText(QStringLiteral("01001"));
             w->TB1(4)->setText(QString::fromUtf8("第2级钢材及金属制品类别"));
             return w;
         }},
        {"FrmBBRKWZ", statistics(reports::StatisticsMember::StockInByMaterial)},
        {"FrmBBLLLLDW", statistics(reports::StatisticsMember::StockOutByUnit)},
        {"FrmBBLLLLDWWZ", statistics(reports::StatisticsMember::StockOutByMaterial)},
    };
    return cases;
}

// The window's size and every control's place as the window shows: a window
// settled only while it shows was drawn once with its controls elsewhere than
// where they took the clicks.
class PlacesAtShow : public QObject {
public:
    // Must be created before the window is shown, because the places are taken from its first Show
    // event. The window pointer is not guarded: moved() may be called only while the window lives.
    // Qt itself takes the filter off when either of the two is destroyed.
    explicit PlacesAtShow(QWidget* window) : window_(window) { window->installEventFilter(this); }

    // The controls that stand elsewhere now than when the window showed.
    QStringList moved() const {
        // To be asked after the events following show() have been handled; the difference is what
        // moved in between. If the window never showed, no size was recorded, and the first
        // comparison reports that as well.
        QStringList faults;
        if (window_->size() != shownSize_)
            faults << QStringLiteral("the window showed at %1x%2, now %3x%4")
                          .arg(shownSize_.width()).arg(shownSize_.height())
                          .arg(window_->width()).arg(window_->height());
        for (auto it = shown_.begin(); it != shown_.end(); ++it) {
            // A control deleted since the window showed leaves a null QPointer behind and is
            // passed over; reading its geometry would touch freed memory.
            if (!it.key() || it.key()->geometry() == it.value()) continue;
            const QRect a = it.value(), b = it.key()->geometry();
            faults << QStringLiteral("%1 \"%2\" showed at (%3,%4 %5x%6), now (%7,%8 %9x%10)")
                          .arg(QLatin1String(it.key()->metaObject()->className()), it.key()->objectName())
                          .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                          .arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height());
        }
        return faults;
    }

protected:
    // An event filter sees the Show event before the window's own showEvent() does, so whatever
    // that moves counts as moved. Only the first showing is recorded. The filter returns false to
    // let the event go on to the window; true would swallow it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show && !seen_) {
            seen_ = true;
            shownSize_ = window_->size();
            for (QWidget* c : window_->findChildren<QWidget*>())
                if (placedByUs(c)) shown_.insert(c, c->geometry());
        }
        return false;
    }

    // A control the window places itself: not one of Qt's parts, not in a
    // layout, in a container of the window's own.
    static bool placedByUs(const QWidget* c) {
        // The walk starts at the parent, so a combo box or date box is itself recorded while the
        // line edit inside it is not: Qt places that one, and may do so at any time. The same
        // holds for what lies in a scroll area, which moves as it scrolls.
        if (c->isWindow() || c->isHidden() || c->objectName().startsWith(QLatin1String("qt_"))) return false;
        for (const QWidget* p = c->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
            if (p->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QAbstractScrollArea*>(p) ||
                qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p))
                return false;
        // A layout may place its controls again whenever it is activated, so such a move says
        // nothing about the window's own placing.
        const QWidget* parent = c->parentWidget();
        return parent && !(parent->layout() && holds(parent->layout(), c));
    }

    static bool holds(const QLayout* layout, const QWidget* c) {
        // Nested layouts are searched too: a widget in an inner layout still has the outer widget
        // as its parent, so the parent's layout is the only place to start from. A spacer has
        // neither widget nor layout and matches nothing.
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() == c || (item->layout() && holds(item->layout(), c))) return true;
        }
        return false;
    }

private:
    QWidget* window_;
    bool seen_ = false;
    QSize shownSize_;
    // Keyed by guarded pointers, as controls may be deleted between the showing and the
    // comparison.
    QMap<QPointer<QWidget>, QRect> shown_;
};

class WindowLayout : public ::testing::TestWithParam<WindowCase> {
protected:
    // One world serves all the cases, since building the account set anew for each would repeat
    // the same work. What a factory writes into the set is therefore there for the cases after it.
    // The font is set first, as the sizes of controls and texts depend on it.
    static void SetUpTestSuite() {
        QApplication::setFont(platform::programFont());
        world = new World;
        // The skins and the pictures shipped beside the program.
        for (const char* folder : {"skins", "PICS"}) {
            // Copied into the world's program folder, which stands in for the installed one, so
            // windows find a skin by its bare file name. World has to exist before, since it makes
            // that folder.
            const QDir from(QStringLiteral(VURN_SOURCE_DIR "/") + QLatin1String(folder));
            QDir(world->folder.path()).mkpath(QLatin1String(folder));
            for (const QString& f : from.entryList(QDir::Files))
                QFile::copy(from.filePath(f), QDir(world->folder.path()).filePath(QLatin1String(folder) + u'/' + f));
        }
    }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    void TearDown() override {
        // Windows with a parent are left out, as they die with it. Guarded pointers are needed
        // because deleting one window may delete another one in the list; its pointer is then
        // null, and deleting null does nothing. The owners let go by ownedBy() are freed here.
        QList<QPointer<QWidget>> left;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) left << w;
        for (const QPointer<QWidget>& w : left) delete w.data();
        // No event loop runs in the test, so objects given to deleteLater() would otherwise stay
        // on into the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(WindowLayout, EveryControlReadableInEverySkin) {
    // Stops a run with skins missing: over an empty list the loop below would pass without having
    // looked at a single window. Adding a skin means raising this number.
    ASSERT_EQ(skinFiles().size(), 11);
    for (const QString& skin : skinFiles()) {
        // Set before the window is made, because windows take their skin as they are built;
        // several of the factories above pass this very field to the constructor.
        world->program.session.SkinFile = skin;
        std::unique_ptr<QWidget> w = GetParam().make(world->program);
        // The fixed windows; the main window follows the screen.
        std::optional<PlacesAtShow> placesAtShow;
        // Has to come before show(), whose first Show event it records.
        if (qobject_cast<platform::WorkingWindow*>(w.get())) placesAtShow.emplace(w.get());
        w->show();
        QCoreApplication::processEvents();
        // Taken even when no picture is kept: drawing the window settles pending sizes and
        // layouts, so the faults below are looked for in the window as drawn.
        const QPixmap shot = w->grab();
        // With VURN_LAYOUT_SHOTS set to a folder, each window is kept there as a PNG to look at.
        if (const QString dir = qEnvironmentVariable("VURN_LAYOUT_SHOTS"); !dir.isEmpty())
            shot.save(QDir(dir).filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(GetParam().name), skin)));
        QStringList faults = test::layoutFaults(w.get());
        // Asked before the side bar's tools are clicked, since changing the page moves controls by
        // design. The same goes for the lists beside the pies.
        if (placesAtShow) faults << placesAtShow->moved();
        faults << legendsScrollingSideways(w.get());
        if (GetParam().pages) {
            if (auto* bar = w->findChild<platform::ShortcutBar*>()) {
                const QList<QToolButton*> tools = bar->toolButtons();
                // Each fault found on a page is given the text of the tool that opened it, so the
                // message tells which page to look at. The tools are clicked with the mouse, and
                // so go the way a user's click goes.
                for (QToolButton* t : tools) {
                    QTest::mouseClick(t, Qt::LeftButton);
                    QCoreApplication::processEvents();
                    for (const QString& f : test::layoutFaults(w.get()))
                        faults << t->text() + QStringLiteral(" page: ") + f;
                }
            }
        }
        // The query dialogs' buttons beside the frame keep their designed
        // 1155 x 465 twips, however the frame's rows fall.
        if (auto* q = qobject_cast<QueryDialog*>(w.get()); q && q->ImageButton1(0)->x() > q->CX->geometry().right()) {
            // At 15 twips to a pixel this is 77 x 31 px. Buttons 0, 1 and 3 are compared, each
            // only if the dialog has it and shows it. Button 0 decides above whether the buttons
            // stand beside the frame at all; those elsewhere are not held to this size.
            for (int i : {0, 1, 3}) {
                if (q->ImageButton1.contains(i) && q->ImageButton1(i)->isVisible()) {
                    EXPECT_EQ(q->ImageButton1(i)->size(), platform::twipsSize(1155, 465)) << i;
                }
            }
        }
        // Fixed dialogs keep their designed size where their controls fit
        // in it; the arrival dialog is as wide as designed and as tall as
        // its date frame needs.
        static const QMap<QString, QSize> designed{{QStringLiteral("FrmCRKBT"), platform::twipsSize(5460, 3525)},
                                                   {QStringLiteral("FrmKCCX"), platform::twipsSize(5625, 3000)}};
        const QString caseName = QLatin1String(GetParam().name);
        // Looked up by class, so FrmCRKBT_Named and FrmCRKBT_StockOut must have the size of
        // FrmCRKBT: a long name or another direction may not make the dialog grow. The whole class
        // name has to match, so FrmKCCXJG is not taken for FrmKCCX.
        if (const QString window = caseName.section(u'_', 0, 0); designed.contains(window)) {
            EXPECT_EQ(w->size(), designed[window]) << skin.toStdString();
        }
        if (caseName == QLatin1String("FrmBBDHRK")) {
            // The width is fixed, 350 px at 15 twips to a pixel, while 190 px is only the least
            // height. The size reached is printed for each skin, as the check itself does not tell
            // how tall the dialog became.
            EXPECT_EQ(w->width(), platform::twips(5250)) << skin.toStdString();
            EXPECT_GE(w->height(), platform::twips(2850)) << skin.toStdString();
            std::cout << skin.toStdString() << " FrmBBDHRK " << w->width() << "x" << w->height() << "\n";
        }
        faults.removeDuplicates();
        EXPECT_TRUE(faults.isEmpty()) << skin.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
        // The window goes before the next skin's is made, and what it left to deleteLater() with
        // it. An owner made by ownedBy() remains until TearDown(), since only its child is deleted
        // here.
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The case's name becomes the end of the test's name, as in
// Windows/WindowLayout.EveryControlReadableInEverySkin/FrmLB, so one window can be run alone with
// a filter.
INSTANTIATE_TEST_SUITE_P(Windows, WindowLayout, ::testing::ValuesIn(windowCases()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// Every window class of the program, and every window a menu
// item opens, is among the windows above: a new window cannot escape the check.
TEST(WindowLayoutCoverage, EveryWindowOfTheProgramIsLookedAt) {
    QSet<QString> covered;
    // FrmRKD, FrmRKD_Stored and FrmRKD_Picked all count as FrmRKD: one case of a class is enough
    // to cover it.
    for (const WindowCase& c : windowCases()) covered << QString::fromLatin1(c.name).section(u'_', 0, 0);
    // The splash holds the single-instance lock and starts the program; it
    // shows a picture and a caption for two seconds.
    const QSet<QString> apart{QStringLiteral("FrmAA")};

    // The filter takes no account of case, so frmAbout.h is found too, and MDIFrmMAIN.h as well,
    // with Frm in the middle. The set of covered names does compare case, so a case must spell its
    // class as the header does.
    QDirIterator files(QStringLiteral(VURN_SOURCE_DIR "/src"), {QStringLiteral("*Frm*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int seen = 0;
    while (files.hasNext()) {
        const QFileInfo f(files.next());
        if (f.path().contains(QLatin1String("/src/tools"))) continue;  // the programs beside the main one
        // The header's name stands for the class, so a window class has to lie in a header of its
        // own name to be found here.
        const QString cls = f.completeBaseName();
        ++seen;
        EXPECT_TRUE(covered.contains(cls) || apart.contains(cls)) << cls.toStdString();
    }
    // Guards against a search that finds nothing, for instance in a wrong folder: the loop would
    // then pass without a single check.
    EXPECT_GE(seen, 60);

    // The modules register their commands here, and a menu entry is checked only if its command is
    // known to this registry. The windows of a new module's menu items are therefore checked only
    // once its register function is called here too.
    CommandRegistry r;
    start::RegisterStartCommands(r);
    accountsets::RegisterAccountSetCommands(r);
    masterdata::RegisterMasterDataCommands(r);
    ledger::RegisterLedgerCommands(r);
    vouchers::RegisterVoucherCommands(r);
    admin::RegisterAdminCommands(r);
    plans::RegisterPlanCommands(r);
    accounts::RegisterAccountsCommands(r);
    queries::RegisterQueryCommands(r);
    queries::RegisterPaymentQueryCommands(r);
    charts::RegisterChartCommands(r);
    queries::RegisterStockCommands(r);
    reports::RegisterReportCommands(r);
    reports::RegisterPaymentAndComparisonReportCommands(r);
    for (const start::MenuEntry& e : start::MenuTable()) {
        // Menu entries whose name does not begin with Frm, and those without a registered command,
        // are passed over.
        if (e.window.startsWith(QLatin1String("Frm")) && r.has(e.window)) {
            EXPECT_TRUE(covered.contains(e.window)) << e.window.toStdString();
        }
    }
}

// The checker itself on windows built to fail it.
TEST(LayoutCheck, FindsOverlapsCutTextsAndLiteralAmpersands) {
    QWidget w;
    w.resize(300, 200);
    auto* a = new QLineEdit(QStringLiteral("L120261200001"), &w);
    a->setGeometry(10, 10, 60, 20);  // the number does not fit
    // Without a buddy a QLabel draws its "&" as it stands. The label also crosses the box above:
    // the box covers x 10 to 70 and y 10 to 30, the label starts at x 50 and y 20.
    auto* b = new QLabel(QStringLiteral("下账标志(&X)："), &w);
    b->setGeometry(50, 20, 100, 18);  // overlaps the box, no buddy
    // The expected message names this caption without its "&", as a button shows it: the sign only
    // marks the shortcut key.
    auto* c = new QPushButton(QStringLiteral("&O 暂估入库(O)"), &w);
    c->setGeometry(10, 60, 40, 20);  // caption cut
    auto* dots = new QPushButton(QStringLiteral("…"), &w);
    auto* box = new QLineEdit(&w);
    box->setGeometry(10, 100, 100, 20);
    dots->setGeometry(110, 98, 20, 24);  // taller than its box
    w.show();
    const QString faults = test::layoutFaults(&w).join(u'\n');
    EXPECT_TRUE(faults.contains(QStringLiteral("text \"L120261200001\""))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("overlaps"))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("literal \"&\""))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("caption \"O 暂估入库(O)\""))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("stands 24 px high beside a box of 20"))) << faults.toStdString();

    // The same controls placed apart and wide enough pass.
    a->setGeometry(10, 10, 200, 24);
    // With a buddy the "&" becomes a shortcut mark and is no longer drawn. The second half matters
    // as much as the first: a checker that always found faults would pass the checks above, and
    // fail here.
    b->setBuddy(a);
    b->setGeometry(10, 40, 200, 20);
    c->setGeometry(10, 66, 200, 26);
    dots->setGeometry(110, 100, 20, 20);
    EXPECT_EQ(test::layoutFaults(&w).join(u'\n').toStdString(), "");
}

// A box whose text is drawn too faint on its background is found, read off
// the drawn pixels: pure blue on a dark box; a light blue there reads.
TEST(LayoutCheck, FindsABoxTextTooFaintOnItsBackground) {
    QWidget w;
    w.resize(400, 100);
    w.setStyleSheet(QStringLiteral("QLineEdit:read-only { background-color: #22254a; }"));
    auto* total = new QLineEdit(QStringLiteral("壹佰贰拾叁元肆角伍分      123.45"), &w);
    total->setReadOnly(true);
    total->setGeometry(10, 10, 380, 26);
    // The box's own sheet sets only the colour; the background still comes from the window's
    // sheet. By the usual contrast formula the pair comes to about 1.7, hence the "contrast 1."
    // looked for below.
    total->setStyleSheet(QStringLiteral("color: #0000ff;"));
    w.show();
    QCoreApplication::processEvents();
    const QString faults = test::layoutFaults(&w).join(u'\n');
    EXPECT_TRUE(faults.contains(QStringLiteral("text \"壹佰贰拾叁元肆角伍分      123.45\" in #"))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("on #22254a, contrast 1."))) << faults.toStdString();
    // This blue comes to about 4.51 on the same background, just over the 4.5 asked of a box's
    // text. The test thus holds the limit closely: a slightly darker ink would fail it.
    total->setStyleSheet(QStringLiteral("color: #8080ff;"));
    QCoreApplication::processEvents();
    EXPECT_EQ(test::layoutFaults(&w).join(u'\n').toStdString(), "");
}

// A locked box's text is read as a box's is (4.5); a switched-off box's may
// be greyed, down to 3.
TEST(LayoutCheck, FindsLockedAndSwitchedOffBoxTextsTooFaint) {
    QWidget w;
    w.resize(400, 100);
    auto* locked = new QLineEdit(QString::fromUtf8("华北第三建筑工程公司"), &w);
    locked->setReadOnly(true);
    locked->setGeometry(10, 10, 380, 26);
    auto* off = new QLineEdit(QStringLiteral("RK202612000001"), &w);
    off->setEnabled(false);
    off->setGeometry(10, 50, 380, 26);
    w.show();
    // The three inks come to contrasts of about 3.5, 11.9 and 1.7 on #22254a. The first lies
    // between the two limits, so it is too faint for the locked box at 4.5 and enough for the
    // switched-off one at 3; the second passes for both, the third for neither.
    const struct {
        const char* ink;
        bool lockedFaint, offFaint;
    } cases[] = {{"#7478a1", true, false}, {"#e4e6ff", false, false}, {"#44486e", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ink);
        // One rule for both boxes, with no separate one for a disabled box, so they are drawn in
        // the same ink and only the limit applied to them differs.
        w.setStyleSheet(QStringLiteral("QLineEdit { background-color: #22254a; color: %1; }").arg(QLatin1String(c.ink)));
        QCoreApplication::processEvents();
        const QString faults = test::layoutFaults(&w).join(u'\n');
        EXPECT_EQ(faults.contains(QString::fromUtf8("text \"华北第三建筑工程公司\" in #")), c.lockedFaint) << faults.toStdString();
        EXPECT_EQ(faults.contains(QStringLiteral("text \"RK202612000001\" in #")), c.offFaint) << faults.toStdString();
    }
}

// A box lower than its text is found whatever it holds; so is a list text
// beyond the visible width of a list that does not scroll sideways, and a
// line of a wrapped text that its row has no room for.
TEST(LayoutCheck, FindsControlsBelowTheirLeastSizeAndTextsOutOfTheVisibleWidth) {
    QWidget w;
    w.resize(400, 300);
    auto* date = new QDateEdit(&w);
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setGeometry(10, 10, 120, 5);  // the dialog's old date boxes
    auto* edit = new QLineEdit(&w);
    edit->setGeometry(10, 30, 120, 4);  // empty: no text to cut, still unreadable
    auto* combo = new QComboBox(&w);
    combo->setEditable(true);
    combo->setGeometry(10, 50, 120, 6);
    auto* legend = new QTreeWidget(&w);
    legend->setGeometry(150, 10, 120, 200);
    legend->setHeaderHidden(true);
    legend->setRootIsDecorated(false);
    legend->setColumnCount(2);
    legend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    legend->setColumnWidth(0, 60);
    legend->setColumnWidth(1, 300);  // whole in its column, beyond the view
    new QTreeWidgetItem(legend, {QStringLiteral("15.38%"), QString::fromUtf8("中建材华北区域建筑材料供应链管理集团")});
    auto* oneLine = new QTreeWidget(&w);
    oneLine->setGeometry(280, 10, 110, 200);
    // With uniform heights the list measures its first row and gives that height to the others.
    // The first row has one line, so the second, with two, has no room for its last.
    oneLine->setUniformRowHeights(true);
    oneLine->setRootIsDecorated(false);
    new QTreeWidgetItem(oneLine, {QStringLiteral("A")});  // sets the rows' height
    new QTreeWidgetItem(oneLine, {QString::fromUtf8("唐山钢铁\n第1分公司")});
    w.show();
    const QString faults = test::layoutFaults(&w).join(u'\n');
    for (const char* low : {"QDateEdit: is 120x5 px, its text needs", "QLineEdit: is 120x4 px, its text needs",
                            "QComboBox: is 120x6 px, its text needs"})
        EXPECT_TRUE(faults.contains(QLatin1String(low))) << low << "\n" << faults.toStdString();
    EXPECT_TRUE(faults.contains(QString::fromUtf8("\"中建材华北区域建筑材料供应链管理集团\" needs"))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(QString::fromUtf8("\"唐山钢铁 第1分公司\" needs"))) << faults.toStdString();

    // At their least size, inside the view and with rows as tall as their lines, they pass.
    for (QWidget* box : {static_cast<QWidget*>(date), static_cast<QWidget*>(edit), static_cast<QWidget*>(combo)})
        box->resize(120, box->minimumSizeHint().height());
    edit->move(10, 40);
    combo->move(10, 75);
    // Column 0 is 60 px wide, so both columns together now fill the view exactly. The name is also
    // broken onto two lines and shortened to fit the narrower column.
    legend->setColumnWidth(1, legend->viewport()->width() - 60);
    legend->topLevelItem(0)->setText(1, QString::fromUtf8("中建材\n华北区域"));
    legend->setUniformRowHeights(false);
    oneLine->setUniformRowHeights(false);
    // Lays the rows out again at once; the lists would otherwise put this off to the event loop,
    // and the check would still read the old heights.
    oneLine->doItemsLayout();
    legend->doItemsLayout();
    EXPECT_EQ(test::layoutFaults(&w).join(u'\n').toStdString(), "");
}

// A date box whose pop-up calendar cuts its last week, as Qt sizes it under
// a skin's frame round the days, is found in every skin; settled, it passes.
TEST(LayoutCheck, FindsACalendarThatCutsItsLastWeek) {
    for (const QString& skin : skinFiles()) {
        QWidget w;
        // The skin is read from the source folder and set on a bare window, with no program folder
        // or session, so the date box is seen as Qt alone sizes it.
        w.setStyleSheet(platform::readSkinFile(QStringLiteral(VURN_SOURCE_DIR "/skins/") + skin));
        w.resize(300, 100);
        auto* date = new QDateEdit(QDate(2026, 11, 2), &w);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setCalendarPopup(true);
        w.show();
        // Set after show(), when the skin's sheet has been applied to the box: the least height
        // asked for earlier could miss the skin's frame and padding.
        date->setGeometry(10, 10, 140, date->minimumSizeHint().height());
        const QString faults = test::layoutFaults(&w).join(u'\n');
        // Seven texts beginning at row 6, column 0 are the seven days of one week. Row 0 holds the
        // names of the weekdays, so row 6 is the last of the six weeks a month's page has.
        EXPECT_TRUE(faults.contains(QStringLiteral("qt_calendar_calendarview: 7 cut text(s), first: row 6 column 0")))
            << skin.toStdString() << "\n" << faults.toStdString();
        // The checker has to look into the calendar without leaving it open; a pop-up left
        // standing would lie over the next window looked at.
        EXPECT_FALSE(date->calendarWidget()->window()->isVisible());
        // The same window is settled and checked again, so the second result can only come from
        // the settling.
        platform::settleDateBoxes(&w);
        EXPECT_EQ(test::layoutFaults(&w).join(u'\n').toStdString(), "") << skin.toStdString();
    }
}

TEST(LayoutCheck, FindsTextsCutByTheirColumnAndToolsOutOfSight) {
    QWidget w;
    w.resize(300, 300);
    auto* tree = new QTreeWidget(&w);
    tree->setGeometry(0, 0, 150, 150);
    tree->setColumnWidth(0, 60);
    // The parent's text is short enough for the column of 60 px and the child's is not, so the
    // expected count is one. The child lies in a closed branch: finding it shows that the checker
    // looks at rows not yet expanded.
    auto* top = new QTreeWidgetItem(tree, {QStringLiteral("01")});
    new QTreeWidgetItem(top, {QString::fromUtf8("01001 第二级钢材及金属制品类别")});  // shown once expanded
    auto* area = new QScrollArea(&w);
    area->setGeometry(160, 0, 100, 100);
    // The content is 300 px high in an area of 100, and the tool begins at y 250, so it can be
    // reached only by scrolling. The size is set by hand, as the tool is placed without a layout
    // that could work it out.
    auto* inside = new QWidget;
    inside->resize(80, 300);
    auto* tool = new QToolButton(inside);
    tool->setText(QStringLiteral("物资供应"));
    tool->setGeometry(0, 250, 80, 40);  // below the bar's sight
    area->setWidget(inside);
    w.show();
    const QString faults = test::layoutFaults(&w).join(u'\n');
    // Rows are counted under their parent, so the child is row 0 although it stands second in the
    // list.
    EXPECT_TRUE(faults.contains(QString::fromUtf8("1 cut text(s), first: row 0 column 0 \"01001 第二级"))) << faults.toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("partly out of sight"))) << faults.toStdString();
}

}  // namespace
