#include "platform/status_bar.h"

#include "base/session.h"
#include "platform/geometry.h"

#include <QLabel>

#include <array>

namespace vurn::platform {
namespace {

constexpr std::array<int, StatusBar::kPanelCount> kWidths = {1764, 1411, 3528, 1587, 1587, 1587,
                                                             3528, 17639, 2540, 2540, 2540, 2540};

}  // namespace

// The panels keep their design widths; together they are wider than most
// screens, so the strip clips them at the right edge instead of forcing the
// window wider (the slogan panel runs past the edge, as designed).
class StatusBar::PanelStrip : public QWidget {
public:
    explicit PanelStrip(QWidget* parent) : QWidget(parent) {}
    QSize sizeHint() const override { return {0, twips(375) - 6}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

    void relayout() {
        int x = 0;
        for (QLabel* p : panels) {
            if (p->isHidden()) continue;
            p->setGeometry(x, 0, p->width(), height());
            x += p->width() + 2;
        }
    }

    std::array<QLabel*, StatusBar::kPanelCount> panels{};

protected:
    void resizeEvent(QResizeEvent*) override { relayout(); }
};

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent), strip_(new PanelStrip(this)) {
    setSizeGripEnabled(false);
    setFixedHeight(twips(375));
    for (int i = 0; i < kPanelCount; ++i) {
        auto* label = new QLabel(designText(i + 1), strip_);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(3);
        label->resize(twips(kWidths[std::size_t(i)]), strip_->sizeHint().height());
        strip_->panels[std::size_t(i)] = label;
    }
    addWidget(strip_, 1);
    setDataPanelsVisible(false);
}

int StatusBar::designWidthTwips(int panel) {
    return panel >= 1 && panel <= kPanelCount ? kWidths[std::size_t(panel - 1)] : 0;
}

QString StatusBar::designText(int panel) {
    switch (panel) {
    case OperatorCaptionPanel: return QStringLiteral("操作员");
    case PeriodCaptionPanel: return QStringLiteral("账套年月");
    case ClockCaptionPanel: return QStringLiteral("当前时间");
    case SloganPanel: return QStringLiteral("誓将建材管理进行到底！   [Ketro软件]");
    case ServerPanel: return QStringLiteral("SER");
    case ServerUserPanel: return QStringLiteral("UID");
    case ServerPasswordPanel: return QStringLiteral("PASS");
    case SetCodePanel: return QStringLiteral("ZTBH");
    default: return QString();
    }
}

QString StatusBar::textFor(const Session& s, int panel) {
    switch (panel) {
    case OperatorPanel: return s.OperatorName;
    case SetNamePanel: return s.CurSetName;
    case PeriodPanel: return s.periodText();
    case ClockPanel: return s.ClockText;
    case ServerPanel: return s.isServerMode() ? s.ServerName : designText(panel);
    case ServerUserPanel: return s.isServerMode() ? s.ServerUser : designText(panel);
    case SetCodePanel: return s.CurSetCode.isEmpty() ? designText(panel) : s.CurSetCode;
    // The captions, the slogan and the password panel: the server password
    // is never shown.
    default: return designText(panel);
    }
}

QLabel* StatusBar::panel(int index) const {
    return index >= 1 && index <= kPanelCount ? strip_->panels[std::size_t(index - 1)] : nullptr;
}

void StatusBar::setPanelText(int index, const QString& text) {
    // The password panel keeps its design text whatever it is given: no
    // secret is ever shown in a panel.
    if (index == ServerPasswordPanel) return;
    if (QLabel* p = panel(index)) p->setText(text);
}

QString StatusBar::panelText(int index) const {
    QLabel* p = panel(index);
    return p ? p->text() : QString();
}

void StatusBar::refresh(const Session& session) {
    for (int i = 1; i <= kPanelCount; ++i) setPanelText(i, textFor(session, i));
}

void StatusBar::setDataPanelsVisible(bool visible) {
    for (int i = ServerPanel; i <= SetCodePanel; ++i) panel(i)->setVisible(visible);
    strip_->relayout();
}

}  // namespace vurn::platform
