#pragma once

#include "platform/commandrunner.h"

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

    // rsync's own bounds, added after the arguments of both rsync runs. An appliance on the local
    // network takes a connection in milliseconds; the connect bound ends a run against one that
    // is switched off sooner than the system's own connect timeout of about two minutes.
    static constexpr int defaultConnectTimeoutSeconds = 30;
    // The wait for the daemon's greeting, and any later silence, falls under the I/O bound, not
    // the connect bound. rsync keeps a live transfer busy with keep-alive messages every half
    // of it, so only an appliance that has stopped answering ends a run; rsync notices within
    // one and a half times the value.
    static constexpr int defaultIoTimeoutSeconds = 60;
    // A test lowers them, so that a stalled appliance ends its runs in seconds.
    static inline int connectTimeoutSeconds = defaultConnectTimeoutSeconds;
    static inline int ioTimeoutSeconds = defaultIoTimeoutSeconds;

    // The backup's status in the console log when the user name or the address would change
    // what rsync does with its destination, so that no rsync was started. No program can exit
    // with it (an exit status is 0 to 255): it is neither one of rsync's nor one of
    // CommandRunner's.
    static constexpr int unsafeDestinationStatus = 256;

    explicit JobRunner(QString job);

    void run();

    // The first word of hostname's output, up to its first ".".
    static QString shortHostName(const QString &hostnameOutput);
    // The rsync arguments of the backup itself, in the order the appliance expects.
    QStringList backupArguments() const;
    // The backup's command line as the console log shows it, source folders quoted: the job's
    // own arguments, without the bounds that every rsync run gets.
    QString commandText() const;

private:
    static CommandResult runRsync(QStringList arguments, bool mergeErrorOutput);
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
