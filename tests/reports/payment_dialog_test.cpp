// The payment and receipt report dialogs: report kinds and the period each
// allows, cancel with the ledger chosen, the pickers, the ledger's guard,
// the printed pages and a PDF of each template, a failure that prints
// nothing, and two workstations previewing at once.

#include "masterdata/pickers/FrmGYSXZ.h"
#include "masterdata/pickers/FrmLLDWXZ.h"
#include "masterdata/places/FrmFKGL.h"
#include "platform/list_view.h"
#include "platform/report/report_output.h"
#include "preview_capture.h"
#include "print_fixture.h"
#include "reports/dialogs/FrmBBGYSFK.h"
#include "reports/dialogs/FrmBBLLDWFK.h"
#include "support/scripted_dialogs.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vurn;
using namespace vurn::reports;
using namespace vurn::prints;
using platform::report::Document;
using platform::report::Role;
using Kind = PaymentReportDialog::Kind;

namespace payment_dialog_test {

using vurn::test::u;

// Starts each test from the same small set of partners, payment kinds and vouchers, split between
// the account set's database and the common one. The tests open a dialog through open(), drive it
// by clicks and keys, and script the modal windows in dialogs_ before the call that raises them.
// What was printed is read back with headHas() and column() from a captured Document. The expected
// codes, dates and amounts in the tests depend on the rows written in SetUp, so a change there has
// to be carried through to them.
class PaymentDialogTest : public test::PrintFixture {
protected:
    void SetUp() override {
        // The connections in dbs_, the session and builder() belong to the base fixture, so its
        // SetUp has to run before they are used here.
        test::PrintFixture::SetUp();
        db::Transaction tx(dbs_.AccountSetDatabase);
        // GYS and FKLB are emptied in both databases, here and below, since the reports and the
        // pickers do not read the same copy. A row left over in either would add lines to the
        // lists the tests compare exactly.
        for (const char* t : {"GYS", "LLDW", "FKLB", "GYSYF", "GYSFK", "LLDWYF", "LLDWFK", "YY"})
            dbs_.AccountSetDatabase.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        tx.commit();
        // The pickers list the common database's masters.
        for (const char* t : {"GYS", "FKLB"})
            dbs_.CommonDatabase.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Supplier 01 and payment kind K2 go through builder() because the picker test has to find
        // them in the pickers. Supplier 02 and kind K1 are written through a SetBuilder on the
        // account set's connection alone.
        builder().supplier({.code = u("01"), .name = u("甲建材公司"), .shortName = u("甲"), .disabled = false});
        addCompany(u("某建设公司"));
        const test::SetBuilder set(dbs_.AccountSetDatabase);
        set.supplier({.code = u("02"), .name = longName_, .shortName = u("乙"), .disabled = false});
        set.unit({.code = u("01"), .name = u("总公司"), .shortName = u("总"), .disabled = false,
                  .more = {{u("JB"), 1}, {u("MJ"), db::Flag{false}}, {u("SJL"), u("")}}});
        set.unit({.code = u("0101"), .name = u("一分公司"), .shortName = u("一"), .disabled = false,
                  .more = {{u("JB"), 2}, {u("MJ"), db::Flag{true}}, {u("SJL"), u("01")}}});
        set.paymentKind({.code = u("K1"), .name = u("现金"), .disabled = false});
        builder().paymentKind({.code = u("K2"), .name = u("转账支票"), .disabled = false});
        // Supplier 02: an audited opening of 100 and a posted stock-in voucher of 300, 40 paid by cheque.
        set.voucher(db::DocumentKind::OpeningPayable, test::Head{.date = QDate(2006, 1, 5), .partner = u("02"), .audited = true,
                                                                 .more = {{u("JE"), Money::of("100")}}});
        set.voucher(db::DocumentKind::StockIn,
                    test::Head{.number = u("C1"), .date = QDate(2006, 3, 10), .year = 2006, .month = 3, .partner = u("02"),
                               .subKind = u("采购入库"), .posted = true, .paymentKind = u("K2"), .paid = Money::of("40")},
                    {test::materialLine(u("0101"), Money::fromInt(3), Money::of("300"))});
        // Unit 0101: a posted stock-out voucher of 80 with 30 received.
        set.voucher(db::DocumentKind::StockOut,
                    test::Head{.number = u("L1"), .date = QDate(2006, 3, 11), .year = 2006, .month = 3, .partner = u("0101"),
                               .subKind = u("领料出库"), .posted = true, .paymentKind = u("K1"), .paid = Money::of("30")},
                    {test::materialLine(u("0101"), Money::fromInt(1), Money::of("80"))});
        // Partners without movements stay out of the summary by default: supplier 01 and unit 01
        // have no vouchers, so only 02 and 0101 are left. The test of all templates turns this on
        // to get them back.
        session_.ShowZeroRows = false;
    }

