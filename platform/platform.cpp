#include "platform/platform.h"

#include "platform/eventlooppause.h"
#include "platform/systemclock.h"

#include <QtGlobal>

namespace {
SystemClock systemClock;
EventLoopPause eventLoopPause;

Clock *currentClock = nullptr;
Pause *currentPause = nullptr;
MessageBox *currentMessageBox = nullptr;
BrowserOpener *currentBrowser = nullptr;

// The desktop's own message box and browser live above this layer: the program installs them
// at start-up, a test its stand-ins. Reaching one that nobody installed is a fault, not a
// reason to open a real window.
template<typename Service> Service &installed(Service *service, const char *what)
{
    if (!service)
        qFatal("No %s installed: the program or the test must set one", what);
    return *service;
}
} // namespace

Clock &Platform::clock()
{
    return currentClock ? *currentClock : systemClock;
}

Pause &Platform::pause()
{
    return currentPause ? *currentPause : eventLoopPause;
}

MessageBox &Platform::messageBox()
{
    return installed(currentMessageBox, "message box");
}

BrowserOpener &Platform::browser()
{
    return installed(currentBrowser, "browser opener");
}

void Platform::setClock(Clock *clock)
{
    currentClock = clock;
}

void Platform::setPause(Pause *pause)
{
    currentPause = pause;
}

void Platform::setMessageBox(MessageBox *messageBox)
{
    currentMessageBox = messageBox;
}

void Platform::setBrowser(BrowserOpener *browser)
{
    currentBrowser = browser;
}
