#pragma once
// An indexed set of controls of one kind (TB1(i), ImageButton1(i)) whose
// events reach one handler with the index of the control that fired.
// Indexes may have gaps; a control belongs to its Qt parent, the array only
// refers to it.
//
//     ControlArray<QPushButton> ImageButton1;
//     ImageButton1.add(0, new QPushButton("&Q 退 出", this));
//     ImageButton1.onClicked([this](int i) { buttonClicked(i); });
//     ImageButton1(0)->setEnabled(false);

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace vurn::platform {

// Carries the array's events: each signal passes the index of the control.
class ControlArraySignals : public QObject {
    Q_OBJECT
public:
    // Wires one control; called by ControlArray::add.
    void wireButton(int index, QAbstractButton* button);
    void wireLineEdit(int index, QLineEdit* edit);
    void wireComboBox(int index, QComboBox* combo);
    void wireFocus(int index, QWidget* widget);
    void unwire(QWidget* widget);

signals:
    void clicked(int index);        // buttons, check boxes, option buttons
    void changed(int index);        // text of a line edit, choice of a combo box
    void gotFocus(int index);
    void lostFocus(int index);
    void returnPressed(int index);  // line edits

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

template <typename T>
class ControlArray {
    static_assert(std::is_base_of_v<QWidget, T>, "a control array holds widgets");

public:
    ControlArray() : signals_(std::make_unique<ControlArraySignals>()) {}
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    // Adds `control` at `index` (replacing what was there) and returns it.
    T* add(int index, T* control) {
        if (T* old = find(index); old && old != control) signals_->unwire(old);
        controls_[index] = control;
        if constexpr (std::is_base_of_v<QAbstractButton, T>) signals_->wireButton(index, control);
        if constexpr (std::is_base_of_v<QLineEdit, T>) signals_->wireLineEdit(index, control);
        if constexpr (std::is_base_of_v<QComboBox, T>) signals_->wireComboBox(index, control);
        signals_->wireFocus(index, control);
        return control;
    }

    // The control at `index`; throws std::out_of_range when there is none:
    // a window that asks for a control it never made is at fault, and a
    // null it went on with would fail further from the cause.
    T* operator()(int index) const {
        T* c = find(index);
        if (!c) throw std::out_of_range("no control at this index");
        return c;
    }
    // The control at `index`, or nullptr.
    T* find(int index) const {
        auto it = controls_.find(index);
        return it == controls_.end() ? nullptr : it->second.data();
    }
    bool contains(int index) const { return find(index) != nullptr; }
    // The indexes in use, ascending.
    std::vector<int> indexes() const {
        std::vector<int> out;
        for (const auto& [i, c] : controls_)
            if (c) out.push_back(i);
        return out;
    }
    int count() const { return int(indexes().size()); }
    // The index of a control of the array, or -1.
    int indexOf(const QObject* control) const {
        for (const auto& [i, c] : controls_)
            if (c && c.data() == control) return i;
        return -1;
    }

    ControlArraySignals* events() const { return signals_.get(); }
    template <typename F>
    void onClicked(F handler) { QObject::connect(signals_.get(), &ControlArraySignals::clicked, signals_.get(), handler); }
    template <typename F>
    void onChanged(F handler) { QObject::connect(signals_.get(), &ControlArraySignals::changed, signals_.get(), handler); }
    template <typename F>
    void onGotFocus(F handler) { QObject::connect(signals_.get(), &ControlArraySignals::gotFocus, signals_.get(), handler); }
    template <typename F>
    void onLostFocus(F handler) { QObject::connect(signals_.get(), &ControlArraySignals::lostFocus, signals_.get(), handler); }
    template <typename F>
    void onReturnPressed(F handler) {
        QObject::connect(signals_.get(), &ControlArraySignals::returnPressed, signals_.get(), handler);
    }

private:
    std::map<int, QPointer<T>> controls_;
    std::unique_ptr<ControlArraySignals> signals_;
};

}  // namespace vurn::platform
