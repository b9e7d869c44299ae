#include "engine/saverecovery.h"

#include "engine/savejournal.h"
#include "platform/folderlisting.h"
#include "platform/pathlookup.h"
#include "platform/stagedfile.h"

void SaveRecovery::run(const QString &confFolder)
{
    // A plan that cannot be carried out now keeps its files for the next start.
    QStringList stillNeeded;
    SaveJournal::finishPending(confFolder, &stillNeeded);
    for (const QString &entry : FolderListing::entries(confFolder)) {
        if (StagedFile::isTemporaryName(entry) && !stillNeeded.contains(entry)
            && PathLookup::isFile(confFolder + entry))
            PathLookup::remove(confFolder + entry);
    }
}
