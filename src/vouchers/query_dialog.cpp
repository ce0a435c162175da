/*
 * Builds a query dialog from a description and turns its boxes into a head selection for whoever
 * opened it. layOut() creates the controls and clearConditions() then gives them their starting
 * values, so the constructor must call them in that order. conditionBoxes_ runs parallel to the
 * description's fields, which lets selection() pair each condition with its text. Querying emits
 * that selection and leaves the dialog open, while quitting rejects it. Positions are computed in
 * twips, and widths measured from widgets are converted first.
 */
#include "vouchers/query_dialog.h"

#include "platform/ctrl_keys.h"
#include "platform/geometry.h"
#include "vouchers/voucher_kind.h"
#include "platform/text_boxes.h"

#include <algorithm>

namespace vurn::vouchers {

using platform::placeTwips;

namespace query_dialog_layout {

// Twips of the frame's rows and columns.
constexpr int kRowPitch = 330;
constexpr int kFirstRow = 240;
constexpr int kLabelLeft = 120;
constexpr int kLabelWidth = 1380;
constexpr int kBoxWidth = 2115;
// 1380 + 2115 + 30 = 3525 twips, the distance from the left column to the right one.
constexpr int kColumnWidth = kLabelWidth + kBoxWidth + 30;
constexpr int kDateWidth = 1440;  // wide enough for "2026-01-31" and the drop-down
constexpr int kToWidth = 150;
constexpr int kFrameLeft = 60;
constexpr int kButtonWidth = 1020;
constexpr int kSideButtonWidth = 1155;  // buttons beside the frame
constexpr int kButtonHeight = 465;

}  // namespace query_dialog_layout

namespace qdl = query_dialog_layout;

QueryField containsField(const char* label, QString column, int side) {
    return {QString::fromUtf8(label), {std::move(column), QueryMatch::Contains}, false, side, false};
}

QueryField kindField(const char* label, QString column) {
    return {QString::fromUtf8(label), {std::move(column), QueryMatch::Equals}, true, 0, false};
}

QueryDialogDescription selectionQuery(common::VoucherKind kind, int heightTwips) {
    QueryDialogDescription q;
    q.kind = kind;
    q.caption = QStringLiteral("选择条件进行查询");
    q.frameCaption = QStringLiteral("选择条件");
    q.widthTwips = 5025;
    q.heightTwips = heightTwips;
    q.rangeLabel = QStringLiteral("时间段：");
    q.rangeTo = QStringLiteral("至");
    q.queryButton = 3;
    q.printButton = true;
    return q;
}

QueryField pickedField(const char* label, QString column) {
    return {QString::fromUtf8(label), {std::move(column), QueryMatch::Equals}, false, 0, true};
}

// Only the engine is taken from the databases, but the session is kept by reference and must
// outlive the dialog.
QueryDialog::QueryDialog(const QueryDialogDescription& description, Session& session, const db::Databases& databases,
                         QWidget* parent, const QDate& today)
    : platform::WorkingWindow(parent),
      desc_(description),
      session_(session),
      engine_(databases.AccountSetDatabase.engine()),
      today_(today) {
    setWindowTitle(desc_.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(desc_.widthTwips, desc_.heightTwips);
    layOut();
    ImageButton1.onClicked([this](int i) {
        if (i == desc_.queryButton) query();
        else if (i == 1) clearConditions();
        else if (i == 0) reject();
    });
    // Needs the controls made by layOut(), which leaves the dates unset and the kind box without
    // entries.
    clearConditions();
}

// The steps build on each other: count rows, create the boxes, fit the frame and the dates, shift
// the boxes below the range, and only then attach the picker buttons and size the frame. Moving a
// step means checking which geometry it reads.
void QueryDialog::layOut() {
    CX = new QGroupBox(desc_.frameCaption, this);
    const int columns = std::any_of(desc_.fields.begin(), desc_.fields.end(), [](const QueryField& f) { return f.column > 0; })
                            ? 2
                            : 1;
    // The date range takes the row under the boxes above it.
    int rowsIn[2] = {0, 0};
    for (const QueryField& f : desc_.fields)
        if (!f.belowRange) ++rowsIn[std::clamp(f.column, 0, 1)];
    // The range goes under the longer column. With three boxes on the left and two on the right it
    // takes row 3, whose top is 240 + 3 * 330 = 1230 twips. The counters are then reset to serve
    // as the next free row of each column.
    const int rangeRow = std::max(rowsIn[0], rowsIn[1]);
    rowsIn[0] = rowsIn[1] = 0;
    int rowsBelow = 0;
    std::vector<QWidget*> belowBoxes;
    int textBox = 0;
    std::vector<QLineEdit*> pickedNames;
    for (std::size_t i = 0; i < desc_.fields.size(); ++i) {
        const QueryField& f = desc_.fields[i];
        const int column = f.belowRange ? 0 : std::clamp(f.column, 0, 1);
        const int left = column * qdl::kColumnWidth;
        // Boxes below the range always use the left column. With the range in row 3, the first of
        // them gets row 4 and the next row 5.
        const int row = f.belowRange ? rangeRow + 1 + rowsBelow++ : rowsIn[column]++;
        const int top = qdl::kFirstRow + row * qdl::kRowPitch;
        auto* label = Label1.add(int(i), new QLabel(f.label, CX));
        placeTwips(label, left + qdl::kLabelLeft, top + 30, qdl::kLabelWidth, 255);
        QWidget* box;
        if (f.kindChoice) {
            CB1 = new QComboBox(CX);
            CB1->setEditable(true);
            CB1->setInsertPolicy(QComboBox::NoInsert);
            box = CB1;
            // A placeholder that keeps conditionBoxes_ in step with the fields; selection() reads
            // CB1 for this entry.
            conditionBoxes_.push_back(nullptr);
        } else if (f.picked) {
            // A picked field uses up two TB1 numbers, the code first and then the name. After one
            // plain box TB1(0) it takes TB1(1) and TB1(2), and the next plain box is TB1(3).
            QLineEdit* code = TB1.add(textBox++, new QLineEdit(CX));
            code->hide();
            auto* name = TB1.add(textBox++, new QLineEdit(CX));
            name->setReadOnly(true);
            const int n = IB1.count();
            pickedNames.push_back(name);
            auto* dots = IB1.add(n, new QPushButton(QStringLiteral("…"), CX));
            dots->setAutoDefault(false);
            connect(dots, &QPushButton::clicked, this, [this, n, code, name] { pick(n, code, name); });
            box = name;
            conditionBoxes_.push_back(code);
        } else {
            box = TB1.add(textBox++, new QLineEdit(CX));
            conditionBoxes_.push_back(static_cast<QLineEdit*>(box));
        }
        placeTwips(box, left + qdl::kLabelLeft + qdl::kLabelWidth, top, qdl::kBoxWidth, 285);
        if (f.belowRange) belowBoxes.push_back(box);
        // The buddy is more than a focus link here: the later steps that resize or move a box find
        // it through its label.
        label->setBuddy(box);
        if (const QChar key = platform::CtrlKeys::mnemonic(f.label); !key.isNull()) keys().bindFocus(key, box);
    }

    // The date range below the boxes: its label as wide as its text needs,
    // then the two dates with "至" between them.
    const int rangeTop = qdl::kFirstRow + rangeRow * qdl::kRowPitch;
    auto* rangeLabel = new QLabel(desc_.rangeLabel, CX);
    // Size hints are in pixels, and 15 twips make one pixel at 96 dpi. A text 60 pixels wide gives
    // 60 * 15 + 45 = 945 twips.
    const int rangeLabelWidth = rangeLabel->sizeHint().width() * 15 + 45;
    const int dateLeft = qdl::kLabelLeft + rangeLabelWidth;

    // One column of boxes: the frame fills the window beside the buttons and
    // the boxes reach its right edge, as the dates do. Two columns: the frame
    // holds them, the buttons stand below.
    int frameWidth = std::max(columns * qdl::kColumnWidth + 2 * qdl::kLabelLeft,
                              dateLeft + 2 * qdl::kDateWidth + qdl::kToWidth + qdl::kLabelLeft);
    if (columns == 1) {
        // For a window 5025 twips wide the frame gets 5025 - 120 - 45 - 1155 = 3705, and each box
        // 3705 - 240 - 1380 = 2085. This replaces the standard box width set above.
        frameWidth = desc_.widthTwips - 2 * qdl::kFrameLeft - 45 - qdl::kSideButtonWidth;
        const int boxWidth = frameWidth - 2 * qdl::kLabelLeft - qdl::kLabelWidth;
        for (std::size_t i = 0; i < desc_.fields.size(); ++i) {
            QWidget* box = Label1(int(i))->buddy();
            box->resize(platform::twips(boxWidth), box->height());
        }
    }
    placeTwips(rangeLabel, qdl::kLabelLeft, rangeTop + 30, rangeLabelWidth, 255);
    for (int i = 0; i < 2; ++i) {
        auto* d = DTP1.add(i, new QDateEdit(CX));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
    }
    // A date shows whole with its drop-down button and a skin's padding.
    // When the two do not fit side by side, the last day stands under the
    // first, "至" before it.
    auto* rangeTo = new QLabel(desc_.rangeTo, CX);
    rangeTo->setAlignment(Qt::AlignCenter);
    const int toWidth = std::max(qdl::kToWidth, (rangeTo->sizeHint().width() + 4) * 15);
    const int wholeDate = (DTP1(0)->sizeHint().width() + 12) * 15;
    const int room = frameWidth - qdl::kLabelLeft - dateLeft;
    // With a frame of 3705, dates starting at 1065 and a "至" of 240, the room is 2520 and each
    // date would get 1140. If a whole date needs 1680, that is too little, so the dates go into
    // two rows and each is 1680 wide.
    int dateWidth = (room - toWidth) / 2;
    int dateRows = 1;
    if (dateWidth >= wholeDate) {
        placeTwips(DTP1(0), dateLeft, rangeTop, dateWidth, 285);
        placeTwips(rangeTo, dateLeft + dateWidth, rangeTop + 30, toWidth, 255);
        placeTwips(DTP1(1), dateLeft + dateWidth + toWidth, rangeTop, dateWidth, 285);
    } else {
        dateWidth = std::min(room, std::max(wholeDate, qdl::kDateWidth));
        placeTwips(DTP1(0), dateLeft, rangeTop, dateWidth, 285);
        placeTwips(rangeTo, dateLeft - toWidth, rangeTop + qdl::kRowPitch + 30, toWidth, 255);
        placeTwips(DTP1(1), dateLeft, rangeTop + qdl::kRowPitch, dateWidth, 285);
        dateRows = 2;
        // The boxes under the range move below its second row.
        for (std::size_t i = 0; i < desc_.fields.size(); ++i) {
            if (!desc_.fields[i].belowRange) continue;
            // The label and its box move together by one row. The picker buttons have no position
            // yet and will follow the moved boxes.
            for (QWidget* w : {static_cast<QWidget*>(Label1(int(i))), Label1(int(i))->buddy()})
                w->move(w->x(), w->y() + platform::twips(qdl::kRowPitch));
        }
    }
    rangeLabel->setBuddy(DTP1(0));
    // Tab goes down the frame as the rows stand.
    QWidget* previous = DTP1(1);
    for (QWidget* box : belowBoxes) {
        setTabOrder(previous, box);
        previous = box;
    }
    if (const QChar key = platform::CtrlKeys::mnemonic(desc_.rangeLabel); !key.isNull()) keys().bindFocus(key, DTP1(0));

    // The "…" buttons stand at the right end of their name boxes, which
    // give up the room.
    for (std::size_t n = 0; n < pickedNames.size(); ++n) {
        // Must run after the resizing and moving above, since it reads the final geometry.
        // QRect::right() is the last pixel inside the box, hence the + 1: a box at x 100, 140 wide
        // and 19 high shrinks to 121, and its button starts at 221.
        const QRect g = pickedNames[n]->geometry();
        const int side = g.height();
        pickedNames[n]->resize(g.width() - side, g.height());
        IB1(int(n))->setGeometry(g.right() + 1 - side, g.top(), side, side);
    }

    // Covers the date rows and the rows below them. A range top of 1230 with one date row and one
    // box below gives 1230 + 2 * 330 + 60 = 1950.
    const int frameHeight = rangeTop + (dateRows + rowsBelow) * qdl::kRowPitch + 60;
    placeTwips(CX, qdl::kFrameLeft, 60, frameWidth, frameHeight);

    // One column: the buttons stand beside the frame, one under the other;
    // two columns: in a row below it, at the right.
    struct Button {
        int index;
        const char* caption;
    };
    std::vector<Button> buttons = {{desc_.queryButton, "&F 查 询"}, {1, "&C 取 消"}, {0, "&Q 退 出"}};
    for (std::size_t n = 0; n < buttons.size(); ++n) {
        auto* b = ImageButton1.add(buttons[n].index, new QPushButton(QString::fromUtf8(buttons[n].caption), this));
        b->setAutoDefault(false);
        if (columns == 1) {
            placeTwips(b, qdl::kFrameLeft + frameWidth + 45, 150 + int(n) * 600, qdl::kSideButtonWidth,
                       qdl::kButtonHeight);
        } else {
            // Counts back from the right, so the last button ends flush with the frame's right
            // edge and the others stand 120 twips apart.
            placeTwips(b, qdl::kFrameLeft + frameWidth - (3 - int(n)) * (qdl::kButtonWidth + 120) + 120, 60 + frameHeight + 120,
                       qdl::kButtonWidth, qdl::kButtonHeight);
        }
    }
    if (desc_.printButton) {
        // It stands where the query button does and does nothing; the list
        // that opens the dialog shows the query button instead.
        auto* print = ImageButton1.add(2, new QPushButton(QStringLiteral("&P 打 印"), this));
        // Copies the query button's place, so that button must be laid out first. Index 2 belongs
        // to the print button here, so queryButton has to be a different number.
        print->setGeometry(ImageButton1(desc_.queryButton)->geometry());
        print->setAutoDefault(false);
        print->hide();
    }
}

// Clearing runs over all text boxes, including the hidden codes, so no code stays behind an
// emptied name. The dates count from the day given at construction: for 2026-01-31 the range
// starts at 2026-01-01. The kind entries are rebuilt each time, with the empty one first and
// selected.
void QueryDialog::clearConditions() {
    applySkin(session_.SkinFile);
    for (int i : TB1.indexes()) TB1(i)->clear();
    DTP1(0)->setDate(today_.addDays(-30));
    DTP1(1)->setDate(today_);
    if (CB1) {
        CB1->clear();
        CB1->addItem(QString());
        for (const SubKind& k : voucherKind(desc_.kind).subKinds) CB1->addItem(k.text);
        CB1->setCurrentIndex(0);
    }
}

// Passes on blank boxes too, so that text i belongs to condition i; querySelection() drops the
// blank ones. The dates are not compared with each other, and a first day after the last one gives
// a condition that no voucher meets.
common::HeadSelection QueryDialog::selection() const {
    std::vector<QueryCondition> conditions;
    QueryInput input;
    for (std::size_t i = 0; i < desc_.fields.size(); ++i) {
        conditions.push_back(desc_.fields[i].condition);
        input.texts << (desc_.fields[i].kindChoice ? platform::boxText(CB1) : platform::boxText(conditionBoxes_[i]));
    }
    input.from = DTP1(0)->date();
    input.to = DTP1(1)->date();
    return querySelection(engine_, desc_.kind, conditions, input);
}

void QueryDialog::query() { emit queried(selection()); }

}  // namespace vurn::vouchers
