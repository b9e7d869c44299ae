#include "engine/joblisting.h"

#include "engine/module1.h"
#include "engine/scheduletable.h"
#include "platform/folderlisting.h"
#include "platform/textfile.h"

#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype keyLength = 5;
// The sixth character, which the job editor writes as "=", is skipped whatever it is.
constexpr qsizetype valueStart = 6;
constexpr qsizetype maximumValueLength = 100;
constexpr qsizetype timeLength = 5; // "hh:mm"
constexpr QStringView confSuffix = u".conf";

struct DayLine
{
    QStringView key;
    QStringView shown;
    int weekday;
};

constexpr std::array<DayLine, 7> dayLines { {
    { u"LUNED", u"Lun,", 2 },
    { u"MARTE", u"Mar,", 3 },
    { u"MERCO", u"Mer,", 4 },
    { u"GIOVE", u"Gio,", 5 },
    { u"VENER", u"Ven,", 6 },
    { u"SABAT", u"Sab,", 7 },
    { u"DOMEN", u"Dom", 1 },
} };

// The time key of an ORARI line: its last five characters without their first ":", read as a
// decimal number; nothing when they are not digits. The table takes no key beyond 2360, so a
// day line under such a time schedules nothing either.
std::optional<int> timeKeyOf(const QString &line)
{
    QString time = line.right(timeLength);
    if (const qsizetype colon = time.indexOf(u':'); colon >= 0)
        time.remove(colon, 1);
    if (time.isEmpty())
        return std::nullopt;
    for (const QChar c : std::as_const(time)) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return time.toInt();
}

QString valueOf(const QString &line)
{
    return line.mid(valueStart, maximumValueLength);
}

// The row text of one job's lines; schedules the job on the way.
QString readJob(const QString &job, const QStringList &lines)
{
    QString text;
    std::optional<int> timeKey;
    for (const QString &line : lines) {
        const QStringView key = QStringView(line).left(keyLength);
        if (key == u"ORARI") {
            text += u"(Alle "_s + valueOf(line) + u" di "_s;
            timeKey = timeKeyOf(line);
        } else if (key == u"EMAIL") {
            text += u")["_s + valueOf(line) + u']';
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
    const QString folder = Module1::BinPath + u"conf/"_s;
    // Names and keys are compared exactly, as the job editor writes them.
    for (const QString &entry : FolderListing::entries(folder)) {
        if (!entry.endsWith(confSuffix))
            continue;
        // A folder or an unreadable file of that name is passed over.
        const std::optional<QStringList> lines = TextFile::readLines(folder + entry);
        if (!lines)
            continue;
        const QString job = entry.chopped(confSuffix.size());
        rows.append(job + u'|' + readJob(job, *lines));
    }
    return rows;
}
