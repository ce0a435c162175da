/*
 * Collects conditions on partner, audit mark and date range and hands them to the list it was
 * opened from. search() turns the controls into OpeningConditions, has openingQuery() build the
 * query for the side and database engine, and passes that to the list's showRows(). The dialog
 * stays open afterwards, so conditions can be altered and searched again against the same list,
 * which must outlive it.
 */
#include "accounts/opening_query.h"

#include "accounts/account_queries.h"
#include "accounts/opening_list.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::accounts {

using platform::placeTwips;

// Ends with reset(), so the starting conditions and those after the reset button come from one
// place.
OpeningQueryDialog::OpeningQueryDialog(PartnerSide side, Session& session, db::Databases& databases, OpeningList& list)
    : platform::WorkingWindow(&list), side_(accountSide(side)), session_(session), dbs_(databases), list_(list) {
    setWindowTitle(side == PartnerSide::Supplier ? QStringLiteral("应付供应商款项查询") : QStringLiteral("应收领料单位款项查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(5835, 2760);

    Frame1 = new QGroupBox(QStringLiteral("输入查询的条件"), this);
    placeTwips(Frame1, 120, 60, 4320, 2580);
    const char* const labels[] = {"编号(&N)：", "名称(&M)：", "是否审核：", "开始日期(&B)：", "结束日期(&E)："};
    for (int i = 0; i < 5; ++i)
        placeTwips(Label1.add(i, new QLabel(QString::fromUtf8(labels[i]), Frame1)), 150, 390 + i * 440, 1380, 255);
    const int boxLeft = 1560;
    const int boxWidth = 2640;
    for (int i = 0; i < 2; ++i) {
        placeTwips(TB1.add(i, new QLineEdit(Frame1)), boxLeft, 360 + i * 440, boxWidth, 285);
        Label1(i)->setBuddy(TB1(i));
    }
    // The code box takes its limit from the partner column of the side's opening table, the name
    // box from the MC column of the partner table.
    platform::limitToColumn(TB1(0), db::DatabaseKind::AccountSet, side_.openingTable(), side_.partnerColumn());
    platform::limitToColumn(TB1(1), db::DatabaseKind::AccountSet, db::partnerTable(db::documentKind(side_.openingKind).partner),
                            QStringLiteral("MC"));
    const char* const options[] = {"是", "否", "全部"};
    for (int i = 0; i < 3; ++i)
        placeTwips(Ot1.add(i, new QRadioButton(QString::fromUtf8(options[i]), Frame1)), boxLeft + i * 880, 1240, 860, 285);
    for (int i = 0; i < 2; ++i) {
        auto* d = DTP1.add(i, new QDateEdit(Frame1));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        placeTwips(d, boxLeft, 1680 + i * 440, boxWidth, 285);
        // Labels 3 and 4 belong to the dates; label 2 heads the option buttons and gets no buddy.
        Label1(3 + i)->setBuddy(d);
    }

    const int order[] = {Search, Reset, Quit};
    const char* const captions[] = {"&F 查 询", "&C 取 消", "&Q 退 出"};
    for (int n = 0; n < 3; ++n) {
        auto* b = ImageButton1.add(order[n], new QPushButton(QString::fromUtf8(captions[n]), this));
        b->setAutoDefault(false);
        placeTwips(b, 4560, 150 + n * 600, 1155, 465);
    }
    ImageButton1.onClicked([this](int i) {
        if (i == Search) search();
        else if (i == Reset) reset();
        else if (i == Quit) reject();
    });
    keys().bindFocus(u'N', TB1(0));
    keys().bindFocus(u'M', TB1(1));
    keys().bindFocus(u'B', DTP1(0));
    keys().bindFocus(u'E', DTP1(1));

    applySkin(session_.SkinFile);
    reset();
}

// Goes back to all audit states and the last 30 days: on 31 March the range runs from 1 March to
// 31 March. The list keeps its rows until the next search.
void OpeningQueryDialog::reset() {
    TB1(0)->clear();
    TB1(1)->clear();
    Ot1(2)->setChecked(true);
    DTP1(0)->setDate(QDate::currentDate().addDays(-30));
    DTP1(1)->setDate(QDate::currentDate());
}

void OpeningQueryDialog::search() {
    OpeningConditions c;
    c.code = platform::boxText(TB1(0));
    c.name = platform::boxText(TB1(1));
    // With the third option checked neither branch runs, and c.audited keeps its initial value.
    if (Ot1(0)->isChecked()) c.audited = true;
    else if (Ot1(1)->isChecked()) c.audited = false;
    c.from = DTP1(0)->date();
    c.to = DTP1(1)->date();
    list_.showRows(openingQuery(side_.side, dbs_.AccountSetDatabase.engine(), c));
}

}  // namespace vurn::accounts
