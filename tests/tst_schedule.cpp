/*
 * Tests the way from ".conf" files to job runs. A test writes files into "conf/",
 * JobListing::rebuild() turns them into display rows and fills the shared table
 * Module1::ArConfigs, and SchedulerTick::runDueJob() looks up the cell for the current moment. The
 * clock is set by hand, and a shell script in place of rsync logs its calls, so a run can be
 * counted. Weekdays go from 1 for Sunday to 7 for Saturday, and a time key is the hour times 100
 * plus the minute. A tick sees only what the last rebuild put into the table.
 */
#include "engine/joblisting.h"
#include "engine/module1.h"
#include "engine/schedulertick.h"
#include "engine/scheduletable.h"
#include "tests/support/basefolder.h"
#include "tests/support/runstandins.h"

#include <QDir>
#include <QMap>
#include <QRandomGenerator>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Nothing listens here: the notices of a run are refused at once.
const QString applianceAddress = u"127.0.0.41"_s;

// Stands in for rsync: each run appends its arguments, one line per run, to "runs".
const QString standInRsync = u"#!/bin/sh\nprintf '%s\\n' \"$*\" >> runs\n"_s;

// Entry names of "conf/" and their bytes; a null content makes a folder of that name.
using ConfFiles = QMap<QString, QByteArray>;

// Every cell that holds a job, as "weekday key job", in table order.
QStringList filledCells()
{
    QStringList cells;
    // Both limits are valid indexes, hence "<=". The scan goes by weekday and then by key, so
    // expected cells must be listed in that order, with Sunday first.
    for (int weekday = 0; weekday <= ScheduleTable::lastWeekday; ++weekday) {
        for (int key = 0; key <= ScheduleTable::lastTimeKey; ++key) {
            const QString job = Module1::ArConfigs.at(weekday, key);
            if (!job.isEmpty())
                cells.append(u"%1 %2 %3"_s.arg(weekday).arg(key).arg(job));
        }
    }
    return cells;
}

// Takes its own copy to sort. Rows come in the order in which the folder lists its files, which
// the tests cannot foresee.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// The rebuild of the job list and the schedule table from the ".conf" files, and the minute
// tick that runs the job due now.
class TestSchedule : public QObject
{
    Q_OBJECT

private:
    RunStandIns m_run;
    // Replaced in init() for every test and data row, so neither job files nor logged runs carry
    // over.
    std::unique_ptr<BaseFolder> m_base;

    void write(const ConfFiles &files) const
    {
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            // Null and empty differ here: "" writes a file of no bytes, whereas QByteArray() makes
            // a folder.
            if (it.value().isNull())
                QDir().mkpath(m_base->filePath(u"conf/"_s + it.key()));
            else
                m_base->writeBytes(u"conf/"_s + it.key(), it.value());
        }
    }

    QStringList runs() const
    {
        QStringList lines = QString::fromUtf8(m_base->readBytes(u"runs"_s)).split(u'\n');
        // Drops the empty piece after the last line end, and the single one that splitting an
        // empty text gives, so no runs count as 0.
        lines.removeAll(QString());
        return lines;
    }

    // One tick at the given moment; the number of rsync runs it caused (two per job run).
    qsizetype tickAt(int weekday, int hour, int minute)
    {
        // Counting the difference keeps runs of an earlier tick in the same test out of the
        // result.
        const qsizetype before = runs().size();
        m_run.clock.set(weekday, hour, minute);
        SchedulerTick::runDueJob();
        // Gives the console's page up to ten seconds to load before the runs are counted.
        m_run.console.WwW().waitForLoad(10000);
        return runs().size() - before;
    }

