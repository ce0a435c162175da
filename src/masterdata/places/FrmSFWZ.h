#pragma once
// The disabled-records window: for one kind at a time (materials, payment
// kinds, units, warehouses, suppliers) the records of the common database
// that are disabled, to be checked and restored or deleted in both
// databases. A record that vouchers, stock, plans or payables of any
// registered account set still use is not deleted.

#include "base/session.h"
#include "db/databases.h"
#include "masterdata/places/place_records.h"
#include "masterdata/places/place_window_parts.h"
#include "platform/control_array.h"
#include "platform/list_view.h"
#include "platform/shortcut_bar.h"
#include "platform/working_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include <array>

namespace vurn::masterdata {

class FrmSFWZ : public platform::WorkingWindow {
    Q_OBJECT
public:
    FrmSFWZ(Session& session, db::Databases& databases, QWidget* parent = nullptr);

    // A click on a tool of the bar by its caption ("物资信息", "付款形式",
    // "领料单位", "仓库信息", "供方信息"); other captions do nothing.
    void showKind(const QString& caption);
    // The kind whose frame shows.
    DisabledKind visibleKind() const;
    platform::ListView* list(DisabledKind kind) const { return lists_[size_t(kind)]; }
    QGroupBox* frame(DisabledKind kind) const { return frames_[size_t(kind)]; }

    // Refills one kind's list; false (after its message) on failure.
    bool fill(DisabledKind kind);
    void selectAll();
    void restore();
    void remove();

    platform::ShortcutBar* ActiveBar = nullptr;
    QCheckBox* Check1 = nullptr;
    platform::ControlArray<QPushButton> ImageButton1;  // 0 退出, 1 删除, 2 还原

private:
    // After a restore or delete that reached the common database.
    void finish(DisabledKind kind, PlaceWrite w);
    // Names the checked records another workstation restored or deleted meanwhile.
    void tellChangedElsewhere(DisabledKind kind, const QString& done, const QStringList& labels,
                              const std::vector<size_t>& changed);
    std::vector<DisabledRecord> checkedRecords(DisabledKind kind, QStringList* labels = nullptr) const;

    Session& session_;
    db::Databases& dbs_;
    std::array<QGroupBox*, 5> frames_{};
    std::array<platform::ListView*, 5> lists_{};
};

}  // namespace vurn::masterdata
