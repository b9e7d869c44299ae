#include "engine/joblisting.h"

#include "engine/jobformat.h"
#include "engine/module1.h"
#include "engine/scheduletable.h"
#include "platform/folderlisting.h"
#include "platform/textfile.h"

#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct DayLine
{
    QLatin1StringView key;
    QStringView shown;
    int weekday;
};

constexpr std::array<DayLine, 7> dayLines { {
    { JobFormat::mondayKey, u"Lun,", 2 },
    { JobFormat::tuesdayKey, u"Mar,", 3 },
    { JobFormat::wednesdayKey, u"Mer,", 4 },
    { JobFormat::thursdayKey, u"Gio,", 5 },
    { JobFormat::fridayKey, u"Ven,", 6 },
    { JobFormat::saturdayKey, u"Sab,", 7 },
    { JobFormat::sundayKey, u"Dom", 1 },
} };

// The time key of an ORARI line: its last five characters without their first ":", read as a
// decimal number; nothing when they are not digits. The table takes no key beyond 2360, so a
// day line under such a time schedules nothing either.
std::optional<int> timeKeyOf(const QString &line)
{
    const QString time = JobFormat::timeDigitsOf(line);
    if (time.isEmpty())
        return std::nullopt;
    for (const QChar c : std::as_const(time)) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return time.toInt();
}

// The row text of one job's lines; schedules the job on the way.
QString readJob(const QString &job, const QStringList &lines)
{
    QString text;
    std::optional<int> timeKey;
    for (const QString &line : lines) {
        const QStringView key = JobFormat::keyOf(line);
        if (key == JobFormat::timeKey) {
            text += u"(Alle "_s + JobFormat::shownValueOf(line) + u" di "_s;
            timeKey = timeKeyOf(line);
        } else if (key == JobFormat::emailKey) {
            text += u")["_s + JobFormat::shownValueOf(line) + u']';
        }
        for (const DayLine &day : dayLines) {
            if (key != day.key)
                continue;
            text += day.shown;
            if (timeKey)
                Module1::ArConfigs.set(day.weekday, *timeKey, job);
        }
    }
    return text;
}

} // namespace

QStringList JobListing::rebuild()
{
    Module1::ArConfigs.clear();
    QStringList rows;
    const QString folder = JobFormat::confFolder();
    // Names and keys are compared exactly, as the job editor writes them.
    for (const QString &entry : FolderListing::entries(folder)) {
        if (!entry.endsWith(JobFormat::confSuffix))
            continue;
        // A folder or an unreadable file of that name is passed over.
        const std::optional<QStringList> lines = TextFile::readLines(folder + entry);
        if (!lines)
            continue;
        const QString job = entry.chopped(JobFormat::confSuffix.size());
        rows.append(job + u'|' + readJob(job, *lines));
    }
    return rows;
}