private Q_SLOTS:
    void initTestCase() { Module1::IndirizzoIP = applianceAddress; }

    void init()
    {
        Module1::IndirizzoIP = applianceAddress;
        Module1::Username = u"vesk"_s;
        m_base = std::make_unique<BaseFolder>();
        m_base->installProgram(u"rsync"_s, standInRsync, true);
        // m_run lives as long as the test object, so messages and pauses recorded by the previous
        // test are cleared here.
        m_run.messages.clear();
        m_run.pause.clear();
    }

    void tableBounds()
    {
        ScheduleTable table;
        table.set(0, 0, u"primo"_s);
        // The corners (0, 0) and (7, 2360) are the first and last valid cells, both inclusive.
        table.set(7, 2360, u"ultimo"_s);
        for (const auto &[weekday, key] :
             { std::pair { -1, 0 }, { 8, 0 }, { 1, -1 }, { 1, 2361 }, { 8, 2361 } }) {
            // A write outside the table is ignored and a read there gives an empty string. The
            // corners are read again afterwards: in a flat array with 2361 keys a day, (1, -1)
            // would be the cell (0, 2360), and (8, 0) would lie past the end.
            table.set(weekday, key, u"fuori"_s);
            QCOMPARE(table.at(weekday, key), QString());
        }
        QCOMPARE(table.at(0, 0), u"primo"_s);
        QCOMPARE(table.at(7, 2360), u"ultimo"_s);
        QCOMPARE(table.at(1, 0), QString());
        table.clear();
        QCOMPARE(table.at(7, 2360), QString());
        // 9 * 100 + 5 = 905 and 23 * 100 + 59 = 2359, so keys such as 960 to 999 belong to no
        // time.
        QCOMPARE(ScheduleTable::timeKey(9, 5), 905);
        QCOMPARE(ScheduleTable::timeKey(23, 59), 2359);
    }

    void rebuild_data()
    {
        QTest::addColumn<ConfFiles>("files");
        QTest::addColumn<QStringList>("rows"); // in any order
        QTest::addColumn<QStringList>("cells"); // "weekday key job"

        // The row is built line by line: the time gives "(Alle 21:30 di ", each day adds its short
        // name, and the EMAIL line closes with ")[" and "]". Sunday's "Dom" has no comma after it.
        // WEEKD and TWOWA leave no trace in the row or the table.
        QTest::newRow("job as the editor writes it")
            << ConfFiles { { u"Casa.conf"_s,
                             "ORARI=21:30\rWEEKD=1\rLUNED\rMERCO\rDOMEN\rTWOWA\rEMAIL=\r" },
                           { u"Casa.files"_s, "/Users/a\r" },
                           { u"Casa.exclude"_s, "" } }
            << QStringList { u"Casa|(Alle 21:30 di Lun,Mer,Dom)[]"_s }
            << QStringList { u"1 2130 Casa"_s, u"2 2130 Casa"_s, u"4 2130 Casa"_s };
        QTest::newRow("empty conf/") << ConfFiles {} << QStringList {} << QStringList {};
        QTest::newRow("no .conf file") << ConfFiles { { u"cf.pem"_s, "USERNmario\r" },
                                                      { u"Casa.files"_s, "/Users/a\r" },
                                                      { u"Casa.exclude"_s, "" } }
                                       << QStringList {} << QStringList {};
        // Without a day the job is listed but gets no cell, so no tick can start it.
        QTest::newRow("no day line")
            << ConfFiles { { u"Ufficio.conf"_s, "ORARI=08:15\rEMAIL=a@b.it\r" } }
            << QStringList { u"Ufficio|(Alle 08:15 di )[a@b.it]"_s } << QStringList {};
        QTest::newRow("Sunday only")
            << ConfFiles { { u"Festa.conf"_s, "ORARI=10:00\rDOMEN\rEMAIL=x@y.it\r" } }
            << QStringList { u"Festa|(Alle 10:00 di Dom)[x@y.it]"_s }
            << QStringList { u"1 1000 Festa"_s };
        QTest::newRow("Monday and Wednesday")
            << ConfFiles { { u"Lavoro.conf"_s, "ORARI=09:05\rLUNED\rMERCO\rEMAIL=\r" } }
            << QStringList { u"Lavoro|(Alle 09:05 di Lun,Mer,)[]"_s }
            << QStringList { u"2 905 Lavoro"_s, u"4 905 Lavoro"_s };
        // Midnight has the key 0, which is a valid time and must not be mistaken for "no time".
        QTest::newRow("every day at midnight")
            << ConfFiles { { u"Tutti.conf"_s,
                             "ORARI=00:00\rLUNED\rMARTE\rMERCO\rGIOVE\rVENER\rSABAT\rDOMEN\r"
                             "EMAIL=\r" } }
            << QStringList { u"Tutti|(Alle 00:00 di Lun,Mar,Mer,Gio,Ven,Sab,Dom)[]"_s }
            << QStringList { u"1 0 Tutti"_s, u"2 0 Tutti"_s, u"3 0 Tutti"_s, u"4 0 Tutti"_s,
                             u"5 0 Tutti"_s, u"6 0 Tutti"_s, u"7 0 Tutti"_s };
        QTest::newRow("empty .conf") << ConfFiles { { u"Vuoto.conf"_s, "" } }
                                     << QStringList { u"Vuoto|"_s } << QStringList {};
        // The closing bracket comes from the EMAIL line; without one the row stays open, but the
        // cell is filled all the same.
        QTest::newRow("no EMAIL line")
            << ConfFiles { { u"Sera.conf"_s, "ORARI=23:59\rVENER\r" } }
            << QStringList { u"Sera|(Alle 23:59 di Ven,"_s } << QStringList { u"6 2359 Sera"_s };
        // The address has 5 + 120 + 9 = 134 characters. The cut keeps "caffè" and 95 of the
        // letters, 100 in all, and loses the domain. The single byte E8 is read as "è" and counts
        // as one character.
        const QByteArray longAddress = "caff\xE8" + QByteArray(120, 'a') + "@posta.it";
        QTest::newRow("e-mail address cut to 100 characters")
            << ConfFiles { { u"Lungo.conf"_s, "ORARI=12:00\rEMAIL=" + longAddress + '\r' } }
            << QStringList { u"Lungo|(Alle 12:00 di )[caffè"_s + QString(95, u'a') + u']' }
            << QStringList {};
        // The row shows the whole text after "ORARI=", but the key is taken from "12:45" alone and
        // becomes 1245.
        QTest::newRow("more text after the time: the key from the last five characters")
            << ConfFiles { { u"Doppio.conf"_s, "ORARI=08:00 poi 12:45\rLUNED\rEMAIL=\r" } }
            << QStringList { u"Doppio|(Alle 08:00 poi 12:45 di Lun,)[]"_s }
            << QStringList { u"2 1245 Doppio"_s };
        // "LUNEDI" counts as Monday because its first five characters are "LUNED", while "LUN" is
        // too short to match.
        QTest::newRow("unknown, short and empty lines are ignored; a key is five characters")
            << ConfFiles { { u"Note.conf"_s,
                             "NOTE=ciao\rLUN\r\rORARI=10:00\rWEEKD=0\rLUNEDI\rEMAIL=\r" } }
            << QStringList { u"Note|(Alle 10:00 di Lun,)[]"_s } << QStringList { u"2 1000 Note"_s };
        // An unusable time also cancels the one before it. Monday follows 99:99, Tuesday ab:cd,
        // and Thursday " 9:05", whose blank makes it invalid; only Wednesday follows a valid time
        // and gets the key 730. All four still appear in the row.
        QTest::newRow("a time that is no key schedules nothing until a valid one")
            << ConfFiles { { u"Strano.conf"_s,
                             "ORARI=99:99\rLUNED\rORARI=ab:cd\rMARTE\rORARI= 9:05\rGIOVE\r"
                             "ORARI=07:30\rMERCO\r" } }
            << QStringList { u"Strano|(Alle 99:99 di Lun,(Alle ab:cd di Mar,(Alle  9:05 di Gio,"
                             u"(Alle 07:30 di Mer,"_s }
            << QStringList { u"4 730 Strano"_s };
        // Whichever of the two files the folder gives first, the day line before Senza's own
        // time line takes no time from Primo.
        QTest::newRow("a day line before its file's time line schedules nothing")
            << ConfFiles { { u"Primo.conf"_s, "ORARI=06:00\rLUNED\rEMAIL=\r" },
                           { u"Senza.conf"_s, "LUNED\rORARI=07:00\rMARTE\rEMAIL=\r" } }
            << QStringList { u"Primo|(Alle 06:00 di Lun,)[]"_s,
                             u"Senza|Lun,(Alle 07:00 di Mar,)[]"_s }
            << QStringList { u"2 600 Primo"_s, u"3 700 Senza"_s };
        // "Maiuscole.CONF" is no job file at all and gives no row. The other file is one, but none
        // of its small-letter keys match, so its row ends at the bar.
        QTest::newRow("names and keys are compared exactly")
            << ConfFiles { { u"Maiuscole.CONF"_s, "ORARI=10:00\rLUNED\rEMAIL=\r" },
                           { u"Minuscole.conf"_s, "orari=10:00\rluned\remail=\r" } }
            << QStringList { u"Minuscole|"_s } << QStringList {};
        QTest::newRow("a folder named .conf is passed over")
            << ConfFiles { { u"Cartella.conf"_s, QByteArray() },
                           { u"Casa.conf"_s, "ORARI=21:30\rSABAT\rEMAIL=\r" } }
            << QStringList { u"Casa|(Alle 21:30 di Sab,)[]"_s } << QStringList { u"7 2130 Casa"_s };
        // Its cells get the empty name, which is an empty cell: the tick never runs it.
        QTest::newRow("job with an empty name")
            << ConfFiles { { u".conf"_s, "ORARI=10:00\rLUNED\rEMAIL=\r" } }
            << QStringList { u"|(Alle 10:00 di Lun,)[]"_s } << QStringList {};
        // The bar that separates name and schedule may also occur in the name, so splitting such a
        // row at its first bar would give only "A".
        QTest::newRow("name with a bar")
            << ConfFiles { { u"A|B.conf"_s, "ORARI=10:00\rGIOVE\rEMAIL=\r" } }
            << QStringList { u"A|B|(Alle 10:00 di Gio,)[]"_s } << QStringList { u"5 1000 A|B"_s };
    }

    void rebuild()
    {
        QFETCH(ConfFiles, files);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, cells);
        write(files);
        // A cell of an earlier rebuild, which this one must empty.
        Module1::ArConfigs.set(3, 1200, u"Vecchio"_s);

        // Rows are sorted on both sides, but cells are not, since filledCells() has a fixed order.
        QCOMPARE(sorted(JobListing::rebuild()), sorted(rows));
        QCOMPARE(filledCells(), cells);
    }

    void missingConfFolder()
    {
        QVERIFY(QDir(m_base->filePath(u"conf"_s)).removeRecursively());
        // The rebuild must empty the table even when there is no folder to read, or this old job
        // would still be due.
        Module1::ArConfigs.set(3, 1200, u"Vecchio"_s);
        QCOMPARE(JobListing::rebuild(), QStringList());
        QCOMPARE(filledCells(), QStringList());
    }

    void laterJobHoldsASharedCell()
    {
        write({ { u"Uno.conf"_s, "ORARI=20:00\rLUNED\rMARTE\rEMAIL=\r" },
                { u"Due.conf"_s, "ORARI=20:00\rMARTE\rEMAIL=\r" } });

        const QStringList rows = JobListing::rebuild();

        QCOMPARE(rows.size(), 2);
        // Which file is read last depends on the folder's order, so the test takes the name from
        // the last row and expects it in the shared Tuesday cell.
        const QString later = rows.constLast().section(u'|', 0, 0);
        QVERIFY(later == u"Uno"_s || later == u"Due"_s);
        QCOMPARE(Module1::ArConfigs.at(3, 2000), later);
        // Only the shared cell is overwritten; Monday at 20:00 still belongs to "Uno", whichever
        // file came last.
        QCOMPARE(Module1::ArConfigs.at(2, 2000), u"Uno"_s);
    }

    void randomBytesDoNoHarm()
    {
        // Fragments of real lines among random bytes, so that keys and times do turn up.
        const QByteArrayList pieces { "ORARI=", "LUNED", "DOMEN", "EMAIL=", ":",    "\r",
                                      "\n",     "0",     "9",     "23:59",  "\xE8", "|" };
        // A fixed seed makes a failure repeatable.
        QRandomGenerator random(20240611);
        QStringList jobs;
        for (int file = 0; file < 40; ++file) {
            QByteArray bytes;
            const int count = int(random.bounded(200));
            for (int i = 0; i < count; ++i) {
                if (random.bounded(2))
                    bytes += pieces.at(random.bounded(int(pieces.size())));
                else
                    bytes += char(random.bounded(256));
            }
            // These names hold no bar and no blank, so the checks below can split rows and cells
            // to get the name back.
            const QString job = u"Caso%1"_s.arg(file);
            jobs.append(job);
            m_base->writeBytes(u"conf/"_s + job + u".conf"_s, bytes);
        }

        const QStringList rows = JobListing::rebuild();

        // Every file yields exactly one row, however little of its content is understood.
        QCOMPARE(rows.size(), jobs.size());
        for (const QString &row : rows)
            QVERIFY2(jobs.contains(row.section(u'|', 0, 0)), qPrintable(row));
        // Whatever times and days the random bytes happen to form, a filled cell must hold the
        // full name of an existing job.
        for (const QString &cell : filledCells())
            QVERIFY2(jobs.contains(cell.section(u' ', 2)), qPrintable(cell));
    }

    void tick_data()
    {
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("runs");

        QTest::newRow("Monday 09:05") << 2 << 9 << 5 << true;
        QTest::newRow("Monday 09:04") << 2 << 9 << 4 << false;
        QTest::newRow("Monday 09:06") << 2 << 9 << 6 << false;
        QTest::newRow("Tuesday 09:05") << 3 << 9 << 5 << false;
        QTest::newRow("Sunday 09:05") << 1 << 9 << 5 << false;
        // Hour and minute swapped: 5 * 100 + 9 = 509, not 905.
        QTest::newRow("Monday 05:09") << 2 << 5 << 9 << false;
    }

    void tick()
    {
        QFETCH(int, weekday);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(bool, runs);
        write({ { u"Lunedi.conf"_s, "ORARI=09:05\rLUNED\rEMAIL=\r" },
                { u"Lunedi.files"_s, "" },
                { u"Lunedi.exclude"_s, "" } });
        // The tick reads the table and not the files, so the rebuild has to come first.
        JobListing::rebuild();

        QCOMPARE(tickAt(weekday, hour, minute), runs ? 2 : 0);
        // A job run asks for a single pause of 1000 ms, and a tick with nothing due asks for none.
        QCOMPARE(m_run.pause.requestedMs(), runs ? QList<int> { 1000 } : QList<int>());
        if (runs)
            QVERIFY(this->runs().constFirst().contains(u"--log-file=./log/Lunedi.doc"_s));
    }

    void tickWithNothingDue()
    {
        // The nameless job is set for Sunday at 00:00, exactly the moment ticked below. Its cell
        // holds an empty string, the same as a free cell, so nothing runs.
        write({ { u".conf"_s, "ORARI=00:00\rDOMEN\rEMAIL=\r" } });
        JobListing::rebuild();
        QCOMPARE(tickAt(1, 0, 0), 0);

        // The second half repeats the tick with an empty "conf/", where the table has no jobs at
        // all.
        QVERIFY(QDir(m_base->filePath(u"conf"_s)).removeRecursively());
        QVERIFY(QDir().mkpath(m_base->filePath(u"conf"_s)));
        JobListing::rebuild();
        QCOMPARE(tickAt(1, 0, 0), 0);
    }

    void deletedJobRunsUntilTheNextRebuild()
    {
        write({ { u"Via.conf"_s, "ORARI=18:00\rVENER\rEMAIL=\r" } });
        JobListing::rebuild();
        // The file goes but the cell stays, so the tick at Friday 18:00 still starts the job, with
        // both of its rsync runs.
        QVERIFY(QFile::remove(m_base->filePath(u"conf/Via.conf"_s)));

        QCOMPARE(tickAt(6, 18, 0), 2);
        QVERIFY(runs().constFirst().contains(u"--log-file=./log/Via.doc"_s));

        JobListing::rebuild();
        // The rebuild emptied the cell, so the same moment now causes no run.
        QCOMPARE(tickAt(6, 18, 0), 0);
    }
};

QTEST_GUILESS_MAIN(TestSchedule)
#include "tst_schedule.moc"
