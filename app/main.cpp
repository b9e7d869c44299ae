#include "app/veskagent.h"
#include "engine/agentlock.h"
#include "engine/module1.h"
#include "engine/windowaccess.h"
#include "platform/platform.h"
#include "windows/desktop/desktopbrowseropener.h"
#include "windows/desktop/widgetmessagebox.h"
#include "windows/frmmain.h"
#include "windows/frmpref.h"

#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    // Taken before anything reads or writes the base folder, and before the application
    // reaches the desktop: a start that finds it held ends here, having shown, started and
    // touched nothing.
    AgentLock lock(Module1::CurrentPath());
    switch (lock.take()) {
    case AgentLock::Result::Taken:
        break;
    case AgentLock::Result::HeldByAnother:
        std::fprintf(stderr, "VeskAgent: another agent is running from %s; this one ends\n",
                     qUtf8Printable(Module1::CurrentPath()));
        return 0;
    case AgentLock::Result::Failed:
        std::fprintf(stderr, "VeskAgent: cannot create the lock file %s\n",
                     qUtf8Printable(lock.path()));
        return 1;
    }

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
