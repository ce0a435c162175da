/*
 * Builds a fresh installation with one account set before each test and takes it down afterwards.
 * The add helpers insert rows directly through set(), so a test can put audited or posted rows in
 * place without going through the stores, and the reading helpers fetch the outcome back. Windows
 * are driven by handlers queued on `dialogs`, which run when a modal window opens, so a pick must
 * be queued before the click that opens its picker. The side under test decides which tables,
 * columns and partner kind are used.
 */
#include "accounts_fixture.h"

#include "accounts/commands.h"
#include "db/databases.h"
#include "masterdata/pickers/partner_picker.h"
#include "masterdata/places/FrmFKGL.h"
#include "platform/commands.h"
#include "platform/list_view.h"
#include "support/menu_run.h"
#include "support/set_builder.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace vurn::test {

namespace {

// SetUp stores these and nameOf looks them up, so the two agree; tests that spell a name out in an
// expected message must follow a change here.
const char* const kPartners[][2] = {{"P01", "甲公司"}, {"P02", "乙公司"}, {"P03", "丙公司'%_"}};

}  // namespace

void typeText(QWidget* box, const QString& text) {
    for (QChar ch : text) {
        // Qt numbers letter keys by their capitals, so "a" is sent as key 65 with the text "a",
        // and "1" as key 49. Other characters have no key of their own here and reach the box
        // through the event's text.
        const int key = ch.isDigit() || (ch >= u'A' && ch <= u'Z') ? ch.unicode()
                        : (ch >= u'a' && ch <= u'z')               ? ch.toUpper().unicode()
                                                                   : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(box, &release);
    }
}

std::vector<AccountsParam> accountsCases() {
    std::vector<AccountsParam> out;
    // The engine is the outer loop, so an engine's supplier case comes directly before its unit
    // case.
    for (db::Engine e : engines())
        for (db::PartnerSide s : {db::PartnerSide::Supplier, db::PartnerSide::Unit}) out.emplace_back(e, s);
    return out;
}

// GoogleTest accepts only letters, digits and underscores in a case name and needs each to be
// unique, hence engine plus side.
std::string accountsCaseName(const ::testing::TestParamInfo<AccountsParam>& info) {
    return engineName(std::get<0>(info.param)) +
           (std::get<1>(info.param) == db::PartnerSide::Supplier ? "_Supplier" : "_Unit");
}

QString AccountsTest::nameOf(const QString& code) {
    for (const auto& p : kPartners)
        if (code == QLatin1String(p[0])) return u(p[1]);
    return {};
}

void AccountsTest::SetUp() {
    inst = std::make_unique<Installation>(engine());
    db::Connection c = inst->newAccountSetDatabase(QStringLiteral("1"));
    db::createAccountSetSchema(c);
    // The schema is built over a connection of its own, closed before the installation enters the
    // set; set() is used from then on.
    c.close();
    forbidNegativeStock(inst->dbs.CommonDatabase, 1, false);
    inst->enter(QStringLiteral("1"));
    inst->setPeriod(2026, 12, true);
    // The session's operator differs from the 李四 that the add helpers write as ZD, so a test can
    // tell a row written by a helper from one saved in the session.
    inst->session.OperatorName = u("张三");
    inst->session.OperatorRights = Rights::all();
    for (const char* year : {"2003", "2026"}) set().exec(QStringLiteral("INSERT INTO YY(YY) VALUES(?)"), {year});
    const SetBuilder rows(set(), &inst->dbs.CommonDatabase);
    for (const auto& p : kPartners) {
        const Partner partner{.code = u(p[0]), .name = u(p[1]), .disabled = false,
                              .more = {{QStringLiteral("MJ"), db::Flag{true}}, {QStringLiteral("JB"), 1}}};
        supplier() ? rows.supplier(partner) : rows.unit(partner);
    }
    for (const auto& k : {std::pair{"01", "现金"}, std::pair{"02", "支票"}})
        rows.paymentKind({.code = u(k.first), .name = u(k.second), .disabled = false});
    // The toggle is reset through the class, not through `inst`, so a new installation alone would
    // not clear what an earlier test left.
    platform::SortToggle::reset();
}

// Members are destroyed in reverse order, which would end `dialogs` first; resetting here ends the
// installation while `dialogs` still exists.
void AccountsTest::TearDown() { inst.reset(); }

qint64 AccountsTest::addOpening(const QString& code, const char* amount, bool audited, const QDate& date) {
    return insertRow(set(), db::DatabaseKind::AccountSet, side().openingTable(),
                     {{side().partnerColumn(), code}, {QStringLiteral("RQ"), date}, {QStringLiteral("JE"), Money::of(amount)},
                      {QStringLiteral("ZD"), u("李四")}, {QStringLiteral("SH"), db::Flag{audited}}});
}