    // Takes the databases as an argument so that a test can open a dialog on another workstation's
    // connections. The dialog is shown because the tests send it clicks and keys and ask for its
    // focus widget. The caller owns it through the returned pointer.
    template <class D>
    std::unique_ptr<D> open(db::Databases& dbs) {
        auto d = std::make_unique<D>(session_, dbs, nullptr, today_);
        d->show();
        return d;
    }
    std::unique_ptr<PaymentReportDialog> open(db::PartnerSide side) {
        if (side == db::PartnerSide::Supplier) return open<FrmBBGYSFK>(dbs_);
        return open<FrmBBLLDWFK>(dbs_);
    }

    // Looks for the text inside each head item with the line breaks taken out, so a caption that
    // was wrapped in the middle of the text still matches. The loop copies each string because
    // remove() changes it in place.
    static bool headHas(const platform::report::Page& page, const QString& text) {
        for (QString t : page.texts(Role::Head))
            if (t.remove(u'\n').contains(text)) return true;
        return false;
    }
    // Collects one field over the data rows of all pages, in printing order, so a comparison also
    // checks the order of the rows and that none is missing or doubled. Line breaks are removed so
    // that a wrapped cell equals its stored value.
    static QStringList column(const Document& d, const QString& field) {
        QStringList out;
        for (const auto& page : d.pages)
            for (int row : page.dataRows()) out << page.cell(row, field).remove(u'\n');
        return out;
    }

