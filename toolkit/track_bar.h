// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The position bar. Program writes are synchronous change events: SetPosition and SetMax clamp,
// and raise OnChange inside the call only when the position really changed. Every move the user
// makes (drag, click on the track, keys while it has the focus) and the release of the thumb
// raise OnChange, guarded by the error display. Keys: Left/Up back, Right/Down forward,
// Page Up back and Page Down forward by two, Home and End to the ends.

#include <QSlider>

#include <functional>

namespace toolkit {

class TrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TrackBar(QWidget* parent = nullptr);

    int Position() const { return value(); }
    void SetPosition(int position);
    int Max() const { return maximum(); }
    void SetMax(int max);  // a value below the minimum is ignored

    std::function<void()> OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateTickInterval();
    void UserMoved();
};

}  // namespace toolkit
