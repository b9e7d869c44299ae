#include "windows/progresswheel.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

ProgressWheel::ProgressWheel(QWidget *parent)
    : QWidget(parent)
{
    m_turner.setInterval(stepMs);
    connect(&m_turner, &QTimer::timeout, this, &ProgressWheel::step);
}

void ProgressWheel::step()
{
    ++m_steps;
    update();
}

void ProgressWheel::followState()
{
    if (isVisible() && isEnabled())
        m_turner.start();
    else
        m_turner.stop();
}

void ProgressWheel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followState();
}

void ProgressWheel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    followState();
}

void ProgressWheel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        followState();
}

void ProgressWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = std::min(width(), height()) / 2.0;
    painter.translate(width() / 2.0, height() / 2.0);
    const QColor base = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                        QPalette::WindowText);
    QPen pen;
    // A 35 by 32 wheel has radius 16 and so a 3.2 pixel pen; the minimum keeps small wheels
    // visible.
    pen.setWidthF(std::max(1.5, radius / 5));
    pen.setCapStyle(Qt::RoundCap);
    const int bright = m_steps % spokes;
    for (int spoke = 0; spoke < spokes; ++spoke) {
        // The spokes behind the bright one fade out, so the wheel seems to turn clockwise.
        const int behind = (bright - spoke + spokes) % spokes;
        QColor colour = base;
        // Falls from 1.0 to 0.2. With spoke 2 bright, spoke 1 is 1 behind and gets about 0.93,
        // while spoke 3 is 11 behind and gets 0.2.
        colour.setAlphaF(1.0 - 0.8 * behind / (spokes - 1));
        pen.setColor(colour);
        painter.setPen(pen);
        // Saved and restored so that the rotations do not add up.
        painter.save();
        painter.rotate(360.0 * spoke / spokes);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.85));
        painter.restore();
    }
}
