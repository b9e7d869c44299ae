/*
 * Runs RsyncFetch::fetchIfMissing() against a small web server and inspects the base folder
 * afterwards. Each test first points Module1::BinPath at a fresh folder, and most then install
 * their own address and digest as the current settings. Message box and browser are replaced by
 * recorders, so the tests can count and compare what the user would see. Settings, base path and
 * recorders are process-wide state, which is why init() and cleanup() reset what one test could
 * pass on to the next.
 */
#include "engine/installationsettings.h"
#include "engine/module1.h"
#include "engine/rsyncfetch.h"
#include "platform/platform.h"
#include "tests/support/basefolder.h"
#include "tests/support/loopbackaddress.h"
#include "tests/support/recordingbrowser.h"
#include "tests/support/recordingmessagebox.h"
#include "tests/support/usercurlsettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Chosen once at start-up. The licence address is built from it, so the order of these two
// definitions matters: constants in one source file are initialised from top to bottom.
const QString serverAddress = LoopbackAddress::pickFree();
const QString licenceUrl = u"http://"_s + serverAddress + u"/licenza.html"_s;
const QString fetchMessage
    = u"L'intefaccia di gestione VeskAgent necessita del file binario Rsync \r"
      u"Premere ok per scaricarlo ora\r"
      u"Nel Frattempo verrà visualizzata la licenza di Rsync"_s;

// Port 0 lets the system choose an unused port. The probe stops listening on return, so the number
// can be used by the web server, or left alone as an address where connections are refused. The
// result is 0 if listening fails.
int freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress(serverAddress), 0) ? probe.serverPort() : 0;
}

// The mask 07777 keeps the permission bits with set-uid, set-gid and sticky, and drops the file
// type. A file that cannot be examined gives -1, which equals no real mode.
int mode(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : -1;
}

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// PHP's built-in web server on the test's own loopback address, serving a folder.
class WebServer
{
public:
    explicit WebServer(const QString &root)
        : m_port(freePort())
    {
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        // start() does not wait for the server to accept connections; callers need
        // waitUntilListening() before the first download.
        m_process.start(u"php"_s,
                        { u"-S"_s, serverAddress + u':' + QString::number(m_port), u"-t"_s, root });
    }

    ~WebServer()
    {
        m_process.kill();
        // Waiting after the kill lets the process end before its QProcess object is destroyed.
        m_process.waitForFinished();
    }

    // Tries up to 100 times, with at most 100 ms for a connection and a 50 ms pause, so it gives
    // up after about 15 seconds. It stops early once the process is not running, for instance when
    // php cannot be started.
    bool waitUntilListening()
    {
        for (int attempt = 0; attempt < 100 && m_process.state() != QProcess::NotRunning;
             ++attempt) {
            QTcpSocket socket;
            socket.connectToHost(serverAddress, quint16(m_port));
            if (socket.waitForConnected(100))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    QString url(const QString &path) const
    {
        return u"http://"_s + serverAddress + u':' + QString::number(m_port) + path;
    }

private:
    int m_port;
    QProcess m_process;
};

} // namespace

// Fetching the rsync program with the real curl from a local web server: what ends up in the
// base folder, and what the user is shown.
class TestRsyncFetch : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_served;
    QByteArray m_program;
    // Declared after m_served and therefore destroyed before it: the server stops before its
    // folder is removed.
    std::unique_ptr<WebServer> m_server;
    RecordingMessageBox m_messages;
    RecordingBrowser m_browser;

    // A base folder whose path holds a blank, as "/Volumes/Macintosh HD/..." does.
    static QString useBaseFolderWithBlank(const BaseFolder &base)
    {
        // The final slash is part of the value, as the tests build the program's path by appending
        // "rsync" directly. The blank shows whether the path survives being handed to other
        // programs.
        Module1::BinPath = base.filePath(u"Vesk Agent/"_s);
        QDir().mkpath(Module1::BinPath);
        return Module1::BinPath;
    }

