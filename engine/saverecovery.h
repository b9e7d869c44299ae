#pragma once

#include <QString>

// What interrupted saves left in "conf/", dealt with at start-up before anything reads the
// folder. A job save whose plan is on the disk had all three new files written whole: it is
// carried to its end. A save cut short before that left only temporary files of the agent's own
// (staged job files, a staged settings file, a staged plan): they are removed, so the files
// they were meant to replace stay as they were. No other file of the folder is touched.
class SaveRecovery
{
public:
    // confFolder ends in "/".
    static void run(const QString &confFolder);
};
