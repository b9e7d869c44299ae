/*
 * Runs Module1::DojoB against job files written into a fresh base folder and compares what comes
 * out: the command lines rsync was started with, the console log, the messages shown and the
 * requests the appliance's web server received. A bash script in rsync's place writes its
 * invocations to numbered folders, which invocations() reads back, while TestAppliance or a
 * NoticeServer collects the notices. The tests share the static settings of Module1, so init()
 * sets them anew before each test. Expected texts come from small builders that read the same
 * settings, and these must hold their final values when a builder is called.
 */
#include "engine/jobrunner.h"
#include "engine/module1.h"
#include "platform/commandrunner.h"
#include "platform/cp1252codec.h"
#include "platform/textfile.h"
#include "tests/support/basefolder.h"
#include "tests/support/loopbackaddress.h"
#include "tests/support/runstandins.h"
#include "tests/support/testappliance.h"
#include "tests/support/usercurlsettings.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The appliance of this test, and the address of its plain web servers.
const QString applianceAddress = LoopbackAddress::pickFree();
const QString noticeAddress = LoopbackAddress::pickFree();
const QString elsewhereAddress = LoopbackAddress::pickFree();

// Stands in for rsync: each invocation records, in a folder of its own numbered from 1, its
// arguments (NUL-separated), its working folder, RSYNC_PASSWORD when it is set and the moment it
// started; then it prints out.N and err.N, records the moment it ends, and exits with exit.N, as
// the test put them there.
const QString standInRsync = uR"sh(#!/bin/bash
records='%1'
n=1
while ! mkdir "$records/$n" 2>/dev/null; do n=$((n + 1)); done
date +%s%3N >"$records/$n/started"
printf '%s\0' "$@" >"$records/$n/args"
pwd -P >"$records/$n/cwd"
if [ "${RSYNC_PASSWORD+set}" = set ]; then printf '%s' "$RSYNC_PASSWORD" >"$records/$n/password"; fi
if [ -f "$records/out.$n" ]; then cat "$records/out.$n"; fi
if [ -f "$records/err.$n" ]; then cat "$records/err.$n" >&2; fi
date +%s%3N >"$records/$n/ended"
exit "$(cat "$records/exit.$n" 2>/dev/null || echo 0)"
)sh"_s;

// One start of rsync as the script recorded it. The password is empty as an optional when
// RSYNC_PASSWORD was not set, and holds an empty string when it was set to nothing. Both times are
// milliseconds since the epoch, the scale NoticeServer uses too, so the two can be subtracted.
struct Invocation
{
    QStringList arguments;
    QString workingFolder;
    std::optional<QString> password;
    qint64 startedMs = 0;
    qint64 endedMs = 0;
};

// A file that cannot be opened reads as empty, so a missing record turns into an empty text or,
// after toLongLong(), into the time 0 and shows up in the comparisons.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Job-file bytes as the agent writes them.
QByteArray lines(const QStringList &lines)
{
    return Cp1252Codec::encode(TextFile::joinLines(lines)).value_or(QByteArray());
}

// The line ends inside the message are carriage returns alone, and the job and folder names go in
// unquoted.
QString missingFolderMessage(const QString &job, const QString &folder)
{
    return u"Vesk Backup Job "_s + job + u"\rLa directory "_s + folder
        + u"\rNon esiste più in quella posizione\re non sarà backuppata"_s;
}

// rsync's own bounds at their documented defaults, after the arguments of both runs.
const QStringList rsyncBounds { u"--contimeout=30"_s, u"--timeout=60"_s };

// The order matters because whole lists are compared: ten fixed arguments, the sources, the
// destination, one --delete for each repetition asked for, then the two bounds. oddJobFiles()
// relies on the fixed part being exactly ten long.
QStringList backupArguments(const QString &job, const QStringList &sources,
                            const QString &destination, int deletes)
{
    QStringList arguments {
        u"-z"_s, u"-p"_s, u"-g"_s, u"--stats"_s, u"--log-file=./log/"_s + job + u".doc"_s,
        u"-R"_s, u"-r"_s, u"-t"_s, u"-p"_s,      u"--exclude-from=./conf/"_s + job + u".exclude"_s
    };
    arguments += sources;
    arguments.append(destination);
    for (int i = 0; i < deletes; ++i)
        arguments.append(u"--delete"_s);
    return arguments + rsyncBounds;
}

// The upload has none of the backup's switches: only the log file, the destination and the two
// bounds.
QStringList uploadArguments(const QString &job, const QString &destination)
{
    return QStringList { u"./log/"_s + job + u".doc"_s, destination } + rsyncBounds;
}

// The same seed gives the same bytes in every run, so a failing row can be repeated. Without an
// alphabet each byte is drawn from 0 to 255, NUL included; with one, only its characters occur.
QByteArray randomBytes(quint32 seed, int size, const QByteArray &alphabet = QByteArray())
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes) {
        byte = alphabet.isEmpty() ? char(generator.bounded(256))
                                  : alphabet.at(generator.bounded(int(alphabet.size())));
    }
    return bytes;
}

// A web server of the plainest kind on port 80 of an address: each request is answered with
// "HTTP/1.0 200 OK", no Content-Length, "ok", and the connection is closed; or, when told so,
// with "302 Found" to the same path on another host. The mkpc.php answer can be held back for a
// while, or for good.
class NoticeServer
{
public:
    // Any negative value would do as a mark, since a real delay is zero or more. serve() has to
    // test for it before it starts a timer.
    static constexpr int neverAnswer = -1;

