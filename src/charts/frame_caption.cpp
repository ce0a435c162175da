#include "charts/frame_caption.h"

#include "platform/text_fit.h"

#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace vurn::charts {

namespace {

// Where the frame draws the text of a one-character title: the title's own
// place less its padding.
QRect titleTextRect(const QGroupBox* frame) {
    QStyleOptionGroupBox opt;
    opt.initFrom(frame);
    opt.text = QStringLiteral("饼");
    opt.lineWidth = 1;
    opt.textAlignment = frame->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, frame);
    const QFontMetrics fm = frame->fontMetrics();
    const QSize text(fm.horizontalAdvance(opt.text), fm.height());
    // The place holds a blank after the text besides the padding.
    const int room = label.width() - text.width() - fm.horizontalAdvance(u' ');
    return {QPoint(label.left() + std::max(0, room) / 2,
                   label.top() + std::max(0, label.height() - text.height()) / 2),
            text};
}

// The caption in lines of at most `room` pixels, each broken at a blank
// where one lies in it (never just after an opening bracket), otherwise
// between two characters.
QStringList captionLines(const QFontMetrics& fm, const QString& caption, int room) {
    QStringList lines;
    QString rest = caption;
    while (!rest.isEmpty()) {
        if (platform::textAdvance(fm, rest) <= room) {
            lines << rest;
            break;
        }
        int fits = 1;
        while (fits < rest.size() && platform::textAdvance(fm, rest.left(fits + 1)) <= room) ++fits;
        if (fits < rest.size() && rest.at(fits - 1).isHighSurrogate()) --fits;
        int blank = int(rest.left(fits + 1).lastIndexOf(u' '));
        while (blank > 0 && rest.at(blank - 1) == u'[') blank = int(rest.left(blank - 1).lastIndexOf(u' '));
        const int cut = blank > 0 ? blank : fits;
        lines << rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    return lines;
}

}  // namespace

FrameCaption::FrameCaption(QGroupBox* frame) : frame_(frame), rest_(new QLabel(frame)) {
    // The skins colour it as the frame's title.
    rest_->setObjectName(QStringLiteral("FrameCaptionLine"));
    rest_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rest_->hide();
}

int FrameCaption::show(const QString& caption, int top) {
    frame_->ensurePolished();
    const QRect title = titleTextRect(frame_);
    const int indent = std::max(8, title.left());
    const int room = frame_->width() - 2 * indent;
    const QFontMetrics fm = frame_->fontMetrics();
    const QStringList lines = captionLines(fm, caption, room);
    frame_->setTitle(lines.value(0));
    const QStringList rest = lines.mid(1);
    rest_->setText(rest.join(u'\n'));
    // As tall as the lines are drawn: a glyph from a fallback font may make
    // a line taller than the font's own.
    const int high = fm.boundingRect(QRect(0, 0, room, 1 << 20), Qt::AlignLeft | Qt::AlignTop, rest_->text()).height();
    rest_->setGeometry(title.left(), title.bottom() + 1, room, std::max(high, fm.height() * int(rest.size())));
    rest_->setVisible(!rest.isEmpty());
    return rest.isEmpty() ? 0 : std::max(0, rest_->geometry().bottom() + 3 - top);
}

}  // namespace vurn::charts
