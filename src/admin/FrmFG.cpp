/*
 * Lets the user pick one of the program's skins by looking at a sample dialog drawn in it. The
 * constructor builds one sample for each skin, all in the same place, and a bar with one tool per
 * skin; a click on a tool goes through clickSkin to showSkin, which makes one sample visible,
 * notes the skin's name in Text1 and marks the tool. The position in common::skinChoices() serves
 * as the id throughout. The window itself keeps the skin it was opened with.
 */
#include "admin/FrmFG.h"

#include "common/system_settings.h"
#include "platform/geometry.h"
#include "platform/shortcut_build.h"
#include "platform/skins.h"
#include "platform/text_boxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vurn::admin {
namespace {

using platform::placeTwips;

// The tool pictures under PICS/, by skin id.
const char* const kMainPictures[] = {"BM.GIF", "BWB.GIF",  "BEIF.gif", "LL.GIF",   "KC.GIF",    "TL.GIF",
                                     "MC.GIF", "D_CX6.GIF", "D_DH.GIF", "D_KC.GIF", "D_KCCK.GIF"};

// One and the same small dialog, drawn in the given skin. It is a dialog
// itself, so it wears the skin's window colour under the skin's text colours
// whatever skin the chooser wears.
QWidget* samplePreview(QWidget* parent, const QString& skinFile) {
    auto* sample = new QDialog(parent);
    sample->setWindowFlags(Qt::Widget);  // a dialog drawn inside the chooser, not a window of its own
    sample->setAutoFillBackground(true);
    // Set on the sample itself, where Qt gives it precedence over the style sheet inherited from
    // the chooser.
    sample->setStyleSheet(platform::skinStyleSheet(skinFile));
    auto* fill = new QVBoxLayout(sample);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* preview = new QGroupBox(QStringLiteral("示例窗口"), sample);
    fill->addWidget(preview);
    auto* label = new QLabel(QStringLiteral("物资名称(&M)："), preview);
    placeTwips(label, 180, 330, 1400, 255);
    auto* box = new QLineEdit(QStringLiteral("热轧带肋钢筋"), preview);
    placeTwips(box, 1620, 300, 2300, 285);
    label->setBuddy(box);
    auto* option = new QRadioButton(QStringLiteral("默认设置"), preview);
    placeTwips(option, 180, 780, 1700, 255);
    option->setChecked(true);
    auto* check = new QCheckBox(QStringLiteral("显示为零的行"), preview);
    placeTwips(check, 1980, 780, 2000, 255);
    auto* ok = new QPushButton(QStringLiteral("确 认"), preview);
    placeTwips(ok, 1500, 1650, 1155, 465);
    auto* quit = new QPushButton(QStringLiteral("退 出"), preview);
    placeTwips(quit, 2820, 1650, 1155, 465);
    // The sample is only for looking at, so its controls stay out of the tab order and take no
    // focus on a click.
    for (QWidget* w : std::initializer_list<QWidget*>{box, option, check, ok, quit}) w->setFocusPolicy(Qt::NoFocus);
    return sample;
}

}  // namespace

FrmFG::FrmFG(const QString& skinFile, Pictures pictures, QWidget* parent) : platform::WorkingWindow(parent) {
    setWindowTitle(QStringLiteral("界面风格选择"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    // Tall enough for all eleven tools in sight at once.
    setFixedTwipsSize(6285, 5520);
    applySkin(skinFile);

    Label1 = new QLabel(QStringLiteral("    系统为了满足不同用户对界面的风格喜好，故建立11种界面风格供用户选择！用户在满意的"
                                       "风格下单击“确认”即可选定。"),
                        this);
    Label1->setWordWrap(true);
    placeTwips(Label1, 120, 60, 6045, 600);

    ActiveBar = new platform::ShortcutBar(this);
    placeTwips(ActiveBar, 120, 690, 1635, 4710);

    const auto& skins = common::skinChoices();
    QList<platform::ShortcutToolSpec> tools;
    // The id links a skin's name, file, picture, tool and sample. kMainPictures is indexed with it
    // and has eleven entries, so a twelfth skin needs a twelfth picture.
    for (int id = 0; id < int(skins.size()); ++id) {
        // Outside the main program two pictures take turns: ids 0, 2 and 4 get BM.GIF, ids 1, 3
        // and 5 get BWB.GIF.
        const QString picture = pictures == Pictures::MainProgram ? QString::fromLatin1(kMainPictures[id])
                                                                  : QString::fromLatin1(id % 2 == 0 ? "BM.GIF" : "BWB.GIF");
        tools.push_back({id, skins[size_t(id)].name, picture});
        QWidget* preview = P1.add(id, samplePreview(this, skins[size_t(id)].file));
        placeTwips(preview, 1890, 720, 4185, 2295);
    }
    platform::buildShortcutBar(*ActiveBar, QStringLiteral("界面风格"), tools);
    // The click is passed on by caption, which is the skin's name as given to the tool above.
    // Captions and names must therefore stay equal, or clickSkin finds nothing.
    connect(ActiveBar, &platform::ShortcutBar::toolClicked, this, [this](const platform::ShortcutTool& tool) {
        clickSkin(tool.caption);
    });

    // Never shown: it holds the name of the chosen skin, and showSkin reads it back to mark the
    // tool.
    Text1 = new QLineEdit(this);
    Text1->hide();

    auto button = [this](int i, const QString& caption, int left) {
        auto* b = ImageButton1.add(i, new QPushButton(caption, this));
        placeTwips(b, left, 4980, 1035, 420);
        b->setAutoDefault(false);
        b->raise();
    };
    button(1, QStringLiteral("&Y 确 认"), 3960);
    button(0, QStringLiteral("&Q 退 出"), 5100);
    ImageButton1.onClicked([this](int i) {
        // Confirming only closes the dialog with the accepted result; the choice remains in Text1,
        // and no skin is applied here.
        if (i == 1) accept();
        else reject();
    });

    // The chooser always opens on the first skin.
    showSkin(0);
}

// Finds the first skin with exactly this name and shows it. An unknown name returns false and
// leaves the sample, the name and the mark as they were.
bool FrmFG::clickSkin(const QString& name) {
    const auto& skins = common::skinChoices();
    for (int id = 0; id < int(skins.size()); ++id) {
        if (skins[size_t(id)].name != name) continue;
        showSkin(id);
        return true;
    }
    return false;
}

void FrmFG::showSkin(int id) {
    // Visits all samples, so the one shown before is hidden in the same pass. The id must be a
    // valid index, as it is used on the skin list right after.
    for (int i = 0; i < int(common::skinChoices().size()); ++i) P1(i)->setVisible(i == id);
    Text1->setText(common::skinChoices()[size_t(id)].name);
    // Must follow the line that sets Text1, or the tool of the previous skin would be marked.
    ActiveBar->markTool(platform::boxText(Text1));
}

}  // namespace vurn::admin