    // answeredMs stays 0 until the answer is written, so a request that is held back for good
    // keeps 0 there.
    struct Request
    {
        QByteArray target;
        qint64 arrivedMs = 0;
        qint64 answeredMs = 0;
    };

    explicit NoticeServer(int mkpcDelayMs)
        : m_mkpcDelayMs(mkpcDelayMs)
    {
        // One newConnection signal can stand for several waiting connections, hence the loop until
        // none is left.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    // Returns false when the address is already in use on this port or the process may not bind a
    // port below 1024; errorString() then tells which. Callers check it before they start a run.
    bool listen(const QString &address) { return m_server.listen(QHostAddress(address), 80); }
    // The host is read when an answer is written, not when the request arrives, so it has to be
    // set before the run starts. While it is empty, the answer is the plain 200.
    void redirectTo(const QString &host) { m_redirectHost = host.toLatin1(); }
    QString errorString() const { return m_server.errorString(); }
    QList<Request> requests() const { return m_requests; }
    QByteArrayList targets() const
    {
        QByteArrayList targets;
        for (const Request &request : m_requests)
            targets.append(request.target);
        return targets;
    }

private:
    void serve(QTcpSocket *socket)
    {
        // The header can arrive in several pieces, so they are gathered here until the blank line
        // that ends it. The buffer must outlive this call; the connected lambda shares its
        // ownership and it goes when the connection does.
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            // Once the header is complete, later data on the same connection is ignored. Without
            // this check a late piece would record the same request a second time and spoil the
            // tests that count requests.
            if (received->contains("\r\n\r\n"))
                return;
            received->append(socket->readAll());
            if (!received->contains("\r\n\r\n"))
                return;
            // The second word of the request line: "GET /mkpc.php?PC=x HTTP/1.1" gives
            // "/mkpc.php?PC=x". A line without a blank gives an empty target instead of an access
            // past the end.
            const QByteArray target = received->left(received->indexOf("\r\n")).split(' ').value(1);
            // The timer below keeps the position, not a reference: another request may arrive
            // before it fires, and appending can move the list's elements in memory.
            const qsizetype index = m_requests.size();
            m_requests.append({ target, QDateTime::currentMSecsSinceEpoch() });
            const int delay = target.startsWith("/mkpc.php") ? m_mkpcDelayMs : 0;
            // The connection stays open and silent, so the client's wait ends only by its own
            // bound.
            if (delay == neverAnswer)
                return;
            // A coarse timer may fire up to 5% early, after 950 ms for a delay of 1000, and
            // backupWaitsForTheFolderNotice() would then find the answer too soon. With the socket
            // as context, the timer does nothing once the socket is gone.
            QTimer::singleShot(delay, Qt::PreciseTimer, socket, [this, socket, index, target] {
                m_requests[index].answeredMs = QDateTime::currentMSecsSinceEpoch();
                socket->write(m_redirectHost.isEmpty() ? QByteArray("HTTP/1.0 200 OK\r\n\r\nok")
                                                       : "HTTP/1.0 302 Found\r\nLocation: http://"
                                      + m_redirectHost + target + "\r\n\r\n");
                // No length was announced, so the closed connection is what ends the body for the
                // client. disconnectFromHost() first sends what is still waiting to be written.
                socket->disconnectFromHost();
            });
        });
    }

    int m_mkpcDelayMs;
    QByteArray m_redirectHost;
    QTcpServer m_server;
    QList<Request> m_requests;
};

} // namespace

// DojoB with a stand-in rsync: the two rsync argument lists, their environment and working
// folder, the console log, the messages for missing folders, and the two notices to the
// appliance's web server.
class TestJobRunner : public QObject
{
    Q_OBJECT

private:
    RunStandIns m_run;
    TestAppliance m_appliance { applianceAddress };
    QTemporaryDir m_src;
    // Replaced before each test, which also restarts the numbering of the invocations at 1.
    std::unique_ptr<BaseFolder> m_base;
    // Found once in initTestCase(); destination() and pc() are wrong before that.
    QString m_host;

    QString src(const QString &folder) const { return m_src.path() + u'/' + folder; }
    // This folder must exist before the script runs. Its loop tries mkdir on 1, 2, 3 and so on
    // until one succeeds, and with no parent folder none ever would, so the run would hang.
    QString records() const { return m_base->filePath(u"calls"_s); }

    // Put together from the settings at the moment of the call, so a test that changes the user
    // name or the address gets the matching text, for example vesk@ADDRESS::agent/HOST. A weekday
    // suffix is left to the caller to add.
    QString destination() const
    {
        return Module1::Username + u'@' + Module1::IndirizzoIP + u"::agent/"_s + m_host;
    }

    QString pc() const { return u"PC="_s + QString::fromLatin1(QUrl::toPercentEncoding(m_host)); }

    // What the stand-in prints and returns at its invocation number call (1 the backup).
    void setStandIn(int call, int exitStatus, const QByteArray &output = {},
                    const QByteArray &errorOutput = {})
    {
        // The status is written even when it is 0, although the script falls back to 0 by itself.
        // Empty output gets no file at all, and the script then prints nothing on that stream.
        m_base->writeBytes(u"calls/exit."_s + QString::number(call),
                           QByteArray::number(exitStatus));
        if (!output.isEmpty())
            m_base->writeBytes(u"calls/out."_s + QString::number(call), output);
        if (!errorOutput.isEmpty())
            m_base->writeBytes(u"calls/err."_s + QString::number(call), errorOutput);
    }

