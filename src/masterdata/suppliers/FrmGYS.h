#pragma once
// The supplier management window: every supplier with its state and marks,
// the materials the clicked supplier supplies and produces, and the commands
// (add, change, disable, search, print, web page, mail, refresh) on its
// buttons and on the row pop-up menu, whose captions follow the row's marks.

#include "base/session.h"
#include "common/list_kind.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/image_list.h"
#include "platform/list_view.h"
#include "platform/splitter_bar.h"
#include "platform/working_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace vurn::masterdata {

class FrmGYSA;

class FrmGYS : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmGYS(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    QGroupBox* SpecialFrame1 = nullptr;
    platform::ListView* LVL = nullptr;    // suppliers
    platform::ListView* LVTOP = nullptr;  // supplied materials of the clicked supplier
    platform::ListView* LVBOT = nullptr;  // produced materials
    platform::SplitterBar* PS1 = nullptr;
    QFrame* PH1 = nullptr;
    QMenu* ABLV = nullptr;  // the row pop-up menu "TBCONT"
    platform::ImageList ImageList1;
    platform::ControlArray<QLabel> Image1;
    platform::ControlArray<QLabel> Label1;
    // 0 quit, 1 print, 2 search, 3 disable, 4 edit, 5 mail, 6 web page, 7 add, 8 refresh.
    platform::ControlArray<QPushButton> ImageButton1;

    // The pop-up menu's builders, by the row's qualified and important marks.
    void ABNHNZ();
    void ABHGNZ();
    void ABNHZD();
    void ABHGZD();
    // Runs the pop-up tool of that name (WMX, EMX, SFHG, SFZD, SFTY, UILGYS,
    // EMAILGYS, FMX); any other name does nothing.
    void runTool(const QString& name);

    // Loads the selected suppliers into the entry window one after the other.
    void editSelected();
    // Empties the three lists and fills the supplier list from the statement
    // (the search dialog's result, or every supplier).
    void showSuppliers(const common::BoundQuery& query);
    // The row click: the materials of the selected suppliers.
    void showSelectedMaterials();

    // The splitter, positions in twips within SpecialFrame1.
    void splitterPressed(Qt::MouseButton button, int x);
    void splitterMoved(int x);
    void splitterReleased(int x);
    void splitterDoubleClicked();
    int splitterLeft() const { return splitter_.layout().barLeft; }
    int supplierListWidth() const { return splitter_.layout().leftWidth; }
    int materialListsLeft() const { return splitter_.layout().rightLeft; }
    int materialListsWidth() const { return splitter_.layout().rightWidth; }

    // The window that opens the entry window, the search and the print:
    // tests drive them through the dialog seam.
    static constexpr int kNoDrag = 2147483647;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buttonClicked(int index);
    void add();
    void refresh();
    void markCommand(const QString& tool);
    void openAddress(bool web);
    void search();
    void print();
    void buildPopup(bool qualified, bool important);
    void rebuildPopupForSelection();
    void showEntry(FrmGYSA& w);
    void placeLists();
    QList<int> selectedInOrder() const;

    Session& session_;
    db::Databases& dbs_;
    platform::SplitterDrag splitter_;
};

}  // namespace vurn::masterdata
