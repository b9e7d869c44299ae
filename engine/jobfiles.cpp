#include "engine/jobfiles.h"

#include "engine/module1.h"
#include "platform/cp1252codec.h"
#include "platform/pathlookup.h"
#include "platform/stagedfile.h"
#include "platform/textfile.h"

#include <array>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

bool holdsLineEnd(const QString &value)
{
    return value.contains(u'\r') || value.contains(u'\n');
}

// The file's bytes, or nothing when a line cannot be stored as one Windows-1252 line.
std::optional<QByteArray> encodeLines(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (holdsLineEnd(line))
            return std::nullopt;
    }
    return Cp1252Codec::encode(TextFile::joinLines(lines));
}

} // namespace

QString JobFiles::path(const QString &name, const QString &suffix)
{
    return Module1::BinPath + u"conf/"_s + name + suffix;
}

QStringList JobFiles::confLines(const BackupJob &job)
{
    QStringList lines { u"ORARI="_s + job.Hour + u':' + job.Minute };
    const std::array<std::pair<bool, const char *>, 9> flags { {
        { job.ArchivePerWeekday, "WEEKD=1" },
        { job.Monday, "LUNED" },
        { job.Tuesday, "MARTE" },
        { job.Wednesday, "MERCO" },
        { job.Thursday, "GIOVE" },
        { job.Friday, "VENER" },
        { job.Saturday, "SABAT" },
        { job.Sunday, "DOMEN" },
        { job.RemoveDeleted, "TWOWA" },
    } };
    for (const auto &[set, line] : flags) {
        if (set)
            lines.append(QString::fromLatin1(line));
    }
    lines.append(u"EMAIL="_s + job.Email);
    return lines;
}

QStringList JobFiles::folderLines(const QStringList &folders)
{
    QStringList lines;
    for (const QString &folder : folders) {
        if (!folder.isEmpty())
            lines.append(folder);
    }
    return lines;
}

namespace Module1 {

JobFiles::SaveResult SaveJobFiles(const QString &oldName, const BackupJob &job)
{
    // Written in this order, so a reader never finds a .conf whose lists are not there yet.
    const std::array<std::pair<QString, QStringList>, 3> contents { {
        { QStringLiteral(".files"), JobFiles::folderLines(job.Folders) },
        { QStringLiteral(".exclude"), JobFiles::folderLines(job.Excludes) },
        { QStringLiteral(".conf"), JobFiles::confLines(job) },
    } };

    std::array<std::unique_ptr<StagedFile>, 3> staged;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const std::optional<QByteArray> bytes = encodeLines(contents[i].second);
        if (!bytes)
            return JobFiles::SaveResult::Unstorable;
        staged[i] = std::make_unique<StagedFile>(JobFiles::path(job.Name, contents[i].first));
        if (!staged[i]->write(*bytes))
            return JobFiles::SaveResult::WriteFailed;
    }

    // The old files go before the new ones take their place, so that a change of letter case
    // alone also works on a file system that ignores case.
    DeleteJobFiles(oldName);
    bool complete = true;
    for (const auto &file : staged)
        complete = file->commit() && complete;
    return complete ? JobFiles::SaveResult::Saved : JobFiles::SaveResult::Incomplete;
}

void DeleteJobFiles(const QString &name)
{
    if (name.isEmpty())
        return;
    for (const QString &suffix : JobFiles::suffixes) {
        const QString file = JobFiles::path(name, suffix);
        if (PathLookup::isFile(file))
            PathLookup::remove(file);
    }
}

} // namespace Module1
