#include "engine/savejournal.h"

#include "engine/jobformat.h"
#include "platform/pathlookup.h"
#include "platform/stagedfile.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView header = "VESK-SAVE 1";
constexpr QByteArrayView renameKey = "RENAME";
constexpr QByteArrayView removeKey = "REMOVE";
constexpr QByteArrayView end = "END";

QByteArray encodedName(const QString &name)
{
    return name.toUtf8().toPercentEncoding();
}

// The name in a field, or nothing when it is not a plain file name of the folder: a name that
// leads out of the folder, into a folder below, or that is no whole UTF-8 text, names no file
// that a save writes.
std::optional<QString> decodedName(const QByteArray &field)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(field);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = decoder(bytes);
    if (decoder.hasError() || name.isEmpty() || name == "."_L1 || name == ".."_L1
        || name.contains(u'/') || name.contains(QChar::Null))
        return std::nullopt;
    return name;
}

// The job whose file this is (the name without ".conf", ".files" or ".exclude"), or nothing
// when it is no job file.
std::optional<QString> jobOfFile(const QString &name)
{
    for (const QString &suffix : JobFormat::suffixes) {
        if (name.endsWith(suffix) && name.size() > suffix.size())
            return name.chopped(suffix.size());
    }
    return std::nullopt;
}

} // namespace

SaveJournal::SaveJournal(QString folder)
    : m_folder(std::move(folder))
{
}

void SaveJournal::addRename(const QString &from, const QString &to)
{
    m_steps.append({ from, to });
}

void SaveJournal::addRemoval(const QString &name)
{
    m_steps.append({ name, {} });
}

QByteArray SaveJournal::text() const
{
    QByteArray text = header.toByteArray() + '\n';
    for (const Step &step : m_steps) {
        if (step.to.isEmpty())
            text += removeKey.toByteArray() + ' ' + encodedName(step.from) + '\n';
        else
            text += renameKey.toByteArray() + ' ' + encodedName(step.from) + ' '
                + encodedName(step.to) + '\n';
    }
    return text + end.toByteArray() + '\n';
}

std::optional<SaveJournal> SaveJournal::read(const QString &folder)
{
    QFile file(folder + QString::fromLatin1(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<QByteArray> lines = file.readAll().split('\n');
    // A whole plan ends with "END" and a line feed, which leaves one empty field after it.
    if (lines.size() < 3 || lines.takeFirst() != header || lines.takeLast() != QByteArray()
        || lines.takeLast() != end)
        return std::nullopt;
    SaveJournal journal(folder);
    for (const QByteArray &line : std::as_const(lines)) {
        const QList<QByteArray> fields = line.split(' ');
        std::optional<QString> from, to;
        if (fields.size() == 3 && fields[0] == renameKey && (from = decodedName(fields[1]))
            && (to = decodedName(fields[2])))
            journal.addRename(*from, *to);
        else if (fields.size() == 2 && fields[0] == removeKey && (from = decodedName(fields[1])))
            journal.addRemoval(*from);
        else
            return std::nullopt;
    }
    if (!journal.hasSaveShape())
        return std::nullopt;
    return journal;
}

bool SaveJournal::hasSaveShape() const
{
    // The renames come first: each staged file to its job file, all three files of one job,
    // with a respelling round trip for a file already put in place.
    std::optional<QString> job;
    QSet<QString> placed;
    qsizetype i = 0;
    for (; i < m_steps.size() && !m_steps[i].to.isEmpty(); ++i) {
        const Step &step = m_steps[i];
        if (placed.contains(step.from) && StagedFile::isTemporaryNameOf(step.to, step.from)
            && i + 1 < m_steps.size() && m_steps[i + 1].from == step.to
            && m_steps[i + 1].to == step.from) {
            ++i;
            continue;
        }
        const std::optional<QString> target = jobOfFile(step.to);
        if (!target || (job && *target != *job) || placed.contains(step.to)
            || !StagedFile::isTemporaryNameOf(step.from, step.to))
            return false;
        job = target;
        placed.insert(step.to);
    }
    if (placed.size() != JobFormat::suffixes.size())
        return false;
    // Then the removals: files of the one job stored under the name that the save replaced.
    std::optional<QString> oldJob;
    QSet<QString> removed;
    for (; i < m_steps.size(); ++i) {
        const Step &step = m_steps[i];
        const std::optional<QString> old = jobOfFile(step.from);
        if (!step.to.isEmpty() || !old || *old == *job || (oldJob && *old != *oldJob)
            || removed.contains(step.from))
            return false;
        oldJob = old;
        removed.insert(step.from);
    }
    return true;
}

bool SaveJournal::write()
{
    // The staged files' names must last before a plan that relies on them can.
    if (!PathLookup::syncFolder(m_folder))
        return false;
    const QString path = m_folder + QString::fromLatin1(fileName);
    StagedFile plan(path);
    if (!plan.write(text()) || !PathLookup::rename(plan.stagingPath(), path))
        return false;
    plan.release();
    // The plan stands from here on, even if the folder could not be synced now: carrying it out
    // syncs the folder again and fails in its turn, leaving the plan for the next start.
    PathLookup::syncFolder(m_folder);
    return true;
}

bool SaveJournal::carryOut()
{
    for (const Step &step : std::as_const(m_steps)) {
        const QString from = m_folder + step.from;
        if (step.to.isEmpty()) {
            if (PathLookup::exists(from) && !PathLookup::remove(from))
                return false;
            continue;
        }
        const QString to = m_folder + step.to;
        if (!PathLookup::exists(from)) {
            // Taken already when the file is in place; with both gone the new job cannot be
            // whole, so the plan goes no further and the old job's files stay.
            if (PathLookup::exists(to))
                continue;
            return false;
        }
        if (!PathLookup::rename(from, to))
            return false;
    }
    // The files' new names last before the plan that would redo them goes.
    return PathLookup::syncFolder(m_folder)
        && PathLookup::remove(m_folder + QString::fromLatin1(fileName))
        && PathLookup::syncFolder(m_folder);
}

bool SaveJournal::finishPending(const QString &folder, QStringList *stillNeeded)
{
    const QString path = folder + QString::fromLatin1(fileName);
    if (!PathLookup::exists(path))
        return true;
    std::optional<SaveJournal> journal = read(folder);
    if (!journal) {
        // Not a whole plan of the agent's: there is nothing to carry out.
        PathLookup::remove(path);
        return true;
    }
    if (journal->carryOut())
        return true;
    if (stillNeeded) {
        for (const Step &step : std::as_const(journal->m_steps)) {
            if (!step.to.isEmpty())
                stillNeeded->append(step.from);
        }
    }
    return false;
}
