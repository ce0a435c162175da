/*
 * Builds a window whose five pies overlap at one place, so just one may be visible at a time;
 * choose() keeps that rule for option clicks and for calls from code. The constructor picks sizes
 * and labels by the window kind and starts on pie 0, with no data yet. setPies() then lays the
 * controls out for the title's height before it hands over the data.
 */
#include "charts/pie_result_window.h"

#include "platform/geometry.h"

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

QString objectNameOf(PieWindow w) {
    switch (w) {
    case PieWindow::FrmFKBTJG: return QStringLiteral("FrmFKBTJG");
    case PieWindow::FrmCRKBTRKJG: return QStringLiteral("FrmCRKBTRKJG");
    case PieWindow::FrmCRKBTLLJG: return QStringLiteral("FrmCRKBTLLJG");
    }
    // Reached only by a value outside the enum; the switch covers all three names.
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
        // With optionLeft 270 the fifth option lies at 270 + 4 x 1095 = 4650 twips.
        placeTwips(o, d.optionLeft + 1095 * i, 240, 1035, 285);
        auto* pie = MSCBT.add(i, new platform::PieChartView(SpecialFrame1));
        placeTwips(pie, d.pieLeft, 540, d.pieWidth, d.pieHeight);
    }
    caption_ = std::make_unique<FrameCaption>(SpecialFrame1);
    Option1.onClicked([this](int i) { choose(i); });
    applySkin(session.SkinFile);
    choose(0);
}

void PieResultWindow::showCaption(const QString& caption) {
    // The options and the pies move down under the caption's further lines,
    // the pies keeping the frame's bottom.
    const int shift = caption_->show(caption, platform::twips(240));
    // Placement restarts from the design instead of the current positions, so a second title's
    // shift does not add to the first one's.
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
    // Calls from code need this; after a click the option is already checked. In Qt setChecked()
    // emits toggled, not clicked, so choose() is not entered again through a click.
    if (!Option1(index)->isChecked()) Option1(index)->setChecked(true);
}

int PieResultWindow::shownPie() const {
    // isHidden() reports the explicit setting, whereas isVisible() would be false for all five
    // until the window itself is shown.
    for (int i = 0; i < kPieCount; ++i)
        if (!MSCBT(i)->isHidden()) return i;
    return -1;
}

}  // namespace vurn::charts
