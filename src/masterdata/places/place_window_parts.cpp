#include "masterdata/places/place_window_parts.h"
#include "common/list_fill.h"

#include "masterdata/master_list.h"
#include "masterdata/master_write.h"
#include "masterdata/places/place_records.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"

#include <QGroupBox>

namespace vurn::masterdata {

platform::ImageList placeListIcons() {
    return {platform::markIcon(platform::Mark::Done), platform::markIcon(platform::Mark::Disabled)};
}

platform::ListView* addPlaceList(QWidget* window, const QString& frameCaption, const QRect& frame, const QRect& list,
                                 common::ListKind kind) {
    auto* box = new QGroupBox(frameCaption, window);
    platform::placeTwips(box, frame.x(), frame.y(), frame.width(), frame.height());
    platform::ListView* lv = addMasterList(box, kind, placeListIcons());
    platform::placeTwips(lv, list.x(), list.y(), list.width(), list.height());
    return lv;
}

std::optional<bool> placeCodeTaken(QWidget* window, const db::Connection& common, PlaceTable table, const QString& code) {
    try {
        return placeCodeExists(common, table, code);
    } catch (const db::DbError& e) {
        platform::warning(window, e.userText());
        return std::nullopt;
    }
}

void addPlaceLegend(QWidget* window, platform::ControlArray<QLabel>& Label1, int left, int top, const QString& inUse,
                    const QString& disabled) {
    const platform::ImageList icons = placeListIcons();
    const QString texts[] = {inUse, disabled};
    for (int i = 0; i < 2; ++i) {
        auto* picture = new QLabel(window);
        picture->setObjectName(QStringLiteral("Image1_%1").arg(i));
        picture->setPixmap(icons.at(i + 1).pixmap(16, 16));
        platform::placeTwips(picture, left, top + i * 300, 240, 240);
        Label1.add(i, new QLabel(texts[i], window));
        platform::placeTwips(Label1(i), left + 270, top + 30 + i * 300, 1300, 240);
    }
}

void addListButtons(QWidget* window, platform::ControlArray<QPushButton>& ImageButton1, int left, int top, int step,
                    std::function<void(int)> clicked) {
    const char* const captions[] = {"&Q 退 出", "&D 停 用", "&E 修 改", "&A 增 加"};
    for (int i = 3; i >= 0; --i) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), window));
        platform::placeTwips(b, left, top + (3 - i) * step, 1155, 465);
        b->setAutoDefault(false);
    }
    ImageButton1.onClicked(std::move(clicked));
}

PlaceWrite writePlace(QWidget* window, const std::function<void()>& write, const QString& noRowText,
                      const QString& duplicateText) {
    try {
        write();
        return PlaceWrite::Done;
    } catch (const NoRowError&) {
        platform::information(window, noRowText);
        return PlaceWrite::NoRow;
    } catch (const CopyWriteError& e) {
        platform::warning(window, copyFailureText(e));
        return PlaceWrite::CopyFailed;
    } catch (const db::DbError& e) {
        if (!duplicateText.isEmpty() && e.kind() == db::DbError::Kind::DuplicateKey)
            platform::information(window, duplicateText);
        else
            platform::warning(window, e.userText());
        return PlaceWrite::Failed;
    }
}

QString placeRestoreHint() { return QStringLiteral("如果需要启用，请到[系统管理]中进行启用！"); }

}  // namespace vurn::masterdata