    test::ScriptedDialogs dialogs_;
    // Passed to each dialog as the current day, which keeps the default periods independent of the
    // real clock. The last date starts on this day.
    const QDate today_{2006, 3, 20};
    // 91 characters in all, so it cannot pass the summary test unless wrapping keeps every one of
    // them.
    const QString longName_ = u("乙") + QString(90, u'钢');  // as wide as a supplier name goes
};

TEST_P(PaymentDialogTest, ReportKindsChooseThePeriodAndCancelKeepsTheLedgerOnItsDates) {
    for (db::PartnerSide side : {db::PartnerSide::Supplier, db::PartnerSide::Unit}) {
        SCOPED_TRACE(int(side));
        auto d = open(side);
        EXPECT_EQ(d->windowTitle(), paymentMember(side).caption);
        EXPECT_EQ(d->Option2(2)->text(), side == db::PartnerSide::Supplier ? u("付款流水报表") : u("收款流水报表"));
        EXPECT_EQ(d->Option1(0)->text(), u("全部下账凭单"));
        EXPECT_EQ(d->chosenKind(), Kind::Summary);
        EXPECT_EQ(d->chosenPeriod(), DateMode::All);

        // Puts a mark in all four boxes before each step. Without it, boxesEmpty() would pass on
        // boxes that were empty from the start and prove nothing about the clearing.
        auto fillBoxes = [&] {
            for (int i = 0; i < 4; ++i) d->TB1(i)->setText(u("x"));
        };
        auto boxesEmpty = [&] {
            for (int i = 0; i < 4; ++i)
                if (!d->TB1(i)->text().isEmpty()) return false;
            return true;
        };
        fillBoxes();
        test::click(d->Option2(2));
        EXPECT_TRUE(boxesEmpty());
        EXPECT_EQ(d->chosenPeriod(), DateMode::BusinessDates);
        // The ledger runs on business dates only, so the three period options are locked and the
        // first date is opened for input in their place.
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(d->Option1(i)->isEnabled()) << i;
        EXPECT_TRUE(d->DTP1(0)->isEnabled());
        EXPECT_FALSE(d->CB1(1)->isEnabled());

        // Cancel: the ledger stays on its dates, the options stay off.
        fillBoxes();
        d->DTP1(0)->setDate(QDate(2005, 1, 1));
        // The key goes to a text box that holds text, where Ctrl+C would normally copy. Here it
        // has to reach the dialog and cancel.
        QTest::keyClick(d->TB1(0), Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(boxesEmpty());
        EXPECT_EQ(d->chosenKind(), Kind::Ledger);
        EXPECT_EQ(d->chosenPeriod(), DateMode::BusinessDates);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(d->Option1(i)->isEnabled()) << i;
        EXPECT_TRUE(d->DTP1(0)->isEnabled());
        // Cancel replaces the 2005 date set above with the default, which lies 30 days before
        // today_: 20 March 2006 less 30 days is 18 February, as that February has 28 days.
        EXPECT_EQ(d->DTP1(0)->date(), QDate(2006, 2, 18));

        fillBoxes();
        test::click(d->Option2(1));
        EXPECT_TRUE(boxesEmpty());
        // Leaving the ledger does not keep its dates: the period falls back to all vouchers and
        // the options open again.
        EXPECT_EQ(d->chosenPeriod(), DateMode::All);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(d->Option1(i)->isEnabled()) << i;
        test::click(d->Option1(1));
        EXPECT_TRUE(d->CB1(1)->isEnabled());
        // Digits only in the year and month.
        d->CB1(1)->setEditText(QString());
        // The keys are typed one by one into the emptied box, so the x is dropped on its own and
        // 2, 0 and 6 remain as 206.
        QTest::keyClicks(d->CB1(1)->lineEdit(), u("20x6"));
        EXPECT_EQ(d->CB1(1)->currentText(), u("206"));
    }
}

TEST_P(PaymentDialogTest, PickersFillTheirBoxesAndTheLedgerNeedsAPartner) {
    auto d = open(db::PartnerSide::Supplier);
    // The script is set before the click because the click opens the picker as a modal window and
    // returns only after it has closed.
    dialogs_.onModalWindow<masterdata::FrmGYSXZ>([](masterdata::FrmGYSXZ& w) {
        // Lines of the list count from 1. The line is found by its code, so the test does not
        // depend on how the picker sorts.
        for (int l = 1; l <= w.LV1->lineCount(); ++l)
            if (w.LV1->text(l, 0) == u("01")) w.LV1->selectLine(l);
        w.choose();
    });
    test::click(d->IB1(0));
    EXPECT_EQ(d->TB1(0)->text(), u("01"));
    EXPECT_EQ(d->TB1(1)->text(), u("甲建材公司"));
    dialogs_.onModalWindow<masterdata::FrmFKGL>([](masterdata::FrmFKGL& w) {
        for (int l = 1; l <= w.LV1->lineCount(); ++l)
            if (w.LV1->text(l, 0) == u("K2")) w.LV1->selectLine(l);
        w.choose();
    });
    test::click(d->IB1(1));
    EXPECT_EQ(d->TB1(2)->text(), u("K2"));
    EXPECT_EQ(d->TB1(3)->text(), u("转账支票"));
    EXPECT_TRUE(d->TB1(3)->isReadOnly());
    // The box with the kind's code is filled but hidden, and the name beside it is read-only, so a
    // user sets the pair through the picker. isVisibleTo() asks about the box itself, whether or
    // not the dialog is on screen.
    EXPECT_FALSE(d->TB1(2)->isVisibleTo(d.get()));
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_A, 1}, {Qt::Key_B, 3}, {Qt::Key_N, 0}};
    for (const auto& [key, box] : keys) {
        // Each key is sent to whichever widget has the focus, so the second and third shortcuts
        // start from the box the one before reached and have to work from there.
        QTest::keyClick(d->focusWidget(), key, Qt::ControlModifier);
        EXPECT_EQ(d->focusWidget(), d->TB1(box)) << box;
    }

    // The ledger without a code or name (blanks only) refuses and prints nothing.
    for (db::PartnerSide side : {db::PartnerSide::Supplier, db::PartnerSide::Unit}) {
        auto l = open(side);
        test::click(l->Option2(2));
        l->TB1(0)->setText(u("  "));
        // Clears what earlier steps recorded, since the check below counts exactly one message for
        // this refusal.
        dialogs_.clear();
        EXPECT_FALSE(l->preview());
        ASSERT_EQ(dialogs_.messages().size(), 1u);
        EXPECT_EQ(dialogs_.lastText(), side == db::PartnerSide::Supplier
                                           ? u("对不起，生成付款流水账报表必须选择一个供方，请选择供方名称！")
                                           : u("对不起，生成收款流水账报表必须选择一个领料单位，请选择领料单位！"));
        EXPECT_EQ(dialogs_.messages()[0].icon, platform::Icon::Information);
        EXPECT_TRUE(dialogs_.modalShown().isEmpty());
        // A last date before the first is refused too.
        l->TB1(1)->setText(u("公司"));
        // The last date still stands on 20 March, so one day later is enough to reverse the
        // period. The name typed above gets the run past the partner check, which would otherwise
        // answer first.
        l->DTP1(0)->setDate(QDate(2006, 3, 21));
        dialogs_.clear();
        EXPECT_FALSE(l->preview());
        EXPECT_EQ(dialogs_.lastText(), firstDateAfterLastText());
    }
}

