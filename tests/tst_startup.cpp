#include "tests/support/basefolder.h"
#include "tests/support/foldersnapshot.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// The agent itself, started as a user starts it, from a base folder of its own on a desktop
// with a status area: what it creates and which windows it shows.
class TestStartUp : public QObject
{
    Q_OBJECT

private:
    // xwininfo's report on the window of that title; empty when there is none.
    static QString windowInfo(const QString &title)
    {
        QProcess xwininfo;
        xwininfo.start(u"xwininfo"_s, { u"-name"_s, title });
        xwininfo.waitForFinished();
        return xwininfo.exitCode() == 0 ? QString::fromLocal8Bit(xwininfo.readAllStandardOutput())
                                        : QString();
    }

    static bool windowShown(const QString &title)
    {
        return windowInfo(title).contains(u"IsViewable"_s);
    }

    // The agent's windows that carry its name: top-level ones are its message boxes; the one
    // inside the status area is its status item.
    static QStringList namedWindows()
    {
        QProcess xwininfo;
        xwininfo.start(u"xwininfo"_s, { u"-root"_s, u"-tree"_s });
        xwininfo.waitForFinished();
        QStringList found;
        const QString agent = u"\"VeskAgent\": (\"VeskAgent\" \"VeskAgent\")"_s;
        for (const QString &line :
             QString::fromLocal8Bit(xwininfo.readAllStandardOutput()).split(u'\n')) {
            if (line.contains(agent))
                found.append(line.startsWith(u"     0x"_s) ? u"message"_s : u"status item"_s);
        }
        found.sort();
        return found;
    }

    static void stop(QProcess &agent)
    {
        agent.terminate();
        if (!agent.waitForFinished(5000))
            agent.kill();
        agent.waitForFinished();
    }

private Q_SLOTS:
    void startUp_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("unconfigured");
        QTest::newRow("first start") << QByteArray() << true;
        QTest::newRow("configured")
            << QByteArray("PASSWvesk\rINDIR127.0.0.63\rUSERNvesk\r") << false;
    }

    void startUp()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, unconfigured);
        BaseFolder base;
        // A first start finds no "conf/" at all.
        QVERIFY(QDir(base.filePath(u"conf"_s)).removeRecursively());
        if (!settings.isEmpty())
            base.writeBytes(u"conf/cf.pem"_s, settings);
        base.installProgram(u"VeskAgent"_s, QStringLiteral(VESK_AGENT_PATH), false);

        QProcess agent;
        agent.setProcessChannelMode(QProcess::ForwardedChannels);
        agent.start(base.filePath(u"VeskAgent"_s), {});
        QVERIFY(agent.waitForStarted());

        // The console's title carries the version: the application opened before the console.
        QTRY_VERIFY_WITH_TIMEOUT(!windowInfo(u"VeskAgent Ver 1.0"_s).isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(base.exists(u"conf"_s), 5000);
        // Unconfigured, the console stays and the message "Valori richiesti" waits for its OK
        // before the settings window comes; configured, only the status item is left.
        QTRY_COMPARE_WITH_TIMEOUT(windowShown(u"VeskAgent Ver 1.0"_s), unconfigured, 5000);
        const QStringList expected = unconfigured ? QStringList { u"message"_s, u"status item"_s }
                                                  : QStringList { u"status item"_s };
        QTRY_COMPARE_WITH_TIMEOUT(namedWindows(), expected, 5000);
        QTest::qWait(500);
        QCOMPARE(namedWindows(), expected);
        QCOMPARE(windowShown(u"VeskAgent Ver 1.0"_s), unconfigured);
        QVERIFY(!windowShown(u"senza titolo"_s));
        QCOMPARE(agent.state(), QProcess::Running);
        stop(agent);
    }

    // A second agent on a base folder in use ends at once and touches nothing, not even a save
    // that the first one is making; once the first is killed, the next start goes ahead.
    void oneAgentPerBaseFolder()
    {
        BaseFolder base;
        base.writeBytes(u"conf/cf.pem"_s, "PASSWvesk\rINDIR127.0.0.63\rUSERNvesk\r");
        base.storeJob(u"Casa"_s, "ORARI=21:00\rEMAIL=\r", "/casa/\r");
        base.installProgram(u"VeskAgent"_s, QStringLiteral(VESK_AGENT_PATH), false);
        const QString program = base.filePath(u"VeskAgent"_s);

        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(namedWindows(), QStringList { u"status item"_s }, 10000);
        QVERIFY(base.exists(u"vesk.lock"_s));
        // The first agent is in the middle of a save.
        const QString staged = u"conf/.vesk~Casa.conf.k3y9q0z1"_s;
        base.writeBytes(staged, "ORARI=22:00\rEMAIL=\r");
        const FolderSnapshot before = snapshotOf(base.path());

        QProcess second;
        second.start(program, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        const QByteArray said = second.readAllStandardError();
        QCOMPARE(said.count('\n'), 1);
        QVERIFY2(said.contains(QFile::encodeName(base.path())), said.constData());
        QCOMPARE(snapshotOf(base.path()), before);
        QCOMPARE(namedWindows(), QStringList { u"status item"_s });
        QCOMPARE(first.state(), QProcess::Running);

        // Killed, the first agent leaves its lock behind; it keeps no one out.
        first.kill();
        QVERIFY(first.waitForFinished(5000));
        QVERIFY(base.exists(u"vesk.lock"_s));
        QProcess next;
        next.setProcessChannelMode(QProcess::ForwardedChannels);
        next.start(program, {});
        QVERIFY(next.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(namedWindows(), QStringList { u"status item"_s }, 10000);
        // Its start-up clean-up ran: the killed agent's save was cut short.
        QVERIFY(!base.exists(staged));
        QCOMPARE(base.readBytes(u"conf/Casa.conf"_s), QByteArray("ORARI=21:00\rEMAIL=\r"));
        QCOMPARE(next.state(), QProcess::Running);
        stop(next);
    }
};

QTEST_GUILESS_MAIN(TestStartUp)
#include "tst_startup.moc"
