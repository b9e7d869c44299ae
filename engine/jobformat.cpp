/*
 * Builds the lines of a job's stored files from a BackupJob and reads them back, and holds the
 * line-cutting rules that the other readers of these files share. Writing stops at lists of lines;
 * only load touches the disk, where it hands each of the job's files to a helper that fills its
 * part of one BackupJob. No state is kept between calls, but Module1::BinPath must be set before a
 * path is built.
 */
#include "engine/jobformat.h"

#include "engine/module1.h"
#include "platform/cp1252codec.h"
#include "platform/folderlisting.h"
#include "platform/textfile.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString twoDigits(int number)
{
    // Pads without cutting: 7 becomes "07", 21 stays "21".
    return QString::number(number).rightJustified(2, u'0');
}

// The number that two ASCII digits spell, when it is below limit.
std::optional<int> twoDigitNumber(QStringView text, int limit)
{
    // A plain range check, since QChar::isDigit also accepts digits of other scripts, for which
    // the subtraction of '0' below would give a wrong number.
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (text.size() != 2 || !digit(text.at(0)) || !digit(text.at(1)))
        return std::nullopt;
    const int number = (text.at(0).unicode() - u'0') * 10 + (text.at(1).unicode() - u'0');
    return number < limit ? std::optional(number) : std::nullopt;
}

// A time line as the editor takes it: the hour from the first two of the time's digits, the
// minute from the last two; a part that is no number of its range leaves what was there.
void readTime(const QString &line, BackupJob &job)
{
    // "ORARI=21:30" gives "2130", so hour 21 and minute 30. "ORARI=9:30" gives "=930": "=9" is no
    // hour and leaves job.Hour alone, while minute 30 is still taken.
    const QString time = JobFormat::timeDigitsOf(line);
    if (const std::optional<int> hour = twoDigitNumber(QStringView(time).left(2), 24))
        job.Hour = twoDigits(*hour);
    if (const std::optional<int> minute = twoDigitNumber(QStringView(time).right(2), 60))
        job.Minute = twoDigits(*minute);
}

// A check box is only ever ticked here, never cleared; only the first five characters count.
void readConf(const QString &path, BackupJob &job)
{
    const std::optional<QStringList> lines = TextFile::readLines(path);
    if (!lines)
        return;
    for (const QString &line : *lines) {
        const QStringView key = JobFormat::keyOf(line);
        if (key == JobFormat::timeKey)
            readTime(line, job);
        else if (key == JobFormat::emailKey)
            job.Email = JobFormat::shownValueOf(line);
        for (const JobFormat::Flag &flag : JobFormat::flags) {
            if (key == flag.key())
                job.*flag.field = true;
        }
    }
}

void readFolders(const QString &path, QStringList &folders)
{
    // Appends to the list, in file order; an unreadable file leaves it as it was.
    if (const std::optional<QStringList> lines = TextFile::readLines(path))
        folders += *lines;
}

} // namespace

QString JobFormat::confFolder()
{
    return Module1::BinPath + u"conf/"_s;
}

QString JobFormat::path(const QString &name, const QString &suffix)
{
    return confFolder() + name + suffix;
}

bool JobFormat::storable(const QString &value)
{
    return !value.contains(u'\r') && !value.contains(u'\n') && Cp1252Codec::canEncode(value);
}

bool JobFormat::allStorable(const QStringList &values)
{
    // An empty list passes.
    return std::all_of(values.cbegin(), values.cend(), storable);
}

QStringList JobFormat::confLines(const BackupJob &job)
{
    // The time line must come first: JobListing schedules a day line under the time read before
    // it, so a day line placed ahead of it would schedule nothing.
    QStringList lines { timeLineStart + job.Hour + u':' + job.Minute };
    for (const Flag &flag : flags) {
        if (job.*flag.field)
            lines.append(flag.line.toString());
    }
    lines.append(emailLineStart + job.Email);
    return lines;
}

QStringList JobFormat::folderLines(const QStringList &folders)
{
    QStringList lines;
    for (const QString &folder : folders) {
        if (!folder.isEmpty())
            lines.append(folder);
    }
    return lines;
}

QStringView JobFormat::keyOf(const QString &line)
{
    // The view points into line, so the caller's string must outlive it.
    return QStringView(line).left(keyLength);
}

QString JobFormat::shownValueOf(const QString &line)
{
    return line.mid(valueStart, maximumValueLength);
}

QString JobFormat::timeDigitsOf(const QString &line)
{
    // "ORARI=21:00" is cut to "21:00" and becomes "2100".
    QString time = line.right(timeLength);
    if (const qsizetype colon = time.indexOf(u':'); colon >= 0)
        time.remove(colon, 1);
    return time;
}

JobFormat::NameProblem JobFormat::nameProblem(const QString &name)
{
    // Only the first problem found is reported: "a/b|c" gives Slash.
    if (name.isEmpty())
        return NameProblem::Empty;
    if (name.contains(u'/'))
        return NameProblem::Slash;
    if (name.contains(u'|'))
        return NameProblem::Bar;
    return NameProblem::None;
}

BackupJob JobFormat::load(const QString &name)
{
    BackupJob job;
    if (name.isEmpty()) {
        job.Hour = twoDigits(newJobHour);
        job.Minute = twoDigits(0);
        return job;
    }
    job.Name = name;
    // Each file is looked for by its exact name among the folder's entries.
    const QString folder = confFolder();
    // The folder's order does not matter, because each of the three files fills different fields.
    for (const QString &entry : FolderListing::entries(folder)) {
        if (entry == name + confSuffix)
            readConf(folder + entry, job);
        else if (entry == name + filesSuffix)
            readFolders(folder + entry, job.Folders);
        else if (entry == name + excludeSuffix)
            readFolders(folder + entry, job.Excludes);
    }
    return job;
}