    static void expectFetch(const QString &url, const QString &digest)
    {
        // Replaces the settings for the whole process until cleanup() puts the compiled-in ones
        // back.
        InstallationSettings::setCurrent({ url, licenceUrl, digest });
    }

private Q_SLOTS:
    void initTestCase()
    {
        Module1::IndirizzoIP = serverAddress;
        // curl must reach the loopback server directly, with nothing but "-q -O" and the address.
        for (const char *proxy :
             { "http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY" })
            qunsetenv(proxy);
        Platform::setMessageBox(&m_messages);
        Platform::setBrowser(&m_browser);

        // The fixed seed gives the same 64 KiB in every run. The bytes cover the full range, NUL
        // and line ends included, so a download treated as text would not compare equal.
        QRandomGenerator generator(31);
        for (int i = 0; i < 65536; ++i)
            m_program.append(char(generator.bounded(256)));
        QVERIFY(QDir(m_served.path()).mkpath(u"wrong"_s));
        // The second file holds just the first 1000 bytes, like a download cut short: it arrives
        // without an error, and only the digest tells it apart.
        for (const auto &[relative, bytes] : { std::pair { u"/rsync"_s, m_program },
                                               { u"/wrong/rsync"_s, m_program.left(1000) } }) {
            QFile file(m_served.path() + relative);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        m_server = std::make_unique<WebServer>(m_served.path());
        QVERIFY(m_server->waitUntilListening());
    }

    void init()
    {
        m_messages.clear();
        // The callback set by fetch() holds that test's folder path; left in place, it would check
        // the wrong folder in later tests.
        m_messages.setOnShow({});
        m_browser = RecordingBrowser();
    }

    void cleanup() { InstallationSettings::setCurrent(InstallationSettings::compiledIn()); }

    void cleanupTestCase()
    {
        // The recorders are members of this test object, so the platform layer must let go of them
        // before the object is destroyed.
        Platform::setMessageBox(nullptr);
        Platform::setBrowser(nullptr);
    }

    void fetch_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("digest");
        QTest::addColumn<bool>("kept");

        // Data functions run after initTestCase(), so the program's bytes exist by now.
        const QString digest = sha256(m_program);
        QTest::newRow("matching download") << u"/rsync"_s << digest << true;
        // The program's own digest is written in small hex letters; the comparison has to ignore
        // case for this row to be kept.
        QTest::newRow("digest given in capitals") << u"/rsync"_s << digest.toUpper() << true;
        QTest::newRow("other bytes") << u"/wrong/rsync"_s << digest << false;
        // The error page has a body that curl can save under the name "rsync", so a finished
        // transfer alone proves nothing; the digest rejects it.
        QTest::newRow("404 page") << u"/manca/rsync"_s << digest << false;
        // An empty digest does not switch the check off: even the right bytes are not kept.
        QTest::newRow("no digest configured") << u"/rsync"_s << QString() << false;
    }

