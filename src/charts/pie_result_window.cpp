#include "charts/pie_result_window.h"

#include "platform/geometry.h"
#include "platform/text_fit.h"

#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace vurn::charts {

using platform::placeTwips;

namespace {

struct Design {
    int width, height;            // inner size
    int frameWidth, frameHeight;  // SpecialFrame1 at 120, 150
    int optionLeft;               // Option1(0); the others 1,095 twips apart
    int pieLeft, pieWidth, pieHeight;  // each MSCBT at (pieLeft, 540)
};

Design designOf(PieWindow w) {
    if (w == PieWindow::FrmFKBTJG) return {8355, 5730, 8025, 5475, 270, 180, 7635, 4755};
    return {8205, 5205, 7905, 4995, 180, 150, 7575, 4365};
}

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

QString objectNameOf(PieWindow w) {
    switch (w) {
    case PieWindow::FrmFKBTJG: return QStringLiteral("FrmFKBTJG");
    case PieWindow::FrmCRKBTRKJG: return QStringLiteral("FrmCRKBTRKJG");
    case PieWindow::FrmCRKBTLLJG: return QStringLiteral("FrmCRKBTLLJG");
    }
    return {};
}

}  // namespace

PieResultWindow::PieResultWindow(Session& session, PieWindow which, QWidget* parent)
    : platform::WorkingWindow(parent), which_(which) {
    setObjectName(objectNameOf(which));
    setWindowTitle(QStringLiteral("饼图分析"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    keys().setEnabled(false);
    const Design d = designOf(which);
    setFixedTwipsSize(d.width, d.height);

    SpecialFrame1 = new QGroupBox(which == PieWindow::FrmFKBTJG ? QStringLiteral("付款形式饼图分析") : QString(), this);
    placeTwips(SpecialFrame1, 120, 150, d.frameWidth, d.frameHeight);
    const QStringList labels = which == PieWindow::FrmCRKBTLLJG ? stockOutPieLabels() : stockInPieLabels();
    for (int i = 0; i < kPieCount; ++i) {
        auto* o = Option1.add(i, new QRadioButton(labels[i], SpecialFrame1));
        placeTwips(o, d.optionLeft + 1095 * i, 240, 1035, 285);
        auto* pie = MSCBT.add(i, new platform::PieChartView(SpecialFrame1));
        placeTwips(pie, d.pieLeft, 540, d.pieWidth, d.pieHeight);
    }
    captionRest_ = new QLabel(SpecialFrame1);
    // The skins colour it as the frame's title.
    captionRest_->setObjectName(QStringLiteral("FrameCaptionLine"));
    captionRest_->hide();
    Option1.onClicked([this](int i) { choose(i); });
    applySkin(session.SkinFile);
    caption_ = SpecialFrame1->title();
    choose(0);
}

void PieResultWindow::showCaption(const QString& caption) {
    caption_ = caption;
    SpecialFrame1->ensurePolished();
    const QRect title = titleTextRect(SpecialFrame1);
    const int indent = std::max(8, title.left());
    const int room = SpecialFrame1->width() - 2 * indent;
    const QFontMetrics fm = SpecialFrame1->fontMetrics();
    const QStringList lines = captionLines(fm, caption, room);
    SpecialFrame1->setTitle(lines.value(0));
    const QStringList rest = lines.mid(1);
    captionRest_->setText(rest.join(u'\n'));
    captionRest_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    captionRest_->setGeometry(title.left(), title.bottom() + 1, room, fm.height() * int(rest.size()));
    captionRest_->setVisible(!rest.isEmpty());
    // The options and the pies move down under those lines, the pies
    // keeping the frame's bottom.
    const int shift = rest.isEmpty() ? 0 : std::max(0, captionRest_->geometry().bottom() + 3 - platform::twips(240));
    const Design d = designOf(which_);
    for (int i = 0; i < kPieCount; ++i) {
        placeTwips(Option1(i), d.optionLeft + 1095 * i, 240, 1035, 285);
        Option1(i)->move(Option1(i)->pos() + QPoint(0, shift));
        placeTwips(MSCBT(i), d.pieLeft, 540, d.pieWidth, d.pieHeight);
        MSCBT(i)->setGeometry(MSCBT(i)->geometry().adjusted(0, shift, 0, 0));
    }
}

void PieResultWindow::setPies(const PieSet& set, const std::function<void()>& written) {
    showCaption(set.title);
    for (int i = 0; i < kPieCount; ++i) {
        MSCBT(i)->setData(set.pies[size_t(i)]);
        if (written) written();
    }
}

void PieResultWindow::choose(int index) {
    if (index < 0 || index >= kPieCount) return;
    for (int i = 0; i < kPieCount; ++i) MSCBT(i)->setVisible(i == index);
    if (!Option1(index)->isChecked()) Option1(index)->setChecked(true);
}

int PieResultWindow::shownPie() const {
    for (int i = 0; i < kPieCount; ++i)
        if (!MSCBT(i)->isHidden()) return i;
    return -1;
}

}  // namespace vurn::charts