TEST_P(PaymentDialogTest, EveryKindPrintsItsTemplateWithFormulasAndLongNamesWhole) {
    QTemporaryDir out;
    struct Case {
        db::PartnerSide side;
        Kind kind;
        const char* templateName;
        QStringList codes;  // the printed BH (summary, detail) or the ledger's kinds
    };
    // In a ledger, the single voucher C1 or L1, which carries both an amount and a payment, is
    // expected as two lines after the line carried forward. Unit 0101 has no opening balance and
    // still gets that first line.
    const Case cases[] = {
        {db::PartnerSide::Supplier, Kind::Summary, "fkgys_hz", {"01", "02"}},
        {db::PartnerSide::Supplier, Kind::Detail, "fkgys_mx", {"C1"}},
        {db::PartnerSide::Supplier, Kind::Ledger, "fkgys_ls", {u("上期结转"), u("采购入库"), u("采购入库")}},
        {db::PartnerSide::Unit, Kind::Summary, "fklldw_hz", {"01", "0101"}},
        {db::PartnerSide::Unit, Kind::Detail, "fklldw_mx", {"L1"}},
        {db::PartnerSide::Unit, Kind::Ledger, "fklldw_ls", {u("上期结转"), u("领料出库"), u("领料出库")}},
    };
    session_.ShowZeroRows = true;  // the partners without movements print their zeros
    for (const Case& k : cases) {
        SCOPED_TRACE(k.templateName);
        auto d = open(k.side);
        // The values of Kind serve as the indexes of the Option2 buttons, so the enum and the
        // buttons have to keep the same order.
        test::click(d->Option2(int(k.kind)));
        if (k.kind == Kind::Ledger) {
            d->TB1(0)->setText(k.side == db::PartnerSide::Supplier ? u("02") : u("0101"));
            d->DTP1(0)->setDate(QDate(2006, 3, 1));
        }
        Document shown;
        dialogs_.clear();
        // Has to come before preview(), which shows its window modally. The capture copies the
        // document into shown for the checks that follow.
        test::capturePreview(dialogs_, shown);
        ASSERT_TRUE(d->preview()) << dialogs_.lastText().toStdString();
        ASSERT_FALSE(shown.pages.empty());
        const auto& page = shown.pages.at(0);
        EXPECT_TRUE(headHas(page, u("某建设公司")));
        // The wording depends on the side as well as the kind: the unit reports name the period
        // differently in their head, although the option button reads the same on both sides.
        const QString period = k.kind == Kind::Ledger ? u("时间段 2006-03-01 至 2006-03-20")
                               : k.side == db::PartnerSide::Supplier ? u("全部下账凭单")
                                                                 : u("全部凭单下账凭单");
        EXPECT_TRUE(headHas(page, period)) << period.toStdString();
        if (k.kind == Kind::Ledger) {
            EXPECT_EQ(column(shown, u("ZL")), k.codes);
            EXPECT_TRUE(headHas(page, d->TB1(0)->text()));
        } else {
            EXPECT_EQ(column(shown, k.kind == Kind::Summary ? u("BH") : u("DJH")), k.codes);
        }
        // The PDF: a valid A4 file.
        const QString pdf = out.filePath(QString::fromLatin1(k.templateName) + u(".pdf"));
        dialogs_.clear();
        // The same dialog prints a second time, now to a file, which also shows that a preview
        // leaves its choices usable for another run.
        ASSERT_TRUE(d->preview(platform::report::Destination::Pdf, pdf)) << dialogs_.lastText().toStdString();
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        // Without readable PDF information only the file's size is checked. The shorter side is
        // compared, so portrait and landscape both pass: A4 is about 595 by 842 points.
        if (const auto info = test::readPdfInfo(pdf)) {
            EXPECT_GE(info->pages, 1);
            EXPECT_NEAR(std::min(info->widthPt, info->heightPt), 595, 2);
        }
    }

    // The supplier of the longest name prints it whole in the summary.
    auto d = open(db::PartnerSide::Supplier);
    Document shown;
    test::capturePreview(dialogs_, shown);
    ASSERT_TRUE(d->preview());
    QString printed;
    for (const auto& page : shown.pages)
        for (int row : page.dataRows())
            if (page.cell(row, u("BH")) == u("02")) printed = page.cell(row, u("MC")).remove(u'\n');
    EXPECT_EQ(printed, longName_);
    // The table is checked apart from the page, so a name cut while the rows are filled can be
    // told from one cut in the layout.
    EXPECT_EQ(dbs_.CommonDatabase.scalar(u("SELECT MC FROM BB_FKHZ WHERE BH = '02'")).toString(), longName_);
}

