/*
 * Shows the rows of a query in a grid, with a status line that says whether the list is complete.
 * Callers set the columns, append rows from their sources and may change the caption. Appending, a
 * new caption and the grid model's own signals all lead to refreshStatus(), which derives title
 * and status text from the rows, so the two cannot disagree.
 */
#include "queries/FrmWZCXJG.h"

#include "common/entry_grid.h"
#include "platform/geometry.h"
#include "queries/query_result.h"

#include <QGroupBox>
#include <QLabel>

namespace vurn::queries {

using platform::placeTwips;

FrmWZCXJG::FrmWZCXJG(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases), caption_(QStringLiteral("物资查询结果")) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(10755, 6810);

    auto* frame = new QGroupBox(this);
    placeTwips(frame, 60, 30, 10635, 6720);
    MFG1 = new platform::ResultGrid(frame);
    MFG1->setObjectName(QStringLiteral("MFG1"));
    placeTwips(MFG1, 150, 150, 10335, 5745);
    const common::GridColours colours = common::gridColours(session_);
    MFG1->rows().setRowColours({colours.colour[0], colours.colour[1], colours.colour[2]});

    status_ = new QLabel(frame);
    status_->setObjectName(QStringLiteral("Status"));
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    placeTwips(status_, 150, 6000, 7725, 600);

    const char* const captions[] = {"&Q 退 出", "结果打印"};
    for (int i = 0; i < 2; ++i) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), frame));
        // Buttons run from right to left: quit at 9330, print at 9330 - 1275 = 8055, which leaves
        // a gap of 120 between them.
        placeTwips(b, 9330 - i * 1275, 6060, 1155, 465);
        b->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) {
        if (i == 0) reject();
        else printResult();
    });

    // Callers also reach the rows directly through MFG1, for example to set columns; these signals
    // keep the count right in that case too.
    connect(&MFG1->rows(), &QAbstractItemModel::modelReset, this, [this] { refreshStatus(); });
    connect(&MFG1->rows(), &QAbstractItemModel::rowsInserted, this, [this] { refreshStatus(); });
    applySkin(session_.SkinFile);
    refreshStatus();
}

void FrmWZCXJG::setCaption(const QString& caption) {
    caption_ = caption;
    refreshStatus();
}

platform::ResultFill FrmWZCXJG::appendRows(const db::Connection& c, const std::vector<platform::ResultSource>& sources) {
    const platform::ResultFill f = MFG1->rows().append(c, sources);
    // Needed besides the signals: a source that fails before its first row inserts nothing, yet
    // the status must turn to incomplete.
    refreshStatus();
    return f;
}

bool FrmWZCXJG::printResult(platform::report::Destination d, const QString& pdfPath) {
    return PrintQueryResult(this, session_, dbs_, MFG1->rows(), d, pdfPath);
}

QString FrmWZCXJG::statusText() const { return status_->text(); }

void FrmWZCXJG::placeControls() { refreshStatus(); }

// If reading stops after 37 rows, the title gets the "incomplete" suffix and the status gives 37
// and the reason in red. A later complete result takes the other branch, which also removes the
// colour.
void FrmWZCXJG::refreshStatus() {
    const platform::ResultRows& rows = MFG1->rows();
    if (rows.isComplete()) {
        setWindowTitle(caption_);
        status_->setText(QStringLiteral("共 %1 行").arg(rows.rowCount()));
        status_->setStyleSheet(QString());
    } else {
        setWindowTitle(caption_ + QStringLiteral("（结果不完整）"));
        // The reason is put in last, so a "%1" inside an error text is not mistaken for a
        // placeholder.
        status_->setText(QStringLiteral("查询中途出错，只列出了出错前读到的 %1 行。原因：%2")
                             .arg(rows.rowCount())
                             .arg(rows.incompleteReason()));
        status_->setStyleSheet(QStringLiteral("color: #c00000;"));
    }
    // The label has a fixed height, so a long reason may be cut off there; the tooltip carries the
    // whole text.
    status_->setToolTip(status_->text());
}

// Lays out the general query columns. The payment detail query sets its own columns instead and
// does not need this.
void InitQueryResultGrid(FrmWZCXJG& window) { window.MFG1->rows().setColumns(queryResultColumns()); }

}  // namespace vurn::queries
