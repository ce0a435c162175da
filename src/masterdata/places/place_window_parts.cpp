/*
 * Builds the shared pieces of the place windows and runs their writes. buildPlaceListWindow takes
 * one fixed layout, creates the frame, list, legend and buttons from it, connects clicks to the
 * caller's actions and finally calls refresh. By then the caller's LV1, Label1 and ImageButton1
 * are filled, so refresh can use them. placeCodeTaken and writePlace sit between a window and the
 * store: they turn database exceptions into a message and a result the caller can branch on.
 */
#include "masterdata/places/place_window_parts.h"
#include "common/list_fill.h"

#include "masterdata/master_list.h"
#include "masterdata/master_write.h"
#include "masterdata/places/place_records.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"

#include <QGroupBox>
#include <QPoint>
#include <QSize>

namespace vurn::masterdata {

// The order is the picture number, counted from 1: addPlaceLegend reads at(1) for the in-use
// picture and at(2) for the disabled one. Swapping them would change the meaning of the legend.
platform::ImageList placeListIcons() {
    return {platform::markIcon(platform::Mark::Done), platform::markIcon(platform::Mark::Disabled)};
}

platform::ListView* addPlaceList(QWidget* window, const QString& frameCaption, const QRect& frame, const QRect& list,
                                 common::ListKind kind) {
    // The list is a child of the group box, so its rectangle counts from the frame's corner, not
    // the window's. The warehouse list at (60, 210) in a frame at (120, 60) therefore starts at
    // (180, 270) of the window.
    auto* box = new QGroupBox(frameCaption, window);
    platform::placeTwips(box, frame.x(), frame.y(), frame.width(), frame.height());
    platform::ListView* lv = addMasterList(box, kind, placeListIcons());
    platform::placeTwips(lv, list.x(), list.y(), list.width(), list.height());
    return lv;
}

// The result has three states. An empty optional means the check itself failed and the user has
// been told, so a caller must test for it before reading the bool and must not take it for a free
// code.
std::optional<bool> placeCodeTaken(QWidget* window, const db::Connection& common, PlaceTable table, const QString& code) {
    try {
        return placeCodeExists(common, table, code);
    } catch (const db::DbError& e) {
        platform::warning(window, e.userText());
        return std::nullopt;
    }
}

void addPlaceLegend(QWidget* window, platform::ControlArray<QLabel>& Label1, int left, int top, const QString& inUse,
                    const QString& disabled) {
    const platform::ImageList icons = placeListIcons();
    const QString texts[] = {inUse, disabled};
    // Rows are 300 twips apart, and a label sits 270 right of its picture and 30 below its top.
    // From (5760, 240) the pictures are at y 240 and 540, the labels at x 6030 and y 270 and 570.
    for (int i = 0; i < 2; ++i) {
        auto* picture = new QLabel(window);
        picture->setObjectName(QStringLiteral("Image1_%1").arg(i));
        picture->setPixmap(icons.at(i + 1).pixmap(16, 16));
        platform::placeTwips(picture, left, top + i * 300, 240, 240);
        Label1.add(i, new QLabel(texts[i], window));
        platform::placeTwips(Label1(i), left + 270, top + 30 + i * 300, 1300, 240);
    }
}

void addListButtons(QWidget* window, platform::ControlArray<QPushButton>& ImageButton1, int left, int top, int step,
                    std::function<void(int)> clicked) {
    const char* const captions[] = {"&Q 退 出", "&D 停 用", "&E 修 改", "&A 增 加"};
    // Runs from 3 down to 0 because the index is the command and not the position: button 3 is
    // created first and lands on top. With top 1740 and step 540 the buttons 3, 2, 1, 0 stand at
    // 1740, 2280, 2820 and 3360.
    for (int i = 3; i >= 0; --i) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), window));
        platform::placeTwips(b, left, top + (3 - i) * step, 1155, 465);
        // In a Qt dialog an auto-default button can be pressed by Enter while another widget has
        // the focus; this keeps Enter from starting a command.
        b->setAutoDefault(false);
    }
    ImageButton1.onClicked(std::move(clicked));
}

