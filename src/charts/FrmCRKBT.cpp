/*
 * Asks for the conditions of a pie chart of materials received or issued and opens the result
 * window. Each direction has its own frame of three boxes in the same place, and the checked
 * option decides which frame shows and which boxes are cleared, focused and read. The constructor
 * builds the controls, connects them and then loads the starting state. Generating collects the
 * conditions, has the period tested and only then hands the query over.
 */
#include "charts/FrmCRKBT.h"

#include "charts/pie_dialog.h"
#include "masterdata/pickers/pickers.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "queries/payment_queries.h"
#include "platform/text_boxes.h"

#include <QStyle>

namespace vurn::charts {

using platform::placeTwips;

FrmCRKBT::FrmCRKBT(Session& session, db::Databases& databases, QWidget* parent, const QDate& today)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases), today_(today) {
    SpecialFrame1 = setUpPieDialog(*this, QStringLiteral("FrmCRKBT"), QStringLiteral("出入库物资所占比重饼图分析"),
                                   {5460, 3525}, QStringLiteral("选择生成饼图的条件"), {120, 150, 3915, 3315});
    auto* in = Option2.add(0, new QRadioButton(QStringLiteral("入库饼图分析(&R)"), SpecialFrame1));
    placeTwips(in, 150, 270, 1650, 255);
    auto* out = Option2.add(1, new QRadioButton(QStringLiteral("出库饼图分析(&O)"), SpecialFrame1));
    placeTwips(out, 1830, 270, 1650, 255);
    RK = new QGroupBox(QStringLiteral("入库饼图分析"), SpecialFrame1);
    LL = new QGroupBox(QStringLiteral("出库饼图分析"), SpecialFrame1);
    RK->setObjectName(QStringLiteral("RK"));
    LL->setObjectName(QStringLiteral("LL"));
    struct RowText {
        const char* label;
        const char* note;  // nullptr: a picker
    };
    const RowText rows[2][3] = {{{"供方名称(&A)：", nullptr}, {"物资编码(&B)：", "[前包含]"}, {"物资名称(&D)：", "[前后包含]"}},
                                {{"领料单位(&A)：", nullptr}, {"物资编码(&B)：", "[前包含]"}, {"物资名称(&D)：", "[前后包含]"}}};
    // The captions and notes share one index range: 0 to 4 belong to the receipts frame and 5 to 9
    // to the issues frame. The -1 is never used as an index, since the first row has a picker and
    // no note.
    const int labelIndex[2][3] = {{0, 1, 2}, {5, 6, 7}};
    const int noteIndex[2][3] = {{-1, 3, 4}, {-1, 8, 9}};
    for (int side = 0; side < 2; ++side) {
        QGroupBox* f = side == 0 ? RK : LL;
        placeTwips(f, 60, 540, 3795, 1275);
        for (int r = 0; r < 3; ++r) {
            const int top = 270 + 300 * r;
            auto* label = Label2.add(labelIndex[side][r], new QLabel(QString::fromUtf8(rows[side][r].label), f));
            placeTwips(label, 90, top + 15, 1170, 255);
            // Boxes 0 to 2 belong to receipts and 3 to 5 to issues. The methods below rely on this
            // offset of 3.
            auto* box = TB1.add(3 * side + r, new QLineEdit(f));
            placeTwips(box, 1260, top, 1515, 270);
            label->setBuddy(box);
            if (rows[side][r].note) {
                auto* note = Label2.add(noteIndex[side][r], new QLabel(QString::fromUtf8(rows[side][r].note), f));
                placeTwips(note, 2790, top + 15, 960, 255);
            } else {
                auto* pick = IB1.add(side, new QPushButton(QStringLiteral("…"), f));
                placeTwips(pick, 2790, top, 375, 270);
                // Otherwise Enter in a text box of the dialog could press the picker button.
                pick->setAutoDefault(false);
            }
        }
    }
    // The direction frames end at 540 + 1275 = 1815 twips, just above the 1830 given here.
    prints::PeriodFrameLayout dates = prints::queryPeriodLayout(60, 1830);
    dates.frame.setHeight(1425);
    period_ = std::make_unique<prints::PeriodFrame>(SpecialFrame1, dates, prints::PeriodFrameIndexes{}, Option1, CB1,
                                                      DTP1);
    Frame2 = period_->frame();
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    placeTwips(Picture1, 4447, 690, 480, 480);

    addPieButtons(this, ImageButton1, 4110, 2040);
    ImageButton1.onClicked([this](int i) {
        if (i == 0) reject();
        else if (i == 1) cancel();
        else if (i == 2) generate();
    });
    Option2.onClicked([this](int i) { chooseDirection(i); });
    IB1.onClicked([this](int i) {
        if (i == 0) {
            // When the picker gives nothing back, the box keeps its text.
            if (auto p = masterdata::pickSupplier(this, session_, dbs_, masterdata::SupplierRequest::StockMovementPie))
                TB1(0)->setText(p->name);
        } else if (auto p = masterdata::pickUnit(this, session_, dbs_, masterdata::UnitRequest::StockMovementPie)) {
            TB1(3)->setText(p->name);
        }
    });
    // Both frames use the letters A, B and D, so the box is chosen by direction when the key is
    // pressed.
    keys().bind(u'A', [this] { focusBox(0); });
    keys().bind(u'B', [this] { focusBox(1); });
    keys().bind(u'D', [this] { focusBox(2); });
    keys().bind(u'R', [this] { chooseDirection(0); });
    keys().bind(u'O', [this] { chooseDirection(1); });
    // Comes last, because it uses the boxes, the options and the period frame built above.
    load();
}

