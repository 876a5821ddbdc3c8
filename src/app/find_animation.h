// The "searching" animation of the progress dialog: a magnifying glass sweeping over a folder,
// drawn frame by frame, since there is no system clip to play.
#pragma once

#include <QTimer>
#include <QWidget>

namespace mv {

class TAnimate : public QWidget {
public:
    explicit TAnimate(QWidget* parent = nullptr);

    static constexpr int FrameCount = 24;
    int StopFrame = 14; // the frame shown while the animation stands still
    void SetActive(bool active);
    bool Active() const { return Timer.isActive(); }
    int Frame() const { return CurrentFrame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer Timer;
    int CurrentFrame = 0;
};

} // namespace mv
