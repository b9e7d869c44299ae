#include "tests/support/basefolder.h"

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
};

QTEST_GUILESS_MAIN(TestStartUp)
#include "tst_startup.moc"
