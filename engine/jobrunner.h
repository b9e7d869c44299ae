#pragma once

#include <QString>
#include <QStringList>

// One backup run of a job: rsync of the job's folders to the appliance's "agent" module, the
// upload of rsync's log, and the two notices to the appliance's web server around them.
class JobRunner
{
public:
    // The run waits this long at most for the appliance to answer the notice that makes the
    // computer's folder: rsync cannot create the host and the weekday folder in one go.
    static constexpr int folderNoticeWaitMs = 5000;
    static constexpr int pauseBeforeLogNoticeMs = 1000;

    explicit JobRunner(QString job);

    void run();

    // The first word of hostname's output, up to its first ".".
    static QString shortHostName(const QString &hostnameOutput);
    // The rsync arguments of the backup itself, in the order the appliance expects.
    QStringList backupArguments() const;
    // The backup's command line as the console log shows it, source folders quoted.
    QString commandText() const;

private:
    void readJobFiles();
    void readFolderList(const QString &path);
    void readOptions(const QString &path);
    QString destination() const;
    QString noticeUrl(const QString &page, const QString &query) const;
    static QString encoded(const QString &value);

    QString m_job;
    QString m_host;
    QStringList m_sources;
    QString m_weekdaySuffix;
    int m_deleteCount = 0;
    QString m_email;
    QStringList m_unreadable;
};
