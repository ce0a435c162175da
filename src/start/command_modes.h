#pragma once
// What a command hands to the window it opens, besides the window itself:
//
// - mode values: texts stored under a name ("StockInListMode" = "入库双击")
//   that the opened window reads to decide how it behaves. Each command
//   stores its own before every showing; nothing clears them.
// - a window setup: the caption and the frames (child widgets by object
//   name) a command sets on the loaded window before it is shown, so one
//   window can serve two menu items ("入库物资汇总统计" / "入库物资明细统计",
//   the reversal window's frame "ZG" alone).
//
// An opener registered in Commands() applies the pending setup after it has
// built its window and before it shows it:
//
//     r.add("FrmCZGL", [](Program& p, QWidget* parent) {
//         FrmCZGL w(p, parent);
//         ApplyPendingWindowSetup("FrmCZGL", &w);
//         platform::showModal(&w);
//     });
//
// The main window also applies a setup still pending when a window of that
// class is first shown, for openers that do not.

#include <QString>
#include <QStringList>

class QWidget;

namespace vurn::start {

void StoreModeValue(const QString& name, const QString& text);
// The last text stored under the name; empty when none was.
QString ModeValue(const QString& name);

struct WindowSetup {
    QString caption;           // empty: the window keeps its own
    QStringList framesShown;   // object names of child widgets made visible
    QStringList framesHidden;  // object names of child widgets hidden
    bool isEmpty() const { return caption.isEmpty() && framesShown.isEmpty() && framesHidden.isEmpty(); }
    bool operator==(const WindowSetup&) const = default;
};

// Sets the caption, hides the hidden frames and shows the shown ones.
void ApplyWindowSetup(QWidget* window, const WindowSetup& setup);

// The setup a running command holds for a window class until the window
// takes it; an empty setup clears it.
void SetPendingWindowSetup(const QString& windowClass, const WindowSetup& setup);
WindowSetup PendingWindowSetup(const QString& windowClass);
// Applies and clears the pending setup of the class (nothing when none).
void ApplyPendingWindowSetup(const QString& windowClass, QWidget* window);

// The class name a window is registered under: its C++ class name without
// the namespace ("vurn::start::FrmZTMC" -> "FrmZTMC").
QString WindowClassOf(const QWidget* window);

}  // namespace vurn::start