// ZN and ZY come from year and month, not from the date, so a test that moves one must pass the
// other to match.
qint64 AccountsTest::addInstalment(const QString& number, const QString& code, const char* amount, int year, int month,
                                   const QDate& date, const QString& kind) {
    return insertRow(set(), db::DatabaseKind::AccountSet, side().instalmentTable(),
                     {{side().partnerColumn(), code}, {QStringLiteral("RQ"), date}, {QStringLiteral("FKBH"), kind},
                      {QStringLiteral("JE"), Money::of(amount)}, {QStringLiteral("RBH"), number},
                      {QStringLiteral("ZN"), year}, {QStringLiteral("ZY"), month}});
}

qint64 AccountsTest::addVoucher(const QString& number, const QString& code, const char* lineAmount, const char* paid,
                                bool posted, int month) {
    // SL is 1 and lineAmount fills both DJ and JE, so "100" gives 1 times 100 = 100. The year is
    // fixed at 2026.
    return SetBuilder(set()).voucher(
        supplier() ? db::DocumentKind::StockIn : db::DocumentKind::StockOut,
        {{QStringLiteral("BH"), number}, {QStringLiteral("RQ"), QDate(2026, month, 2)},
         {supplier() ? QStringLiteral("GBH") : QStringLiteral("LBH"), code}, {QStringLiteral("CBH"), u("1")},
         {QStringLiteral("ZL"), supplier() ? u("采购入库") : u("领料出库")}, {QStringLiteral("XZ"), db::Flag{posted}},
         {QStringLiteral("CZ"), db::Flag{false}}, {QStringLiteral("ZN"), 2026}, {QStringLiteral("ZY"), month},
         {QStringLiteral("FK"), Money::of(paid)}, {QStringLiteral("ZD"), u("李四")}},
        {{{QStringLiteral("WZBM"), u("A")}, {QStringLiteral("SL"), Money::of("1")},
          {QStringLiteral("DJ"), Money::of(lineAmount)}, {QStringLiteral("JE"), Money::of(lineAmount)}}});
}

QStringList AccountsTest::column(const platform::ListView& list, int c) const {
    QStringList out;
    // List lines count from 1, while columns count from 0.
    for (int i = 1; i <= list.lineCount(); ++i) out << list.text(i, c);
    return out;
}

qint64 AccountsTest::rows(const QString& table) {
    return set().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

std::optional<Money> AccountsTest::openingAmountOf(qint64 id) {
    db::Statement s(set(), QStringLiteral("SELECT JE FROM ") + side().openingTable() + QStringLiteral(" WHERE ID = ?"));
    s.exec({id});
    // A missing row gives nullopt, which keeps a deleted opening apart from one whose amount is
    // zero.
    if (!s.next()) return std::nullopt;
    return s.money(0);
}

void AccountsTest::openMenuWindow(const QString& item, const std::function<void(QDialog*)>& drive) {
    bool shown = false;
    // The handler must be in place before runMenuItem, which opens the window and returns after it
    // closes; that is why capturing locals by reference works here.
    dialogs.onModal([&](QDialog* d) {
        shown = true;
        d->show();
        drive(d);
        // A window that `drive` closed keeps its own result; one left open is rejected so that the
        // menu command can return.
        if (d->isVisible()) d->reject();
        return d->result();
    });
    const test::MenuRun run = test::runMenuItem(*inst, accounts::RegisterAccountsCommands, item);
    EXPECT_EQ(run.outcome, start::CommandOutcome::Done);
    EXPECT_TRUE(shown);
    EXPECT_EQ(run.logRowsAdded, 1);
}

void AccountsTest::pickPartner(const QString& code) {
    // The code is captured by value because the handler runs after pickPartner has returned.
    dialogs.onModal([code](QDialog* d) {
        auto* w = qobject_cast<masterdata::PartnerPicker*>(d);
        // EXPECT with an explicit return is used because ASSERT returns void, which a lambda
        // returning int cannot do.
        EXPECT_NE(w, nullptr) << d->metaObject()->className();
        if (!w) return int(QDialog::Rejected);
        w->show();
        for (int i = 1; i <= w->LV1->lineCount(); ++i)
            if (w->LV1->text(i, 0) == code) w->LV1->selectLine(i);
        click(w->ImageButton1(0));
        return w->result();
    });
}

void AccountsTest::pickKind(const QString& code) {
    dialogs.onModal([code](QDialog* d) {
        auto* w = qobject_cast<masterdata::FrmFKGL*>(d);
        EXPECT_NE(w, nullptr) << d->metaObject()->className();
        if (!w) return int(QDialog::Rejected);
        w->show();
        for (int i = 1; i <= w->LV1->lineCount(); ++i)
            if (w->LV1->text(i, 0) == code) w->LV1->selectLine(i);
        // The kind is taken by calling choose() directly, where the partner picker has its button
        // clicked.
        w->choose();
        return w->result();
    });
}

}  // namespace vurn::test
