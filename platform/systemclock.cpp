#include "platform/systemclock.h"

#include <QDateTime>

LocalTime SystemClock::now() const
{
    const QDateTime moment = QDateTime::currentDateTime();
    // Qt numbers Monday 1 to Sunday 7; the agent numbers Sunday 1 to Saturday 7.
    return { moment.date().dayOfWeek() % 7 + 1, moment.time().hour(), moment.time().minute() };
}
