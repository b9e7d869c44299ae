/*
 * Checks how JobFormat::load turns the stored files of a job back into a BackupJob, and which
 * names JobFormat::nameProblem refuses. The loading tests put bytes or a saved job into a
 * BaseFolder, load by name and compare field by field, with optionsOf() turning the flags into a
 * list of names so that a failure shows which option differs. The folder is found through the
 * global Module1::BinPath, which loadWithoutConf() sets by hand, so a test that needs stored files
 * must create its own BaseFolder first.
 */
#include "engine/jobfiles.h"
#include "engine/jobformat.h"
#include "engine/module1.h"
#include "tests/support/basefolder.h"
#include "tests/support/storedjobcases.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The options a job has, by the names of its fields.
QStringList optionsOf(const BackupJob &job)
{
    // The order of this table is the order of the result, whatever order the flags were set in:
    // Sunday, Monday and ArchivePerWeekday give "ArchivePerWeekday", "Monday", "Sunday". Expected
    // lists must follow it.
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

        // These are the defaults for a new job, 21:00 and everything else empty, not the 07:30,
        // Monday and lists stored above under the empty name.
        QCOMPARE(job.Hour, u"21"_s);
        QCOMPARE(job.Minute, u"00"_s);
        QCOMPARE(job.Name, QString());
        QCOMPARE(job.Email, QString());
        QCOMPARE(optionsOf(job), QStringList());
        QCOMPARE(job.Folders, QStringList());
        QCOMPARE(job.Excludes, QStringList());
    }

    void load_data() { addStoredJobRows(); }

    void load()
    {
        const StoredJobRow row = fetchStoredJobRow();
        BaseFolder base;
        base.storeJob(u"Casa"_s, row.conf, row.files, row.exclude);
        // The values expected below are those of the row alone, whatever these other jobs hold.
        storeLookAlikeJobs(base);

        const BackupJob job = JobFormat::load(u"Casa"_s);

        QCOMPARE(job.Name, u"Casa"_s);
        QCOMPARE(job.Hour, row.hour);
        QCOMPARE(job.Minute, row.minute);
        QCOMPARE(job.Email, row.email);
        QCOMPARE(optionsOf(job), row.options);
        QCOMPARE(job.Folders, row.folders);
        QCOMPARE(job.Excludes, row.excludes);
    }

    void loadPassesOverWhatCannotBeRead()
    {
        BaseFolder base;
        // A folder where the .conf should be; the lists are read all the same.
        QVERIFY(QDir().mkpath(base.filePath(u"conf/Casa.conf"_s)));
        base.writeBytes(u"conf/Casa.files"_s, "/a/\r");

        const BackupJob job = JobFormat::load(u"Casa"_s);

        QCOMPARE(job.Name, u"Casa"_s);
        // The hour is empty, not the "21" of a new job: those defaults belong to the empty name,
        // not to a .conf that fails to open.
        QCOMPARE(job.Hour, QString());
        QCOMPARE(job.Folders, QStringList { u"/a/"_s });
    }

    void loadWithoutConf()
    {
        // No BaseFolder here, so not even "conf/" exists. The global keeps this path after the
        // test ends.
        Module1::BinPath = QDir::tempPath() + u"/vesk-no-such-base-folder/"_s;
        const BackupJob job = JobFormat::load(u"Casa"_s);
        QCOMPARE(job.Name, u"Casa"_s);
        // The joined text is empty only if all three parts are, so one comparison covers them.
        QCOMPARE(job.Hour + job.Minute + job.Email, QString());
        QCOMPARE(job.Folders + job.Excludes, QStringList());
    }

    // Saves and loads through the engine on both sides, so it holds whatever the bytes look like;
    // the leading zeros of "06" and "05" must survive the trip.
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
        // Blanks count as a name and are not trimmed away first, so this is None and not Empty.
        QTest::newRow("blanks only") << u"  "_s << JobFormat::NameProblem::None;
        QTest::newRow("empty") << QString() << JobFormat::NameProblem::Empty;
        // With a slash the name would be a path, and "../Casa" would point outside the folder of
        // the jobs.
        QTest::newRow("a /") << u"../Casa"_s << JobFormat::NameProblem::Slash;
        QTest::newRow("a |") << u"a|b"_s << JobFormat::NameProblem::Bar;
        // The bar is refused at any position, the last one included.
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
