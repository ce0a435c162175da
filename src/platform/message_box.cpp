#include "platform/message_box.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace vurn::platform {
namespace {

// Room kept under the available area for the window's title bar and frame,
// in lines of the box's text.
constexpr int kFrameLines = 3;
// Lines are measured in pieces of this many characters, so a very long one
// is measured only until it is known to be too tall.
constexpr qsizetype kMeasuredPiece = 256;
// Lines measured for the width of the scrolling box: its text is read from
// its start, and measuring all of a long one would cost what it saves.
constexpr int kWidthLines = 200;

QMessageBox::StandardButtons standardButtonsOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIconOf(Icon icon) {
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The buttons Qt's box makes default and presses on Esc, for each set.
QMessageBox::StandardButton defaultButtonOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel: return QMessageBox::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return QMessageBox::Yes;
    case Buttons::RetryCancel: return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}
QMessageBox::StandardButton escapeButtonOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::YesNo: return QMessageBox::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel: return QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QString shownText(const QString& text) { return QString(text).replace(u'\r', u'\n'); }

// The narrowest width Qt's box wraps its text at (its own soft limit), and
// the widest it lets the text grow to (its hard limit).
int narrowestWrap(const QRect& area) { return std::min(area.width() / 2, 500); }
int widestWrap(const QRect& area) {
    return area.width() <= 1024 ? area.width() : std::min(area.width() - 480, 1000);
}

// Whether Qt's box for `text` would stand taller than the available area.
// Reckoned without laying the text out: the lines are counted first, so a
// text of thousands is told at once; a shorter one is measured line by line
// as wrapped at the narrowest width the box's label wraps at, short of a
// word at each break, so the reckoning never falls short of the box's height.
bool tallerThanArea(QMessageBox& box, const QString& text, const QRect& area) {
    // Qt's box names its label so.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label) label->ensurePolished();
    const QFontMetrics fm = label ? label->fontMetrics() : box.fontMetrics();
    box.setText(QStringLiteral("国"));
    const QSize oneLineBox = box.layout()->totalMinimumSize();
    const QSize oneLineLabel = label ? label->sizeHint() : fm.size(0, QStringLiteral("国"));
    box.setText(QString());
    const int row = std::max({1, fm.lineSpacing(), oneLineLabel.height()});
    const qsizetype allowed = (area.height() - kFrameLines * row - oneLineBox.height()) / row + 1;
    if (allowed < 1) return true;
    if (text.count(u'\n') + 1 > allowed) return true;
    const int wrap = std::max(1, (narrowestWrap(area) - (oneLineBox.width() - oneLineLabel.width())) * 85 / 100);
    qsizetype rows = 0;
    for (QStringView l : QStringView(text).tokenize(u'\n')) {
        qsizetype width = 0;
        for (qsizetype at = 0; at < l.size(); at += kMeasuredPiece) {
            width += fm.horizontalAdvance(l.mid(at, kMeasuredPiece).toString());
            if (rows + width / wrap + 1 > allowed) return true;
        }
        rows += width / wrap + 1;
    }
    return false;
}

// A message box for a text taller than the screen: the icon beside a
// read-only view of the text, the buttons below, sized to the available
// area. The view lays out only the lines it shows, so it stands at once
// whatever the length.
class ScrollingMessageBox final : public QDialog {
public:
    ScrollingMessageBox(QWidget* parent, const QString& text, const QMessageBox& like, Buttons buttons,
                        const QRect& area)
        : QDialog(parent), escape_(escapeButtonOf(buttons)) {
        setWindowTitle(like.windowTitle());
        auto* grid = new QGridLayout(this);
        int textColumn = 0;
        if (!like.iconPixmap().isNull()) {
            auto* icon = new QLabel(this);
            icon->setPixmap(like.iconPixmap());
            icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
            grid->addWidget(icon, 0, 0, Qt::AlignTop);
            textColumn = 1;
        }
        auto* view = new QPlainTextEdit(this);
        view->setReadOnly(true);
        view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        view->setPlainText(text);
        grid->addWidget(view, 0, textColumn);
        grid->setColumnStretch(textColumn, 1);
        grid->setRowStretch(0, 1);

        auto* row = new QDialogButtonBox(QDialogButtonBox::StandardButtons(int(like.standardButtons())), this);
        // The captions as Qt's box has them, whatever translation it took them from.
        for (QAbstractButton* b : row->buttons())
            if (QAbstractButton* same = like.button(QMessageBox::StandardButton(int(row->standardButton(b)))))
                b->setText(same->text());
        grid->addWidget(row, 1, 0, 1, textColumn + 1);
        connect(row, &QDialogButtonBox::clicked, this,
                [this, row](QAbstractButton* b) { done(int(row->standardButton(b))); });
        if (QPushButton* d = row->button(QDialogButtonBox::StandardButton(int(defaultButtonOf(buttons))))) {
            d->setDefault(true);
            d->setFocus();
        }

        // As wide as the text's first lines need, within the widths Qt's box
        // takes; as tall as the area allows.
        const QFontMetrics fm = view->fontMetrics();
        int widest = 0, measured = 0;
        for (QStringView l : QStringView(text).tokenize(u'\n')) {
            widest = std::max(widest, fm.horizontalAdvance(l.left(widestWrap(area)).toString()));
            if (++measured == kWidthLines) break;
        }
        const int viewChrome = 2 * view->frameWidth() + int(2 * view->document()->documentMargin()) +
                               style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) + 2;
        const int textWidth = std::clamp(widest, narrowestWrap(area), std::max(narrowestWrap(area), widestWrap(area)));
        const int frame = kFrameLines * std::max(1, fm.lineSpacing());
        const QMargins m = grid->contentsMargins();
        const int iconWidth = textColumn ? grid->itemAtPosition(0, 0)->sizeHint().width() + grid->horizontalSpacing() : 0;
        const int width = std::min(area.width() - frame, m.left() + iconWidth + textWidth + viewChrome + m.right());
        const int height = area.height() - frame;
        resize(width, height);
        move(area.x() + (area.width() - width) / 2, area.y());
    }

    void reject() override { done(int(escape_)); }

private:
    QMessageBox::StandardButton escape_;
};

}  // namespace

std::unique_ptr<QMessageBox> plainMessageBox(QWidget* parent, const QString& text, Icon icon, Buttons buttons,
                                             const QString& title) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(title.isEmpty() ? programTitle() : title);
    box->setText(shownText(text));
    box->setIcon(qtIconOf(icon));
    box->setStandardButtons(standardButtonsOf(buttons));
    return box;
}

std::unique_ptr<QDialog> messageBox(QWidget* parent, const QString& text, Icon icon, Buttons buttons,
                                    const QString& title) {
    std::unique_ptr<QMessageBox> box = plainMessageBox(parent, QString(), icon, buttons, title);
    const QString shown = shownText(text);
    const QScreen* screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    if (!screen || !tallerThanArea(*box, shown, screen->availableGeometry())) {
        box->setText(shown);
        return box;
    }
    return std::make_unique<ScrollingMessageBox>(parent, shown, *box, buttons, screen->availableGeometry());
}

Answer answerOf(int result) {
    switch (result) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Retry: return Answer::Retry;
    default: return Answer::Ok;
    }
}

}  // namespace vurn::platform
