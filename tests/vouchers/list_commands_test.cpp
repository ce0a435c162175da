// Every voucher list's menu item (and, where the navigator offers it, its
// navigator entry) opens its management list modally, once, and stores the
// mode in which the list opens vouchers. One login serves every item.
#include "list_command_fixture.h"
#include "platform/commands.h"
#include "support/test_support.h"
#include "vouchers/adjustment/FrmGTGL.h"
#include "vouchers/arrival/FrmDHGL.h"
#include "vouchers/opening/FrmBEIFGL.h"
#include "vouchers/purchasereturn/FrmTHDGL.h"
#include "vouchers/returntostock/FrmTKDGL.h"
#include "vouchers/scrap/FrmPFGL.h"
#include "vouchers/stockin/FrmRKGL.h"
#include "vouchers/stockout/FrmLLGL.h"
#include "vouchers/stocktake/FrmPYKGL.h"
#include "vouchers/transfer/FrmCKDGL.h"

#include <QDialog>

namespace vurn::vouchers {
namespace {

struct ListItem {
    const char* item;
    const QMetaObject* list;
    bool navigator;        // also run from the navigator
    const char* modeName;  // the mode value the command stores; nullptr: none checked
    const char* mode;
};

const ListItem kListItems[] = {
    {"WURKPD", &FrmRKGL::staticMetaObject, false, nullptr, nullptr},
    {"DHDJ", &FrmDHGL::staticMetaObject, false, "ArrivalListMode", "到货双击"},
    {"CKPD", &FrmLLGL::staticMetaObject, false, "StockOutListMode", "出库双击"},
    {"RKTH", &FrmTHDGL::staticMetaObject, false, nullptr, nullptr},
    {"LLTK", &FrmTKDGL::staticMetaObject, false, nullptr, nullptr},
    {"CKTK", &FrmCKDGL::staticMetaObject, true, "TransferListMode", "调库双击"},
    {"WZBF", &FrmPFGL::staticMetaObject, true, "ScrapListMode", "报废双击"},
    {"GTCL", &FrmGTGL::staticMetaObject, false, "AdjustmentListMode", "规调双击"},
    {"KCFIR", &FrmBEIFGL::staticMetaObject, false, nullptr, nullptr},
    {"WZPK", &FrmPYKGL::staticMetaObject, false, nullptr, nullptr},
    {"WZPY", &FrmPYKGL::staticMetaObject, false, nullptr, nullptr},
};

class VoucherListMenuTest : public test_rows::VoucherListCommandTest {};

TEST_F(VoucherListMenuTest, EveryListItemOpensItsListOnce) {
    for (const ListItem& c : kListItems) {
        std::vector<start::CommandSource> sources{start::CommandSource::Menu};
        if (c.navigator) sources.push_back(start::CommandSource::Navigator);
        for (const start::CommandSource source : sources) {
            SCOPED_TRACE(std::string(c.item) + (source == start::CommandSource::Menu ? " menu" : " navigator"));
            QStringList shown;
            dialogs.onModal([&](QDialog* d) {
                shown << QString::fromLatin1(d->metaObject()->className());
                return int(QDialog::Rejected);
            });
            EXPECT_EQ(window->runCommand(c.item, source), start::CommandOutcome::Done);
            EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.list->className())});
        }
        if (c.modeName) {
            EXPECT_EQ(ModeValue(QString::fromLatin1(c.modeName)), QString::fromUtf8(c.mode)) << c.item;
        }
    }
}

}  // namespace
}  // namespace vurn::vouchers
