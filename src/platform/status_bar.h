#pragma once
// The main window's status bar: twelve panels addressed by index (1..12),
// with the design widths and texts, that display the session.

#include <QStatusBar>

class QLabel;

namespace vurn {
struct Session;
}

namespace vurn {

// The twelve status-bar panels, addressed by their index (1-based).
enum StatusPanel : int {
    OperatorCaptionPanel = 1,
    OperatorPanel = 2,
    SetNamePanel = 3,
    PeriodCaptionPanel = 4,
    PeriodPanel = 5,
    ClockCaptionPanel = 6,
    ClockPanel = 7,
    SloganPanel = 8,
    ServerPanel = 9,
    ServerUserPanel = 10,
    ServerPasswordPanel = 11,
    SetCodePanel = 12,
};

}  // namespace vurn

namespace vurn::platform {

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    static constexpr int kPanelCount = 12;
    // Design width of a panel in twips and its design text.
    static int designWidthTwips(int panel);
    static QString designText(int panel);
    // The text a panel shows for the session: its value, or the design text
    // while the session has none (the password panel always "PASS").
    static QString textFor(const Session& session, int panel);

    // Panel texts by index 1..12; other indexes are ignored / read empty.
    // The password panel (11) always keeps "PASS".
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    QLabel* panel(int panel) const;

    // Sets every panel from the session (the password panel keeps "PASS").
    void refresh(const Session& session);

    // The server, login, password and account-set panels (9..12) carry data
    // rather than information for the user; they are hidden unless shown.
    void setDataPanelsVisible(bool visible);

private:
    class PanelStrip;
    PanelStrip* strip_;
};

}  // namespace vurn::platform
