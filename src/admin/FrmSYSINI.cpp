/*
 * Shows the system settings, lets the user change them and hands the result to the write_ function
 * it was given. The option handlers are connected before load runs, because load selects options
 * and then puts the stored values over what the handlers have set. The choosers for folder, colour
 * and skin change only the window, with colours_ holding the colours behind the three boxes.
 * Nothing is stored until save or restore has been confirmed; both go through write, which closes
 * the window on success.
 */
#include "admin/FrmSYSINI.h"

#include "admin/FrmFG.h"
#include "base/program_folder.h"
#include "db/connection.h"
#include "platform/dialogs.h"
#include "platform/geometry.h"
#include "platform/text_boxes.h"

#include <QButtonGroup>
#include <QDir>
#include <QEvent>

namespace vurn::admin {
namespace {

using platform::placeTwips;

QLabel* settingsLabel(QWidget* parent, const QString& text, int left, int top, int width, int height, bool wrap = false) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(wrap);
    placeTwips(l, left, top, width, height);
    return l;
}

QRadioButton* settingsOption(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* b = new QRadioButton(text, parent);
    placeTwips(b, left, top, width, 255);
    return b;
}

// A folder as stored: its path with exactly one separator at the end.
QString folderWithSeparator(const QString& folder) {
    // On Windows "D:/Backup" and "D:\Backup\" both come out as "D:\Backup\".
    QString path = QDir::toNativeSeparators(folder);
    if (!path.endsWith(QDir::separator())) path += QDir::separator();
    return path;
}

}  // namespace

