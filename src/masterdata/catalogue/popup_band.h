#pragma once
// A pop-up band of the catalogue window: one named band of tools (buttons
// with a caption and a picture under PICS/, separators) that the window
// rebuilds before it shows it at the pointer. A click on a tool reports the
// tool's name.

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QWidget;

namespace vurn::masterdata {

class PopupBand : public QObject {
    Q_OBJECT
public:
    struct Tool {
        QString name;
        int id = 1;
        QString caption;
        QString category;
        int kind = 0;      // 0 a button, 5 a separator
        QString picture;   // file name under PICS/
    };

    explicit PopupBand(QWidget* owner);
    ~PopupBand() override;

    // Removes every tool and the band.
    void clear();
    // Adds the band with its picture; the tools follow with appendTool.
    void addBand(const QString& name, const QString& picture);
    // Appends a tool at the end of the band.
    void appendTool(const Tool& tool);

    const QString& bandName() const { return band_; }
    QStringList toolNames() const;
    QStringList captions() const;  // separators read as empty
    // The first tool of that name, or nullptr.
    QAction* action(const QString& name) const;

    // Shows the band at a point of the screen without waiting for a choice.
    void popup(const QPoint& globalPos);
    QMenu* menu() const { return menu_; }

signals:
    void toolClicked(const QString& name);

private:
    QMenu* menu_;
    QString band_;
};

}  // namespace vurn::masterdata
