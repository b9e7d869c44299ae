#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;

// The agent's item in the desktop's status area: a short text title and a menu that opens when
// it is clicked. Where the desktop has no status area, create() says so.
class StatusItem : public QObject
{
    Q_OBJECT
public:
    explicit StatusItem(QObject *parent = nullptr);
    ~StatusItem() override;

    // Makes the item; false when the desktop offers no status area.
    bool create();
    // The status area draws its own highlight while the item is clicked; nothing to set.
    void setHighlightMode(bool) { }
    void setTitle(const QString &title);
    void setMenu(QMenu *menu);

    QString title() const { return m_title; }
    QMenu *menu() const { return m_menu; }

private:
    QSystemTrayIcon *m_icon = nullptr;
    QString m_title;
    QMenu *m_menu = nullptr;
};