// skinFile_ keeps the skin the window was opened with. A newly chosen skin goes into Text1 only,
// so neither this window nor the chooser changes its look before the settings are stored.
FrmSYSINI::FrmSYSINI(const common::SystemSettings& loaded, Role role, Writer write, QWidget* parent)
    : platform::WorkingWindow(parent), role_(role), write_(std::move(write)), skinFile_(loaded.skinFile) {
    setWindowTitle(QStringLiteral("系统基本参数"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedTwipsSize(7200, 6780);
    // The main program wears its skin from the start; Vurnset puts it on last.
    if (role_ == Role::MainProgram) applySkin(skinFile_);

    SpecialFrame1 = new QGroupBox(QStringLiteral("基本系统参数"), this);
    placeTwips(SpecialFrame1, 120, 60, 6960, 6000);

    Label1.add(0, settingsLabel(SpecialFrame1, QStringLiteral("数据备份的路径："), 240, 300, 2400, 255));
    Frame1 = new QGroupBox(SpecialFrame1);
    placeTwips(Frame1, 240, 600, 6480, 1050);
    Option2.add(0, settingsOption(Frame1, QStringLiteral("默认路径"), 120, 240, 1300));
    TB1.add(0, new QLineEdit(Frame1));
    placeTwips(TB1(0), 1500, 210, 4800, 285);
    // The path is shown, not typed: the option handlers and load fill this box.
    TB1(0)->setReadOnly(true);
    Option2.add(1, settingsOption(Frame1, QStringLiteral("自定义"), 120, 630, 1300));
    Dir1 = new QLineEdit(QDir::toNativeSeparators(ProgramFolder()), Frame1);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setReadOnly(true);
    placeTwips(Dir1, 1500, 600, 4320, 285);
    IB2 = new QPushButton(QStringLiteral("…"), Frame1);
    IB2->setObjectName(QStringLiteral("IB2"));
    IB2->setAutoDefault(false);
    placeTwips(IB2, 5880, 600, 420, 285);
    // Each pair of options has a group of its own, so selecting one clears its partner and leaves
    // the other pairs alone.
    auto* folderGroup = new QButtonGroup(this);
    folderGroup->addButton(Option2(0), 0);
    folderGroup->addButton(Option2(1), 1);

    Label1.add(1, settingsLabel(SpecialFrame1, QStringLiteral("报表数据为零的选择："), 240, 1770, 2600, 255));
    Label1.add(2, settingsLabel(SpecialFrame1,
                        QStringLiteral("    如果由于数据过多，或是没有业务造成报表的所有数值都为“0”，这样有可能造成纸张的浪费，"
                                       "如果将同一行表格同时为“0”的数据隐藏。会起到节约的目的，您是否同意将一行同时为“0”的数据不显示？"),
                        240, 2070, 6480, 1050, true));
    Option1.add(0, settingsOption(SpecialFrame1, QStringLiteral("同意，隐藏不显示"), 240, 3180, 2800));
    Option1.add(1, settingsOption(SpecialFrame1, QStringLiteral("不同意，需要显示"), 3240, 3180, 2800));
    auto* zeroGroup = new QButtonGroup(this);
    zeroGroup->addButton(Option1(0), 0);
    zeroGroup->addButton(Option1(1), 1);

    Label1.add(3, settingsLabel(SpecialFrame1, QStringLiteral("部分表格背景颜色选择："), 240, 3570, 2800, 255));
    Label1.add(4, settingsLabel(SpecialFrame1,
                        QStringLiteral("    为了方便清晰的查看查询部分的表格内容，系统用三种不同颜色加以区分，用户可以根据个人"
                                       "不同的喜好进行设置。（对颜色进行双击进行选择）"),
                        240, 3870, 6480, 750, true));
    Frame2 = new QGroupBox(SpecialFrame1);
    placeTwips(Frame2, 240, 4620, 6480, 600);
    Option3.add(0, settingsOption(Frame2, QStringLiteral("默认颜色设置"), 120, 240, 1900));
    Option3.add(1, settingsOption(Frame2, QStringLiteral("自定义设置"), 2100, 240, 1800));
    auto* colourGroup = new QButtonGroup(this);
    colourGroup->addButton(Option3(0), 0);
    colourGroup->addButton(Option3(1), 1);
    // The colour boxes count from 1 to 3, like colours_, and stand at 4080, 4860 and 5640 twips.
    for (int i = 1; i <= 3; ++i) {
        auto* box = TB2.add(i, new QLineEdit(Frame2));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        placeTwips(box, 4080 + (i - 1) * 780, 210, 600, 285);
        // QLineEdit has no signal for a double click, so the window watches the boxes' events in
        // eventFilter.
        box->installEventFilter(this);
    }

    Label1.add(5, settingsLabel(SpecialFrame1, QStringLiteral("系统界面风格设定："), 240, 5370, 2400, 255));
    Text1 = new QLineEdit(SpecialFrame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEnabled(false);
    placeTwips(Text1, 2700, 5340, 3300, 285);
    IB1 = new QPushButton(QStringLiteral("…"), SpecialFrame1);
    IB1->setObjectName(QStringLiteral("IB1"));
    IB1->setAutoDefault(false);
    placeTwips(IB1, 6060, 5340, 420, 285);

    // Carried through the row unchanged: nothing acts on them.
    Check1.add(0, new QCheckBox(QStringLiteral("开机自动运行"), SpecialFrame1));
    Check1(0)->setEnabled(false);
    Check1.add(1, new QCheckBox(QStringLiteral("自动设置屏幕分辨率（适用Win9X系列）"), SpecialFrame1));
    for (int i = 0; i < 2; ++i) Check1(i)->hide();

    auto button = [this](int i, const QString& caption, int left) {
        auto* b = ImageButton1.add(i, new QPushButton(caption, this));
        placeTwips(b, left, 6180, 1155, 465);
        b->setAutoDefault(false);
    };
    button(2, QStringLiteral("还原默认"), 120);
    button(1, QStringLiteral("&S 保 存"), 4620);
    button(0, QStringLiteral("&Q 退 出"), 5925);
    ImageButton1.onClicked([this](int i) {
        switch (i) {
        case 0: reject(); break;
        case 1: save(); break;
        case 2: restore(); break;
        default: break;
        }
    });
    // "还原默认" has no key; Vurnset's window has none at all.
    keys().block(u'R');
    if (role_ == Role::SettingsTool) keys().setEnabled(false);

    // Selecting an option runs its handler, whether the user or the load selects it.
    connect(Option2(0), &QRadioButton::toggled, this, [this](bool on) {
        // Selecting one option also sends toggled(false) to its partner; only the one switched on
        // may act.
        if (!on) return;
        TB1(0)->setText(common::DefaultBackupPath());
        Dir1->setEnabled(false);
        IB2->setEnabled(false);
    });
    connect(Option2(1), &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        // This box shows the default folder only; a folder of the user's own stands in Dir1.
        TB1(0)->clear();
        Dir1->setEnabled(true);
        IB2->setEnabled(true);
    });
    connect(Option3(0), &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        // The colours stay in the boxes, but valuesToSave takes the defaults while this option is
        // selected.
        for (int i = 1; i <= 3; ++i) TB2(i)->setEnabled(false);
    });
    connect(Option3(1), &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        // Choosing the custom option starts from the default colours each time, so going to the
        // default option and back drops colours picked before. load relies on this as well and
        // sets the stored colours afterwards.
        const common::SystemSettings defaults = common::DefaultSystemSettings();
        const QString texts[] = {defaults.gridColor1, defaults.gridColor2, defaults.gridColor3};
        for (int i = 1; i <= 3; ++i) {
            TB2(i)->setEnabled(true);
            // The result is used without a test, so each default colour must be a text that
            // settingColour can read.
            setColour(i, *common::settingColour(texts[i - 1]));
        }
    });
    connect(IB2, &QPushButton::clicked, this, &FrmSYSINI::chooseFolder);
    connect(IB1, &QPushButton::clicked, this, &FrmSYSINI::chooseSkin);

    // The design state: default folder, zero rows hidden, default colours.
    {
        // Gives the boxes their colours before load: with the default option selected, neither its
        // handler nor load sets one.
        const common::SystemSettings defaults = common::DefaultSystemSettings();
        setColour(1, *common::settingColour(defaults.gridColor1));
        setColour(2, *common::settingColour(defaults.gridColor2));
        setColour(3, *common::settingColour(defaults.gridColor3));
    }
    load(loaded);
    if (role_ == Role::SettingsTool) applySkin(skinFile_);
}

