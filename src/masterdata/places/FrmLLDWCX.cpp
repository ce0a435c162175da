/*
 * Turns seven search boxes into one parameterised SELECT on the unit table and shows the result in
 * a list that belongs to the caller. search() collects the box texts in index order,
 * unitSearchQuery() builds the statement and its values, and showMasterList() fills the list. The
 * order of the boxes is the contract between the dialog and the query, and the list must outlive
 * the dialog, which holds just a reference to it.
 */
#include "masterdata/places/FrmLLDWCX.h"
#include "common/list_fill.h"

#include "common/text.h"
#include "db/dialect.h"
#include "masterdata/master_list.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

#include <QGroupBox>
#include <QLabel>

namespace vurn::masterdata {

using platform::placeTwips;

namespace {
// Position i is the column searched by box i. The labels and shortcut letters in the constructor
// follow the same order, so a change here has to be made there as well.
const char* const kSearchColumns[] = {"BH", "MC", "JC", "DZ", "DQ", "DH", "LXR"};
}

// Text typed by the user travels as bound values and never enters the SQL string. With just the
// name and region filled, the statement gets the MC and DQ conditions joined by AND, and two
// values in that order; with all boxes blank it has no WHERE and returns every unit.
common::BoundQuery unitSearchQuery(db::Engine engine, const QStringList& boxes) {
    common::BoundQuery q{QStringLiteral("SELECT * FROM LLDW"), {}};
    QStringList conditions;
    for (int i = 0; i < 7; ++i) {
        // QStringList::value() gives an empty string past the end, so a list shorter than seven is
        // treated as if the rest were blank.
        const QString text = boxes.value(i);
        if (common::trimBlanks(text).isEmpty()) continue;
        conditions << db::dialect::likeClause(engine, QLatin1String(kSearchColumns[i]));
        // Added in step with its condition, so values and conditions stay in the same order. The
        // trimming above serves only the blank test; the pattern is made from the text as typed.
        q.values.emplace_back(db::dialect::containsPattern(text));
    }
    if (!conditions.isEmpty()) q.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    q.sql += QStringLiteral(" ORDER BY BH ASC");
    return q;
}

FrmLLDWCX::FrmLLDWCX(Session& session, db::Databases& databases, platform::ListView& unitList, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases), list_(unitList) {
    setWindowTitle(QStringLiteral("领料单位查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4710, 2700);

    auto* frame = new QGroupBox(QStringLiteral("领料单位条件查询"), this);
    placeTwips(frame, 120, 60, 3150, 2550);
    const char* const labels[] = {"编号(&N)：", "名称(&M)：", "简称(&J)：", "地址(&D)：",
                                  "所在地区(&Z)：", "电话(&H)：", "联系人(&L)："};
    const char letters[] = {'N', 'M', 'J', 'D', 'Z', 'H', 'L'};
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(QString::fromUtf8(labels[i]), frame);
        placeTwips(l, 90, 270 + i * 315, 1140, 255);
        TB1.add(i, new QLineEdit(frame));
        placeTwips(TB1(i), 1200, 240 + i * 315, 1875, 285);
        l->setBuddy(TB1(i));
        keys().bindFocus(QChar(letters[i]), TB1(i));
    }
    const char* const captions[] = {"&Q 退 出", "&C 取 消", "&F 查 询"};
    for (int i = 2; i >= 0; --i) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        placeTwips(b, 3420, 1020 + (2 - i) * 540, 1155, 465);
        b->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 2: search(); break;
        case 1:
            for (int b = 0; b < 7; ++b) TB1(b)->clear();
            break;
        case 0: reject(); break;
        default: break;
        }
    });
    // The letters of the boxes outrank the captions: Ctrl+D focuses the address.
    keys().bind(u'F', ImageButton1(2));
    keys().bind(u'C', ImageButton1(1));
    keys().bind(u'Q', ImageButton1(0));

    applySkin(session_.SkinFile);
}

void FrmLLDWCX::search() {
    QStringList boxes;
    for (int i = 0; i < 7; ++i) boxes << platform::boxText(TB1(i));
    // The engine comes from the common database, because the form of the LIKE clause depends on
    // it.
    showMasterList(this, list_, common::ListKind::Unit, dbs_, unitSearchQuery(dbs_.CommonDatabase.engine(), boxes));
}

}  // namespace vurn::masterdata
