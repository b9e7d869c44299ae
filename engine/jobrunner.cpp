/*
 * Carries out one backup run: it gathers the job's folders and options, announces the computer to
 * the appliance, runs rsync, uploads rsync's log and sends a closing notice. DojoB is the way in
 * and lets one run through at a time; a JobRunner serves a single run, since reading the files
 * adds to its members. The host name and the job files must be read first, because the notices,
 * the destination and the rsync arguments are built from them. Progress and errors go to the
 * console window's log text.
 */
#include "engine/jobrunner.h"

#include "engine/consoleview.h"
#include "engine/jobformat.h"
#include "engine/module1.h"
#include "engine/rsyncdestination.h"
#include "engine/windowaccess.h"
#include "platform/clock.h"
#include "platform/folderlisting.h"
#include "platform/hiddenwebview.h"
#include "platform/messagebox.h"
#include "platform/pathlookup.h"
#include "platform/pause.h"
#include "platform/platform.h"
#include "platform/textfile.h"

#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Relative, like the log and exclude paths in the arguments, so it depends on the BinPath that
// runRsync passes along.
constexpr auto rsyncProgram = "./rsync";
// Must equal the number of arguments that backupArguments puts before the source folders;
// commandText relies on it to find the folders to quote.
constexpr int fixedArgumentCount = 10;

// The password travels in the environment variable that rsync reads, so it appears neither in the
// process's argument list nor in the command line shown in the console.
QMap<QString, QString> passwordEnvironment()
{
    return { { QStringLiteral("RSYNC_PASSWORD"), Module1::Password } };
}

} // namespace

JobRunner::JobRunner(QString job)
    : m_job(std::move(job))
{
}

QString JobRunner::shortHostName(const QString &hostnameOutput)
{
    // "mac.local" followed by a line end gives "mac"; output without any word gives an empty name.
    static const QRegularExpression word(QStringLiteral("[^ \\t\\r\\n]+"));
    const QString first = word.match(hostnameOutput).captured();
    return first.section(u'.', 0, 0);
}

void JobRunner::run()
{
    m_host = shortHostName(CommandRunner::run({ QStringLiteral("hostname"), {}, {}, {} }).output);
    // Runs before the console log is cleared below, so unreadable files are only collected here
    // and reported after the clearing; written at once, their lines would be lost.
    readJobFiles();

    ConsoleView &console = WindowAccess::FrmMain();
    console.WwW().load(noticeUrl(QStringLiteral("mkpc.php"), u"PC="_s + encoded(m_host)));
    console.setTxtLogText(QString());
    for (const QString &path : std::as_const(m_unreadable))
        console.setTxtLogText(console.txtLogText() + u"Impossibile leggere "_s + path + u'\r');
    // The outcome of the wait is not looked at: the backup goes on whether or not the page was
    // answered in time.
    console.WwW().waitForLoad(folderNoticeWaitMs);

    // A user name or an address that would make the destination an option, a remote shell or a
    // local folder starts no rsync at all: neither the backup nor the upload of its log.
    const bool destinationSafe
        = RsyncDestination::unsafeFields(Module1::IndirizzoIP, Module1::Username).isEmpty();
    // The substitute status is not 0, so a refused destination is reported through the same error
    // branch as a failed rsync.
    const int backupStatus
        = destinationSafe ? runRsync(backupArguments(), false).exitStatus : unsafeDestinationStatus;
    if (backupStatus != 0) {
        console.setTxtLogText(console.txtLogText() + u"Errore : "_s + QString::number(backupStatus)
                              + u'\r' + commandText());
    }

    const QString logFile = u"./log/"_s + m_job + u".doc"_s;
    // Without the weekday suffix: the log goes into the host's own folder even when the backup
    // goes into a weekday folder below it.
    const QString logDestination
        = Module1::Username + u'@' + Module1::IndirizzoIP + u"::agent/"_s + m_host;
    // The log is uploaded after a failed backup too. Error output is merged here so that rsync's
    // complaints reach the console with the rest of the text.
    const QString uploadOutput
        = destinationSafe ? runRsync({ logFile, logDestination }, true).output : QString();

    Platform::pause().sleepMs(pauseBeforeLogNoticeMs);
    console.WwW().load(noticeUrl(QStringLiteral("slog.php"),
                                 u"PC="_s + encoded(m_host) + u"&JOB="_s + encoded(m_job)
                                     + u"&EMAIL="_s + encoded(m_email)));

    console.setPwVisible(false);
    console.setPwEnabled(false);
    console.setTxtLogText(console.txtLogText() + uploadOutput);
}

// Takes the list by value: the bounds are added to a copy and do not show up in the caller's
// arguments.
CommandResult JobRunner::runRsync(QStringList arguments, bool mergeErrorOutput)
{
    // After the arguments that the appliance expects, which keep their order: rsync takes
    // options after its operands too.
    arguments << u"--contimeout="_s + QString::number(connectTimeoutSeconds)
              << u"--timeout="_s + QString::number(ioTimeoutSeconds);
    return CommandRunner::run({ QString::fromLatin1(rsyncProgram), arguments, Module1::BinPath,
                                passwordEnvironment(), mergeErrorOutput });
}

