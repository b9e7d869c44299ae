/*
 * Hands out each desktop service through a pointer that overrides the built-in object while it is
 * not null; the choice is made at each call, so a replacement serves from the next call on.
 */
#include "platform.h"

#include "desktopbrowseropener.h"
#include "systemclock.h"
#include "widgetmessagebox.h"

namespace {
SystemClock systemClock;
WidgetMessageBox widgetMessageBox;
DesktopBrowserOpener desktopBrowser;

// Not owned: a replacement has to stay alive until nullptr or another one is set.
Clock *currentClock = nullptr;
MessageBox *currentMessageBox = nullptr;
BrowserOpener *currentBrowser = nullptr;
} // namespace

Clock &Platform::clock()
{
    return currentClock ? *currentClock : systemClock;
}

MessageBox &Platform::messageBox()
{
    return currentMessageBox ? *currentMessageBox : widgetMessageBox;
}

BrowserOpener &Platform::browser()
{
    return currentBrowser ? *currentBrowser : desktopBrowser;
}

void Platform::setClock(Clock *clock)
{
    currentClock = clock;
}

void Platform::setMessageBox(MessageBox *messageBox)
{
    currentMessageBox = messageBox;
}

void Platform::setBrowser(BrowserOpener *browser)
{
    currentBrowser = browser;
}
