#include "engine/scheduletable.h"

#include "engine/module1.h"

namespace {
constexpr qsizetype keysPerWeekday = ScheduleTable::lastTimeKey + 1;
constexpr qsizetype cellCount = (ScheduleTable::lastWeekday + 1) * keysPerWeekday;
} // namespace

ScheduleTable::ScheduleTable()
    : m_cells(cellCount)
{
}

void ScheduleTable::clear()
{
    m_cells.fill(QString());
}

void ScheduleTable::set(int weekday, int timeKey, const QString &job)
{
    if (holds(weekday, timeKey))
        m_cells[index(weekday, timeKey)] = job;
}

QString ScheduleTable::at(int weekday, int timeKey) const
{
    return holds(weekday, timeKey) ? m_cells.at(index(weekday, timeKey)) : QString();
}

qsizetype ScheduleTable::index(int weekday, int timeKey)
{
    return weekday * keysPerWeekday + timeKey;
}

namespace Module1 {

ScheduleTable ArConfigs;

} // namespace Module1
