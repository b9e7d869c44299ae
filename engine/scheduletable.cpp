#include "engine/scheduletable.h"

#include "engine/module1.h"

namespace {
constexpr qsizetype keysPerWeekday = ScheduleTable::lastTimeKey + 1;
} // namespace

void ScheduleTable::clear()
{
    m_cells.clear();
}

void ScheduleTable::set(int weekday, int timeKey, const QString &job)
{
    if (!holds(weekday, timeKey))
        return;
    if (job.isEmpty())
        m_cells.remove(index(weekday, timeKey));
    else
        m_cells.insert(index(weekday, timeKey), job);
}

QString ScheduleTable::at(int weekday, int timeKey) const
{
    return holds(weekday, timeKey) ? m_cells.value(index(weekday, timeKey)) : QString();
}

qsizetype ScheduleTable::index(int weekday, int timeKey)
{
    // Monday 08:30 is 2 * 2361 + 830 = cell 5552.
    return weekday * keysPerWeekday + timeKey;
}

namespace Module1 {

ScheduleTable ArConfigs;

} // namespace Module1
