#pragma once
// The pie result window, one design shown in three places: FrmFKBTJG (stock-in
// by payment kind or supplier), FrmCRKBTRKJG (stock-in by material) and
// FrmCRKBTLLJG (stock-out by material). Five pies lie on one spot under a
// row of five options that choose the one shown; the computation writes the
// title and the pies before the window shows. No buttons, no keys: the
// close box ends it.

#include "base/session.h"
#include "charts/frame_caption.h"
#include "charts/pie_charts.h"
#include "platform/chart_views.h"
#include "platform/control_array.h"
#include "platform/working_window.h"

#include <QGroupBox>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace vurn::charts {

enum class PieWindow {
    FrmFKBTJG,     // payment pies
    FrmCRKBTRKJG,  // stock-in pies by material
    FrmCRKBTLLJG,  // stock-out pies by material
};

class PieResultWindow : public platform::WorkingWindow {
    Q_OBJECT
public:
    PieResultWindow(Session& session, PieWindow which, QWidget* parent = nullptr);

    PieWindow which() const { return which_; }
    // The title (SpecialFrame1's caption, shown whole: one the frame's width
    // does not hold goes on in lines under its first) and the five pies;
    // `written` is told after each pie, so a progress bar steps with them.
    void setPies(const PieSet& set, const std::function<void()>& written = {});
    // Shows pie i (0 to 4) and selects its option; another index does nothing.
    void choose(int index);
    int shownPie() const;

    QGroupBox* SpecialFrame1 = nullptr;
    platform::ControlArray<QRadioButton> Option1;
    platform::ControlArray<platform::PieChartView> MSCBT;

private:
    void showCaption(const QString& caption);

    PieWindow which_;
    std::unique_ptr<FrameCaption> caption_;
};

}  // namespace vurn::charts
