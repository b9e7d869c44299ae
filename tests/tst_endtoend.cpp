#include "engine/jobfiles.h"
#include "engine/jobrunner.h"
#include "engine/module1.h"
#include "tests/support/basefolder.h"
#include "tests/support/loopbackaddress.h"
#include "tests/support/runstandins.h"
#include "tests/support/testappliance.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString applianceAddress = LoopbackAddress::pickFree();

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below folder, as paths relative to it, sorted.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

// DojoB with the real rsync against the stand-in appliance: what lands in the module "agent",
// and what the appliance's web server hears.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private:
    RunStandIns m_run;
    TestAppliance m_appliance { applianceAddress };
    QString m_host;

    const QString m_job = u"Casa e Caffè"_s;

    QString destination() const
    {
        return Module1::Username + u'@' + Module1::IndirizzoIP + u"::agent/"_s + m_host;
    }

    QList<TestAppliance::Request> notices() const
    {
        // The queries are compared as they travel, percent-encoded: the blanks in the job name
        // become %20, its "è" the two UTF-8 bytes %C3%A8, and the "+" of the address %2B, while
        // "@" stays as it is.
        const QString pc = u"PC="_s + QString::fromLatin1(QUrl::toPercentEncoding(m_host));
        return { { u"mkpc.php"_s, pc },
                 { u"slog.php"_s,
                   pc + u"&JOB=Casa%20e%20Caff%C3%A8&EMAIL=tizio%2Bvesk%40posta.it"_s } };
    }

    // A run to its end, the slog.php request included, which DojoB leaves on its way; its pause
    // before the log notice, a full second, returns at once.
    void runJob()
    {
        m_run.pause.clear();
        Module1::DojoB(m_job);
        QVERIFY(m_run.console.WwW().waitForLoad(10000));
        QCOMPARE(m_run.pause.requestedMs(), QList<int> { 1000 });
    }

    // The job as the job editor stores it: folders end in "/".
    void saveJob(const QString &sourceRoot)
    {
        BackupJob job;
        job.Name = m_job;
        job.Email = u"tizio+vesk@posta.it"_s;
        job.Hour = u"21"_s;
        job.Minute = u"30"_s;
        // ArchivePerWeekday puts the copy in a folder named after the weekday. initTestCase() sets
        // weekday 4, which is Wednesday when Sunday is 1, hence the "/4" in the expected paths.
        job.ArchivePerWeekday = job.Wednesday = job.RemoveDeleted = true;
        job.Folders = QStringList { sourceRoot + u"/docs/"_s, sourceRoot + u"/photos/"_s };
        job.Excludes = QStringList { sourceRoot + u"/docs/tmp/"_s };
        QCOMPARE(Module1::SaveJobFiles(QString(), job), JobFiles::SaveResult::Saved);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Module1::IndirizzoIP = applianceAddress;
        m_run.clock.set(4, 21, 30);

        QProcess hostname;
        hostname.start(u"hostname"_s, QStringList());
        QVERIFY(hostname.waitForFinished());
        // The agent's own shortening is applied here, so that the expected folders and PC= values
        // match what a run uses.
        m_host = JobRunner::shortHostName(QString::fromLocal8Bit(hostname.readAllStandardOutput()));
        QVERIFY2(!m_host.isEmpty(), "this machine has no host name");
        QVERIFY2(m_appliance.start(), qPrintable(m_appliance.errorString()));
    }

    void init()
    {
        // wrongPassword() changes the password, so the login is set again before each test.
        Module1::Username = u"vesk"_s;
        Module1::Password = u"vesk"_s;
        m_run.console.reset();
        m_appliance.clearRequests();
    }

    void backupMirrorAndLogUpload()
    {
        BaseFolder base;
        base.installProgram(u"rsync"_s, u"/usr/bin/rsync"_s, false);
        QTemporaryDir sources;
        const QString root = sources.path();
        writeFile(root + u"/docs/a.txt"_s, "a");
        writeFile(root + u"/docs/sub/b.txt"_s, "b");
        writeFile(root + u"/docs/tmp/scratch.txt"_s, "left out");
        writeFile(root + u"/photos/c.jpg"_s, "c");
        writeFile(root + u"/unlisted/d.txt"_s, "not a source");
        saveJob(root);
        // Under the weekday's folder each source keeps its full path.
        const QString copy = m_appliance.moduleFolder() + u'/' + m_host + u"/4"_s + root;

        runJob();

        QCOMPARE(m_run.console.txtLogText(), QString());
        QVERIFY(m_run.messages.texts().isEmpty());
        QCOMPARE(readFile(copy + u"/docs/a.txt"_s), QByteArray("a"));
        QCOMPARE(readFile(copy + u"/docs/sub/b.txt"_s), QByteArray("b"));
        QCOMPARE(readFile(copy + u"/photos/c.jpg"_s), QByteArray("c"));
        QVERIFY(!QFileInfo::exists(copy + u"/docs/tmp"_s));
        QVERIFY(!QFileInfo::exists(copy + u"/unlisted"_s));
        const QString uploadedLog
            = m_appliance.moduleFolder() + u'/' + m_host + u'/' + m_job + u".doc"_s;
        // The log on the appliance must equal the local one byte for byte, so nothing may be
        // written to the local log after the upload.
        QCOMPARE(readFile(uploadedLog), base.readBytes(u"log/"_s + m_job + u".doc"_s));
        QVERIFY(readFile(uploadedLog).contains("docs/a.txt"));
        QCOMPARE(m_appliance.requests(), notices());

        // What was removed here goes on the appliance too.
        QVERIFY(QFile::remove(root + u"/docs/sub/b.txt"_s));
        // Cleared so that the comparison below sees the second run's two requests alone.
        m_appliance.clearRequests();

        runJob();

        QCOMPARE(m_run.console.txtLogText(), QString());
        // RemoveDeleted adds --delete to the rsync call, so the second run takes b.txt away and
        // keeps a.txt.
        QVERIFY(!QFileInfo::exists(copy + u"/docs/sub/b.txt"_s));
        QCOMPARE(readFile(copy + u"/docs/a.txt"_s), QByteArray("a"));
        QCOMPARE(m_appliance.requests(), notices());
    }

    void wrongPassword()
    {
        BaseFolder base;
        base.installProgram(u"rsync"_s, u"/usr/bin/rsync"_s, false);
        QTemporaryDir sources;
        writeFile(sources.path() + u"/docs/a.txt"_s, "a");
        writeFile(sources.path() + u"/photos/c.jpg"_s, "c");
        saveJob(sources.path());
        Module1::Password = u"sbagliata"_s;

        runJob();

        // rsync's status for a refused login: error starting the client-server protocol.
        const QString errorLine = u"Errore : 5\r./rsync -z -p -g --stats --log-file=./log/"_s
            + m_job + u".doc -R -r -t -p --exclude-from=./conf/"_s + m_job + u".exclude \""_s
            + sources.path() + u"/docs/\" \""_s + sources.path() + u"/photos/\" "_s + destination()
            + u"/4 --delete"_s;
        const QString log = m_run.console.txtLogText();
        QVERIFY2(log.startsWith(errorLine), qPrintable(log));
        // The log upload is refused as well, and says so right after the error line.
        QVERIFY2(log.mid(errorLine.size()).startsWith(u"@ERROR: auth failed on module agent"_s),
                 qPrintable(log));
        QVERIFY(!log.contains(Module1::Password));
        // The temporary source path is new for this test, so the copy left in the module by
        // another test cannot disturb this check.
        QVERIFY(!QFileInfo::exists(m_appliance.moduleFolder() + u'/' + m_host + u"/4"_s
                                   + sources.path()));
        // Both notices go out even though the login for the backup was refused.
        QCOMPARE(m_appliance.requests(), notices());
    }

    // A user name or an address that rsync would read as an option or as a local destination:
    // without the refusal, the job's folders were copied into its last folder on this disk, and
    // the run ended with success.
    void unsafeDestinationCopiesNothing_data()
    {
        QTest::addColumn<QString>("user"); // "{tmp}" stands for a temporary folder of the test's
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("noticesReachAppliance");

        QTest::newRow("user name taken as an option")
            << u"--rsh=touch {tmp}/x"_s << applianceAddress << true;
        QTest::newRow("address that makes a local path")
            << u"vesk"_s << applianceAddress + u"/x"_s << false;
    }

    void unsafeDestinationCopiesNothing()
    {
        QFETCH(QString, user);
        QFETCH(QString, address);
        QFETCH(bool, noticesReachAppliance);
        BaseFolder base;
        base.installProgram(u"rsync"_s, u"/usr/bin/rsync"_s, false);
        QTemporaryDir sources;
        QTemporaryDir scratch;
        writeFile(sources.path() + u"/docs/a.txt"_s, "a");
        writeFile(sources.path() + u"/photos/c.jpg"_s, "c");
        saveJob(sources.path());
        Module1::Username = user.replace(u"{tmp}"_s, scratch.path());
        Module1::IndirizzoIP = address;
        const QStringList sourceFiles = filesUnder(sources.path());
        const QStringList baseEntries
            = QDir(base.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        const QStringList moduleFiles = filesUnder(m_appliance.moduleFolder());

        runJob();

        // No copy here, not even a log of one, and nothing on the appliance.
        QCOMPARE(filesUnder(sources.path()), sourceFiles);
        QCOMPARE(QDir(base.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), baseEntries);
        QCOMPARE(filesUnder(base.filePath(u"log"_s)), QStringList());
        QCOMPARE(filesUnder(scratch.path()), QStringList());
        QCOMPARE(filesUnder(m_appliance.moduleFolder()), moduleFiles);
        QCOMPARE(m_run.console.txtLogText(),
                 u"Errore : "_s + QString::number(JobRunner::unsafeDestinationStatus)
                     + u"\r./rsync -z -p -g --stats --log-file=./log/"_s + m_job
                     + u".doc -R -r -t -p --exclude-from=./conf/"_s + m_job + u".exclude \""_s
                     + sources.path() + u"/docs/\" \""_s + sources.path() + u"/photos/\" "_s
                     + destination() + u"/4 --delete"_s);
        if (noticesReachAppliance)
            QCOMPARE(m_appliance.requests(), notices());
    }
};

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
