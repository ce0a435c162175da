#pragma once
// The supplier picker and the unit picker are one dialog over two tables:
// the enabled partners with a keyword search, and a choice by double-click
// or the choose button that returns the row as the request's window takes
// it, with the partner's balance for a new instalment.

#include "masterdata/pickers/keyword_picker.h"
#include "masterdata/pickers/partner_modes.h"

#include <optional>

namespace vurn::masterdata {

class PartnerPicker : public KeywordPicker {
    Q_OBJECT
public:
    // The chosen partner; nothing until a choice closed the window.
    const std::optional<PickedPartner>& picked() const { return picked_; }

    // Choose: the selected row as the mode takes it. No row selected closes
    // the window with nothing. When the balance of a new instalment cannot be
    // computed the window stays open and nothing is returned.
    void choose() override;

protected:
    // Loading happens here: the list of the mode's partners in code order.
    PartnerPicker(Session& session, db::Databases& databases, PartnerSide side, const PartnerMode& mode,
                  QWidget* parent, int width, int height, const QString& caption, const QString& hint);

    common::BoundQuery searchQuery(const std::optional<SearchKeys>& keys) const override;
    std::vector<platform::ListLine> readLines(const common::BoundQuery& query) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PartnerSide side_;
    const PartnerMode& mode_;
    std::optional<PickedPartner> picked_;
};

}  // namespace vurn::masterdata
