#pragma once

#include "engine/backupjob.h"
#include "engine/settingsfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The saves that the interrupted-save test cuts short: what "conf/" holds before, and what the
// helper program `savestep` saves over it. Shared by the two so that they agree.
namespace SaveCases {

inline const QString storedName = QStringLiteral("Casa");

inline BackupJob storedJob()
{
    BackupJob job;
    job.Name = storedName;
    job.Email = QStringLiteral("vecchio@posta.it");
    job.Hour = QStringLiteral("08");
    job.Minute = QStringLiteral("15");
    job.Monday = true;
    job.Folders = QStringList { QStringLiteral("/Users/anna/Documenti/") };
    job.Excludes = QStringList { QStringLiteral("/Users/anna/Documenti/tmp/") };
    return job;
}

// Every file of the job changes, so a mix of old and new files shows.
inline BackupJob savedJob(const QString &name)
{
    BackupJob job;
    job.Name = name;
    job.Email = QStringLiteral("nuovo@posta.it");
    job.Hour = QStringLiteral("21");
    job.Minute = QStringLiteral("40");
    job.Friday = job.RemoveDeleted = true;
    job.Folders = QStringList { QStringLiteral("/Users/anna/Foto/"),
                                QStringLiteral("/Users/anna/Musica/") };
    job.Excludes = QStringList { QStringLiteral("/Users/anna/Foto/cache/") };
    return job;
}

inline const SettingsFile::Values storedSettings { QStringLiteral("vecchia"),
                                                   QStringLiteral("127.0.0.1"),
                                                   QStringLiteral("anna") };
inline const SettingsFile::Values savedSettings { QStringLiteral("segreto-nuovo"),
                                                  QStringLiteral("127.0.0.2"),
                                                  QStringLiteral("mario") };

// savestep's second argument.
inline constexpr auto sameName = "same-name";
inline constexpr auto newName = "new-name";
inline constexpr auto settings = "settings";
// Blanks and an accented letter in the new file names, as the plan names them.
inline const QString renamedTo = QString::fromUtf8("Ufficio di Niccolò");

} // namespace SaveCases