// Figures near the money range print where what the template totals fits:
// a ledger whose running balances no total names, and a detail whose
// payments cancel out on the way to their total. A total that does not fit
// is refused with the range's text, and nothing is shown.
TEST_P(PaymentDialogTest, FiguresNearTheRangePrintWhereTheirTotalsFit) {
    const test::SetBuilder set(dbs_.AccountSetDatabase);
    // The year is fixed and only the month follows the date, so the dates passed in have to lie in
    // 2006.
    const auto instalment = [&](const char* number, const char* partner, QDate date, const char* amount) {
        set.voucher(db::DocumentKind::SupplierInstalment,
                    test::Head{.number = u(number), .date = date, .year = 2006, .month = date.month(),
                               .partner = u(partner), .paymentKind = u("K1"), .more = {{u("JE"), Money::of(amount)}}});
    };
    set.supplier({.code = u("03"), .name = u("丙"), .shortName = u("丙"), .disabled = false});
    set.voucher(db::DocumentKind::OpeningPayable, test::Head{.date = QDate(2006, 1, 5), .partner = u("03"), .audited = true,
                                                             .more = {{u("JE"), Money::of("500000000000000")}}});
    instalment("H1", "03", QDate(2006, 1, 10), "1");
    instalment("H2", "03", QDate(2006, 1, 11), "1");
    set.supplier({.code = u("04"), .name = u("丁"), .shortName = u("丁"), .disabled = false});
    // The amounts of 04 reach 1,000,000,000,000,000 after two rows and fall back to half of that
    // with the third. The first sum is exactly what is refused for 05, so only the final total may
    // decide.
    instalment("H3", "04", QDate(2006, 2, 1), "500000000000000");
    instalment("H4", "04", QDate(2006, 2, 2), "500000000000000");
    instalment("H5", "04", QDate(2006, 2, 3), "-500000000000000");
    set.supplier({.code = u("05"), .name = u("戊"), .shortName = u("戊"), .disabled = false});
    instalment("H6", "05", QDate(2006, 2, 1), "500000000000000");
    instalment("H7", "05", QDate(2006, 2, 2), "500000000000000");

    // The ledger of 03 from the new year.
    auto d = open(db::PartnerSide::Supplier);
    test::click(d->Option2(int(Kind::Ledger)));
    d->TB1(0)->setText(u("03"));
    d->DTP1(0)->setDate(QDate(2006, 1, 1));
    Document shown;
    test::capturePreview(dialogs_, shown);
    ASSERT_TRUE(d->preview()) << dialogs_.lastText().toStdString();
    // Each instalment of 1 lowers the balance by 1. Added together the three balances would be
    // 1,499,999,999,999,997, beyond the total refused for 05, but they print because nothing sums
    // them.
    EXPECT_EQ(column(shown, u("JJE")),
              (QStringList{"500000000000000.00", "499999999999999.00", "499999999999998.00"}));

    // The detail of 04: its subtotal and the report's total.
    d = open(db::PartnerSide::Supplier);
    test::click(d->Option2(int(Kind::Detail)));
    d->TB1(0)->setText(u("04"));
    // Empties the document of the ledger before, so that its pages cannot stand in for a detail
    // that was never captured.
    shown = Document();
    dialogs_.clear();
    test::capturePreview(dialogs_, shown);
    ASSERT_TRUE(d->preview()) << dialogs_.lastText().toStdString();
    ASSERT_FALSE(shown.pages.empty());
    EXPECT_EQ(column(shown, u("JE")), (QStringList{"500000000000000.00", "500000000000000.00", "-500000000000000.00"}));
    QStringList totals;
    for (const auto& page : shown.pages) totals << page.texts(Role::GroupTotal) << page.texts(Role::Total);
    // The detail holds one supplier, so its subtotal and the report's total are the same figure
    // and it has to appear exactly twice.
    EXPECT_EQ(totals.count(u("500000000000000.00")), 2) << totals.join(u'|').toStdString();

    // The detail of 05 totals 1e15: refused.
    d = open(db::PartnerSide::Supplier);
    test::click(d->Option2(int(Kind::Detail)));
    d->TB1(0)->setText(u("05"));
    dialogs_.clear();
    // No preview is scripted here, because the refusal has to come before any window opens.
    EXPECT_FALSE(d->preview());
    EXPECT_EQ(dialogs_.texts(), QStringList{u("数量或金额超出范围")});
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    // The refusal must also close the transaction of the fill. One left open would carry over into
    // the next print on this connection.
    EXPECT_EQ(dbs_.CommonDatabase.transactionDepth(), 0);
}

