/*
 * Builds a plan-query dialog from two frames laid over each other, one for each plan kind, of
 * which showFrame() leaves one visible. Both frames' boxes and buttons live in shared indexed
 * arrays, so the handlers work by index. A query reads the four boxes starting at firstBox(), has
 * planQuery() turn them into a query for the account set's engine, and emits it with the shown
 * kind; the receiver does the rest.
 */
#include "plans/FrmGCJHCX.h"

#include "plans/plan_query.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::plans {

using platform::placeTwips;

FrmGCJHCX::FrmGCJHCX(Session& session, const db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), engine_(databases.AccountSetDatabase.engine()) {
    setWindowTitle(QStringLiteral("工程计划选择条件查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4665, 1800);

    const char* const labels[4] = {"计划编号(&N)：", "工程名称(&M)：", "制定人(&Y)：", "审核人(&U)："};
    const int tops[4] = {240, 540, 840, 1140};
    // Buttons of each frame by role: query, clear, quit.
    const int buttonsOf[2][3] = {{2, 1, 0}, {3, 4, 5}};
    const char* const captions[3] = {"&F 查 询", "&C 取 消", "&Q 退 出"};
    const int buttonTops[3] = {300, 780, 1260};
    for (int f = 0; f < 2; ++f) {
        auto* frame = new QWidget(this);
        frame->setObjectName(f == 0 ? QStringLiteral("ALL") : QStringLiteral("DG"));
        // The frames' design top of -60 twips keeps the same distances.
        placeTwips(frame, 30, 0, 4605, 1800);
        (f == 0 ? ALL : DG) = frame;
        auto* group = new QGroupBox(QStringLiteral("查询条件"), frame);
        group->setObjectName(f == 0 ? QStringLiteral("SpecialFrame1") : QStringLiteral("SpecialFrame2"));
        placeTwips(group, 90, 90, 3195, 1575);
        (f == 0 ? SpecialFrame1 : SpecialFrame2) = group;
        for (int b = 0; b < 4; ++b) {
            // The second frame's boxes follow the first's: f = 1, b = 2 gives index 6, its maker
            // box. query() relies on this order within a frame.
            const int index = f * 4 + b;
            auto* box = TB1.add(index, new QLineEdit(group));
            placeTwips(box, 1350, tops[b] - 60, 1665, 270);
            auto* label = Label1.add(index, new QLabel(QString::fromUtf8(labels[b]), group));
            // Both label shapes end where the box begins: 150 + 1200 and 330 + 1020 are each 1350.
            placeTwips(label, b < 2 ? 150 : 330, tops[b] - 45, b < 2 ? 1200 : 1020, 225);
            label->setBuddy(box);
        }
        for (int r = 0; r < 3; ++r) {
            auto* button = ImageButton1.add(buttonsOf[f][r], new QPushButton(QString::fromUtf8(captions[r]), frame));
            button->setAutoDefault(false);
            placeTwips(button, 3330, buttonTops[r] - 60, 1155, 465);
        }
    }
    // The two frames number their buttons differently, hence the paired cases; quit is 0 or 5 and
    // falls to the default.
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 2:
        case 3: query(); break;
        case 1:
        case 4: clearBoxes(); break;
        default: reject(); break;
        }
    });
    // The keys follow the frame shown.
    keys().setCaptionKeys(false);
    keys().bind(u'Q', [this] { reject(); });
    keys().bind(u'C', [this] { clearBoxes(); });
    keys().bind(u'F', [this] { query(); });
    const char16_t focus[4] = {u'N', u'M', u'Y', u'U'};
    // firstBox() is called at each key press, not here, so the focus goes to the frame shown at
    // that moment.
    for (int b = 0; b < 4; ++b) keys().bind(QChar(focus[b]), [this, b] { TB1(firstBox() + b)->setFocus(); });

    applySkin(session.SkinFile);
    showFrame(PlanKind::Project);
}

void FrmGCJHCX::showFrame(PlanKind kind) {
    ALL->setVisible(kind == PlanKind::Project);
    DG->setVisible(kind == PlanKind::Month);
}

// isVisibleTo(this) ignores whether the dialog itself is on screen; isVisible() would be false for
// both frames while it is hidden, and the answer would be Month.
PlanKind FrmGCJHCX::shownKind() const { return ALL->isVisibleTo(this) ? PlanKind::Project : PlanKind::Month; }

void FrmGCJHCX::query() {
    const int first = firstBox();
    PlanQueryInput input;
    input.number = platform::boxText(TB1(first));
    input.projectName = platform::boxText(TB1(first + 1));
    input.maker = platform::boxText(TB1(first + 2));
    input.auditor = platform::boxText(TB1(first + 3));
    const PlanKind kind = shownKind();
    emit queried(kind, planQuery(engine_, kind, input));
}

// Empties both frames, the hidden one too.
void FrmGCJHCX::clearBoxes() {
    for (int i = 0; i < 8; ++i) TB1(i)->clear();
}

}  // namespace vurn::plans
