#include "engine/jobfiles.h"
#include "engine/module1.h"
#include "engine/saverecovery.h"
#include "platform/stagedfile.h"
#include "tests/support/foldersnapshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray newConf = "ORARI=07:05\rEMAIL=nuovo@b.it\r";
const QByteArray oldConf = "ORARI=21:00\rEMAIL=vecchio@b.it\r";

// The steps that a save of "Vecchio" under the new name "Nuovo" writes.
const QByteArray ownRenames = "RENAME .vesk~Nuovo.files.abcd1234 Nuovo.files\n"
                              "RENAME .vesk~Nuovo.exclude.abcd1234 Nuovo.exclude\n"
                              "RENAME .vesk~Nuovo.conf.abcd1234 Nuovo.conf\n";
const QByteArray ownRemovals = "REMOVE Vecchio.files\n"
                               "REMOVE Vecchio.exclude\n"
                               "REMOVE Vecchio.conf\n";

QByteArray plan(const QByteArray &steps)
{
    return "VESK-SAVE 1\n" + steps + "END\n";
}

} // namespace

// A plan of an interrupted save, as the next start and the next save find it in "conf/": only
// a plan with the shape of the agent's own is carried out, and it touches only the job files
// that it puts in place or removes. The base folder lies two folders deep in a test folder, so
// that names leading out of "conf/" reach files of the test's own.
class TestSaveRecovery : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;

    QString confFolder() const { return Module1::BinPath + u"conf/"_s; }

    void write(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = m_root.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    FolderSnapshot tree() const { return snapshotOf(m_root.path()); }

    // The agent's own files of a save: its plan and its staged files.
    static bool isSaveFile(const QString &relative)
    {
        const QString name = QFileInfo(relative).fileName();
        return relative.startsWith(u"one/base/conf/"_s)
            && (name == u".vesk~save"_s || StagedFile::isTemporaryName(name));
    }

    static FolderSnapshot withoutSaveFiles(FolderSnapshot files)
    {
        files.removeIf([](const auto &entry) { return isSaveFile(entry.key()); });
        return files;
    }

    static void addJob(FolderSnapshot &files, const QString &name, const QByteArray &conf)
    {
        const QString prefix = u"one/base/conf/"_s + name;
        files.insert(prefix + u".conf"_s, conf);
        files.insert(prefix + u".files"_s, "/" + name.toUtf8() + "/\r");
        files.insert(prefix + u".exclude"_s, "");
    }

    static void removeJob(FolderSnapshot &files, const QString &name)
    {
        for (const char *suffix : { ".conf", ".files", ".exclude" })
            files.remove(u"one/base/conf/"_s + name + QLatin1StringView(suffix));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(QDir(m_root.path()).removeRecursively());
        QVERIFY(QDir().mkpath(m_root.filePath(u"one/base/conf"_s)));
        Module1::BinPath = m_root.filePath(u"one/base/"_s);

        write(u"outside/victim.txt"_s, "outside");
        write(u"one/x/victim.txt"_s, "x");
        write(u"one/base/victim.txt"_s, "beside conf");
        write(u"one/base/conf/cf.pem"_s, "PASSWsegreta\rINDIR127.0.0.70\rUSERNvesk\r");
        write(u"one/base/conf/notes.txt"_s, "the user's notes");
        write(u"one/base/conf/.vesk~appunti"_s, "the user's too");
        write(u"one/base/conf/Vecchio.conf"_s, oldConf);
        write(u"one/base/conf/Vecchio.files"_s, "/Vecchio/\r");
        write(u"one/base/conf/Vecchio.exclude"_s, "");
        write(u"one/base/conf/Altro.conf"_s, "ORARI=08:00\rEMAIL=\r");
        write(u"one/base/conf/Altro.files"_s, "/Altro/\r");
        write(u"one/base/conf/Altro.exclude"_s, "");
    }

    void plans_data()
    {
        QTest::addColumn<QByteArray>("planText");
        QTest::addColumn<bool>("staged"); // whether the staged files of "Nuovo" are there
        QTest::addColumn<bool>("carriedOut"); // "Nuovo" in place of "Vecchio"

        const QByteArray own = ownRenames + ownRemovals;
        QTest::newRow("the agent's own plan") << plan(own) << true << true;
        QTest::newRow("the agent's own plan, respelling a file")
            << plan(ownRenames
                    + "RENAME Nuovo.conf .vesk~Nuovo.conf.zz99zz99\n"
                      "RENAME .vesk~Nuovo.conf.zz99zz99 Nuovo.conf\n"
                    + ownRemovals)
            << true << true;

        const QList<std::pair<const char *, QByteArray>> foreign {
            { "a removal out of conf/, encoded", "REMOVE ..%2Fvictim.txt\n" },
            { "a removal out of conf/", "REMOVE ../victim.txt\n" },
            { "a removal far out of conf/", "REMOVE ../../../outside/victim.txt\n" },
            { "the settings moved out", "RENAME cf.pem ../../../outside/cf-copy\n" },
            { "a file pulled in", "RENAME ../../x/victim.txt stolen.txt\n" },
            { "the settings removed", "REMOVE cf.pem\n" },
            { "a user's file removed", "REMOVE notes.txt\n" },
            { "the settings replaced", "RENAME notes.txt cf.pem\n" },
            { "a job removed alone", "REMOVE Altro.conf\nREMOVE Altro.files\n" },
            { "a staged settings file", "RENAME .vesk~cf.pem.abcd1234 cf.pem\n" },
            { "a name with NUL", "REMOVE Altro.conf%00.txt\n" },
            { "a name that is no UTF-8", "REMOVE Altro%FF.conf\n" },
            { "a folder's name", "REMOVE .\n" },
        };
        for (const auto &[name, steps] : foreign)
            QTest::newRow(name) << plan(steps) << true << false;

        // A plan of the agent's with one step it never writes is not the agent's.
        const QList<std::pair<const char *, QByteArray>> appended {
            { "own plan, then the settings removed", "REMOVE cf.pem\n" },
            { "own plan, then another job's file removed", "REMOVE Altro.conf\n" },
            { "own plan, then a new file removed", "REMOVE Nuovo.conf\n" },
            { "own plan, then a rename after the removals",
              "RENAME .vesk~Altro.conf.abcd1234 Altro.conf\n" },
        };
        for (const auto &[name, step] : appended)
            QTest::newRow(name) << plan(own + step) << true << false;
        QTest::newRow("own plan without one of the three files")
            << plan(QByteArray(own).replace("RENAME .vesk~Nuovo.conf.abcd1234 Nuovo.conf\n", ""))
            << true << false;

        // The staged files went (a second agent's clean-up, say): nothing takes the old job's
        // place, so it stays.
        QTest::newRow("own plan, staged files gone") << plan(own) << false << false;
    }

    void plans()
    {
        QFETCH(QByteArray, planText);
        QFETCH(bool, staged);
        QFETCH(bool, carriedOut);
        if (staged) {
            write(u"one/base/conf/.vesk~Nuovo.conf.abcd1234"_s, newConf);
            write(u"one/base/conf/.vesk~Nuovo.files.abcd1234"_s, "/Nuovo/\r");
            write(u"one/base/conf/.vesk~Nuovo.exclude.abcd1234"_s, "");
        }
        write(u"one/base/conf/.vesk~save"_s, planText);
        FolderSnapshot expected = withoutSaveFiles(tree());
        if (carriedOut) {
            removeJob(expected, u"Vecchio"_s);
            addJob(expected, u"Nuovo"_s, newConf);
        }

        SaveRecovery::run(confFolder());

        QCOMPARE(withoutSaveFiles(tree()), expected);
        // A plan that cannot go on waits for its staged files; every other is gone.
        const bool waits = !staged && planText.contains("REMOVE Vecchio");
        QCOMPARE(QFile::exists(confFolder() + u".vesk~save"_s), waits);
        if (!waits)
            QCOMPARE(tree().keys().filter(u"/.vesk~"_s),
                     QStringList { u"one/base/conf/.vesk~appunti"_s });
    }

    // A save first finishes what an earlier one left: the same plans, the same outcome.
    void saveFinishesOnlyTheAgentsOwnPlan_data() { plans_data(); }

    void saveFinishesOnlyTheAgentsOwnPlan()
    {
        QFETCH(QByteArray, planText);
        QFETCH(bool, staged);
        QFETCH(bool, carriedOut);
        if (staged) {
            write(u"one/base/conf/.vesk~Nuovo.conf.abcd1234"_s, newConf);
            write(u"one/base/conf/.vesk~Nuovo.files.abcd1234"_s, "/Nuovo/\r");
            write(u"one/base/conf/.vesk~Nuovo.exclude.abcd1234"_s, "");
        }
        write(u"one/base/conf/.vesk~save"_s, planText);
        FolderSnapshot expected = withoutSaveFiles(tree());
        if (carriedOut) {
            removeJob(expected, u"Vecchio"_s);
            addJob(expected, u"Nuovo"_s, newConf);
        }
        BackupJob job;
        job.Name = u"Terzo"_s;
        job.Hour = u"10"_s;
        job.Minute = u"15"_s;
        job.Folders = QStringList { u"/Terzo/"_s };
        const QByteArray terzoConf = "ORARI=10:15\rEMAIL=\r";

        QCOMPARE(Module1::SaveJobFiles(QString(), job), JobFiles::SaveResult::Saved);

        FolderSnapshot after = withoutSaveFiles(tree());
        QCOMPARE(after.take(u"one/base/conf/Terzo.conf"_s), terzoConf);
        QCOMPARE(after.take(u"one/base/conf/Terzo.files"_s), QByteArray("/Terzo/\r"));
        QCOMPARE(after.take(u"one/base/conf/Terzo.exclude"_s), QByteArray());
        QCOMPARE(after, expected);
    }
};

QTEST_GUILESS_MAIN(TestSaveRecovery)
#include "tst_saverecovery.moc"
