#include "app/mycocoamenuitem.h"

#include "engine/module1.h"
#include "platform/browseropener.h"
#include "platform/platform.h"
#include "windows/frmmain.h"
#include "windows/frmpref.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

MyCocoaMenuItem::MyCocoaMenuItem(const QString &title, int tag, QObject *parent)
    : QAction(title, parent)
    , m_tag(tag)
{
    connect(this, &QAction::triggered, this, &MyCocoaMenuItem::Event_Action);
}

void MyCocoaMenuItem::Event_Action()
{
    switch (m_tag) {
    case Quit:
        // Ends the event loop with code 0, so app.exec() in main returns and the application
        // object is destroyed there.
        QCoreApplication::exit(0);
        break;
    case Console:
        FrmMain::instance().show();
        break;
    case ApplianceInterface:
        // The address as it stands, unchanged: no port, no path.
        Platform::browser().open(u"http://"_s + Module1::IndirizzoIP);
        break;
    case Setup:
        if (FrmPref::instance().isVisible())
            FrmPref::instance().hide();
        else
            FrmPref::instance().show();
        break;
    default:
        break;
    }
}
