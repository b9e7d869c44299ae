#include "windows/desktop/statusitem.h"

#include "windows/desktop/titleicon.h"

#include <QCursor>
#include <QMenu>
#include <QSystemTrayIcon>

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
