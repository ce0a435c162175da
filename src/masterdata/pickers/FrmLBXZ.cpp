/*
 * Shows the category tree and returns one node of it. Once the constructor has built the controls
 * and loaded the tree, a double-click and the confirm button both go to choose, which turns the
 * selected node's key into a code and its caption into a name. A node with a code sets picked_ and
 * accepts; one without rejects and leaves picked_ alone, as quitting does.
 */
#include "masterdata/pickers/FrmLBXZ.h"

#include "masterdata/category_tree.h"
#include "masterdata/pickers/picker_tree.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/image_list.h"


namespace vurn::masterdata {

using platform::placeTwips;

FrmLBXZ::FrmLBXZ(Session& session, db::Databases& databases, CategoryRequest, QWidget* parent)
    : platform::WorkingWindow(parent) {
    // Every request takes the same two values; the opener writes its own boxes.
    setWindowTitle(QStringLiteral("选择物资类别"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(4170, 4410);
    move(platform::twips(5970), platform::twips(2160));

    SpecialFrame1 = new QGroupBox(QStringLiteral("选择物资类别"), this);
    placeTwips(SpecialFrame1, 120, 60, 3945, 3675);
    TV1 = new platform::TreeView(SpecialFrame1);
    TV1->setObjectName(QStringLiteral("TV1"));
    TV1->setImages(platform::ImageList{platform::markIcon(platform::Mark::Folder),
                                       platform::markIcon(platform::Mark::OpenFolder)});
    placeTwips(TV1, 120, 240, 3705, 3375);
    connect(TV1, &QTreeWidget::itemDoubleClicked, this, [this] { choose(); });

    auto button = [this](int i, const char* caption, int left) {
        auto* b = ImageButton1.add(i, new QPushButton(QString::fromUtf8(caption), this));
        placeTwips(b, left, 3840, 1155, 405);
        // Keeps Enter, pressed elsewhere in the dialog, from clicking one of these buttons.
        b->setAutoDefault(false);
    };
    button(1, "&Y 确 认", 1500);
    button(0, "&Q 退 出", 2820);
    ImageButton1.onClicked([this](int i) {
        if (i == 1) choose();
        else reject();
    });

    applySkin(session.SkinFile);
    loadPickerTree(this, *TV1, databases);
}

void FrmLBXZ::choose() {
    const QString key = TV1->selectedKey();
    const QString code = categoryCodeOfKey(key);
    if (!code.isEmpty()) {
        // The caption is "<local code> <name>": the name is all after the first blank.
        const QString caption = TV1->selectedText();
        // Only the first blank divides: "02 Steel pipe" has it at 2, so the name is "Steel pipe"
        // with its own blank kept. A caption without a blank gives an empty name.
        const qsizetype blank = caption.indexOf(u' ');
        picked_ = PickedCategory{code, blank < 0 ? QString() : caption.mid(blank + 1)};
        accept();
        return;
    }
    reject();
}

}  // namespace vurn::masterdata