void FrmCRKBT::load() {
    applySkin(session_.SkinFile);
    loadPiePeriod(this, *period_, session_, dbs_, today_);
    for (int i = 0; i < 6; ++i) TB1(i)->clear();
    chooseDirection(0);
}

// Serves clicks, shortcut keys and load alike. The option is checked here because a key does not
// check it, and the other methods read the direction from it.
void FrmCRKBT::chooseDirection(int option) {
    if (option != 0 && option != 1) return;
    Option2(option)->setChecked(true);
    RK->setVisible(option == 0);
    LL->setVisible(option == 1);
}

// Clears the three boxes of the direction shown; the other direction's boxes and the period stay
// as they are.
void FrmCRKBT::cancel() {
    const int first = Option2(1)->isChecked() ? 3 : 0;
    for (int i = first; i < first + 3; ++i) TB1(i)->clear();
}

void FrmCRKBT::focusBox(int inIndex) {
    QLineEdit* box = TB1(Option2(1)->isChecked() ? inIndex + 3 : inIndex);
    if (box->isEnabled()) box->setFocus(Qt::ShortcutFocusReason);
}

// Text left in the hidden frame is not read. The partner is the supplier for receipts and the
// requesting unit for issues, from box 0 or box 3.
MaterialPieConditions FrmCRKBT::conditions() const {
    MaterialPieConditions c;
    const bool out = Option2(1)->isChecked();
    c.direction = out ? PieDirection::StockOut : PieDirection::StockIn;
    const int first = out ? 3 : 0;
    c.partnerName = platform::boxText(TB1(first));
    c.materialCode = platform::boxText(TB1(first + 1));
    c.materialName = platform::boxText(TB1(first + 2));
    c.period = period_->period();
    return c;
}

bool FrmCRKBT::generate() {
    const MaterialPieConditions c = conditions();
    // A refused period ends here with its message, before the account set's database is queried.
    if (const auto refusal = queries::refuseYearMonth(c.period)) {
        platform::information(this, *refusal);
        return false;
    }
    const PieWindow which = c.direction == PieDirection::StockIn ? PieWindow::FrmCRKBTRKJG : PieWindow::FrmCRKBTLLJG;
    // The query holds c by reference, so it has to run before this method returns.
    return showPies(this, session_, which, [&] { return MaterialPies(dbs_.AccountSetDatabase, c); });
}

}  // namespace vurn::charts
