/*
 * Turns seven text conditions and a check box into one query whose rows replace the catalogue
 * window's list. search() copies the boxes by index into a MaterialSearch, has the SQL built and
 * read by the catalogue functions, and hands the lines to the window. clearConditions() resets the
 * inputs and leaves the list alone.
 */
#include "masterdata/catalogue/FrmLBCX.h"

#include "masterdata/catalogue/FrmLB.h"
#include "masterdata/catalogue/catalogue.h"
#include "platform/errors.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::masterdata {

using platform::placeTwips;

FrmLBCX::FrmLBCX(Session& session, db::Databases& databases, FrmLB& catalogue, QWidget* parent)
    : platform::WorkingWindow(parent), dbs_(databases), catalogue_(catalogue) {
    setWindowTitle(QStringLiteral("明细物资查找"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(5160, 3840);

    struct Box {
        const char* label;
        const char* column;
        char16_t key;
    };
    // The order here fixes the box numbers, and search() passes the texts on by number. It has to
    // agree with the column table in materialSearchQuery(): box 3 is JZDW in both, box 4 is DW.
    // Reordering one side alone would search the wrong column.
    const Box boxes[] = {{"物资编码(&N)：", "WZBM", u'N'}, {"物资名称(&M)：", "WZMC", u'M'},
                         {"物资规格(&G)：", "WZGG", u'G'}, {"记账单位(&J)：", "JZDW", u'J'},
                         {"常用单位(&D)：", "DW", u'D'},   {"物资产地(&H)：", "CD", u'H'},
                         {"物资品牌(&P)：", "PP", u'P'}};
    for (int i = 0; i < 7; ++i) {
        Label1.add(i, new QLabel(QString::fromUtf8(boxes[i].label), this));
        placeTwips(Label1(i), 180, 210 + i * 390, 1440, 255);
        TB1.add(i, new QLineEdit(this));
        placeTwips(TB1(i), 1620, 180 + i * 390, 2040, 300);
        Label1(i)->setBuddy(TB1(i));
        platform::limitToColumn(TB1(i), db::DatabaseKind::Common, QStringLiteral("WZLB"),
                                QLatin1String(boxes[i].column));
        keys().bindFocus(QChar(boxes[i].key), TB1(i));
    }
    Check1 = new QCheckBox(QStringLiteral("是否停用(&S)："), this);
    Check1->setLayoutDirection(Qt::RightToLeft);  // the caption stands left of the box
    // The check box takes the place of an eighth row: 180 + 7 * 390 = 2910, one step below the
    // last text box at 2520.
    placeTwips(Check1, 180, 180 + 7 * 390, 1800, 285);
    keys().bind(u'S', [this] { Check1->setChecked(!Check1->isChecked()); });

    const char* const captions[] = {"&Q 退 出", "&C 取 消", "&F 查 找"};
    for (int i = 0; i < 3; ++i) {
        ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        ImageButton1(i)->setAutoDefault(false);
    }
    placeTwips(ImageButton1(2), 3840, 180, 1155, 465);
    placeTwips(ImageButton1(1), 3840, 780, 1155, 465);
    placeTwips(ImageButton1(0), 3840, 1380, 1155, 465);
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 2: search(); break;
        case 1: clearConditions(); break;
        case 0: reject(); break;
        default: break;
        }
    });

    applySkin(session.SkinFile);
}

void FrmLBCX::search() {
    MaterialSearch s;
    for (int i = 0; i < 7; ++i) s.boxes[std::size_t(i)] = platform::boxText(TB1(i));
    // The check box chooses between two sets: ticked finds disabled items alone, unticked finds
    // the others. No setting finds both at once.
    s.disabled = Check1->isChecked();
    try {
        // Read in full first: a failing statement leaves the list as it was.
        catalogue_.showItems(
            readItemLines(dbs_.CommonDatabase, materialSearchQuery(dbs_.CommonDatabase.engine(), s)));
    } catch (const db::DbError& e) {
        platform::showError(this, e.userText());
    }
}

void FrmLBCX::clearConditions() {
    for (int i = 0; i < 7; ++i) TB1(i)->clear();
    Check1->setChecked(false);
}

}  // namespace vurn::masterdata
