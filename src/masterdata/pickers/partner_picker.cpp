#include "masterdata/pickers/partner_picker.h"
#include "common/list_fill.h"

#include "platform/geometry.h"
#include "platform/image_list.h"

#include <QMouseEvent>

namespace vurn::masterdata {

PartnerPicker::PartnerPicker(Session& session, db::Databases& databases, PartnerSide side, const PartnerMode& mode,
                             QWidget* parent, int width, int height, const QString& caption, const QString& hint)
    : KeywordPicker(session, databases, parent, width, height, hint), side_(side), mode_(mode) {
    setWindowTitle(caption);
    platform::placeTwips(LV1, 120, 870, 7605, 3285);
    LV1->setSmallIcons(platform::ImageList{platform::markIcon(platform::Mark::Item)});
    common::layOutList(*LV1, side == PartnerSide::Supplier ? common::ListKind::SupplierPick
                                                           : common::ListKind::UnitPick);
    // A double-click anywhere on the list chooses, on a row or not.
    LV1->viewport()->installEventFilter(this);
    refill(partnerLoadQuery(side_, mode_.topLevelToo));
}

bool PartnerPicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LV1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The row under the pointer is the one chosen, as its first click selected it.
        if (const int line = LV1->lineAt(static_cast<QMouseEvent*>(event)->position().toPoint())) LV1->selectLine(line);
        choose();
        return true;
    }
    return KeywordPicker::eventFilter(watched, event);
}

common::BoundQuery PartnerPicker::searchQuery(const std::optional<SearchKeys>& keys) const {
    return partnerSearchQuery(side_, dbs_.CommonDatabase.engine(), keys);
}

std::vector<platform::ListLine> PartnerPicker::readLines(const common::BoundQuery& query) const {
    return common::readListLines(
        side_ == PartnerSide::Supplier ? common::ListKind::SupplierPick : common::ListKind::UnitPick, dbs_, query);
}

void PartnerPicker::choose() {
    const int line = LV1->selectedLine();
    if (line == 0) {
        reject();
        return;
    }
    PickedPartner p = pickedPartner(mode_, LV1->text(line, 0), LV1->text(line, 1), LV1->text(line, 2));
    if (mode_.balance) {
        // Every figure first: a balance that cannot be worked out is said and
        // nothing is taken, so the instalment window never shows a code
        // beside stale amounts.
        p.balance = outstandingBalance(dbs_.AccountSetDatabase, side_, LV1->text(line, 0));
        if (!p.balance) {
            showError(noBalanceText(LV1->text(line, 1)));
            return;
        }
    }
    picked_ = std::move(p);
    accept();
}

}  // namespace vurn::masterdata