void FrmSYSINI::load(const common::SystemSettings& s) {
    if (s.customBackupPath) {
        Option2(1)->setChecked(true);
        // Set apart from the option, whose handler only enables the box and leaves its text alone.
        Dir1->setText(QDir::toNativeSeparators(s.backupPath));
    } else {
        Option2(0)->setChecked(true);
        Dir1->setEnabled(false);
        IB2->setEnabled(false);
        // Must come after the option is selected, because its handler has just put the computed
        // default into the box. The stored path is what the user sees, while valuesToSave computes
        // the default again.
        TB1(0)->setText(s.backupPath);
    }
    (s.showZeroRows ? Option1(1) : Option1(0))->setChecked(true);
    if (s.customColors) {
        Option3(1)->setChecked(true);
        // A stored text that is no readable colour is passed over, and the box keeps the default
        // that the option's handler has just set.
        const QString texts[] = {s.gridColor1, s.gridColor2, s.gridColor3};
        for (int i = 1; i <= 3; ++i)
            if (const std::optional<QColor> c = common::settingColour(texts[i - 1])) setColour(i, *c);
    } else {
        Option3(0)->setChecked(true);
        for (int i = 1; i <= 3; ++i) TB2(i)->setEnabled(false);
    }
    Check1(0)->setChecked(s.autoStart);
    Check1(1)->setChecked(s.autoResolution);
    // The box holds the skin's name, not its file; valuesToSave turns the name back with
    // skinFileOfName.
    Text1->setText(common::skinNameOfFile(s.skinFile));
}

// box is the index of TB2, 1 to 3, and is not checked.
QColor FrmSYSINI::colour(int box) const { return colours_[box]; }

void FrmSYSINI::setColour(int box, const QColor& c) {
    // The value kept here is the one saved; the style below only displays it, with name() giving
    // red, for example, as "#ff0000".
    colours_[box] = c;
    // The box's own style, so no skin paints over the colour.
    TB2(box)->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }").arg(c.name()));
}

bool FrmSYSINI::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 1; i <= 3; ++i) {
            // Compares objects, so a double click on something else falls through to the base
            // class. For a colour box the event ends here, even if no colour is chosen in the end.
            if (watched != TB2(i)) continue;
            chooseColour(i);
            return true;
        }
    }
    return platform::WorkingWindow::eventFilter(watched, event);
}

