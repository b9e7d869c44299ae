#pragma once

// The console timer's once-a-minute look at the schedule table.
class SchedulerTick
{
public:
    // Runs the job that the schedule table holds for the local clock's weekday and minute, if
    // any, and returns when the run is over. Reads no file: the table is as the last rebuild
    // left it.
    static void runDueJob();
};
