#pragma once
// A stand-in for the dialog seam: records every message, answers questions
// from a queue and lets a test drive each modal window. An unexpected
// question fails the test instead of blocking it.

#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

namespace vurn::test {

// A left click on a button, as the user gives it.
inline void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

struct ShownMessage {
    QString text;
    platform::Icon icon;
    platform::Buttons buttons;
    QString title;
};

class ScriptedDialogs : public platform::Dialogs {
public:
    ScriptedDialogs();   // installs itself
    ~ScriptedDialogs() override;  // restores the real dialogs

    // The answer to the next question (a box with more than an OK button).
    void answer(platform::Answer a) { answers_.push_back(a); }
    // What to do with the next modal window; returns its result code. Without
    // one, the window is recorded and rejected unshown.
    void onModal(std::function<int(QDialog*)> handler) { modalHandlers_.push_back(std::move(handler)); }
    // The next modal window, as its class W: shown, handed to `drive`, and
    // closed (rejected) when the drive leaves it open; its result is the
    // window's. A window of another class fails the test.
    template <typename W>
    void onModalWindow(std::function<void(W&)> drive) {
        onModal([drive = std::move(drive)](QDialog* d) {
            auto* w = qobject_cast<W*>(d);
            EXPECT_NE(w, nullptr) << d->metaObject()->className();
            if (!w) return int(QDialog::Rejected);
            w->show();
            drive(*w);
            if (w->isVisible()) w->reject();
            return w->result();
        });
    }
    void chooseFolder(const QString& folder) { folders_.push_back(folder); }
    void chooseColor(const QColor& c) { colors_.push_back(c); }
    void chooseFile(const QString& file) { files_.push_back(file); }

    const std::vector<ShownMessage>& messages() const { return messages_; }
    QStringList texts() const;
    QString lastText() const { return messages_.empty() ? QString() : messages_.back().text; }
    // Class names of the modal windows shown, in order.
    const QStringList& modalShown() const { return modalShown_; }
    // The files the save-file dialogs proposed, in order.
    const QStringList& proposedFiles() const { return proposedFiles_; }
    void clear();

    platform::Answer message(QWidget* parent, const QString& text, platform::Icon icon, platform::Buttons buttons,
                             const QString& title) override;
    int showModal(QDialog* dialog) override;
    QColor chooseColor(QWidget* parent, const QColor& initial) override;
    QString chooseExistingFolder(QWidget* parent, const QString& caption, const QString& start) override;
    QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override;

private:
    std::vector<ShownMessage> messages_;
    std::deque<platform::Answer> answers_;
    std::deque<std::function<int(QDialog*)>> modalHandlers_;
    std::deque<QString> folders_;
    std::deque<QColor> colors_;
    std::deque<QString> files_;
    QStringList modalShown_;
    QStringList proposedFiles_;
};

}  // namespace vurn::test
