#include "engine/schedulertick.h"

#include "engine/module1.h"
#include "engine/scheduletable.h"
#include "platform/clock.h"
#include "platform/platform.h"

void SchedulerTick::runDueJob()
{
    // One reading of the clock, so that the weekday and the minute belong together.
    const LocalTime now = Platform::clock().now();
    const QString job
        = Module1::ArConfigs.at(now.weekday, ScheduleTable::timeKey(now.hour, now.minute));
    if (!job.isEmpty())
        Module1::DojoB(job);
}
