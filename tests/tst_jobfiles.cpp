/*
 * Checks, byte for byte, what SaveJobFiles and DeleteJobFiles leave in "conf/": plain saves, name
 * changes, refused saves, and a blocked save that SaveRecovery::run completes later. Each test
 * fills a BaseFolder of its own, makes the call, then compares the listing from confEntries() and
 * the bytes read back with fixed values. A slot ending in _data supplies the rows for the slot it
 * is named after, which Qt Test runs once per row. The BaseFolder has to be created before the
 * first save or listing, because neither call is given a folder and the listing goes through the
 * global Module1::BinPath.
 */
#include "engine/jobfiles.h"
#include "engine/jobformat.h"
#include "engine/module1.h"
#include "engine/saverecovery.h"
#include "tests/support/basefolder.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <unistd.h>

using namespace Qt::StringLiterals;

using Module1::DeleteJobFiles;
using Module1::SaveJobFiles;

// The three files of a job as bytes, and what saving and deleting do to the files of "conf/".
class TestJobFiles : public QObject
{
    Q_OBJECT

private:
    // Sets the name and the time and leaves the other fields at their defaults, which is why the
    // .conf expected for such a job is just "ORARI=21:30\rEMAIL=\r".
    static BackupJob job(const QString &name)
    {
        BackupJob j;
        j.Name = name;
        j.Hour = QStringLiteral("21");
        j.Minute = QStringLiteral("30");
        return j;
    }

    static QStringList confEntries()
    {
        // Hidden is needed to see names that begin with a dot: the ".conf" of a job with an empty
        // name, and temporary files left behind. Files leaves folders out, so a folder called
        // "Ufficio.conf" is not listed. The sort by name is case-sensitive, and the expected lists
        // rely on it: ".conf" comes before "Casa.conf", which comes before "casa.conf".
        QStringList entries = QDir(Module1::BinPath + QStringLiteral("conf"))
                                  .entryList(QDir::Files | QDir::Hidden, QDir::Name);
        return entries;
    }

private Q_SLOTS:
    void savedBytes_data()
    {
        QTest::addColumn<BackupJob>("job");
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QByteArray>("files");
        QTest::addColumn<QByteArray>("exclude");

        QTest::newRow("two lines, empty lists")
            << job("Casa") << QByteArray("ORARI=21:30\rEMAIL=\r") << QByteArray() << QByteArray();

        // With every option on, the .conf has one line for the time, nine for the options and one
        // for the address. The empty strings stand once between two folders and once ahead of an
        // exclude, and neither may turn into a lone "\r".
        BackupJob all = job("Tutto");
        all.Hour = QStringLiteral("07");
        all.Minute = QStringLiteral("05");
        all.Email = QStringLiteral("a@b.it");
        all.ArchivePerWeekday = all.Monday = all.Tuesday = all.Wednesday = all.Thursday = true;
        all.Friday = all.Saturday = all.Sunday = all.RemoveDeleted = true;
        all.Folders = QStringList { "/Users/a", "", "/Users/b c" };
        all.Excludes = QStringList { "", "/Users/a/tmp" };
        QTest::newRow("eleven lines, empty entries leave no line")
            << all
            << QByteArray("ORARI=07:05\rWEEKD=1\rLUNED\rMARTE\rMERCO\rGIOVE\rVENER\rSABAT\r"
                          "DOMEN\rTWOWA\rEMAIL=a@b.it\r")
            << QByteArray("/Users/a\r/Users/b c\r") << QByteArray("/Users/a/tmp\r");

        // Each accented letter has to become a single byte, è as E8 and à as E0, where UTF-8 would
        // write two. The name is accented as well, so the three files must also be found again
        // under "Caffè".
        BackupJob accented = job("Caffè");
        accented.Email = QString::fromUtf8("caffè@posta.it");
        accented.Sunday = true;
        accented.Folders = QStringList { QString::fromUtf8("/Volumes/HD/Città") };
        QTest::newRow("è is the byte E8")
            << accented << QByteArray("ORARI=21:30\rDOMEN\rEMAIL=caff\xE8@posta.it\r")
            << QByteArray("/Volumes/HD/Citt\xE0\r") << QByteArray();
    }

