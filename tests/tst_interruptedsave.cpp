#include "engine/jobfiles.h"
#include "engine/module1.h"
#include "engine/saverecovery.h"
#include "engine/settingsfile.h"
#include "platform/stagedfile.h"
#include "tests/support/basefolder.h"
#include "tests/support/savecases.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every file of "conf/" by name, with its bytes.
using Folder = QMap<QString, QByteArray>;

// The user's own files beside the agent's: the start-up clean-up leaves them alone, even the
// hidden one whose name begins as the agent's temporary files do.
const Folder userFiles { { u"appunti.txt"_s, "lista\n" },
                         { u".DS_Store"_s, "x" },
                         { u"Casa.conf.bak"_s, "ORARI=01:00\rEMAIL=\r" },
                         { u".vesk~appunti"_s, "mio" } };

// The system calls of a save whose interruption leaves something behind: the writes of the
// staged files and of the plan, the syncs, the renames and the removals, under each name the
// C library and Qt may use for them.
const QStringList steps { u"write"_s,    u"fsync"_s,     u"fdatasync"_s, u"rename"_s,
                          u"renameat"_s, u"renameat2"_s, u"unlink"_s,    u"unlinkat"_s };
// More kill points than any save reaches: a save that never completes fails the test.
constexpr int maximumKillPoint = 40;
constexpr int runTimeoutMs = 20000;

} // namespace

// A real save process killed at each system call of one save in turn, then the start-up
// recovery: "conf/" always holds the job (and the settings) either as before the save or as
// after it, each file whole, and none of the agent's temporary files.
class TestInterruptedSave : public QObject
{
    Q_OBJECT

private:
    QString m_strace;

    static Folder confFolder()
    {
        Folder files;
        const QDir conf(Module1::BinPath + u"conf"_s);
        for (const QString &name :
             conf.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            QFile file(conf.filePath(name));
            files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>");
        }
        return files;
    }

    // The job and the settings as they are before the save, and the user's files.
    static void store(const BaseFolder &base)
    {
        QCOMPARE(SettingsFile::save(SaveCases::storedSettings).status, SettingsFile::Status::Saved);
        QCOMPARE(Module1::SaveJobFiles(QString(), SaveCases::storedJob()),
                 JobFiles::SaveResult::Saved);
        for (auto it = userFiles.cbegin(); it != userFiles.cend(); ++it)
            base.writeBytes(u"conf/"_s + it.key(), it.value());
    }

    enum class Outcome { Completed, Killed, Failed };

    // Runs savestep on the base folder, under strace when a system call is named: killed at its
    // killPoint-th call of it.
    Outcome runSave(const BaseFolder &base, const QString &kind, const QString &syscall = {},
                    int killPoint = 0)
    {
        QProcess save;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The leak checker traces the process at exit, which it cannot while strace does.
        environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
        save.setProcessEnvironment(environment);
        const QStringList command { QStringLiteral(SAVESTEP_PATH), base.path(), kind };
        if (syscall.isEmpty()) {
            save.start(command.first(), command.mid(1));
        } else {
            const QString kill = u"inject=%1:signal=SIGKILL:when=%2"_s.arg(syscall).arg(killPoint);
            save.start(m_strace,
                       QStringList { u"-f"_s, u"-qq"_s, u"-o"_s, u"/dev/null"_s, u"-e"_s,
                                     u"trace="_s + syscall, u"-e"_s, kill }
                           + command);
        }
        if (!save.waitForFinished(runTimeoutMs)) {
            save.kill();
            save.waitForFinished(runTimeoutMs);
            qWarning() << "savestep did not end" << syscall << killPoint;
            return Outcome::Failed;
        }
        if (save.exitStatus() == QProcess::NormalExit && save.exitCode() == 0)
            return Outcome::Completed;
        if (save.exitStatus() == QProcess::CrashExit)
            return Outcome::Killed;
        qWarning() << "savestep failed" << syscall << killPoint << save.exitCode()
                   << save.readAllStandardError();
        return Outcome::Failed;
    }

    static bool holdsTemporaryFiles(const Folder &folder)
    {
        for (const QString &name : folder.keys()) {
            if (StagedFile::isTemporaryName(name))
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_strace = QStandardPaths::findExecutable(u"strace"_s);
        QVERIFY2(!m_strace.isEmpty(), "strace is needed to kill the save at a system call");
    }

    void killedAtEveryStep_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("same name") << QString::fromLatin1(SaveCases::sameName);
        QTest::newRow("new name") << QString::fromLatin1(SaveCases::newName);
        QTest::newRow("settings") << QString::fromLatin1(SaveCases::settings);
    }

    void killedAtEveryStep()
    {
        QFETCH(QString, kind);
        Folder before;
        Folder after;
        {
            BaseFolder base;
            store(base);
            before = confFolder();
            QCOMPARE(runSave(base, kind), Outcome::Completed);
            after = confFolder();
        }
        QVERIFY(before != after);
        QVERIFY(!holdsTemporaryFiles(after));

        int kills = 0;
        int endedBefore = 0;
        int endedAfter = 0;
        int leftovers = 0;
        for (const QString &syscall : steps) {
            int killPoint = 1;
            for (;; ++killPoint) {
                QVERIFY2(killPoint <= maximumKillPoint, qPrintable(syscall));
                BaseFolder base;
                store(base);
                if (QTest::currentTestFailed())
                    return;
                const Outcome outcome = runSave(base, kind, syscall, killPoint);
                QVERIFY(outcome != Outcome::Failed);
                if (outcome == Outcome::Completed)
                    break;
                ++kills;
                const Folder killed = confFolder();
                leftovers += holdsTemporaryFiles(killed) ? 1 : 0;

                SaveRecovery::run(Module1::BinPath + u"conf/"_s);
                const Folder recovered = confFolder();
                if (recovered != before && recovered != after) {
                    qWarning() << "killed at" << syscall << killPoint << "left" << killed.keys()
                               << "recovered to" << recovered;
                    QFAIL("neither the old job nor the new one, whole");
                }
                ++(recovered == before ? endedBefore : endedAfter);
            }
            qInfo().noquote() << kind << syscall << killPoint - 1 << "kill points";
        }
        qInfo().noquote() << kind << kills << "kills:" << endedBefore << "as before," << endedAfter
                          << "as after," << leftovers << "with temporary files";
        // Kills on both sides of the save's point of no return, and leftovers that were cleared.
        QVERIFY(endedBefore > 0);
        QVERIFY(endedAfter > 0);
        QVERIFY(leftovers > 0);
    }
};

QTEST_GUILESS_MAIN(TestInterruptedSave)
#include "tst_interruptedsave.moc"