    // Reads the folders from 1 upwards and stops at the first number that has none. The script
    // takes the lowest free number, so there are no gaps and the list is in the order of the
    // starts.
    QList<Invocation> invocations() const
    {
        QList<Invocation> list;
        for (int n = 1;; ++n) {
            const QString folder = records() + u'/' + QString::number(n) + u'/';
            if (!QFileInfo(folder).isDir())
                return list;
            Invocation invocation;
            QByteArrayList arguments = readAll(folder + u"args"_s).split('\0');
            // The script puts a NUL after every argument, the last one too: "-z", "-p" is stored
            // as two texts with a NUL behind each, and splitting gives "-z", "-p" and an empty
            // third element, which is dropped here. An empty argument in the middle is kept.
            arguments.removeLast();
            for (const QByteArray &argument : std::as_const(arguments))
                invocation.arguments.append(QString::fromUtf8(argument));
            invocation.workingFolder = QString::fromUtf8(readAll(folder + u"cwd"_s)).trimmed();
            // The existence of the file is the test, not its content: a password set to nothing
            // leaves an empty file, an unset one leaves no file. The text is not trimmed, so
            // blanks in a password count.
            if (QFileInfo::exists(folder + u"password"_s))
                invocation.password = QString::fromUtf8(readAll(folder + u"password"_s));
            invocation.startedMs = readAll(folder + u"started"_s).trimmed().toLongLong();
            invocation.endedMs = readAll(folder + u"ended"_s).trimmed().toLongLong();
            list.append(invocation);
        }
    }

    // A run to its end, the slog.php request included, which DojoB leaves on its way; its pause
    // before the log notice, a full second, returns at once.
    void runJob(const QString &job)
    {
        // Cleared first so that the check at the end sees this run's pauses only. That check
        // demands exactly one pause of 1000 ms. A check that fails in this helper returns from the
        // helper alone; the calling test is marked as failed but goes on.
        m_run.pause.clear();
        Module1::DojoB(job);
        QVERIFY(m_run.console.WwW().waitForLoad(10000));
        QCOMPARE(m_run.pause.requestedMs(), QList<int> { 1000 });
    }

    // Job and address have to be given already percent-encoded, as they appear in the query. The
    // order counts: the folder notice comes first, the log notice second.
    QList<TestAppliance::Request> notices(const QString &job, const QString &email) const
    {
        return { { u"mkpc.php"_s, pc() },
                 { u"slog.php"_s, pc() + u"&JOB="_s + job + u"&EMAIL="_s + email } };
    }

private Q_SLOTS:
    void initTestCase()
    {
        Module1::IndirizzoIP = applianceAddress;
        QProcess hostname;
        hostname.start(u"hostname"_s, QStringList());
        QVERIFY(hostname.waitForFinished());
        // The expected name goes through the same shortening function as the code under test, so
        // these tests show where the name is used, not that the shortening is right.
        m_host = JobRunner::shortHostName(QString::fromLocal8Bit(hostname.readAllStandardOutput()));

        QVERIFY(m_src.isValid());
        // A blank, quotes, a semicolon and a dollar sign in folder names: if a shell took the
        // command line apart, the recorded arguments would differ from the path.
        for (const QString &folder : { u"a"_s, u"b c"_s, u"q \"x\"; $y"_s })
            QVERIFY(QDir(m_src.path()).mkpath(folder));
        QVERIFY2(m_appliance.start(), qPrintable(m_appliance.errorString()));
    }

    void init()
    {
        // These are static and several tests overwrite them, so without this a test would run with
        // the settings left by the one before it.
        Module1::IndirizzoIP = applianceAddress;
        Module1::Username = u"vesk"_s;
        Module1::Password = u"segreto"_s;
        m_base = std::make_unique<BaseFolder>();
        QVERIFY(QDir().mkpath(records()));
        // arg() fills only the lowest-numbered marker, %1, so the %3 in the script's "date +%s%3N"
        // stays as it is. A second arg() on this text would destroy it.
        m_base->installProgram(u"rsync"_s, standInRsync.arg(records()), true);
        m_run.console.reset();
        m_run.messages.clear();
        // The callback set in missingFolders() refers to local variables of that test. It has to
        // go before another test shows a message, or it would touch variables that no longer
        // exist.
        m_run.messages.setOnShow({});
        m_run.pause.clear();
        // In the rows of options_data() 1 is a Sunday and 7 a Saturday, so 4 is a Wednesday. Tests
        // that leave the clock alone and have WEEKD=1 in their job therefore expect the suffix
        // "/4".
        m_run.clock.set(4, 21, 30);
        m_appliance.clearRequests();
    }