    void savedBytes()
    {
        // The fetched variable hides the helper job() for the rest of this body.
        QFETCH(BackupJob, job);
        QFETCH(QByteArray, conf);
        QFETCH(QByteArray, files);
        QFETCH(QByteArray, exclude);
        BaseFolder base;

        QCOMPARE(SaveJobFiles(QString(), job), JobFiles::SaveResult::Saved);

        const QString stem = u"conf/"_s + job.Name;
        QCOMPARE(base.readBytes(stem + ".conf"), conf);
        QCOMPARE(base.readBytes(stem + ".files"), files);
        QCOMPARE(base.readBytes(stem + ".exclude"), exclude);
        // The comparison with an empty QByteArray speaks only of the bytes read, so the presence
        // of both list files is checked separately: a job without folders or excludes still has
        // all three files.
        QVERIFY(base.exists(stem + ".files"));
        QVERIFY(base.exists(stem + ".exclude"));
        // Only the job's three files: no staging file is left behind.
        QCOMPARE(confEntries().size(), 3);
        for (const QString &suffix : JobFormat::suffixes)
            QVERIFY(!base.readBytes(stem + suffix).contains('\n'));
    }

    void saveReplacesTheOldName_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QStringList>("oldSuffixes"); // which files of the old job exist
        QTest::addColumn<QStringList>("expected");

