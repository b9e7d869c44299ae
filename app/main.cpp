#include "app/veskagent.h"
#include "engine/windowaccess.h"
#include "platform/platform.h"
#include "windows/desktop/desktopbrowseropener.h"
#include "windows/desktop/widgetmessagebox.h"
#include "windows/frmmain.h"
#include "windows/frmpref.h"

#include <QTimer>

int main(int argc, char **argv)
{
    VeskAgent app(argc, argv);
    WidgetMessageBox messageBox;
    DesktopBrowserOpener browser;
    Platform::setMessageBox(&messageBox);
    Platform::setBrowser(&browser);
    WindowAccess::setConsole([]() -> ConsoleView & { return FrmMain::instance(); });
    WindowAccess::setSettings([]() -> SettingsView & { return FrmPref::instance(); });

    // The console is the default window: made before the event loop runs, opened in it right
    // after the application.
    FrmMain::instance();
    QTimer::singleShot(0, &app, [&app] {
        app.Event_Open();
        if (app.hasStatusItem())
            FrmMain::instance().Event_Open();
    });
    return app.exec();
}
