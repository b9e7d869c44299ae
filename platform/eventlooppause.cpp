#include "platform/eventlooppause.h"

#include <QEventLoop>
#include <QTimer>

void EventLoopPause::sleepMs(int milliseconds)
{
    QEventLoop loop;
    // A coarse timer may fire up to 5% early.
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
