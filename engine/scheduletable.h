#pragma once

#include <QHash>
#include <QString>

// The jobs due at each minute of the week: a cell per weekday (1 Sunday to 7 Saturday; 0 is
// there but never used) and time key (hour * 100 + minute, 0 to 2360), holding the bare name of
// the job due then, or empty. A cell holds one job at most. Only the cells that name a job are
// stored: a handful of jobs fill a few of the week's 18,888 cells, and an idle agent should not
// hold the rest.
class ScheduleTable
{
public:
    static constexpr int lastWeekday = 7;
    static constexpr int lastTimeKey = 2360;

    static constexpr int timeKey(int hour, int minute) { return hour * 100 + minute; }
    static constexpr bool holds(int weekday, int timeKey)
    {
        return weekday >= 0 && weekday <= lastWeekday && timeKey >= 0 && timeKey <= lastTimeKey;
    }

    // Empties every cell.
    void clear();
    // Outside the table nothing is set.
    void set(int weekday, int timeKey, const QString &job);
    // Empty outside the table.
    QString at(int weekday, int timeKey) const;

private:
    static qsizetype index(int weekday, int timeKey);

    QHash<qsizetype, QString> m_cells;
};
