#pragma once

#include "engine/backupjob.h"

#include <QString>
#include <QStringList>

// The three files of a stored job in "conf/": N.conf (time, weekdays, options, e-mail),
// N.files (folders to back up) and N.exclude (folders to leave out), in the format of JobFormat.
class JobFiles
{
public:
    enum class SaveResult {
        Saved,
        // A value holds a character that Windows-1252 cannot store, or a line end: nothing
        // was changed.
        Unstorable,
        // A new file could not be written: nothing was changed, the old job is whole.
        WriteFailed,
        // Not every new file could be put in place: the job's files are each whole, old or
        // new, and none is missing; the rest of the save is carried out by the next save or
        // at the next start.
        Incomplete,
    };
};

namespace Module1 {

// Stores job under its name in place of the job stored under oldName (empty for a new job).
// The three new files are written whole and on the disk, then each replaces its old file in one
// step, then the old name's files are removed; a save cut short anywhere is carried to its end
// at the next start (SaveRecovery), and a failed write loses nothing.
JobFiles::SaveResult SaveJobFiles(const QString &oldName, const BackupJob &job);

// Removes the stored job of that name; an empty name names no job.
void DeleteJobFiles(const QString &name);

} // namespace Module1
