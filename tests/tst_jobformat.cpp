#include "engine/jobfiles.h"
#include "engine/jobformat.h"
#include "engine/module1.h"
#include "tests/support/basefolder.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The options a job has, by the names of its fields.
QStringList optionsOf(const BackupJob &job)
{
    const std::array<std::pair<const char *, bool BackupJob::*>, 9> fields { {
        { "ArchivePerWeekday", &BackupJob::ArchivePerWeekday },
        { "Monday", &BackupJob::Monday },
        { "Tuesday", &BackupJob::Tuesday },
        { "Wednesday", &BackupJob::Wednesday },
        { "Thursday", &BackupJob::Thursday },
        { "Friday", &BackupJob::Friday },
        { "Saturday", &BackupJob::Saturday },
        { "Sunday", &BackupJob::Sunday },
        { "RemoveDeleted", &BackupJob::RemoveDeleted },
    } };
    QStringList names;
    for (const auto &[name, field] : fields) {
        if (job.*field)
            names.append(QString::fromLatin1(name));
    }
    return names;
}

const QStringList allOptions { u"ArchivePerWeekday"_s, u"Monday"_s,   u"Tuesday"_s,
                               u"Wednesday"_s,         u"Thursday"_s, u"Friday"_s,
                               u"Saturday"_s,          u"Sunday"_s,   u"RemoveDeleted"_s };

} // namespace

