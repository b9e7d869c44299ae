#include "app/veskagent.h"

#include "app/mycocoamenuitem.h"
#include "engine/module1.h"
#include "platform/messagebox.h"
#include "platform/platform.h"
#include "windows/desktop/statusitem.h"

#include <QMenu>

using namespace Qt::StringLiterals;

VeskAgent::VeskAgent(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(u"VeskAgent"_s);
    setApplicationVersion(QStringLiteral(VESK_VERSION));
    // An agent in the status area: hiding or closing its windows does not end it.
    setQuitOnLastWindowClosed(false);
}

VeskAgent::~VeskAgent()
{
    // Released before the application's own teardown, which the status area's icon needs.
    delete s;
    delete m;
}

QString VeskAgent::versionText(int major, int minor)
{
    return QString::number(major) + u'.' + QString::number(minor);
}

QString VeskAgent::longVersionText()
{
    return u"VeskAgent "_s + QStringLiteral(VESK_VERSION);
}

void VeskAgent::Event_Open()
{
    Module1::Versione = versionText(VESK_VERSION_MAJOR, VESK_VERSION_MINOR);

    s = new StatusItem;
    if (!s->create()) {
        Platform::messageBox().show(u"Questa Versione di OS X non è supportata."_s);
        exit(0);
        return;
    }
    s->setHighlightMode(true);
    s->setTitle(u"[Vesk]"_s);
    buildStatusMenu();
    s->setMenu(m);
}

void VeskAgent::buildStatusMenu()
{
    m = new QMenu;
    VisitWebsiteMenu = new MyCocoaMenuItem(u"Console"_s, MyCocoaMenuItem::Console, m);
    LocalIPMenu = new MyCocoaMenuItem(u"Setup"_s, MyCocoaMenuItem::Setup, m);
    UpdateMEnu
        = new MyCocoaMenuItem(u"Interfaccia Appliance"_s, MyCocoaMenuItem::ApplianceInterface, m);
    // A plain entry that shows the version greyed out and cannot be chosen.
    VersionMenuItem = new QAction(longVersionText(), m);
    VersionMenuItem->setEnabled(false);
    QuitMenu = new MyCocoaMenuItem(u"Termina"_s, MyCocoaMenuItem::Quit, m);
    m->addActions({ VisitWebsiteMenu, LocalIPMenu, UpdateMEnu, VersionMenuItem, QuitMenu });
}

VeskAgent *App()
{
    return qobject_cast<VeskAgent *>(QCoreApplication::instance());
}
