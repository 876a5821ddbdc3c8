#include "app/find_animation.h"

#include <QPainter>
#include <QtMath>

namespace mv {

TAnimate::TAnimate(QWidget* parent) : QWidget(parent) {
    Timer.setInterval(80);
    QObject::connect(&Timer, &QTimer::timeout, this, [this] {
        CurrentFrame = (CurrentFrame + 1) % FrameCount;
        update();
    });
    CurrentFrame = StopFrame;
}

void TAnimate::SetActive(bool active) {
    if (active) {
        CurrentFrame = StopFrame % FrameCount;
        Timer.start();
    } else {
        Timer.stop();
        CurrentFrame = StopFrame % FrameCount;
    }
    update();
}

void TAnimate::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF folder(width() * 0.15, height() * 0.3, width() * 0.5, height() * 0.55);
    painter.setPen(QColor(128, 96, 0));
    painter.setBrush(QColor(240, 200, 80));
    painter.drawRect(folder);
    painter.drawRect(QRectF(folder.left(), folder.top() - 5, folder.width() * 0.4, 5));
    // The glass circles over the folder, one turn per cycle of frames.
    const double angle = 2 * M_PI * CurrentFrame / FrameCount;
    const QPointF centre(folder.center().x() + std::cos(angle) * folder.width() * 0.3,
                         folder.center().y() + std::sin(angle) * folder.height() * 0.3);
    const double radius = height() * 0.18;
    painter.setPen(QPen(QColor(64, 64, 64), 3));
    painter.drawLine(centre + QPointF(radius * 0.7, radius * 0.7),
                     centre + QPointF(radius * 1.6, radius * 1.6));
    painter.setPen(QPen(QColor(64, 64, 64), 2));
    painter.setBrush(QColor(200, 230, 255, 180));
    painter.drawEllipse(centre, radius, radius);
}

} // namespace mv
