/*
 * Shows the account set's operation log in a list and offers refresh, clear and a query dialog.
 * The constructor builds the controls and loads the unfiltered log; after that the list is
 * refilled through fillList, called from the buttons here or by the query dialog with its own
 * conditions. The log is read from the database again at each fill, so no copy of the rows is kept
 * outside the list.
 */
#include "admin/FrmCZYLOG.h"

#include "admin/FrmCZYLOGCD.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/image_list.h"

namespace vurn::admin {

using platform::placeTwips;

FrmCZYLOG::FrmCZYLOG(Session& session, db::Databases& databases, QWidget* parent)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowTitle(QStringLiteral("操作日志"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(8400, 5040);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xEB, 0xEB, 0xEB));
    setPalette(palette);

    SpecialFrame1 = new QGroupBox(QStringLiteral("操作日志 [为了避免数据库过于庞大，操作日志将自动保持在100条以内]"), this);
    placeTwips(SpecialFrame1, 120, 60, 6720, 4860);
    LV1 = new platform::ListView(SpecialFrame1);
    placeTwips(LV1, 120, 300, 6480, 4440);
    LV1->addColumn(QStringLiteral("        日期和时间"), 2500);
    LV1->addColumn(QStringLiteral("    操作员"), 1440);
    LV1->addColumn(QStringLiteral("        操作项目"), 2200);
    LV1->setSmallIcons(platform::ImageList{platform::markIcon(platform::Mark::Item)});
    LV1->setSortOnColumnClick(true);

    const char* const captions[] = {"&Q 退 出", "&P 打 印", "&D 清 空", "&F 查 询", "&R 刷 新"};
    // Counting down creates the buttons from top to bottom: index 4 sits at 1560 and index 0 at
    // 1560 + 4 × 660 = 4200. The index, not the position, decides the action below.
    for (int i = 4; i >= 0; --i) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        placeTwips(b, 7005, 1560 + (4 - i) * 660, 1155, 465);
        b->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 0: reject(); break;
        // Print and query open the same dialog, because printing also needs its conditions.
        case 1:
        case 3: openQuery(); break;
        case 2: clear(); break;
        case 4: fillList(); break;
        default: break;
        }
    });

    applySkin(session_.SkinFile);
    fillList();
}

void FrmCZYLOG::fillList(const OperationLogFilter& filter) {
    // Cleared before the read, so that after an error no old rows stand in for the result.
    LV1->clearLines();
    std::vector<OperationLogRow> rows;
    try {
        rows = ReadOperationLog(dbs_.AccountSetDatabase, filter);
    } catch (const db::DbError& e) {
        showError(e.userText());
        return;
    }
    std::vector<platform::ListLine> lines;
    lines.reserve(rows.size());
    for (const OperationLogRow& r : rows) {
        platform::ListLine line;
        line.texts = {r.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), r.operatorName, r.action};
        line.icon = 1;
        lines.push_back(std::move(line));
    }
    LV1->appendLines(std::move(lines));
}

void FrmCZYLOG::clear() {
    if (platform::askYesNo(this, kClearLogQuestion)) {
        try {
            dbs_.AccountSetDatabase.exec(QStringLiteral("DELETE FROM DLOGO"));
        } catch (const db::DbError& e) {
            showError(e.userText());
        }
    }
    // Runs after a "no" and after a failed delete as well, so the list shows what the table really
    // holds. It passes no filter, so the conditions of an earlier query are dropped.
    fillList();
}

void FrmCZYLOG::openQuery() {
    // The dialog gets this window by reference and fills its list while still open; being a local
    // object, it is gone when this method returns.
    FrmCZYLOGCD dialog(session_, dbs_, *this, this);
    platform::showModal(&dialog);
}

}  // namespace vurn::admin