// What the job editor shows of a stored job, read by the editor's own rules, and the names that
// "Salva" refuses.
class TestJobFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newJob()
    {
        BaseFolder base;
        // The files of a job without a name are not a new job's.
        base.storeJob(QString(), "ORARI=07:30\rLUNED\rEMAIL=a@b.it\r", "/a/\r", "/b/\r");

        const BackupJob job = JobFormat::load(QString());

        QCOMPARE(job.Hour, u"21"_s);
        QCOMPARE(job.Minute, u"00"_s);
        QCOMPARE(job.Name, QString());
        QCOMPARE(job.Email, QString());
        QCOMPARE(optionsOf(job), QStringList());
        QCOMPARE(job.Folders, QStringList());
        QCOMPARE(job.Excludes, QStringList());
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("conf"); // null: no such file
        QTest::addColumn<QByteArray>("files");
        QTest::addColumn<QByteArray>("exclude");
        QTest::addColumn<QString>("time"); // hour ":" minute; an empty part gives no valid one
        QTest::addColumn<QString>("email");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("excludes");

        QTest::newRow("00:00, nothing set")
            << QByteArray("ORARI=00:00\rEMAIL=\r") << QByteArray() << QByteArray() << u"00:00"_s
            << QString() << QStringList() << QStringList() << QStringList();
        QTest::newRow("23:59, everything set, lists")
            << QByteArray("ORARI=23:59\rWEEKD=1\rLUNED\rMARTE\rMERCO\rGIOVE\rVENER\rSABAT\rDOMEN\r"
                          "TWOWA\rEMAIL=a@b.it\r")
            << QByteArray("/Users/a/\r/Users/b c/\r") << QByteArray("/Users/a/tmp/\r") << u"23:59"_s
            << u"a@b.it"_s << allOptions << QStringList { u"/Users/a/"_s, u"/Users/b c/"_s }
            << QStringList { u"/Users/a/tmp/"_s };
        QTest::newRow("07:30") << QByteArray("ORARI=07:30\rEMAIL=x\r") << QByteArray()
                               << QByteArray() << u"07:30"_s << u"x"_s << QStringList()
                               << QStringList() << QStringList();
        QTest::newRow("only the first five characters count")
            << QByteArray("WEEKD=0\rTWOWA e altro\rLUNEDI\rDOMENICA\r") << QByteArray()
            << QByteArray() << u":"_s << QString()
            << QStringList { u"ArchivePerWeekday"_s, u"Monday"_s, u"Sunday"_s, u"RemoveDeleted"_s }
            << QStringList() << QStringList();
        QTest::newRow("an e-mail address of 120 characters gives its first 100")
            << QByteArray("EMAIL=" + QByteArray(100, 'a') + QByteArray(20, 'b') + "\r")
            << QByteArray() << QByteArray() << u":"_s << QString(100, u'a') << QStringList()
            << QStringList() << QStringList();
        QTest::newRow("the later line decides, blanks stay, è is E8")
            << QByteArray("ORARI=08:15\rEMAIL=a@b.it\rORARI=22:45\rEMAIL= caff\xE8@b.it \r")
            << QByteArray() << QByteArray() << u"22:45"_s << u" caff\u00e8@b.it "_s << QStringList()
            << QStringList() << QStringList();
        QTest::newRow("empty and short lines change nothing; empty rows stay")
            << QByteArray("\rORA\r\rLUN\rORARI=09:05\r\r") << QByteArray("/a/\r\r/b/\r")
            << QByteArray("\r") << u"09:05"_s << QString() << QStringList()
            << QStringList { u"/a/"_s, QString(), u"/b/"_s } << QStringList { QString() };
        QTest::newRow("a time out of range leaves the time as it was")
            << QByteArray("ORARI=07:30\rORARI=24:60\rORARI=ab:cd\rORARI=+1:-2\r") << QByteArray()
            << QByteArray() << u"07:30"_s << QString() << QStringList() << QStringList()
            << QStringList();
        QTest::newRow("only the minute in range")
            << QByteArray("ORARI=31:45\r") << QByteArray() << QByteArray() << u":45"_s << QString()
            << QStringList() << QStringList() << QStringList();
        QTest::newRow("the time from the last five characters")
            << QByteArray("ORARI=ore 06:40\r") << QByteArray() << QByteArray() << u"06:40"_s
            << QString() << QStringList() << QStringList() << QStringList();
        QTest::newRow("lists without a .conf")
            << QByteArray() << QByteArray("/a/\r") << QByteArray("/b/\r") << u":"_s << QString()
            << QStringList() << QStringList { u"/a/"_s } << QStringList { u"/b/"_s };
    }

    void load()
    {
        QFETCH(QByteArray, conf);
        QFETCH(QByteArray, files);
        QFETCH(QByteArray, exclude);
        QFETCH(QString, time);
        QFETCH(QString, email);
        QFETCH(QStringList, options);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, excludes);
        BaseFolder base;
        base.storeJob(u"Casa"_s, conf, files, exclude);
        // Files of other jobs whose names begin or end alike are not read.
        base.storeJob(u"Casa 2"_s, "ORARI=11:11\rMARTE\rEMAIL=altro\r", "/altro/\r", "/altro/\r");
        base.storeJob(u"casa"_s, "ORARI=11:11\rMARTE\rEMAIL=altro\r", "/altro/\r", "/altro/\r");

        const BackupJob job = JobFormat::load(u"Casa"_s);

        QCOMPARE(job.Name, u"Casa"_s);
        QCOMPARE(job.Hour + u':' + job.Minute, time);
        QCOMPARE(job.Email, email);
        QCOMPARE(optionsOf(job), options);
        QCOMPARE(job.Folders, folders);
        QCOMPARE(job.Excludes, excludes);
    }

    void loadPassesOverWhatCannotBeRead()
    {
        BaseFolder base;
        // A folder where the .conf should be; the lists are read all the same.
        QVERIFY(QDir().mkpath(base.filePath(u"conf/Casa.conf"_s)));
        base.writeBytes(u"conf/Casa.files"_s, "/a/\r");

        const BackupJob job = JobFormat::load(u"Casa"_s);

        QCOMPARE(job.Name, u"Casa"_s);
        QCOMPARE(job.Hour, QString());
        QCOMPARE(job.Folders, QStringList { u"/a/"_s });
    }

    void loadWithoutConf()
    {
        Module1::BinPath = QDir::tempPath() + u"/vesk-no-such-base-folder/"_s;
        const BackupJob job = JobFormat::load(u"Casa"_s);
        QCOMPARE(job.Name, u"Casa"_s);
        QCOMPARE(job.Hour + job.Minute + job.Email, QString());
        QCOMPARE(job.Folders + job.Excludes, QStringList());
    }

    void whatIsSavedLoadsBack()
    {
        BaseFolder base;
        BackupJob stored;
        stored.Name = u"Casa"_s;
        stored.Email = u"a@b.it"_s;
        stored.Hour = u"06"_s;
        stored.Minute = u"05"_s;
        stored.Monday = stored.Sunday = stored.RemoveDeleted = stored.ArchivePerWeekday = true;
        stored.Folders = { u"/a/"_s, u"/b/"_s };
        stored.Excludes = { u"/a/tmp/"_s };
        QCOMPARE(Module1::SaveJobFiles(QString(), stored), JobFiles::SaveResult::Saved);

        const BackupJob job = JobFormat::load(u"Casa"_s);

        QCOMPARE(job.Hour + u':' + job.Minute, u"06:05"_s);
        QCOMPARE(job.Email, stored.Email);
        QCOMPARE(optionsOf(job), optionsOf(stored));
        QCOMPARE(job.Folders, stored.Folders);
        QCOMPARE(job.Excludes, stored.Excludes);
    }

    void nameProblem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<JobFormat::NameProblem>("problem");
        QTest::newRow("a name") << u"Casa 2 (vecchia)"_s << JobFormat::NameProblem::None;
        QTest::newRow("blanks only") << u"  "_s << JobFormat::NameProblem::None;
        QTest::newRow("empty") << QString() << JobFormat::NameProblem::Empty;
        QTest::newRow("a /") << u"../Casa"_s << JobFormat::NameProblem::Slash;
        QTest::newRow("a |") << u"a|b"_s << JobFormat::NameProblem::Bar;
        QTest::newRow("a | at the end") << u"Casa|"_s << JobFormat::NameProblem::Bar;
    }

    void nameProblem()
    {
        QFETCH(QString, name);
        QFETCH(JobFormat::NameProblem, problem);
        QCOMPARE(JobFormat::nameProblem(name), problem);
    }
};

QTEST_GUILESS_MAIN(TestJobFormat)
#include "tst_jobformat.moc"
