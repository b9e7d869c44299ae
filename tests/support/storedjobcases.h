/*
 * Supplies job files with the values expected from loading them, for data-driven tests. A _data()
 * function calls addStoredJobRows(), and the test itself calls fetchStoredJobRow() to receive the
 * running row as one struct. The columns, the values streamed into each row, the QFETCH lines and
 * the fields of StoredJobRow must agree in name, type or order, so a new column means a change in
 * all four. storeLookAlikeJobs() adds neighbouring jobs whose values must not turn up in the
 * result.
 */
#pragma once

#include "tests/support/basefolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTest>

// The job's fields that can be set, in the order of their lines in N.conf.
inline const QStringList optionFields {
    QStringLiteral("ArchivePerWeekday"), QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
    QStringLiteral("Wednesday"),         QStringLiteral("Thursday"), QStringLiteral("Friday"),
    QStringLiteral("Saturday"),          QStringLiteral("Sunday"),   QStringLiteral("RemoveDeleted")
};

// Stored jobs and what the job editor's loading makes of their files, as rows of the running
// _data() function: the three files of the job "Casa", then the hour and minute (two digits;
// empty where the files give no valid one), the e-mail address, the options set (field names
// as in optionFields) and the two folder lists.
inline void addStoredJobRows()
{
    using namespace Qt::StringLiterals;
    // Columns must be declared before the first row, and each row streams its values in this
    // order.
    QTest::addColumn<QByteArray>("conf"); // null: no such file
    QTest::addColumn<QByteArray>("files");
    QTest::addColumn<QByteArray>("exclude");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("excludes");

    // The null QByteArray values stand for absent list files, so this job consists of its .conf
    // alone.
    QTest::newRow("00:00, nothing set")
        << QByteArray("ORARI=00:00\rEMAIL=\r") << QByteArray() << QByteArray() << u"00"_s << u"00"_s
        << QString() << QStringList() << QStringList() << QStringList();
    // The nine lines before EMAIL, less ORARI, match optionFields one for one, which is why that
    // whole list is expected.
    QTest::newRow("23:59, everything set, lists")
        << QByteArray("ORARI=23:59\rWEEKD=1\rLUNED\rMARTE\rMERCO\rGIOVE\rVENER\rSABAT\rDOMEN\r"
                      "TWOWA\rEMAIL=a@b.it\r")
        << QByteArray("/Users/a/\r/Users/b c/\r") << QByteArray("/Users/a/tmp/\r") << u"23"_s
        << u"59"_s << u"a@b.it"_s << optionFields
        << QStringList { u"/Users/a/"_s, u"/Users/b c/"_s } << QStringList { u"/Users/a/tmp/"_s };
    QTest::newRow("07:30") << QByteArray("ORARI=07:30\rEMAIL=x\r") << QByteArray() << QByteArray()
                           << u"07"_s << u"30"_s << u"x"_s << QStringList() << QStringList()
                           << QStringList();
    // "LUNEDI" counts as "LUNED". "WEEKD=0" still sets ArchivePerWeekday, so the key decides and
    // not the value after it.
    QTest::newRow("only the first five characters count")
        << QByteArray("WEEKD=0\rTWOWA e altro\rLUNEDI\rDOMENICA\r") << QByteArray() << QByteArray()
        << QString() << QString() << QString()
        << QStringList { u"ArchivePerWeekday"_s, u"Monday"_s, u"Sunday"_s, u"RemoveDeleted"_s }
        << QStringList() << QStringList();
    // The first 100 characters are all "a" and the rest all "b", so a cut in the wrong place shows
    // at once.
    QTest::newRow("an e-mail address of 120 characters gives its first 100")
        << QByteArray("EMAIL=" + QByteArray(100, 'a') + QByteArray(20, 'b') + "\r") << QByteArray()
        << QByteArray() << QString() << QString() << QString(100, u'a') << QStringList()
        << QStringList() << QStringList();
    // 22:45 replaces 08:15, and the second address keeps its leading and trailing blank. The
    // escape \xE8 ends before "@", which is not a hexadecimal digit.
    QTest::newRow("the later line decides, blanks stay, è is E8")
        << QByteArray("ORARI=08:15\rEMAIL=a@b.it\rORARI=22:45\rEMAIL= caff\xE8@b.it \r")
        << QByteArray() << QByteArray() << u"22"_s << u"45"_s << u" caff\u00e8@b.it "_s
        << QStringList() << QStringList() << QStringList();
    // "ORA" and "LUN" are shorter than the five characters of a key and set nothing. The folder
    // text has an empty line between two paths and gives three rows; a lone carriage return gives
    // one empty row.
    QTest::newRow("empty and short lines change nothing; empty rows stay")
        << QByteArray("\rORA\r\rLUN\rORARI=09:05\r\r") << QByteArray("/a/\r\r/b/\r")
        << QByteArray("\r") << u"09"_s << u"05"_s << QString() << QStringList()
        << QStringList { u"/a/"_s, QString(), u"/b/"_s } << QStringList { QString() };
    // 24 and 60 are each one past the highest valid value. "+1" would be a valid hour if a sign
    // were accepted, so the expected 07 also requires that signs are refused.
    QTest::newRow("a time out of range leaves the time as it was")
        << QByteArray("ORARI=07:30\rORARI=24:60\rORARI=ab:cd\rORARI=+1:-2\r") << QByteArray()
        << QByteArray() << u"07"_s << u"30"_s << QString() << QStringList() << QStringList()
        << QStringList();
    // Hour and minute are judged separately: 31 is dropped and leaves the hour empty, while 45 is
    // kept.
    QTest::newRow("only the minute in range")
        << QByteArray("ORARI=31:45\r") << QByteArray() << QByteArray() << QString() << u"45"_s
        << QString() << QStringList() << QStringList() << QStringList();
    // The last five characters of "ore 06:40" are "06:40"; the words before them are ignored.
    QTest::newRow("the time from the last five characters")
        << QByteArray("ORARI=ore 06:40\r") << QByteArray() << QByteArray() << u"06"_s << u"40"_s
        << QString() << QStringList() << QStringList() << QStringList();
    // The folder lists are expected even though the .conf is absent; everything that comes from
    // the .conf stays empty.
    QTest::newRow("lists without a .conf")
        << QByteArray() << QByteArray("/a/\r") << QByteArray("/b/\r") << QString() << QString()
        << QString() << QStringList() << QStringList { u"/a/"_s } << QStringList { u"/b/"_s };
}