    void options_data()
    {
        QTest::addColumn<QByteArray>("conf"); // null: no .conf at all
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("deletes");
        QTest::addColumn<QString>("email"); // as slog.php receives it

        // LUNED in the file and a fitting weekday do not add a suffix: that takes the WEEKD=1
        // line. TWOWA works without it and adds one --delete.
        QTest::newRow("TWOWA without WEEKD=1")
            << QByteArray("ORARI=21:30\rLUNED\rTWOWA\rEMAIL=a@b.it\r") << 2 << QString() << 1
            << u"a%40b.it"_s;
        QTest::newRow("both, on a Saturday")
            << QByteArray("ORARI=21:30\rWEEKD=1\rSABAT\rTWOWA\rEMAIL=a@b.it\r") << 7 << u"/7"_s << 1
            << u"a%40b.it"_s;
        QTest::newRow("WEEKD=1 on a Sunday") << QByteArray("ORARI=08:00\rWEEKD=1\rDOMEN\rEMAIL=\r")
                                             << 1 << u"/1"_s << 0 << QString();
        // Nothing is merged: two WEEKD=1 lines on weekday 4 give "/4/4", and three TWOWA lines
        // give --delete three times.
        QTest::newRow("repeated lines repeat their effect")
            << QByteArray("WEEKD=1\rTWOWA\rWEEKD=1\rTWOWA\rTWOWA\r") << 4 << u"/4/4"_s << 3
            << QString();
        // A line counts only when it matches to the last character, so none of these four has an
        // effect. The last line lacks the equals sign and yields no address.
        QTest::newRow("a blank or tab around is no match")
            << QByteArray("WEEKD=1 \r TWOWA\rTWOWA \r\tWEEKD=1\rEMAILa@b.it\r") << 3 << QString()
            << 0 << QString();
        QTest::newRow("EMAIL= alone")
            << QByteArray("ORARI=21:30\rEMAIL=\r") << 3 << QString() << 0 << QString();
        QTest::newRow("blanks around the address") << QByteArray("EMAIL=  tizio@posta.it \r") << 3
                                                   << QString() << 0 << u"tizio%40posta.it"_s;
        // Only ordinary blanks are cut from the ends. The tab survives as %09, and the byte A0, a
        // no-break space in the job file's encoding, becomes the two UTF-8 bytes C2 A0.
        QTest::newRow("a tab and a no-break space are no blanks")
            << QByteArray("EMAIL= \ta@b.it\xA0 \r") << 3 << QString() << 0
            << u"%09a%40b.it%C2%A0"_s;
        QTest::newRow("the last EMAIL line holds")
            << QByteArray("EMAIL=a@b.it\rTWOWA\rEMAIL=c@d.it\r") << 3 << QString() << 1
            << u"c%40d.it"_s;
        // The byte E8 is first decoded to è and then encoded as UTF-8, which gives %C3%A8 and not
        // %E8. The plus sign must become %2B, since a server may read a bare one as a blank.
        QTest::newRow("address encoded: è & + blank")
            << QByteArray("EMAIL=caff\xE8+1&x y@b.it\r") << 3 << QString() << 0
            << u"caff%C3%A8%2B1%26x%20y%40b.it"_s;
        QTest::newRow("line feeds end lines too, the last one without an end")
            << QByteArray("WEEKD=1\nTWOWA\r\nEMAIL=a@b.it") << 6 << u"/6"_s << 1 << u"a%40b.it"_s;
        QTest::newRow("no .conf") << QByteArray() << 3 << QString() << 0 << QString();
    }

