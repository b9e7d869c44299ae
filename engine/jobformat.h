#pragma once

#include "engine/backupjob.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>

// The format of a stored job's three files in "conf/", and the rules by which the agent reads
// them. N.conf holds one line per key below, in the order of the flags table, between the
// time line first and the e-mail line last; N.files and N.exclude hold one folder a line. The
// settings file in the same folder follows the same line rules: Windows-1252, a five-letter key
// at the start of each line, a carriage return at the end of each.
class JobFormat
{
public:
    static constexpr QLatin1StringView confSuffix { ".conf" };
    static constexpr QLatin1StringView filesSuffix { ".files" };
    static constexpr QLatin1StringView excludeSuffix { ".exclude" };
    // The order in which a job's files are deleted.
    static inline const QStringList suffixes
        = { excludeSuffix.toString(), confSuffix.toString(), filesSuffix.toString() };

    // A line's key is its first five characters; a time or e-mail value follows the key and
    // "=", and readers that cut it take at most 100 characters of it.
    static constexpr qsizetype keyLength = 5;
    static constexpr qsizetype valueStart = keyLength + 1;
    static constexpr qsizetype maximumValueLength = 100;
    // The time stands in the last five characters of its line: two digits, ":", two digits.
    static constexpr qsizetype timeLength = 5;
    // A new job is set to run at 21:00.
    static constexpr int newJobHour = 21;

    static constexpr QLatin1StringView timeLineStart { "ORARI=" };
    static constexpr QLatin1StringView emailLineStart { "EMAIL=" };
    static constexpr QLatin1StringView timeKey = timeLineStart.first(keyLength);
    // The two option lines stand alone; the job runner takes them only as whole lines.
    static constexpr QLatin1StringView archivePerWeekdayLine { "WEEKD=1" };
    static constexpr QLatin1StringView mondayKey { "LUNED" };
    static constexpr QLatin1StringView tuesdayKey { "MARTE" };
    static constexpr QLatin1StringView wednesdayKey { "MERCO" };
    static constexpr QLatin1StringView thursdayKey { "GIOVE" };
    static constexpr QLatin1StringView fridayKey { "VENER" };
    static constexpr QLatin1StringView saturdayKey { "SABAT" };
    static constexpr QLatin1StringView sundayKey { "DOMEN" };
    static constexpr QLatin1StringView removeDeletedLine { "TWOWA" };
    static constexpr QLatin1StringView emailKey = emailLineStart.first(keyLength);

    // A line of N.conf that stands alone when its field is set.
    struct Flag
    {
        QLatin1StringView line; // as written
        bool BackupJob::*field;

        constexpr QLatin1StringView key() const { return line.first(keyLength); }
    };

    // In the order of their lines, after the time line and before the e-mail line.
    static constexpr std::array<Flag, 9> flags { {
        { archivePerWeekdayLine, &BackupJob::ArchivePerWeekday },
        { mondayKey, &BackupJob::Monday },
        { tuesdayKey, &BackupJob::Tuesday },
        { wednesdayKey, &BackupJob::Wednesday },
        { thursdayKey, &BackupJob::Thursday },
        { fridayKey, &BackupJob::Friday },
        { saturdayKey, &BackupJob::Saturday },
        { sundayKey, &BackupJob::Sunday },
        { removeDeletedLine, &BackupJob::RemoveDeleted },
    } };

    // What keeps "Salva" from storing a job under a name.
    enum class NameProblem {
        None,
        // An empty name stands for a new job, and such a job could never be opened again.
        Empty,
        // The name is part of the file names in "conf/".
        Slash,
        // The job list gives a clicked row's job back as the text before its first "|".
        Bar,
    };

    // BinPath + "conf/": the job files and the settings file.
    static QString confFolder();
    // The path of one of the job's files.
    static QString path(const QString &name, const QString &suffix);

    // Whether a value can be stored as (part of) one Windows-1252 line.
    static bool storable(const QString &value);
    static bool allStorable(const QStringList &values);

    // The lines of N.conf, in the order the readers rely on.
    static QStringList confLines(const BackupJob &job);
    // The lines of N.files or N.exclude: every entry that is not empty, in list order.
    static QStringList folderLines(const QStringList &folders);

    // The first five characters of a line, or the whole line when it is shorter.
    static QStringView keyOf(const QString &line);
    // A time or e-mail line's value, as the job list and the editor show it: from the seventh
    // character on, whatever the sixth is, 100 characters at most.
    static QString shownValueOf(const QString &line);
    // The time of a time line: its last five characters without their first ":".
    static QString timeDigitsOf(const QString &line);

    static NameProblem nameProblem(const QString &name);

    // What the job editor shows of the job stored under name: its name, e-mail address, days,
    // options and folder lists, and the hour and minute as two digits where the files give a
    // valid one (empty otherwise: the editor's lists stay as they are). An empty name is a new
    // job at 21:00, and no file is read. A file that cannot be read is passed over.
    static BackupJob load(const QString &name);
};
