#include "engine/savejournal.h"

#include "platform/pathlookup.h"
#include "platform/stagedfile.h"

#include <QFile>
#include <QSet>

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

QString decodedName(const QByteArray &field)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field));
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
        if (fields.size() == 3 && fields[0] == renameKey && !fields[1].isEmpty()
            && !fields[2].isEmpty())
            journal.addRename(decodedName(fields[1]), decodedName(fields[2]));
        else if (fields.size() == 2 && fields[0] == removeKey && !fields[1].isEmpty())
            journal.addRemoval(decodedName(fields[1]));
        else
            return std::nullopt;
    }
    return journal;
}

bool SaveJournal::syncFolders() const
{
    QSet<QString> folders { m_folder };
    for (const Step &step : m_steps) {
        for (const QString &name : { step.from, step.to }) {
            if (const qsizetype slash = name.lastIndexOf(u'/'); slash >= 0)
                folders.insert(m_folder + name.left(slash));
        }
    }
    for (const QString &folder : std::as_const(folders)) {
        if (!PathLookup::syncFolder(folder))
            return false;
    }
    return true;
}

bool SaveJournal::write()
{
    // The staged files' names must last before a plan that relies on them can.
    if (!syncFolders())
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
        if (!PathLookup::exists(from))
            continue; // taken already
        const bool taken = step.to.isEmpty() ? PathLookup::remove(from)
                                             : PathLookup::rename(from, m_folder + step.to);
        if (!taken)
            return false;
    }
    // The files' new names last before the plan that would redo them goes.
    return syncFolders() && PathLookup::remove(m_folder + QString::fromLatin1(fileName))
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