    void fetch()
    {
        QFETCH(QString, path);
        QFETCH(QString, digest);
        QFETCH(bool, kept);
        BaseFolder base;
        const QString binPath = useBaseFolderWithBlank(base);
        expectFetch(m_server->url(path), digest);
        // The message comes first: nothing is opened or downloaded while it is up.
        m_messages.setOnShow([this, binPath](const QString &) {
            QVERIFY(m_browser.opened().isEmpty());
            QVERIFY(QDir(binPath).isEmpty());
        });

        RsyncFetch::fetchIfMissing();

        QCOMPARE(m_messages.texts(), QStringList { fetchMessage });
        // The licence page is opened in every row, whether or not the download is kept.
        QCOMPARE(m_browser.opened(), QStringList { licenceUrl });
        if (kept) {
            // Comparing the whole listing also shows that no partial or temporary file is left
            // beside the program.
            QCOMPARE(QDir(binPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList { u"rsync"_s });
            QFile program(binPath + u"rsync"_s);
            QVERIFY(program.open(QIODevice::ReadOnly));
            QCOMPARE(program.readAll(), m_program);
            // curl does not set execute permission on what it saves, so 0755 shows that the mode
            // was set as a separate step.
            QCOMPARE(mode(binPath + u"rsync"_s), 0755);
        } else {
            QVERIFY(QDir(binPath).isEmpty());
        }
    }

    void failedDownloadIsTriedAgainAtTheNextSave()
    {
        BaseFolder base;
        const QString binPath = useBaseFolderWithBlank(base);
        // Nothing listens on this port.
        expectFetch(u"http://"_s + serverAddress + u':' + QString::number(freePort()) + u"/rsync"_s,
                    sha256(m_program));
        // A failed fetch leaves no file behind, so the program still counts as missing and the
        // user is asked again: one message and one licence page per call, then a third of each
        // below when the download succeeds.
        for (int save = 1; save <= 2; ++save) {
            RsyncFetch::fetchIfMissing();
            QCOMPARE(m_messages.texts().size(), save);
            QCOMPARE(m_browser.opened().size(), save);
            QVERIFY(QDir(binPath).isEmpty());
        }

        expectFetch(m_server->url(u"/rsync"_s), sha256(m_program));
        RsyncFetch::fetchIfMissing();
        QCOMPARE(m_messages.texts().size(), 3);
        QCOMPARE(m_browser.opened().size(), 3);
        QCOMPARE(mode(binPath + u"rsync"_s), 0755);
    }

    // Settings in the user's .curlrc that would each break the download, were curl to read them.
    void fetchIgnoresTheUsersCurlSettings_data()
    {
        QTest::addColumn<QByteArray>("curlrc"); // "{elsewhere}" stands for a path beside BinPath

        QTest::newRow("output to another file") << QByteArray("output = \"{elsewhere}\"\n");
        // A refused connection makes the download fail quickly if curl takes up this proxy.
        QTest::newRow("a proxy where nothing listens")
            << (u"proxy = http://"_s + serverAddress + u':' + QString::number(freePort()) + u'\n')
                   .toLatin1();
    }

    void fetchIgnoresTheUsersCurlSettings()
    {
        QFETCH(QByteArray, curlrc);
        BaseFolder base;
        const QString binPath = useBaseFolderWithBlank(base);
        const QString elsewhere = base.filePath(u"elsewhere"_s);
        // The placeholder is filled in here because the base folder exists only while the test
        // runs. The settings object has to stay alive until the fetch is over.
        const UserCurlSettings settings(
            curlrc.replace("{elsewhere}", QFile::encodeName(elsewhere)));
        QVERIFY(settings.isValid());
        expectFetch(m_server->url(u"/rsync"_s), sha256(m_program));

        RsyncFetch::fetchIfMissing();

        QCOMPARE(QDir(binPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList { u"rsync"_s });
        QCOMPARE(base.readBytes(u"Vesk Agent/rsync"_s), m_program);
        QCOMPARE(mode(binPath + u"rsync"_s), 0755);
        // Together with the bytes found in the base folder, this shows that the "output" setting
        // was not followed.
        QVERIFY(!QFile::exists(elsewhere));
    }

    void presentProgramIsLeftAlone_data()
    {
        QTest::addColumn<int>("permissions");
        // Neither mode is 0755, so a change of permissions would show in both rows. In this row
        // the file is not executable, yet it still counts as present.
        QTest::newRow("not executable") << 0644;
        QTest::newRow("executable") << 0700;
    }

    void presentProgramIsLeftAlone()
    {
        QFETCH(int, permissions);
        BaseFolder base;
        const QString binPath = useBaseFolderWithBlank(base);
        const QString program = binPath + u"rsync"_s;
        base.writeBytes(u"Vesk Agent/rsync"_s, "mine");
        // The mode is set explicitly because the one a new file gets depends on the process's
        // umask.
        QCOMPARE(::chmod(QFile::encodeName(program).constData(), mode_t(permissions)), 0);
        // Were curl or chmod run, the file would change.
        expectFetch(m_server->url(u"/rsync"_s), sha256(m_program));

        RsyncFetch::fetchIfMissing();

        QVERIFY(m_messages.texts().isEmpty());
        QVERIFY(m_browser.opened().isEmpty());
        QCOMPARE(base.readBytes(u"Vesk Agent/rsync"_s), QByteArray("mine"));
        QCOMPARE(mode(program), permissions);
    }

    void compiledInSettingsFetchALocalProgram()
    {
        const InstallationSettings installed = InstallationSettings::compiledIn();
        // The address depends on how the program was configured at build time. The test can only
        // compare bytes when it names a local file, and is skipped otherwise.
        const QUrl url(installed.rsyncUrl());
        if (!url.isLocalFile())
            QSKIP("the installation fetches rsync from the network");
        BaseFolder base;
        const QString binPath = useBaseFolderWithBlank(base);

        // expectFetch() is not called here; the settings under test are the compiled-in ones,
        // which cleanup() restores after each earlier test.
        RsyncFetch::fetchIfMissing();

        QCOMPARE(m_browser.opened(), QStringList { installed.rsyncLicenceUrl() });
        QFile source(url.toLocalFile());
        QFile fetched(binPath + u"rsync"_s);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QVERIFY(fetched.open(QIODevice::ReadOnly));
        QCOMPARE(fetched.readAll(), source.readAll());
        QCOMPARE(mode(binPath + u"rsync"_s), 0755);
    }
};

QTEST_GUILESS_MAIN(TestRsyncFetch)
#include "tst_rsyncfetch.moc"
