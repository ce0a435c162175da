/*
 * Builds the keyword window its subclasses share and runs the refilling of its list. A search
 * splits the box's text into keys, has the subclass's searchQuery make a statement of them and
 * passes that to refill, which gets the lines from the subclass's readLines. The constructor gives
 * LV1 neither columns nor a place; the subclass's constructor has to add both.
 */
#include "masterdata/pickers/keyword_picker.h"

#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

namespace vurn::masterdata {

using platform::placeTwips;

KeywordPicker::KeywordPicker(Session& session, db::Databases& databases, QWidget* parent, int width, int height,
                             const QString& hint)
    : platform::WorkingWindow(parent), session_(session), dbs_(databases) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(width, height);

    Label1.add(1, new QLabel(hint, this));
    placeTwips(Label1(1), 120, 60, width - 240, 255);
    Label1.add(0, new QLabel(QStringLiteral("查询关键字(&K)："), this));
    placeTwips(Label1(0), 120, 420, 1560, 255);
    TB1 = new QLineEdit(this);
    TB1->setObjectName(QStringLiteral("TB1"));
    // Three buttons 1035 twips apart end 120 short of the right edge; the box fills what is left.
    // A width of 8025 gives buttonsLeft 4800 and a box 3000 wide.
    const int buttonsLeft = width - 120 - 3 * 1035;
    placeTwips(TB1, 1680, 390, buttonsLeft - 1680 - 120, 300);
    Label1(0)->setBuddy(TB1);

    const char* const captions[] = {"&Y 选 择", "&F 查 询", "&Q 退 出"};
    const int order[] = {1, 0, 2};  // search, choose, quit from the left
    for (int k = 0; k < 3; ++k) {
        const int i = order[k];
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(captions[i]), this));
        placeTwips(b, buttonsLeft + k * 1035, 330, 975, 405);
        // Enter in the keyword box must only search; an auto-default button would be clicked by it
        // as well.
        b->setAutoDefault(false);
    }
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 0: choose(); break;
        case 1: search(); break;
        case 2: reject(); break;
        default: break;
        }
    });
    connect(TB1, &QLineEdit::returnPressed, this, &KeywordPicker::search);
    keys().bindFocus(u'K', TB1);

    LV1 = new platform::ListView(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setSortOnColumnClick(true);

    applySkin(session_.SkinFile);
}

void KeywordPicker::search() {
    const QString box = platform::boxText(TB1);
    const std::optional<SearchKeys> keys = splitSearchKeys(box);
    if (keys) TB1->setText(withKeySeparator(box));  // shown while the search runs
    refill(searchQuery(keys));
    TB1->clear();
}

bool KeywordPicker::refill(const common::BoundQuery& query) {
    std::vector<platform::ListLine> lines;
    try {
        // The lines are read in full before the list is cleared, which is what keeps the old ones
        // when the read throws.
        lines = readLines(query);
    } catch (const db::DbError& e) {
        platform::plain(this, e.userText());
        return false;
    }
    LV1->clearLines();
    LV1->appendLines(std::move(lines));
    return true;
}

}  // namespace vurn::masterdata
