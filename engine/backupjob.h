#pragma once

#include <QString>
#include <QStringList>

// The values of one backup job, as the job editor hands them over.
struct BackupJob
{
    QString Name;
    QString Email;
    QString Hour; // two digits, 00 to 23
    QString Minute; // two digits, 00 to 59
    bool ArchivePerWeekday = false;
    bool Monday = false;
    bool Tuesday = false;
    bool Wednesday = false;
    bool Thursday = false;
    bool Friday = false;
    bool Saturday = false;
    bool Sunday = false;
    bool RemoveDeleted = false;
    QStringList Folders;
    QStringList Excludes;
};
