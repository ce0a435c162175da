#pragma once
// How a command opens a window: by the class name the menu table names,
// through one registry that each folder of windows fills with its own (one
// Register...Commands function per folder, called by the program's main()).
// A name that is not registered leaves its menu item disabled, so a program
// built without some folder's windows (a test's) offers nothing it cannot
// open.
//
// An opener builds its window from the program's session and databases,
// hooks what the window changes in the main window, and shows it through the
// Opening, which sets the caption and frames the command gives before the
// window shows:
//
//     void RegisterStockInCommands(CommandRegistry& r) {
//         r.add("FrmRKGL", [](Program& p, const Opening& o) {
//             FrmRKGL w(p.session, p.dbs, o.parent);
//             o.showModal(&w);
//         });
//     }
//
// Mode values are texts a command stores under a name ("StockInListMode" =
// "入库双击") before it opens a window; the window reads them with
// ModeValue() to decide how it behaves. Nothing clears them.

#include "platform/program.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <stdexcept>

class QDialog;
class QWidget;

namespace vurn {

void StoreModeValue(const QString& name, const QString& text);
// The last text stored under the name; empty when none was.
QString ModeValue(const QString& name);

// The caption and the frames (child widgets by object name) a command sets
// on its window before it shows, so one window can serve two menu items
// ("入库物资汇总统计" / "入库物资明细统计", the reversal window's frame "ZG" alone).
struct WindowSetup {
    QString caption;           // empty: the window keeps its own
    QStringList framesShown;   // object names of child widgets made visible
    QStringList framesHidden;  // object names of child widgets hidden
    bool isEmpty() const { return caption.isEmpty() && framesShown.isEmpty() && framesHidden.isEmpty(); }
    bool operator==(const WindowSetup&) const = default;
};

// Sets the caption, hides the hidden frames and shows the shown ones.
void ApplyWindowSetup(QWidget* window, const WindowSetup& setup);

// What the opener of a window hands it besides the program.
struct Opening {
    QWidget* parent = nullptr;
    WindowSetup setup;
    // What the opener chose for the window (the login window's chosen
    // account set for the deletion); empty for menu commands.
    QString subject;
    // The main window's guard has let the command through for an account set
    // not yet started (a navigator picture or toolbar button reaches the
    // system items the menu keeps closed until then); the window still checks
    // the operator's right.
    bool admittedBeforeStart = false;

    // Applies the setup and shows the window modally; the window's result.
    int showModal(QDialog* window) const;
};

using WindowOpener = std::function<void(Program& program, const Opening& opening)>;

// A name registered twice is a fault of the program: two folders (or one
// registration run twice) would silently replace each other's window.
class DuplicateCommand : public std::logic_error {
public:
    explicit DuplicateCommand(const QString& windowClass);
};

class CommandRegistry {
public:
    // Throws DuplicateCommand when the name is registered already.
    void add(const QString& windowClass, WindowOpener opener);
    bool has(const QString& windowClass) const;
    // Opens the window; false when none is registered under that class.
    bool open(const QString& windowClass, Program& program, const Opening& opening) const;
    bool open(const QString& windowClass, Program& program, QWidget* parent) const {
        return open(windowClass, program, Opening{parent, {}, {}});
    }
    void clear() { openers_.clear(); }

private:
    std::map<QString, WindowOpener> openers_;
};

// The program's registry.
CommandRegistry& Commands();

// The common opener: a window made from the program's session and databases
// under the opener's parent, shown modally.
template <class W>
void addModalWindow(CommandRegistry& r, const QString& windowClass) {
    r.add(windowClass, [](Program& p, const Opening& o) {
        W w(p.session, p.dbs, o.parent);
        o.showModal(&w);
    });
}

}  // namespace vurn
