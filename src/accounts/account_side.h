#pragma once
// Payables and receivables keep one design for two kinds of partner: what the
// business owes its suppliers and what requisitioning units owe it. Every
// window exists once and takes its side as data: the tables and columns, the
// lists and pickers it uses, and the texts it shows.

#include "base/session.h"
#include "common/list_kind.h"
#include "db/databases.h"
#include "db/document_kinds.h"
#include "masterdata/pickers/partner_balances.h"
#include "masterdata/pickers/pickers.h"
#include "masterdata/places/place_pickers.h"

#include <QString>

#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace vurn::platform {
class WorkingWindow;
}

namespace vurn::accounts {

class InstalmentEntryWindow;
class InstalmentList;
class OpeningEntryWindow;
class OpeningList;

using db::PartnerSide;

struct AccountSide {
    PartnerSide side = PartnerSide::Supplier;
    db::DocumentKind openingKind = db::DocumentKind::OpeningPayable;         // GYSYF / LLDWYF
    db::DocumentKind instalmentKind = db::DocumentKind::SupplierInstalment;  // GYSFK / LLDWFK
    common::ListKind openingList = common::ListKind::OpeningPayable;
    common::ListKind instalmentList = common::ListKind::SupplierPayment;
    // The side's partner picker, as the opening entry, the instalment entry
    // and the instalment query call it.
    using PickPartner = std::optional<masterdata::PickedPartner> (*)(QWidget* parent, Session& session,
                                                                     db::Databases& databases);
    PickPartner pickOpeningPartner = nullptr;
    PickPartner pickInstalmentPartner = nullptr;
    PickPartner pickQueryPartner = nullptr;
    // The side's own windows, which the shared lists open.
    std::unique_ptr<platform::WorkingWindow> (*openingQuery)(Session&, db::Databases&, OpeningList& list) = nullptr;
    std::unique_ptr<OpeningEntryWindow> (*openingEntry)(Session&, db::Databases&, OpeningList* list) = nullptr;
    std::unique_ptr<QDialog> (*report)(Session&, db::Databases&, QWidget* parent) = nullptr;
    std::unique_ptr<platform::WorkingWindow> (*instalmentQuery)(Session&, db::Databases&, InstalmentList& list) = nullptr;
    std::unique_ptr<InstalmentEntryWindow> (*instalmentEntry)(Session&, db::Databases&, InstalmentList* list) = nullptr;
    masterdata::PaymentKindRequest kindInstalment = masterdata::PaymentKindRequest::SupplierInstalment;
    masterdata::PaymentKindRequest kindQuery = masterdata::PaymentKindRequest::SupplierInstalmentQuery;

    // Opening list.
    QString openingListCaption;
    QString openingListFrame;
    QString openingDeleteQuestion;
    QString openingAuditQuestion;
    QString openingCancelAuditQuestion;
    QString reportName;  // caption of the payment or receipt report the print button opens
    // Opening entry.
    QString openingEntryCaption;
    QString openingEntryFrame;
    QString openingNameLabel;
    QString openingAmountLabel;
    QString openingZeroHint;
    QString saveQuestionStart;  // "您确认要将供方名称为 ["
    QString saveQuestionEnd;    // "] 的应付款项进行保存吗？"
    QString changeQuestionEnd;  // "] 的应付款项进行修改保存吗？"
    QString noPartner;
    QString noAmount;
    QString secondEntryEnd;
    QString deleteOnlyBrowsing;
    QString deleteAudited;
    QString changeAudited;
    // Instalment list.
    QString instalmentListCaption;
    QString instalmentListFrame;
    // Instalment entry.
    QString instalmentEntryCaption;
    QString instalmentEntryFrame;
    QString instalmentNameLabel;  // also the query dialog's partner label
    QString totalLabel;
    QString paidLabel;
    QString outstandingLabel;
    QString thisAmountLabel;
    QString instalmentZeroHint;
    QString choosePartner;
    QString chooseKind;
    QString overBound;
    // Instalment query.
    QString instalmentQueryCaption;

    bool supplier() const { return side == PartnerSide::Supplier; }
    QString openingTable() const;
    QString instalmentTable() const;
    QString partnerColumn() const;  // GYSBH / LBH
};

const AccountSide& accountSide(PartnerSide side);

using masterdata::noBalanceText;

// The entry windows' states, shown in their state labels.
inline const QString kAddState = QStringLiteral("[增加状态]");
inline const QString kChangeState = QStringLiteral("[修改状态]");
inline const QString kBrowseState = QStringLiteral("[浏览状态]");

}  // namespace vurn::accounts