TEST_P(PaymentDialogTest, AFailureMidFillPrintsNothingAndKeepsTheLastReport) {
    auto d = open(db::PartnerSide::Supplier);
    Document shown;
    test::capturePreview(dialogs_, shown);
    ASSERT_TRUE(d->preview());
    const auto count = [&] { return dbs_.CommonDatabase.scalar(u("SELECT COUNT(*) FROM BB_FKHZ")).toInt(); };
    const int before = count();
    // The first preview has to leave rows behind, otherwise the comparison after the failure would
    // be between two empty tables.
    ASSERT_GT(before, 0);
    // The instalments are gone from under the summary: its statement fails.
    dbs_.AccountSetDatabase.exec(u("ALTER TABLE GYSFK RENAME TO GYSFK_GONE"));
    dialogs_.clear();
    EXPECT_FALSE(d->preview());
    // The table gets its name back before the checks, because a failing ASSERT leaves the test at
    // once and would skip the renaming.
    dbs_.AccountSetDatabase.exec(u("ALTER TABLE GYSFK_GONE RENAME TO GYSFK"));
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_TRUE(dialogs_.modalShown().isEmpty());
    // The failed run leaves as many rows as the good one did, so whatever it changed before the
    // error was rolled back.
    EXPECT_EQ(count(), before);
    EXPECT_EQ(dbs_.CommonDatabase.transactionDepth(), 0);
    // A run that ends in an error must not leave the dialog locked; the user has to be able to try
    // again.
    EXPECT_TRUE(d->isEnabled());
}

TEST_P(PaymentDialogTest, TwoWorkstationsPreviewingAtOnceKeepTheirRowsApart) {
    db::Databases other;
    // The second workstation has connections of its own to the same databases, so anything kept
    // per connection is separate while the masters and vouchers are shared.
    other.CommonDatabase = secondCommonConnection();
    other.AccountSetDatabase = setDb_->connect();
    // Both dialogs are open before either prints. The previews themselves run one after the other,
    // each with its own capture.
    auto first = open<FrmBBGYSFK>(dbs_);
    auto second = open<FrmBBLLDWFK>(other);  // the same table BB_FKHZ, another workstation
    Document firstShown, secondShown;
    test::capturePreview(dialogs_, firstShown);
    ASSERT_TRUE(first->preview());
    test::capturePreview(dialogs_, secondShown);
    ASSERT_TRUE(second->preview());
    EXPECT_EQ(column(firstShown, u("BH")), (QStringList{"02"}));
    EXPECT_EQ(column(secondShown, u("BH")), (QStringList{"0101"}));
    // Each connection keeps its own rows until its next preview.
    EXPECT_EQ(dbs_.CommonDatabase.scalar(u("SELECT COUNT(*) FROM BB_FKHZ WHERE BH = '0101'")).toInt(), 0);
    // The table has the same name on both connections. If its rows were shared, the unit's preview
    // would have put 0101 where the first connection sees it, or the rows of 02 would show up
    // here.
    EXPECT_EQ(other.CommonDatabase.scalar(u("SELECT COUNT(*) FROM BB_FKHZ WHERE BH = '02'")).toInt(), 0);
}

// Runs every TEST_P of the class once for each engine and adds the engine's name to the test's
// name. A new test needs no entry here, but it has to hold on all the engines listed.
INSTANTIATE_TEST_SUITE_P(Engines, PaymentDialogTest, ::testing::ValuesIn(test::engines()),
                         [](const auto& info) { return test::engineName(info.param); });

}  // namespace payment_dialog_test