        const QStringList all = JobFormat::suffixes;
        QTest::newRow("rename") << "Casa"
                                << "Ufficio" << all
                                << QStringList { "Ufficio.conf", "Ufficio.exclude",
                                                 "Ufficio.files" };
        QTest::newRow("same name")
            << "Casa"
            << "Casa" << all << QStringList { "Casa.conf", "Casa.exclude", "Casa.files" };
        // Where letter case counts, "casa.conf" and "Casa.conf" are two files, so the old three
        // must go. The case where both spellings reach one file is in
        // caseOnlyRenameKeepsTheOneFile().
        QTest::newRow("case only")
            << "casa"
            << "Casa" << all << QStringList { "Casa.conf", "Casa.exclude", "Casa.files" };
        // Old files that do not exist are no reason for the save to report anything but Saved.
        QTest::newRow("some old files missing")
            << "Casa"
            << "Ufficio" << QStringList { ".conf" }
            << QStringList { "Ufficio.conf", "Ufficio.exclude", "Ufficio.files" };
        // An empty old name means that there is nothing to replace, not that the job stored as
        // ".conf", ".files" and ".exclude" is being renamed. Those three stay beside the new
        // three, six in all.
        QTest::newRow("empty old name keeps a job named empty")
            << ""
            << "Casa" << all << QStringList { ".conf",     ".exclude",     ".files",
                                              "Casa.conf", "Casa.exclude", "Casa.files" };
    }

    void saveReplacesTheOldName()
    {
        QFETCH(QString, oldName);
        QFETCH(QString, newName);
        QFETCH(QStringList, oldSuffixes);
        QFETCH(QStringList, expected);
        BaseFolder base;
        // The old content differs from anything the new job would write, so in the "same name" row
        // the byte checks below can tell a replaced file from an untouched one.
        for (const QString &suffix : oldSuffixes)
            base.writeBytes(u"conf/"_s + oldName + suffix, "old\r");
        base.writeBytes(u"log/"_s + oldName + u".doc"_s, "log");

        BackupJob renamed = job(newName);
        QCOMPARE(SaveJobFiles(oldName, renamed), JobFiles::SaveResult::Saved);

        QCOMPARE(confEntries(), expected);
        QCOMPARE(base.readBytes(u"conf/"_s + newName + u".files"_s), QByteArray());
        QCOMPARE(base.readBytes(u"conf/"_s + newName + u".conf"_s),
                 QByteArray("ORARI=21:30\rEMAIL=\r"));
        // The log stays under the old name: a rename moves nothing outside "conf/".
        QVERIFY(base.exists(u"log/"_s + oldName + u".doc"_s));
    }

    void refusedSaveLeavesTheOldJobWhole_data()
    {
        QTest::addColumn<BackupJob>("job");
        QTest::addColumn<JobFiles::SaveResult>("result");

        // ń (U+0144) and ę (U+0119) lie above U+00FF and have no Latin-1 byte, unlike è. The whole
        // save is refused rather than storing a path with replaced letters. The next two rows put
        // unstorable text in the address and in an exclude.
        BackupJob polish = job("Nuovo");
        polish.Folders = QStringList { QString::fromUtf8("/Users/a/Gdańsk ę") };
        QTest::newRow("ę in a folder") << polish << JobFiles::SaveResult::Unstorable;
        BackupJob chinese = job("Nuovo");
        chinese.Email = QString::fromUtf8("中@b.it");
        QTest::newRow("中 in the address") << chinese << JobFiles::SaveResult::Unstorable;
        // "\r" ends an entry in the list files, so "/a\r/b" would read back as two entries, "/a"
        // and "/b".
        BackupJob lineEnd = job("Nuovo");
        lineEnd.Excludes = QStringList { "/a\r/b" };
        QTest::newRow("line end in an entry") << lineEnd << JobFiles::SaveResult::Unstorable;
        // Write failures that hold for root too, as the tests run in CI.
        QTest::newRow("name in a missing folder")
            << job("manca/Nuovo") << JobFiles::SaveResult::WriteFailed;
        // With its suffix the name passes 300 bytes, while common file systems allow 255 for one
        // name.
        QTest::newRow("name too long for the file system")
            << job(QString(300, u'n')) << JobFiles::SaveResult::WriteFailed;
    }

    void refusedSaveLeavesTheOldJobWhole()
    {
        QFETCH(BackupJob, job);
        QFETCH(JobFiles::SaveResult, result);
        BaseFolder base;
        for (const QString &suffix : JobFormat::suffixes)
            base.writeBytes(u"conf/Vecchio"_s + suffix, "old\r");
        QCOMPARE(SaveJobFiles(QStringLiteral("Vecchio"), job), result);

        // The exact listing proves two things at once: no old file was removed, and neither a file
        // of the new job nor a hidden temporary one was left.
        QCOMPARE(confEntries(),
                 (QStringList { "Vecchio.conf", "Vecchio.exclude", "Vecchio.files" }));
        for (const QString &suffix : JobFormat::suffixes)
            QCOMPARE(base.readBytes(u"conf/Vecchio"_s + suffix), QByteArray("old\r"));
    }

    // On a file system that ignores letter case, "casa.conf" and "Casa.conf" are one file; a
    // hard link gives the same device and inode here. The old spelling must not be removed,
    // since it is the new file, and the new spelling ends up holding the new job.
    void caseOnlyRenameKeepsTheOneFile()
    {
        BaseFolder base;
        for (const QString &suffix : JobFormat::suffixes) {
            base.writeBytes(u"conf/casa"_s + suffix, "old\r");
            // link() returns 0 on success. After the loop there are six names for three files.
            QCOMPARE(::link(QFile::encodeName(base.filePath(u"conf/casa"_s + suffix)).constData(),
                            QFile::encodeName(base.filePath(u"conf/Casa"_s + suffix)).constData()),
                     0);
        }
        QCOMPARE(SaveJobFiles(QStringLiteral("casa"), job("Casa")), JobFiles::SaveResult::Saved);

        // Both spellings are still listed. Removing "casa.*" as the old job would, on a file
        // system that ignores case, delete the job just saved.
        QCOMPARE(confEntries(),
                 (QStringList { "Casa.conf", "Casa.exclude", "Casa.files", "casa.conf",
                                "casa.exclude", "casa.files" }));
        QCOMPARE(base.readBytes(u"conf/Casa.conf"_s), QByteArray("ORARI=21:30\rEMAIL=\r"));
        QCOMPARE(base.readBytes(u"conf/Casa.files"_s), QByteArray());
    }

    // A new file that cannot take its place (a folder holds its name) stops the save before
    // any old file goes; the next start finishes it once the way is clear.
    void stuckSaveLosesNothingAndIsFinishedAtTheNextStart()
    {
        BaseFolder base;
        for (const QString &suffix : JobFormat::suffixes)
            base.writeBytes(u"conf/Casa"_s + suffix, "old\r");
        // Writing a file inside it makes "Ufficio.conf" a folder, and a rename cannot put a plain
        // file over a folder.
        base.writeBytes(u"conf/Ufficio.conf/dentro"_s, "x");

        // Incomplete differs from WriteFailed in what is on disk: here the new .files and .exclude
        // are already in place, next to the complete old job.
        QCOMPARE(SaveJobFiles(QStringLiteral("Casa"), job("Ufficio")),
                 JobFiles::SaveResult::Incomplete);
        for (const QString &suffix : JobFormat::suffixes)
            QCOMPARE(base.readBytes(u"conf/Casa"_s + suffix), QByteArray("old\r"));
        QCOMPARE(base.readBytes(u"conf/Ufficio.files"_s), QByteArray());
        QVERIFY(base.exists(u"conf/Ufficio.exclude"_s));

        // Still in the way at a start: the save waits, with the files it needs.
        SaveRecovery::run(Module1::BinPath + u"conf/"_s);
        // The folder in the way is not counted, as confEntries() lists files only. The new .conf
        // content is under no final name yet, so the temporary files must outlive this failed
        // attempt for the next run to use.
        QCOMPARE(confEntries().filter(u".vesk~"_s).size(), 2);
        QVERIFY(QDir(base.filePath(u"conf/Ufficio.conf"_s)).removeRecursively());
        SaveRecovery::run(Module1::BinPath + u"conf/"_s);
        // The second run does all that was pending: it puts the .conf in place, removes the three
        // old files and clears the temporary ones.
        QCOMPARE(confEntries(),
                 (QStringList { "Ufficio.conf", "Ufficio.exclude", "Ufficio.files" }));
        QCOMPARE(base.readBytes(u"conf/Ufficio.conf"_s), QByteArray("ORARI=21:30\rEMAIL=\r"));
    }

    void deleteRemovesOnlyTheNamedJob()
    {
        BaseFolder base;
        for (const QString &name : QStringList { u"Casa"_s, QString() })
            for (const QString &suffix : JobFormat::suffixes)
                base.writeBytes(u"conf/"_s + name + suffix, "x\r");
        // Shares the folder with the jobs but belongs to none of them, so it must survive every
        // deletion. Two jobs of three files and this one make seven.
        base.writeBytes("conf/cf.pem", "PASSW\r");

        // An empty name deletes nothing, even though files called ".conf", ".files" and ".exclude"
        // exist. An unknown name is equally harmless, and the count stays at seven until "Casa"
        // goes.
        DeleteJobFiles(QString());
        QCOMPARE(confEntries().size(), 7);
        DeleteJobFiles(QStringLiteral("Manca"));
        QCOMPARE(confEntries().size(), 7);
        DeleteJobFiles(QStringLiteral("Casa"));
        QCOMPARE(confEntries(), (QStringList { ".conf", ".exclude", ".files", "cf.pem" }));
    }
};

QTEST_GUILESS_MAIN(TestJobFiles)
#include "tst_jobfiles.moc"