namespace {

// A place list window's caption, client size, frame and list (places in
// twips), legend and buttons (their first picture and button).
struct PlaceListLayout {
    QString caption;
    QSize client;
    QString frameCaption;
    QRect frame, list;
    common::ListKind kind;
    QPoint legend;
    QString inUse, disabled;
    QPoint buttons;
    int buttonStep = 0;
};

PlaceListLayout placeListLayout(PlaceList which) {
    // Warehouse is tested by name; another value gets the payment-kind layout below, so a third
    // list needs its own branch here.
    if (which == PlaceList::Warehouse)
        return {QStringLiteral("仓库资料"), {7440, 4050}, QStringLiteral("仓库资料"), {120, 60, 5520, 3870},
                {60, 210, 5400, 3600}, common::ListKind::Warehouse, {5760, 240}, QStringLiteral("[可以使用]"),
                QStringLiteral("[停止使用]"), {5940, 1740}, 540};
    return {QStringLiteral("设置收付款形式"), {6510, 3375}, QStringLiteral("收付款形式一览"), {120, 60, 4800, 3195},
            {60, 210, 4680, 2925}, common::ListKind::PaymentKind, {5040, 180}, QStringLiteral("[通过审核]"),
            QStringLiteral("[尚未通过]"), {5160, 900}, 570};
}

}  // namespace

void buildPlaceListWindow(platform::WorkingWindow* window, PlaceList which, const QString& skinFile,
                          platform::ListView*& LV1, platform::ControlArray<QLabel>& Label1,
                          platform::ControlArray<QPushButton>& ImageButton1, const PlaceListActions& actions) {
    const PlaceListLayout layout = placeListLayout(which);
    window->setWindowTitle(layout.caption);
    window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                           Qt::WindowTitleHint);
    window->setFixedTwipsSize(layout.client.width(), layout.client.height());

    LV1 = addPlaceList(window, layout.frameCaption, layout.frame, layout.list, layout.kind);
    // The action is copied into the handler. The reference `actions` may be gone once this
    // function returns, while the double click comes later.
    QObject::connect(LV1, &platform::ListView::lineDoubleClicked, window, [choose = actions.choose](int) { choose(); });

    addPlaceLegend(window, Label1, layout.legend.x(), layout.legend.y(), layout.inUse, layout.disabled);

    addListButtons(window, ImageButton1, layout.buttons.x(), layout.buttons.y(), layout.buttonStep,
                   [window, actions](int i) {
                       switch (i) {
                       case 3: actions.add(); break;
                       case 2: actions.choose(); break;
                       case 1: actions.disable(); break;
                       case 0: window->reject(); break;
                       default: break;
                       }
                   });
    window->applySkin(skinFile);
    actions.refresh();
}

// Handlers are tried in order, so the two special outcomes are matched before the general DbError.
// Exceptions of other types pass through to the caller.
PlaceWrite writePlace(QWidget* window, const std::function<void()>& write, const QString& noRowText,
                      const QString& duplicateText) {
    try {
        write();
        return PlaceWrite::Done;
    } catch (const NoRowError&) {
        platform::information(window, noRowText);
        return PlaceWrite::NoRow;
    } catch (const CopyWriteError& e) {
        platform::warning(window, copyFailureText(e));
        return PlaceWrite::CopyFailed;
    } catch (const db::DbError& e) {
        // Without a duplicateText an existing code is reported like other failures, by the error's
        // own text.
        if (!duplicateText.isEmpty() && e.kind() == db::DbError::Kind::DuplicateKey)
            platform::information(window, duplicateText);
        else
            platform::warning(window, e.userText());
        return PlaceWrite::Failed;
    }
}

QString placeRestoreHint() { return QStringLiteral("如果需要启用，请到[系统管理]中进行启用！"); }

}  // namespace vurn::masterdata
