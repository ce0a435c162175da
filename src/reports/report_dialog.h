#pragma once
// The frame of every report dialog: a fixed window with the dialog's
// condition boxes in a frame, the period frame "日期限定" (the options
// "全部凭单", "按账套年月" with the year and month boxes, "按业务日期" with
// the two dates, and the progress bar), and the buttons quit, cancel and
// preview stacked at the right. A dialog configures it (caption, period
// options and default, the caption's wording, its boxes with their labels,
// Ctrl keys and "…" pickers) and gives the run of a preview.
//
// A preview takes a snapshot of the boxes, checks the period ("20x3" is
// refused before anything runs), asks the dialog for its run, and then, with
// the window's input off, fills the report's private table in one
// transaction and shows the report (report_run.h). A failure rolls back,
// shows its reason and prints nothing; the dialog stays as it was.
//
//     FrmBBRKGYS::FrmBBRKGYS(Session& s, db::Databases& d, QWidget* parent)
//         : ReportDialog(s, d, setup(), parent) {
//         addBox(0, QStringLiteral("选择供方(&A)："));
//         addPicker(0, TB1(0), [this] { pickSupplier(); });
//         ...
//         setRun([this](const ReportConditions& c) -> std::optional<ReportRun> {
//             ReportRun r;
//             r.table = {QStringLiteral("BB_RKGYS"), {...}, {"SL", "DJ", "JE"}};
//             r.templateName = QStringLiteral("rkgys.rpt");
//             r.formulas = {{"MC", title(c.caption)}, {"SJD", ReadReportPeriod(c.period, prints::PeriodWording::styleA())}};
//             r.compute = [this, c](ReportRows& rows) { RunStockInBySupplier(..., c, rows); };
//             return r;
//         });
//         load();
//     }

#include "base/session.h"
#include "db/databases.h"
#include "platform/control_array.h"
#include "platform/report/report_output.h"
#include "platform/working_window.h"
#include "prints/period_frame.h"
#include "prints/report_run.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vurn::reports {

struct ReportDialogSetup {
    QString caption;
    QString conditionsCaption = QStringLiteral("选择条件生成报表");
    // The period frame "日期限定" with its options. Without it the dialog
    // adds the period boxes it has itself (DTP1(0) and DTP1(1) for a date
    // range, CB1(1) and CB1(2) for a year and month) and the period is
    // always defaultMode.
    bool periodOptions = true;
    // Option1(0) and its text; without it the dialog offers only the year
    // and month and the dates.
    bool allVouchersOption = true;
    QString allVouchersText = QStringLiteral("全部凭单");
    // The option chosen at load and cancel.
    prints::DateMode defaultMode = prints::DateMode::All;
    // The indexes of the buttons of ImageButton1; a negative index: the
    // dialog has no such button (a wizard has no cancel).
    int quitButton = 0;
    int cancelButton = 1;
    int previewButton = 2;
    // The window's inner size in twips as the dialog is designed; 0: the
    // width the report dialogs share, and as tall as the rows need. The
    // condition frame takes the width the buttons leave, the boxes what the
    // labels leave. A dialog designed to a height stands its rows closer and
    // spreads what room is left among them; where its controls cannot show
    // whole in that height, the window is as tall as they need.
    int width = 0;
    int height = 0;
    // The buttons stacked at the right, from the top, by index (the dialog's
    // own buttons, such as a wizard's next and back, among them); empty:
    // preview, cancel, quit.
    std::vector<int> buttonOrder;
};

class ReportDialog : public platform::WorkingWindow {
    Q_OBJECT
public:
    // `today` ends the default date range, which starts 30 days before it.
    ReportDialog(Session& session, db::Databases& databases, const ReportDialogSetup& setup, QWidget* parent,
                 const QDate& today = QDate::currentDate());
    ~ReportDialog() override;

    // The controls, named and indexed as the dialogs name them.
    QGroupBox* SpecialFrame1 = nullptr;  // the condition frame
    QGroupBox* Frame2 = nullptr;         // "日期限定"
    platform::ControlArray<QLineEdit> TB1;
    platform::ControlArray<QComboBox> CB1;  // 1 year, 2 month; a dialog adds its own
    platform::ControlArray<QRadioButton> Option1;
    platform::ControlArray<QDateEdit> DTP1;  // 0 first, 1 last business date
    QProgressBar* PBar1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;
    platform::ControlArray<QPushButton> IB1;  // the "…" pickers, in the order added
    platform::ControlArray<QLabel> Label1;    // the boxes' labels

