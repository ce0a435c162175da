#pragma once
// The list of a wizard's steps beside its pages: each step's caption with
// two pictures at one place before it, the current-step marker (Image2) and
// the passed-step marker (Image1). Showing step n lights the current marker
// of n and the passed markers of every step before it, and nothing else.
//
// Also the ticked lists of the wizards' pages: a list of lines with check
// boxes, a code and a name each, read back in list order.

#include "platform/control_array.h"
#include "platform/list_view.h"

#include <QFrame>
#include <QLabel>
#include <QString>
#include <QStringList>

#include <vector>

namespace vurn::reports {

class StepPanel : public QFrame {
    Q_OBJECT
public:
    // Width of the panel in twips; its height is the wizard's page height.
    static constexpr int kWidthTwips = 2100;

    StepPanel(const QStringList& captions, QWidget* parent);

    platform::ControlArray<QLabel> Caption;  // the step captions, from 0
    platform::ControlArray<QLabel> Image1;   // a step already passed
    platform::ControlArray<QLabel> Image2;   // the current step

    int stepCount() const { return Caption.count(); }
    void showStep(int step);
    // The step whose current marker is lit; -1 when none is.
    int currentStep() const;

    // The markers' pictures: a tick and an arrow, drawn here.
    static QPixmap passedPicture();
    static QPixmap currentPicture();
};

// A list with check boxes for a wizard's page: the code in column 0 and the
// name in column 1, under the headings and widths (twips) given.
platform::ListView* newTickedList(QWidget* parent, const QString& codeHeading, int codeWidth,
                                  const QString& nameHeading, int nameWidth);

struct TickedLine {
    QString code;
    QString name;
};

// The ticked lines from the top, at most `most` of them (negative: all).
std::vector<TickedLine> tickedLines(const platform::ListView& list, int most = -1);

}  // namespace vurn::reports
