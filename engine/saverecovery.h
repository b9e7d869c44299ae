#pragma once

#include <QString>

// What interrupted saves left in "conf/", dealt with at start-up before anything reads the
// folder. A job save whose plan is on the disk had all three new files written whole: it is
// carried to its end, as far as its staged files are there (SaveJournal). A plan without the
// shape of a save's is dropped and carries out nothing. A save cut short before its plan stood
// left only temporary files of the agent's own (staged job files, a staged settings file, a
// staged plan): they are removed, so the files they were meant to replace stay as they were,
// unless a plan that waits still needs them. Besides the job files that a plan of a save puts
// in place or removes, no file of the folder is touched, and none outside it.
class SaveRecovery
{
public:
    // confFolder ends in "/".
    static void run(const QString &confFolder);
};
