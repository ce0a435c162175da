#pragma once
// What the warehouse, payment-kind and unit windows share: the two row
// pictures (1 in use, 2 disabled), their legend beside the list, the four
// buttons of the two lists, the hint that ends every disabling message, and
// one way to write a master change and say what went wrong.

#include "platform/control_array.h"
#include "common/list_kind.h"
#include "db/connection.h"
#include "masterdata/places/place_store.h"
#include "platform/image_list.h"
#include "platform/list_view.h"
#include "platform/working_window.h"

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vurn::masterdata {

platform::ImageList placeListIcons();
// The list of a place window in its frame (rectangles in twips): the list's
// columns, the two row pictures, sorting by a click on a heading, several
// rows selectable.
platform::ListView* addPlaceList(QWidget* window, const QString& frameCaption, const QRect& frame, const QRect& list,
                                 common::ListKind kind);
// Image1(0) with Label1(0) and Image1(1) with Label1(1), from (left, top) in twips.
void addPlaceLegend(QWidget* window, platform::ControlArray<QLabel>& Label1, int left, int top, const QString& inUse,
                    const QString& disabled);
// The buttons 3 "&A 增 加", 2 "&E 修 改", 1 "&D 停 用" and 0 "&Q 退 出", top to
// bottom from (left, top) in twips, each click reaching `clicked` with its index.
void addListButtons(QWidget* window, platform::ControlArray<QPushButton>& ImageButton1, int left, int top, int step,
                    std::function<void(int)> clicked);

// The warehouse and payment-kind lists: a fixed window of its caption and
// size holding the list in its frame, the legend and the four buttons. A
// double click on a row and 修改 choose, 退出 closes; built, the window takes
// the skin and fills its list (refresh).
enum class PlaceList { Warehouse, PaymentKind };
struct PlaceListActions {
    std::function<void()> add, choose, disable, refresh;
};
void buildPlaceListWindow(platform::WorkingWindow* window, PlaceList which, const QString& skinFile,
                          platform::ListView*& LV1, platform::ControlArray<QLabel>& Label1,
                          platform::ControlArray<QPushButton>& ImageButton1, const PlaceListActions& actions);

// "如果需要启用，请到[系统管理]中进行启用！"
QString placeRestoreHint();
// Whether the common database already holds the code in the table; nothing
// after the failure's message.
std::optional<bool> placeCodeTaken(QWidget* window, const db::Connection& common, PlaceTable table, const QString& code);

enum class PlaceWrite {
    Done,        // both databases hold the change
    CopyFailed,  // the common database holds it; the message was shown
    NoRow,       // an update met no row in the common database; the message was shown
    Failed,      // nothing was written; the message was shown
};
// Written where the common database holds the change.
inline bool written(PlaceWrite w) { return w == PlaceWrite::Done || w == PlaceWrite::CopyFailed; }
// Runs a write of the place store (see place_store.h). A NoRowError shows
// noRowText, a code that exists shows duplicateText (when given), other
// failures their description.
PlaceWrite writePlace(QWidget* window, const std::function<void()>& write, const QString& noRowText = {},
                      const QString& duplicateText = {});

}  // namespace vurn::masterdata