void FrmSYSINI::chooseColour(int box) {
    // The boxes are disabled under the default colours, and a double click then does nothing.
    if (!TB2(box)->isEnabled()) return;
    // The dialog opens on the colour picked last in any of the three boxes, not on this box's own,
    // and on white before the first pick.
    const QColor chosen = platform::dialogs().chooseColor(this, dialogColour_.isValid() ? dialogColour_ : Qt::white);
    // An invalid colour means that nothing was picked; the box and the starting colour for the
    // next time stay as they were.
    if (!chosen.isValid()) return;
    dialogColour_ = chosen;
    setColour(box, chosen);
}

void FrmSYSINI::chooseFolder() {
    const QString folder =
        platform::dialogs().chooseExistingFolder(this, QStringLiteral("数据备份的路径："), platform::boxText(Dir1));
    // An empty answer keeps the folder already shown. The closing separator is added only when the
    // values are collected.
    if (!folder.isEmpty()) Dir1->setText(QDir::toNativeSeparators(folder));
}

void FrmSYSINI::chooseSkin() {
    FrmFG chooser(skinFile_,
                  role_ == Role::MainProgram ? FrmFG::Pictures::MainProgram : FrmFG::Pictures::SettingsTool, this);
    // Only a confirmed choice reaches the box, as a name; leaving the chooser in another way keeps
    // the old one.
    if (platform::showModal(&chooser) == QDialog::Accepted) Text1->setText(chooser.choice());
}

// Collects the row from the controls without changing them, so after a failed write it can be
// called again with the same result.
common::SystemSettings FrmSYSINI::valuesToSave() const {
    common::SystemSettings s;
    s.customBackupPath = !Option2(0)->isChecked();
    // The default folder is computed anew: a program that moved stores its new one.
    s.backupPath = s.customBackupPath ? folderWithSeparator(platform::boxText(Dir1)) : common::DefaultBackupPath();
    s.showZeroRows = !Option1(0)->isChecked();
    s.customColors = !Option3(0)->isChecked();
    if (s.customColors) {
        // Taken from colours_ rather than from the boxes, which carry their colour only as a
        // style.
        s.gridColor1 = common::settingColourText(colours_[1]);
        s.gridColor2 = common::settingColourText(colours_[2]);
        s.gridColor3 = common::settingColourText(colours_[3]);
    } else {
        // The default colours are written out too, so the three colour fields are filled whichever
        // option is selected.
        const common::SystemSettings defaults = common::DefaultSystemSettings();
        s.gridColor1 = defaults.gridColor1;
        s.gridColor2 = defaults.gridColor2;
        s.gridColor3 = defaults.gridColor3;
    }
    s.autoStart = Check1(0)->isChecked();
    s.autoResolution = Check1(1)->isChecked();
    s.skinFile = common::skinFileOfName(platform::boxText(Text1));
    return s;
}

// Tells the caller whether the settings were stored. On failure the window stays open with the
// user's values, so that saving can be tried again.
bool FrmSYSINI::write(const common::SystemSettings& s) {
    try {
        write_(s);
    } catch (const db::DbError& e) {
        // The row is replaced in one transaction: the old one is still there.
        showError(e.userText());
        return false;
    }
    // Set only after write_ has returned without a database error, and before the message and
    // accept.
    written_ = true;
    platform::information(this, role_ == Role::MainProgram ? kSettingsSavedText : kToolSettingsSavedText);
    accept();
    return true;
}

void FrmSYSINI::save() {
    if (!platform::askYesNo(this, kSettingsSaveQuestion)) return;
    // The values are collected after the question, so a "no" costs nothing and changes nothing.
    write(valuesToSave());
}

void FrmSYSINI::restore() {
    if (!platform::askYesNo(this, kSettingsRestoreQuestion)) return;
    // Writes the complete default set, including the two hidden check box values, without going
    // through the controls. If the write fails, the window still shows what the user had entered.
    write(common::DefaultSystemSettings());
}

}  // namespace vurn::admin