    void options()
    {
        QFETCH(QByteArray, conf);
        QFETCH(int, weekday);
        QFETCH(QString, suffix);
        QFETCH(int, deletes);
        QFETCH(QString, email);
        m_run.clock.set(weekday, 21, 30);
        m_base->storeJob(u"Casa"_s, conf, lines({ src(u"a"_s) }));

        runJob(u"Casa"_s);

        const QList<Invocation> calls = invocations();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).arguments,
                 backupArguments(u"Casa"_s, { src(u"a"_s) }, destination() + suffix, deletes));
        // The log goes to the computer's folder, never to a weekday's.
        QCOMPARE(calls.at(1).arguments, uploadArguments(u"Casa"_s, destination()));
        QCOMPARE(m_appliance.requests(), notices(u"Casa"_s, email));
    }

    void environmentAndWorkingFolder_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("password") << u"s3gr3to \"x\";$y"_s;
        QTest::newRow("empty password is still set") << QString();
    }

    void environmentAndWorkingFolder()
    {
        QFETCH(QString, password);
        Module1::Password = password;
        m_base->storeJob(u"Casa"_s, "WEEKD=1\r", lines({ src(u"a"_s) }));
        // A failed backup, so that its command line reaches the console log.
        setStandIn(1, 12);
        setStandIn(2, 0, "upload\n");

        runJob(u"Casa"_s);

        const QList<Invocation> calls = invocations();
        QCOMPARE(calls.size(), 2);
        for (const Invocation &call : calls) {
            // The script records "pwd -P", a path with symbolic links resolved, so the expected
            // path has to be resolved too.
            QCOMPARE(call.workingFolder, QFileInfo(Module1::BinPath).canonicalFilePath());
            // Comparing with an optional that holds a value makes an unset variable fail even in
            // the row with the empty password.
            QCOMPARE(call.password, std::optional<QString>(password));
            // Every string contains the empty string, so the search makes sense only for a
            // password with characters in it.
            if (!password.isEmpty()) {
                for (const QString &argument : call.arguments)
                    QVERIFY(!argument.contains(password));
            }
        }
        QVERIFY(m_run.console.txtLogText().startsWith(u"Errore : 12\r./rsync"_s));
        if (!password.isEmpty())
            QVERIFY(!m_run.console.txtLogText().contains(password));
    }

    void consoleLog_data()
    {
        QTest::addColumn<int>("backupStatus");
        QTest::addColumn<int>("uploadStatus");
        QTest::addColumn<QByteArray>("uploadOutput");
        QTest::addColumn<QByteArray>("uploadErrors");
        QTest::addColumn<bool>("errorLine");
        QTest::addColumn<QString>("uploadText");

        QTest::newRow("failure: error line, then the upload output")
            << 23 << 0 << QByteArray("sent 12 bytes\n") << QByteArray() << true
            << u"sent 12 bytes\n"_s;
        QTest::newRow("failure, silent upload")
            << 1 << 0 << QByteArray() << QByteArray() << true << QString();
        QTest::newRow("success, silent upload: empty log")
            << 0 << 0 << QByteArray() << QByteArray() << false << QString();
        QTest::newRow("success: the upload output alone, error stream included")
            << 0 << 0 << QByteArray("out\n") << QByteArray("err\n") << false << u"out\nerr\n"_s;
        QTest::newRow("a failed upload is not examined")
            << 0 << 5 << QByteArray() << QByteArray("@ERROR: auth failed on module agent\n")
            << false << u"@ERROR: auth failed on module agent\n"_s;
    }

    void consoleLog()
    {
        QFETCH(int, backupStatus);
        QFETCH(int, uploadStatus);
        QFETCH(QByteArray, uploadOutput);
        QFETCH(QByteArray, uploadErrors);
        QFETCH(bool, errorLine);
        QFETCH(QString, uploadText);
        m_run.clock.set(5, 21, 30);
        m_base->storeJob(u"Casa"_s, "ORARI=21:30\rWEEKD=1\rTWOWA\rEMAIL=a@b.it\r",
                         lines({ src(u"a"_s), src(u"b c"_s) }));
        setStandIn(1, backupStatus, "backup output is shown nowhere\n", "nor its errors\n");
        setStandIn(2, uploadStatus, uploadOutput, uploadErrors);
        // Text from an earlier run must be gone at the end: in the row with a silent, successful
        // upload the log is expected to be empty.
        m_run.console.setTxtLogText(u"the last run's log"_s);

        runJob(u"Casa"_s);

        // The command line in the log is made for reading: the sources stand in quotes and the two
        // bounds are left out. Nothing separates it from the upload's output, so with "sent 12
        // bytes" the log goes on as "--deletesent 12 bytes".
        const QString expected = errorLine ? u"Errore : "_s + QString::number(backupStatus)
                + u"\r./rsync -z -p -g --stats --log-file=./log/Casa.doc -R -r -t -p "
                  "--exclude-from=./conf/Casa.exclude \""_s
                + src(u"a"_s) + u"\" \""_s + src(u"b c"_s) + u"\" "_s + destination()
                + u"/5 --delete"_s + uploadText
                                           : uploadText;
        QCOMPARE(m_run.console.txtLogText(), expected);
        QVERIFY(!m_run.console.pwVisible());
        QVERIFY(!m_run.console.pwEnabled());
        QCOMPARE(m_appliance.requests(), notices(u"Casa"_s, u"a%40b.it"_s));
    }

    void rsyncMissing()
    {
        // Neither run can start now. The log gets one error line with the status for a program
        // that did not start, nothing is added for the upload, and both notices still go out.
        QVERIFY(QFile::remove(m_base->filePath(u"rsync"_s)));
        m_base->storeJob(u"Casa"_s, "EMAIL=a@b.it\r", lines({ src(u"a"_s) }));

        runJob(u"Casa"_s);

        QCOMPARE(m_run.console.txtLogText(),
                 u"Errore : "_s + QString::number(CommandRunner::notStarted)
                     + u"\r./rsync -z -p -g --stats --log-file=./log/Casa.doc -R -r -t -p "
                       "--exclude-from=./conf/Casa.exclude \""_s
                     + src(u"a"_s) + u"\" "_s + destination());
        QVERIFY(!m_run.console.pwVisible());
        QCOMPARE(m_appliance.requests(), notices(u"Casa"_s, u"a%40b.it"_s));
    }

    void missingFolders_data()
    {
        QTest::addColumn<QStringList>("listed"); // "{src}" stands for the test's source folder
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("sources");

        // "relative/a" is in neither list of results: it is dropped without a message. "{src}/a"
        // is listed twice and reaches rsync twice.
        QTest::newRow("present, gone, twice, no path at all")
            << QStringList { "{src}/a",   "{src}/gone", "relative/a",
                             "{src}/b c", "{src}/lost", "{src}/a" }
            << QStringList { "{src}/gone", "{src}/lost" }
            << QStringList { "{src}/a", "{src}/b c", "{src}/a" };
        QTest::newRow("every folder gone")
            << QStringList { "{src}/x", "{src}/y", "{src}/z" }
            << QStringList { "{src}/x", "{src}/y", "{src}/z" } << QStringList();
        // The line is the path as it stands: a blank at its end names another folder.
        QTest::newRow("no trimming") << QStringList { "{src}/a ", " {src}/a" }
                                     << QStringList { "{src}/a " } << QStringList();
    }

    void missingFolders()
    {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, missing);
        QFETCH(QStringList, sources);
        listed.replaceInStrings(u"{src}"_s, m_src.path());
        missing.replaceInStrings(u"{src}"_s, m_src.path());
        sources.replaceInStrings(u"{src}"_s, m_src.path());
        m_base->storeJob(u"Casa"_s, "EMAIL=\r", lines(listed));
        bool heldTheRun = true;
        // Called while a message is shown, when no rsync may have started and no notice may have
        // arrived. The result is only noted here, because a QVERIFY in a lambda would return from
        // the lambda and not from the test; once false, it stays false.
        m_run.messages.setOnShow([&](const QString &) {
            heldTheRun = heldTheRun && invocations().isEmpty() && m_appliance.requests().isEmpty();
        });

        runJob(u"Casa"_s);

        QStringList expected;
        for (const QString &folder : std::as_const(missing))
            expected.append(missingFolderMessage(u"Casa"_s, folder));
        QCOMPARE(m_run.messages.texts(), expected);
        QVERIFY(heldTheRun);
        const QList<Invocation> calls = invocations();
        // Even with no source left, both the backup and the upload are started.
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).arguments, backupArguments(u"Casa"_s, sources, destination(), 0));
    }

    void namesReachRsyncWhole()
    {
        const QString job = u"Lavoro \"A\"; $HOME & Co+è"_s;
        const QString folder = src(u"q \"x\"; $y"_s);
        Module1::Username = u"ut ente;$u"_s;
        m_base->storeJob(job, "EMAIL=a@b.it\r", lines({ folder }));
        // A failing backup, so that the log shows how these names are printed: quotes inside a
        // name stand there without any escape, while rsync receives each name as one whole
        // argument.
        setStandIn(1, 1);

        runJob(job);

        const QList<Invocation> calls = invocations();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).arguments, backupArguments(job, { folder }, destination(), 0));
        QCOMPARE(calls.at(1).arguments, uploadArguments(job, destination()));
        QCOMPARE(m_run.console.txtLogText(),
                 u"Errore : 1\r./rsync -z -p -g --stats --log-file=./log/"_s + job
                     + u".doc -R -r -t -p --exclude-from=./conf/"_s + job + u".exclude \""_s
                     + folder + u"\" "_s + destination());
        QCOMPARE(m_appliance.requests(),
                 notices(u"Lavoro%20%22A%22%3B%20%24HOME%20%26%20Co%2B%C3%A8"_s, u"a%40b.it"_s));
    }

    void unreadableJobFile_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow(".files") << u".files"_s;
        QTest::newRow(".conf") << u".conf"_s;
    }

    void unreadableJobFile()
    {
        QFETCH(QString, suffix);
        m_base->storeJob(u"Casa"_s, "WEEKD=1\r", lines({ src(u"a"_s) }));
        const QString path = m_base->filePath(u"conf/Casa"_s + suffix);
        QVERIFY(QFile::remove(path));
        // A folder in its place: it exists, but no text can be read from it.
        QVERIFY(QDir().mkpath(path));

        runJob(u"Casa"_s);

        // The message names the file and the run goes on with what the other file gives. Without
        // .files there are no sources but the weekday suffix "/4" stays; without .conf the source
        // stays and there is no suffix.
        QCOMPARE(m_run.console.txtLogText(), u"Impossibile leggere "_s + path + u'\r');
        const QList<Invocation> calls = invocations();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).arguments,
                 suffix == u".files"_s
                     ? backupArguments(u"Casa"_s, {}, destination() + u"/4"_s, 0)
                     : backupArguments(u"Casa"_s, { src(u"a"_s) }, destination(), 0));
    }

    void oddJobFiles_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QByteArray>("files");

        // The size is given because the text contains a NUL, at which a constructor without a size
        // would stop.
        const QByteArray alphabet("/ \r\nWEKD=1TWOAMIL\0\xE8\xFF\x81", 22);
        for (quint32 seed = 1; seed <= 3; ++seed) {
            QTest::addRow("random bytes %u", seed)
                << randomBytes(seed, 4096) << randomBytes(seed + 100, 4096);
            QTest::addRow("random job-file characters %u", seed)
                << randomBytes(seed, 2048, alphabet) << randomBytes(seed + 100, 2048, alphabet);
        }
        const QByteArray conf("ORARI=21:30\rWEEKD=1\rLUNED\rTWOWA\rEMAIL=a@b.it\r");
        const QByteArray files = lines({ src(u"a"_s), src(u"b c"_s) });
        // Most cuts fall inside a line: 18 bytes end at "WEEKD=", 36 at "EMAI" and 40 at
        // "EMAIL=a@". The folder list is cut at twice the position, and left() returns all of it
        // when the position lies beyond its end.
        for (qsizetype cut : { 0, 3, 10, 18, 23, 36, 40 })
            QTest::addRow("cut after %d bytes", int(cut)) << conf.left(cut) << files.left(cut * 2);
        QTest::newRow("NUL bytes") << QByteArray(64, '\0') << QByteArray("/\0/etc\r/tmp\0x\r", 14);
    }

    void oddJobFiles()
    {
        QFETCH(QByteArray, conf);
        QFETCH(QByteArray, files);
        m_base->storeJob(u"Casa"_s, conf, files);

        runJob(u"Casa"_s);

        const QList<Invocation> calls = invocations();
        QCOMPARE(calls.size(), 2);
        // What sources, suffixes or deletes such files yield is not predicted. Checked is what may
        // not depend on them: the ten fixed arguments, at least one more after them, the whole
        // upload and the folder notice.
        QCOMPARE(calls.at(0).arguments.mid(0, 10),
                 backupArguments(u"Casa"_s, {}, {}, 0).mid(0, 10));
        QVERIFY(calls.at(0).arguments.size() >= 11);
        QCOMPARE(calls.at(1).arguments, uploadArguments(u"Casa"_s, destination()));
        const QList<TestAppliance::Request> requests = m_appliance.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0), notices(u"Casa"_s, {}).at(0));
        // Random text may happen to hold an EMAIL= line, so only the page of the second notice is
        // compared.
        QCOMPARE(requests.at(1).page, u"slog.php"_s);
    }

    // The notices reach a server that answers the old way, without a length, exactly once each.
    void noticesAreSentOnce()
    {
        // The run takes the real pause.
        Platform::setPause(nullptr);
        // A failed QVERIFY leaves the test by a return, and the guard puts the recording pause
        // back on that way as well. Otherwise the later tests would really wait and find no
        // recorded pause.
        const auto standInPauseBack = qScopeGuard([this] { Platform::setPause(&m_run.pause); });
        NoticeServer server(0);
        QVERIFY2(server.listen(noticeAddress), qPrintable(server.errorString()));
        Module1::IndirizzoIP = noticeAddress;
        m_base->storeJob(u"Casa"_s, "EMAIL=a@b.it\r", lines({ src(u"a"_s) }));

        Module1::DojoB(u"Casa"_s);

        QVERIFY(QTest::qWaitFor([&] { return server.requests().size() >= 2; }, 5000));
        // Another second of running events after the second request, so that a repeated notice
        // would still arrive and lengthen the list compared below.
        QTest::qWait(1000);
        QCOMPARE(server.targets(),
                 (QByteArrayList { "/mkpc.php?" + pc().toLatin1(),
                                   "/slog.php?" + pc().toLatin1() + "&JOB=Casa&EMAIL=a%40b.it" }));
        const QList<Invocation> calls = invocations();
        QCOMPARE(calls.size(), 2);
        // The appliance gets a moment to take in the uploaded log before it hears of it.
        const qint64 afterUpload = server.requests().at(1).arrivedMs - calls.at(1).endedMs;
        QVERIFY2(afterUpload >= 1000, qPrintable(QString::number(afterUpload)));
    }

    // With "location" in the user's .curlrc, curl would follow the appliance's "go elsewhere"
    // and carry the computer's name, the job and the e-mail address to that other host.
    void noticesIgnoreTheUsersCurlSettings()
    {
        NoticeServer appliance(0);
        QVERIFY2(appliance.listen(noticeAddress), qPrintable(appliance.errorString()));
        // Both notices are answered with 302 to the other address, where a server is really
        // listening, so that a followed redirect would leave a trace.
        appliance.redirectTo(elsewhereAddress);
        NoticeServer elsewhere(0);
        QVERIFY2(elsewhere.listen(elsewhereAddress), qPrintable(elsewhere.errorString()));
        const UserCurlSettings curlrc("location\n");
        QVERIFY(curlrc.isValid());
        Module1::IndirizzoIP = noticeAddress;
        m_base->storeJob(u"Casa"_s, "EMAIL=a@b.it\r", lines({ src(u"a"_s) }));

        runJob(u"Casa"_s);

        QCOMPARE(appliance.targets(),
                 (QByteArrayList { "/mkpc.php?" + pc().toLatin1(),
                                   "/slog.php?" + pc().toLatin1() + "&JOB=Casa&EMAIL=a%40b.it" }));
        // A request curl followed would have been recorded before curl ended.
        QCOMPARE(elsewhere.targets(), QByteArrayList());
    }

    void backupWaitsForTheFolderNotice_data()
    {
        QTest::addColumn<int>("mkpcDelayMs");
        QTest::newRow("answered after 1 s") << 1000;
        QTest::newRow("never answered") << int(NoticeServer::neverAnswer);
    }

    void backupWaitsForTheFolderNotice()
    {
        QFETCH(int, mkpcDelayMs);
        NoticeServer server(mkpcDelayMs);
        QVERIFY2(server.listen(noticeAddress), qPrintable(server.errorString()));
        Module1::IndirizzoIP = noticeAddress;
        m_base->storeJob(u"Casa"_s, "EMAIL=\r", lines({ src(u"a"_s) }));

        Module1::DojoB(u"Casa"_s);

        QCOMPARE(m_run.pause.requestedMs(), QList<int> { 1000 });
        QVERIFY(QTest::qWaitFor([&] { return server.requests().size() >= 2; }, 5000));
        const NoticeServer::Request mkpc = server.requests().at(0);
        QVERIFY(mkpc.target.startsWith("/mkpc.php"));
        // value(0) gives an empty record when rsync never ran; its start time 0 then fails the
        // comparisons instead of reading past the end of the list.
        const qint64 started = invocations().value(0).startedMs;
        if (mkpcDelayMs == NoticeServer::neverAnswer) {
            // The timer that bounds the wait may be up to 5% early.
            QVERIFY2(started - mkpc.arrivedMs >= JobRunner::folderNoticeWaitMs * 94 / 100,
                     qPrintable(QString::number(started - mkpc.arrivedMs)));
            QVERIFY2(started - mkpc.arrivedMs < JobRunner::folderNoticeWaitMs + 3000,
                     qPrintable(QString::number(started - mkpc.arrivedMs)));
        } else {
            QVERIFY(mkpc.answeredMs >= mkpc.arrivedMs + mkpcDelayMs);
            QVERIFY2(started >= mkpc.answeredMs,
                     qPrintable(QString::number(started - mkpc.answeredMs)));
            // The wait ended on the answer, not on the bound.
            QVERIFY2(started - mkpc.answeredMs < 1000,
                     qPrintable(QString::number(started - mkpc.answeredMs)));
        }
    }

    // A user name or an address that would turn rsync's destination into an option, a remote
    // shell or a local folder: no rsync at all, the error line, and the two notices as usual.
    void unsafeDestinationStartsNoRsync_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("noticePath"); // where the notices go on noticeAddress

        QTest::newRow("user name that begins with -")
            << u"--rsh=touch /tmp/x"_s << noticeAddress << QByteArray();
        QTest::newRow("user name with :") << u"vesk:x"_s << noticeAddress << QByteArray();
        QTest::newRow("user name with /") << u"vesk/x"_s << noticeAddress << QByteArray();
        // The two notices still arrive with such an address: ":80" is read as the port and "/x" as
        // the start of the path, which is why the next row expects "/x" before the page names.
        QTest::newRow("address with :") << u"vesk"_s << noticeAddress + u":80"_s << QByteArray();
        QTest::newRow("address with /") << u"vesk"_s << noticeAddress + u"/x"_s << QByteArray("/x");
    }

    void unsafeDestinationStartsNoRsync()
    {
        QFETCH(QString, user);
        QFETCH(QString, address);
        QFETCH(QByteArray, noticePath);
        NoticeServer server(0);
        QVERIFY2(server.listen(noticeAddress), qPrintable(server.errorString()));
        Module1::Username = user;
        Module1::IndirizzoIP = address;
        m_base->storeJob(u"Casa"_s, "WEEKD=1\rEMAIL=a@b.it\r", lines({ src(u"a"_s) }));
        // Prepared although rsync must not start: if a run took place after all, it would leave a
        // numbered folder, and the upload's text would appear in the log.
        setStandIn(1, 0, "backup\n");
        setStandIn(2, 0, "upload\n");

        Module1::DojoB(u"Casa"_s);

        QVERIFY(invocations().isEmpty());
        QCOMPARE(m_run.console.txtLogText(),
                 u"Errore : "_s + QString::number(JobRunner::unsafeDestinationStatus)
                     + u"\r./rsync -z -p -g --stats --log-file=./log/Casa.doc -R -r -t -p "
                       "--exclude-from=./conf/Casa.exclude \""_s
                     + src(u"a"_s) + u"\" "_s + destination() + u"/4"_s);
        QVERIFY(!m_run.console.txtLogText().contains(Module1::Password));
        QVERIFY(!m_run.console.pwVisible());
        QVERIFY(!m_run.console.pwEnabled());
        QVERIFY(QTest::qWaitFor([&] { return server.requests().size() >= 2; }, 10000));
        QCOMPARE(server.targets(),
                 (QByteArrayList { noticePath + "/mkpc.php?" + pc().toLatin1(),
                                   noticePath + "/slog.php?" + pc().toLatin1()
                                       + "&JOB=Casa&EMAIL=a%40b.it" }));
    }

    // An appliance that takes the connection on port 873 and never says a word: rsync's own
    // bound ends the backup and then the log upload, and the run goes on to its end.
    void stalledApplianceEndsBothRuns()
    {
        QTcpServer silent;
        QVERIFY2(silent.listen(QHostAddress(noticeAddress), 873), qPrintable(silent.errorString()));
        QList<QTcpSocket *> connections;
        // Counted apart from the list of connections, because the timer below empties that list
        // and the number would be lost with it.
        int accepted = 0;
        QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
            while (QTcpSocket *socket = silent.nextPendingConnection()) {
                connections.append(socket);
                ++accepted;
            }
        });
        // Should rsync not bound its wait, the listener hangs up after a while, so that the
        // test fails rather than waits.
        QTimer::singleShot(30000, &silent, [&] {
            qDeleteAll(connections);
            connections.clear();
            silent.close();
        });
        NoticeServer notices(0);
        QVERIFY2(notices.listen(noticeAddress), qPrintable(notices.errorString()));
        Module1::IndirizzoIP = noticeAddress;
        // The real rsync takes the script's place here, as its own handling of the two bounds is
        // what is being tested. There are thus no recorded invocations to look at.
        m_base->installProgram(u"rsync"_s, u"/usr/bin/rsync"_s, false);
        m_base->storeJob(u"Casa"_s, "EMAIL=a@b.it\r", lines({ src(u"a"_s) }));
        // One second instead of the usual bounds keeps the test short. The old values come back at
        // the end of the scope, also after a failed check, so the other tests still see
        // --contimeout=30 and --timeout=60.
        const QScopedValueRollback connectBound(JobRunner::connectTimeoutSeconds, 1);
        const QScopedValueRollback ioBound(JobRunner::ioTimeoutSeconds, 1);
        QElapsedTimer elapsed;
        elapsed.start();

        Module1::DojoB(u"Casa"_s);

        // rsync notices a silence within one and a half times its bound, rounded up to seconds.
        QVERIFY2(elapsed.elapsed() < 15000, qPrintable(QString::number(elapsed.elapsed())));
        // Both runs reached the listener and stalled there.
        QCOMPARE(accepted, 2);
        // rsync's status for a timeout in data send/receive, then the upload's own account.
        const QString errorLine = u"Errore : 30\r./rsync -z -p -g --stats "
                                  "--log-file=./log/Casa.doc -R -r -t -p "
                                  "--exclude-from=./conf/Casa.exclude \""_s
            + src(u"a"_s) + u"\" "_s + destination();
        const QString log = m_run.console.txtLogText();
        QVERIFY2(log.startsWith(errorLine), qPrintable(log));
        // The search starts behind the backup's error line, so the code found must come from the
        // upload's output, and both runs are shown to have ended by timeout.
        QVERIFY2(log.mid(errorLine.size()).contains(u"(code 30)"_s), qPrintable(log));
        QVERIFY(QTest::qWaitFor([&] { return notices.requests().size() >= 2; }, 10000));
        QCOMPARE(notices.targets(),
                 (QByteArrayList { "/mkpc.php?" + pc().toLatin1(),
                                   "/slog.php?" + pc().toLatin1() + "&JOB=Casa&EMAIL=a%40b.it" }));
        QVERIFY(!m_run.console.pwVisible());
    }
};

// No GUI application object is created, so the tests run without a display. The class with
// Q_OBJECT is defined in this .cpp, and the include that follows brings in the code moc generates
// for it; without it the program would not link.
QTEST_GUILESS_MAIN(TestJobRunner)
#include "tst_jobrunner.moc"
