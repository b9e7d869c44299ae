#include "windows/desktop/titleicon.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

QIcon titleIcon(const QString &title)
{
    constexpr int side = 32;
    QFont font;
    font.setPixelSize(side * 3 / 4);
    font.setBold(true);
    const int textWidth = qMax(1, QFontMetrics(font).horizontalAdvance(title));
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(qMin(1.0, double(side) / textWidth), 1.0);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, qMax(side, textWidth), side), Qt::AlignCenter, title);
    return QIcon(picture);
}
