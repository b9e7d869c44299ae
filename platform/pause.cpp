/*
 * Waits in a nested event loop, so timers still run meanwhile; user input stays queued.
 */
#include "platform/pause.h"

#include <QEventLoop>
#include <QTimer>

void Pause::sleepMs(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