// The running row of addStoredJobRows().
struct StoredJobRow
{
    QByteArray conf;
    QByteArray files;
    QByteArray exclude;
    QString hour;
    QString minute;
    QString email;
    QStringList options;
    QStringList folders;
    QStringList excludes;
};

inline StoredJobRow fetchStoredJobRow()
{
    // QFETCH finds a column by the variable's name and declares that variable; the type must be
    // the one given to addColumn().
    QFETCH(QByteArray, conf);
    QFETCH(QByteArray, files);
    QFETCH(QByteArray, exclude);
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QString, email);
    QFETCH(QStringList, options);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, excludes);
    // The fields are filled by position. Neighbours often share a type, so two swapped names would
    // still compile.
    return { conf, files, exclude, hour, minute, email, options, folders, excludes };
}

// Jobs whose names begin or end as "Casa" does, which loading "Casa" must not read.
inline void storeLookAlikeJobs(const BaseFolder &base)
{
    // "Casa 2" begins with the name and "casa" differs only in case. Their time, weekday, address
    // and folders differ from those expected in the rows, so a value read from the wrong job
    // shows.
    for (const char *name : { "Casa 2", "casa" })
        base.storeJob(QString::fromLatin1(name), "ORARI=11:11\rMARTE\rEMAIL=altro\r", "/altro/\r",
                      "/altro/\r");
}
