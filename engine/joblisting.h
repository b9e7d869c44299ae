#pragma once

#include <QStringList>

// The job list and the schedule table, both built from the stored jobs' ".conf" files.
class JobListing
{
public:
    // Reads every ".conf" file in BinPath + "conf/", in the order the folder gives them, and
    // returns one row per file: the job name, "|", and what its lines show (time, days,
    // e-mail). Fills Module1::ArConfigs afresh on the way: each day line puts the job into that
    // weekday's cell at the time of the last valid ORARI line before it in the same file. A day
    // line with no valid ORARI line before it in its file schedules nothing.
    static QStringList rebuild();
};
