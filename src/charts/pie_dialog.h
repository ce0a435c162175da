#pragma once
// What the two pie condition dialogs (FrmFKBT, FrmCRKBT) do alike: their
// three buttons stacked at the right, the period boxes' defaults, and the
// run of "&S 生 成" that fills a result window behind the timed progress
// window and shows it.

#include "base/session.h"
#include "charts/pie_charts.h"
#include "charts/pie_result_window.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"
#include "prints/period_frame.h"

#include <QDate>
#include <QGroupBox>
#include <QRect>
#include <QSize>
#include <QPushButton>

#include <functional>

namespace vurn::charts {

// The dialog's fixed window (object name, caption, inner size in twips) and
// its condition frame SpecialFrame1 (caption, place in twips).
QGroupBox* setUpPieDialog(platform::WorkingWindow& window, const QString& name, const QString& caption,
                          QSize sizeTwips, const QString& frameCaption, QRect frameTwips);

// "&S 生 成" (2), "&C 取 消" (1) and "&Q 退 出" (0), one below the other from
// `top` (twips), 1155 x 465 twips each, at `left` in the window.
void addPieButtons(QWidget* window, platform::ControlArray<QPushButton>& buttons, int left, int top);

// The year, month and date boxes as a dialog opens: a failure to read the
// account years is shown and the rest still set.
void loadPiePeriod(QWidget* window, prints::PeriodFrame& period, const Session& session, const db::Databases& dbs,
                   const QDate& today);

// Computes the pies behind the timed progress window (0 once the slices are
// known, then 20 after each of the five pies) and shows them in the result
// window `which` over `owner`; false when the computation failed (its
// message shown) and nothing showed.
bool showPies(QWidget* owner, Session& session, PieWindow which, const std::function<PieSet()>& compute);

}  // namespace vurn::charts
