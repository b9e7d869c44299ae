#pragma once

#include <QApplication>

class MyCocoaMenuItem;
class QAction;
class QMenu;
class StatusItem;

// The application object: it gives the agent its status item "[Vesk]" with the status menu.
class VeskAgent : public QApplication
{
    Q_OBJECT
public:
    VeskAgent(int &argc, char **argv);
    ~VeskAgent() override;

    // "major.minor", both in decimal.
    static QString versionText(int major, int minor);
    // The long version text of the menu's version line.
    static QString longVersionText();

    // Sets the version and builds the status item with its menu; quits when the desktop has no
    // status area.
    void Event_Open();
    bool hasStatusItem() const { return m != nullptr; }

    StatusItem *s = nullptr;
    QMenu *m = nullptr;
    MyCocoaMenuItem *VisitWebsiteMenu = nullptr; // "Console"
    MyCocoaMenuItem *LocalIPMenu = nullptr; // "Setup"
    MyCocoaMenuItem *UpdateMEnu = nullptr; // "Interfaccia Appliance"
    QAction *VersionMenuItem = nullptr;
    MyCocoaMenuItem *QuitMenu = nullptr;

private:
    void buildStatusMenu();
};

// The single application object.
VeskAgent *App();
