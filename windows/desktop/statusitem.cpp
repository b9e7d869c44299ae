#include "windows/desktop/statusitem.h"

#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

// Status areas show square pictures, not text: the title is drawn into the picture, narrowed to
// its width and at the full height of the area.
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

} // namespace

StatusItem::StatusItem(QObject *parent)
    : QObject(parent)
{
}

StatusItem::~StatusItem() = default;

bool StatusItem::create()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    m_icon = new QSystemTrayIcon(this);
    // A plain click opens the menu too, not only the context click.
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger && m_menu)
                    m_menu->popup(QCursor::pos());
            });
    return true;
}

void StatusItem::setTitle(const QString &title)
{
    m_title = title;
    if (m_icon) {
        m_icon->setIcon(titleIcon(title));
        m_icon->setToolTip(title);
        m_icon->show();
    }
}

void StatusItem::setMenu(QMenu *menu)
{
    m_menu = menu;
    if (m_icon)
        m_icon->setContextMenu(menu);
}
