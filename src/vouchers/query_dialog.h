#pragma once
// The query dialog every voucher kind's management list opens: boxes for the
// kind's conditions in a frame, a date range, and the buttons query, clear
// and quit. A query hands the conditions to the opener as the list's head
// selection; the dialog stays open with its boxes as they are, so the user
// can change them and query again. A kind supplies its boxes, texts and
// layout as a description; its window class passes that to this one.

#include "base/session.h"
#include "common/list_queries.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/working_window.h"
#include "vouchers/query_conditions.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace vurn::vouchers {

// One box: its label (whose underlined letter moves the focus to it), the
// column it searches, and whether it is the kind box, which offers an empty
// entry and the kind's sub-kinds and takes a typed text as well.
struct QueryField {
    QString label;  // "凭单编号(&A)："
    QueryCondition condition;
    bool kindChoice = false;
    int column = 0;  // 0: the frame's left column, 1: its right one
    // A picked box: a hidden box holds the code the condition compares, a
    // read-only one the name, and a "…" button IB1(n) (n counting the picked
    // boxes) runs the dialog's pick().
    bool picked = false;
    // The box stands below the date range (its condition keeps its place).
    bool belowRange = false;
};

// A box the column contains (literally, ignoring case), in the frame's left
// (0) or right (1) column; the kind box, whose text the column equals; and a
// picked box whose code the column equals.
QueryField containsField(const char* label, QString column, int side = 0);
QueryField kindField(const char* label, QString column);
QueryField pickedField(const char* label, QString column);

struct QueryDialogDescription {
    common::VoucherKind kind = common::VoucherKind::StockIn;
    QString caption;       // "选择条件进行查询"
    QString frameCaption;  // "选择条件"
    int widthTwips = 0;
    int heightTwips = 0;
    // In order: the text boxes are TB1(0), TB1(1)... in the order they come,
    // the kind box is CB1.
    std::vector<QueryField> fields;
    QString rangeLabel;  // "时间段："
    QString rangeTo;     // "至"
    // The query button's index (3 where the hidden print button is 2).
    int queryButton = 3;
    bool printButton = true;  // ImageButton1(2) "&P 打 印", hidden, without action
};

// The description the kinds with a printable query share: "选择条件进行查询"
// over the frame "选择条件", 5025 twips wide, the range "时间段：" to "至", and
// the hidden print button; the kind adds its boxes.
QueryDialogDescription selectionQuery(common::VoucherKind kind, int heightTwips);

class QueryDialog : public platform::WorkingWindow {
    Q_OBJECT
public:
    // `today` ends the default date range, which starts 30 days before it.
    QueryDialog(const QueryDialogDescription& description, Session& session, const db::Databases& databases,
                QWidget* parent, const QDate& today);

    QGroupBox* CX = nullptr;
    platform::ControlArray<QLineEdit> TB1;
    QComboBox* CB1 = nullptr;  // nullptr where the kind has no kind box
    platform::ControlArray<QDateEdit> DTP1;  // 0 from, 1 to
    platform::ControlArray<QLabel> Label1;   // the boxes' labels, in the order of the fields
    platform::ControlArray<QPushButton> ImageButton1;  // 0 quit, 1 clear, 2 print, 3 query
    platform::ControlArray<QPushButton> IB1;           // the "…" buttons of the picked boxes

    // The boxes as they stand, as the list's head selection.
    common::HeadSelection selection() const;

    void query();
    // Whether the dialog carries the hidden print button ImageButton1(2).
    bool hasPrintButton() const { return desc_.printButton; }
    // The index of ImageButton1 that queries (2 where the dialog has no print button).
    int queryButtonIndex() const { return desc_.queryButton; }
    // Empties the boxes, sets the dates back to their defaults and the kind
    // box to its empty entry.
    void clearConditions();

protected:
    // The "…" button of the n-th picked box: a kind that has picked boxes
    // shows its picker and writes the code and the name.
    virtual void pick(int n, QLineEdit* code, QLineEdit* name) { (void)n, (void)code, (void)name; }

signals:
    // Each query: the opener empties its lists and fills them with this.
    void queried(const vurn::common::HeadSelection& selection);

private:
    void layOut();

    QueryDialogDescription desc_;
    Session& session_;
    db::Engine engine_;
    QDate today_;
    std::vector<QLineEdit*> conditionBoxes_;  // per text field, the box its condition reads
};

}  // namespace vurn::vouchers
