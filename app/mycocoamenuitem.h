#pragma once

#include <QAction>

// An entry of the status menu that acts. What it does depends on its tag alone:
// 1 quits the agent, 2 shows the console, 3 opens the appliance's web interface,
// 4 shows or hides the settings window; any other tag does nothing.
class MyCocoaMenuItem : public QAction
{
    Q_OBJECT
public:
    enum Tag { Quit = 1, Console = 2, ApplianceInterface = 3, Setup = 4 };

    MyCocoaMenuItem(const QString &title, int tag, QObject *parent = nullptr);

    int tag() const { return m_tag; }

    void Event_Action();

private:
    int m_tag;
};