    // --- Building the conditions (in the dialog's constructor).
    // A row of the condition frame: the label and the box TB1(index). The
    // label's underlined letter moves the focus to the box (Ctrl + letter).
    QLineEdit* addBox(int index, const QString& label);
    // A box not shown (a picked code); read-only name boxes are addBox plus
    // setReadOnly.
    QLineEdit* addHiddenBox(int index);
    // A row of a label and any box (a date of a dialog without the period
    // options, added to DTP1 by the dialog); returns the label.
    QLabel* addField(const QString& label, QWidget* box);
    // A row with an editable combo box CB1(index) and its items.
    QComboBox* addCombo(int index, const QString& label, const QStringList& items);
    // A "…" button at the right end of a box's row; it runs pick.
    QPushButton* addPicker(QLineEdit* beside, std::function<void()> pick);
    // A note at the right end of a box's row, as wide as its text.
    QLabel* addNote(QLineEdit* beside, const QString& text);
    // A row of any other control (options of the report kind, a list);
    // height in twips, 0: the height the control needs in the skin shown.
    void addRow(QWidget* widget, int heightTwips);
    // A button of the dialog's own in ImageButton1 (a wizard's "下一步 >>"),
    // placed by the setup's button order; its caption's letter is a Ctrl key.
    QPushButton* addButton(int index, const QString& caption, std::function<void()> action);
    // Fills a year box with the account set's years (YY) and shows the
    // calendar year, listed or not. Load does it for CB1(1).
    void fillYears(QComboBox* box);
    // A panel at the left of the condition frame, as tall as it (a wizard's
    // list of steps); width in twips.
    void setSidePanel(QWidget* panel, int widthTwips);

    // The run of a preview for the snapshot, or nothing when the dialog
    // refuses it (having shown its own message).
    using RunFor = std::function<std::optional<prints::ReportRun>(const prints::ReportConditions&)>;
    void setRun(RunFor run) { run_ = std::move(run); }
    // Dialog-specific load steps (a kind combo's items), run after the frame's.
    void setLoadSteps(std::function<void()> steps) { loadSteps_ = std::move(steps); }

    // --- What the frame does.
    // Load, also the cancel button: years from YY, the calendar year and the
    // session's month, the boxes emptied, the default period option, the
    // dates today minus 30 days and today; the caption stays.
    void load();
    // Chooses a period option and enables its boxes.
    void choosePeriod(prints::DateMode mode);
    prints::DateMode chosenPeriod() const;
    // The boxes as they stand.
    prints::ReportConditions snapshot() const;
    // The preview button. True when the report reached its destination.
    bool preview(platform::report::Destination destination = platform::report::Destination::Preview,
                 const QString& pdfPath = QString());
    // True while a preview computes (the window takes no input then).
    bool isComputing() const { return computing_; }

    Session& session() { return session_; }
    db::Databases& databases() { return dbs_; }

    // The close box and Escape wait while a preview computes.
    void reject() override;

protected:
    void placeControls() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPeriodFrame();
    void layOut();
    int frameWidth() const;          // twips
    void showProgress(int value, int maximum);

    Session& session_;
    db::Databases& dbs_;
    ReportDialogSetup setup_;
    QDate today_;
    RunFor run_;
    std::function<void()> loadSteps_;
    bool computing_ = false;
    bool laidOut_ = false;
    QElapsedTimer painted_;  // the bar's last repaint in a preview

    struct Row {
        QLabel* label = nullptr;
        QWidget* box = nullptr;
        QPushButton* picker = nullptr;
        QLabel* note = nullptr;
        int heightTwips = 0;
    };
    int rowHeight(const Row& r) const;  // twips
    int conditionsHeight() const;       // twips, the rows and the date frame or bar
    bool designedHeight() const { return setup_.height > 0; }
    int spread_ = 0;  // twips added to each labelled row's pitch
    std::vector<Row> rows_;
    std::unique_ptr<prints::PeriodFrame> period_;
    int periodHeight_ = 0;  // twips
    int barRow_ = 0;        // of PBar1 in the period frame
    QWidget* sidePanel_ = nullptr;
    int sideWidth_ = 0;
};

}  // namespace vurn::reports
