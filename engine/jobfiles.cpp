#include "engine/jobfiles.h"

#include "engine/jobformat.h"
#include "engine/savejournal.h"
#include "platform/cp1252codec.h"
#include "platform/pathlookup.h"
#include "platform/stagedfile.h"
#include "platform/textfile.h"

#include <array>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The file's bytes, or nothing when a line cannot be stored as one Windows-1252 line.
std::optional<QByteArray> encodeLines(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (!JobFormat::storable(line))
            return std::nullopt;
    }
    return Cp1252Codec::encode(TextFile::joinLines(lines));
}

} // namespace

namespace Module1 {

JobFiles::SaveResult SaveJobFiles(const QString &oldName, const BackupJob &job)
{
    // Put in place in this order, so a reader never finds a .conf whose lists are not there yet.
    const std::array<std::pair<QString, QStringList>, 3> contents { {
        { JobFormat::filesSuffix, JobFormat::folderLines(job.Folders) },
        { JobFormat::excludeSuffix, JobFormat::folderLines(job.Excludes) },
        { JobFormat::confSuffix, JobFormat::confLines(job) },
    } };
    std::array<QByteArray, 3> bytes;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const std::optional<QByteArray> encoded = encodeLines(contents[i].second);
        if (!encoded)
            return JobFiles::SaveResult::Unstorable;
        bytes[i] = *encoded;
    }

    const QString folder = JobFormat::confFolder();
    // An earlier save that could not be finished is tried once more first. This save's plan
    // takes the place of its plan either way, so that a file that cannot be replaced blocks no
    // later save; what it had not done yet leaves at worst old files beside new ones.
    SaveJournal::finishPending(folder);

    SaveJournal journal(folder);
    std::array<std::unique_ptr<StagedFile>, 3> staged;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const QString name = job.Name + contents[i].first;
        staged[i] = std::make_unique<StagedFile>(folder + name);
        if (!staged[i]->write(bytes[i]))
            return JobFiles::SaveResult::WriteFailed;
        // Each new file replaces the old one of its name in one step: never a moment without it.
        journal.addRename(staged[i]->stagingPath().mid(folder.size()), name);
    }
    if (!oldName.isEmpty() && oldName != job.Name) {
        QStringList removals;
        for (const auto &[suffix, lines] : contents) {
            const QString oldFile = oldName + suffix;
            const QString newFile = job.Name + suffix;
            if (!PathLookup::isFile(folder + oldFile))
                continue;
            if (PathLookup::sameFile(folder + oldFile, folder + newFile)) {
                // The names differ in letter case only, on a file system that ignores it: the
                // new file took the old one's place under the old spelling. A round trip
                // through a temporary name gives it the new one; removing the old name would
                // remove the new file.
                const QString respelling
                    = StagedFile::temporaryPathFor(folder + newFile).mid(folder.size());
                journal.addRename(newFile, respelling);
                journal.addRename(respelling, newFile);
            } else {
                removals.append(oldFile);
            }
        }
        // The old name's files go only once the new name's are all in place.
        for (const QString &oldFile : std::as_const(removals))
            journal.addRemoval(oldFile);
    }

    if (!journal.write())
        return JobFiles::SaveResult::WriteFailed;
    for (const auto &file : staged)
        file->release();
    return journal.carryOut() ? JobFiles::SaveResult::Saved : JobFiles::SaveResult::Incomplete;
}

void DeleteJobFiles(const QString &name)
{
    if (name.isEmpty())
        return;
    // An unfinished save of this job must not bring it back at the next start.
    SaveJournal::finishPending(JobFormat::confFolder());
    for (const QString &suffix : JobFormat::suffixes) {
        const QString file = JobFormat::path(name, suffix);
        if (PathLookup::isFile(file))
            PathLookup::remove(file);
    }
}

} // namespace Module1