void JobRunner::readJobFiles()
{
    const QString confFolder = JobFormat::confFolder();
    const QString filesName = m_job + JobFormat::filesSuffix;
    const QString confName = m_job + JobFormat::confSuffix;
    for (const QString &entry : FolderListing::entries(confFolder)) {
        if (entry == filesName)
            readFolderList(confFolder + entry);
        else if (entry == confName)
            readOptions(confFolder + entry);
    }
}

void JobRunner::readFolderList(const QString &path)
{
    const std::optional<QStringList> lines = TextFile::readLines(path);
    if (!lines) {
        m_unreadable.append(path);
        return;
    }
    for (const QString &folder : *lines) {
        // A missing folder is reported and left out, and the remaining folders are still backed
        // up.
        switch (PathLookup::lookUp(folder)) {
        case PathLookup::Item::None:
            break;
        case PathLookup::Item::Present:
            m_sources.append(folder);
            break;
        case PathLookup::Item::Missing:
            Platform::messageBox().show(
                u"Vesk Backup Job "_s + m_job + u"\rLa directory "_s + folder
                + u"\rNon esiste più in quella posizione\re non sarà backuppata"_s);
            break;
        }
    }
}

void JobRunner::readOptions(const QString &path)
{
    const std::optional<QStringList> lines = TextFile::readLines(path);
    if (!lines) {
        m_unreadable.append(path);
        return;
    }
    // Blanks only: a tab or a no-break space belongs to the address.
    static const QRegularExpression endBlanks(QStringLiteral("^ +| +$"));
    // Meant so: an option line given twice takes effect twice (two weekday folders, two --delete).
    for (const QString &line : *lines) {
        // The whole line is compared, unlike in the job editor, which looks at five characters:
        // "WEEKD=0" ticks the box there but adds no folder here. On weekday 3 the suffix becomes
        // "/3".
        if (line == JobFormat::archivePerWeekdayLine)
            m_weekdaySuffix += u'/' + QString::number(Platform::clock().now().weekday);
        if (line == JobFormat::removeDeletedLine)
            ++m_deleteCount;
        // The address is taken at full length, without the cut at 100 characters that shownValueOf
        // makes; the last such line wins.
        if (line.startsWith(JobFormat::emailLineStart))
            m_email = line.mid(JobFormat::valueStart).remove(endBlanks);
    }
}

QString JobRunner::destination() const
{
    return Module1::Username + u'@' + Module1::IndirizzoIP + u"::agent/"_s + m_host
        + m_weekdaySuffix;
}

QStringList JobRunner::backupArguments() const
{
    // -R sends the full source paths, so two folders with the same last name do not merge at the
    // destination. A change in the number of entries here needs the same change in
    // fixedArgumentCount.
    QStringList arguments { QStringLiteral("-z"),
                            QStringLiteral("-p"),
                            QStringLiteral("-g"),
                            QStringLiteral("--stats"),
                            u"--log-file=./log/"_s + m_job + u".doc"_s,
                            QStringLiteral("-R"),
                            QStringLiteral("-r"),
                            QStringLiteral("-t"),
                            QStringLiteral("-p"),
                            u"--exclude-from=./conf/"_s + m_job + u".exclude"_s };
    // Each folder is an argument of its own, so blanks in its path need no quoting.
    arguments += m_sources;
    arguments.append(destination());
    for (int i = 0; i < m_deleteCount; ++i)
        arguments.append(QStringLiteral("--delete"));
    return arguments;
}

QString JobRunner::commandText() const
{
    const QStringList arguments = backupArguments();
    QString text = QString::fromLatin1(rsyncProgram);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // With two sources, indexes 10 and 11 are quoted and index 12, the destination, is not.
        const bool source = i >= fixedArgumentCount && i < fixedArgumentCount + m_sources.size();
        text += source ? u" \""_s + arguments.at(i) + u'"' : u' ' + arguments.at(i);
    }
    return text;
}

QString JobRunner::noticeUrl(const QString &page, const QString &query) const
{
    // The query is inserted as it stands, so callers must pass each value through encoded first; a
    // bare "&" in a job name would otherwise split the query.
    return u"http://"_s + Module1::IndirizzoIP + u'/' + page + u'?' + query;
}

QString JobRunner::encoded(const QString &value)
{
    // RFC 3986: everything but letters, digits and "-._~" as %XX of the UTF-8 bytes.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

namespace Module1 {

QString DojoB(const QString &job)
{
    // A timer tick or a click that comes in while a run waits for rsync or for a message box
    // must not start a second run on top of it.
    static bool running = false;
    // The second call is dropped, not queued, and its caller gets the same empty string as after a
    // finished run.
    if (running)
        return {};
    // Sets the flag back on leaving the scope, even through an exception; a flag left set would
    // block later runs.
    QScopedValueRollback guard(running, true);
    JobRunner(job).run();
    return {};
}

} // namespace Module1
