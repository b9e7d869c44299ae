#include "engine/module1.h"
#include "engine/settingsfile.h"
#include "tests/support/basefolder.h"

#include <QDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

using Field = SettingsFile::Field;
using Status = SettingsFile::Status;

Q_DECLARE_METATYPE(SettingsFile::Values)

// "conf/cf.pem" as bytes on disk: its lines, its encoding, its permissions, and what a refused
// or failed save leaves behind.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private:
    // A complete file in the stored format, with values that no save here uses, so a single
    // replaced byte shows up in the comparison.
    static constexpr QByteArrayView earlierFile = "PASSWvecchia\rINDIR127.0.0.1\rUSERNanna\r";

    // Masks out the file type and keeps the permission bits. A failed stat() gives -1, which no
    // masked mode can equal, so a missing file fails the comparison with 0600.
    static int mode(const QString &path)
    {
        struct stat status = {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777
                                                                         : -1;
    }

    // Lists hidden entries too, so that a temporary file left beside cf.pem is noticed even if its
    // name starts with a dot.
    static QStringList confEntries()
    {
        return QDir(Module1::BinPath + u"conf"_s)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The mask found at the start, which umask() returns when it sets the new one;
    // cleanupTestCase() puts it back.
    mode_t m_umask = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // With no mask, a file that did not get its permissions when it was created would be
        // readable by everyone.
        m_umask = ::umask(0);
    }

    void cleanupTestCase() { ::umask(m_umask); }

    void savedBytes_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("bytes");

        // Keys are written even without values: three times five letters and a carriage return, 3
        // * 6 = 18 bytes.
        QTest::newRow("three empty values: 18 bytes")
            << QString() << QString() << QString() << QByteArray("PASSW\rINDIR\rUSERN\r");
        QTest::newRow("values follow their keys, blanks kept")
            << u" s e "_s << u"127.0.0.31"_s << u"mario "_s
            << QByteArray("PASSW s e \rINDIR127.0.0.31\rUSERNmario \r");
        // The encoding is Windows-1252: Latin-1 has no €, and UTF-8 would take two bytes for è and
        // three for €.
        QTest::newRow("è is the byte E8, € the byte 80")
            << u"caffè€"_s << u"127.0.0.31"_s << u"utente"_s
            << QByteArray("PASSWcaff\xE8\x80\rINDIR127.0.0.31\rUSERNutente\r");
        // The limit of 100 characters belongs to reading; save() must not shorten the value.
        QTest::newRow("a value over 100 characters is stored whole")
            << u"p"_s << u"a"_s << QString(150, u'u')
            << QByteArray("PASSWp\rINDIRa\rUSERN" + QByteArray(150, 'u') + "\r");
    }

    void savedBytes()
    {
        QFETCH(QString, password);
        QFETCH(QString, address);
        QFETCH(QString, user);
        QFETCH(QByteArray, bytes);
        BaseFolder base;

        const SettingsFile::Result result = SettingsFile::save({ password, address, user });
        QCOMPARE(result.status, Status::Saved);
        QCOMPARE(SettingsFile::path(), base.filePath(u"conf/cf.pem"_s));
        const QByteArray written = base.readBytes(u"conf/cf.pem"_s);
        QCOMPARE(written, bytes);
        QVERIFY(written.endsWith('\r'));
        QVERIFY(!written.contains('\n'));
        // As the umask is 0 here, the missing group and other bits can only come from the save
        // itself.
        QCOMPARE(mode(SettingsFile::path()), 0600);
        QCOMPARE(confEntries(), QStringList { u"cf.pem"_s });
    }

    void laterSaveReplacesTheFileWhole()
    {
        BaseFolder base;
        // Longer than what the saves below write (34 and 30 bytes), so overwriting in place
        // without truncating would leave a tail of x.
        base.writeBytes(u"conf/cf.pem"_s, QByteArray(300, 'x'));
        // The old file is readable by everyone; the new one must not inherit that.
        QFile::setPermissions(SettingsFile::path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                  | QFile::ReadOther);

        // The second user name is shorter than the first, so the second save also has to shrink a
        // file that save() itself wrote.
        for (const QString &user : { u"primo"_s, u"b"_s }) {
            QCOMPARE(SettingsFile::save({ u"s"_s, u"127.0.0.31"_s, user }).status, Status::Saved);
            QCOMPARE(base.readBytes(u"conf/cf.pem"_s),
                     QByteArray("PASSWs\rINDIR127.0.0.31\rUSERN" + user.toLatin1() + "\r"));
            QCOMPARE(mode(SettingsFile::path()), 0600);
            QCOMPARE(confEntries(), QStringList { u"cf.pem"_s });
        }
    }

    void unstorableValueWritesNothing_data()
    {
        QTest::addColumn<SettingsFile::Values>("values");
        QTest::addColumn<QList<Field>>("fields");

        // Neither ń nor ę exists in Windows-1252, yet the field is reported once, not once per
        // letter.
        QTest::newRow("ę in the password")
            << SettingsFile::Values { u"Gdańsk ę"_s, u"127.0.0.31"_s, u"mario"_s }
            << QList<Field> { Field::Password };
        QTest::newRow("中 in the user name")
            << SettingsFile::Values { u"s"_s, u"127.0.0.31"_s, u"中"_s }
            << QList<Field> { Field::User };
        // Written as it is, the carriage return would end the address early and turn the rest into
        // a USERN line of its own.
        QTest::newRow("carriage return in the address")
            << SettingsFile::Values { u"s"_s, u"127.0.0.31\rUSERNaltro"_s, u"mario"_s }
            << QList<Field> { Field::Address };
        // Both bad fields are expected, in the order password, user: save() must not stop at the
        // first one, and comparing lists heeds the order.
        QTest::newRow("line feed in the password, ę in the user name")
            << SettingsFile::Values { u"a\nb"_s, u"127.0.0.31"_s, u"ę"_s }
            << QList<Field> { Field::Password, Field::User };
    }

    void unstorableValueWritesNothing()
    {
        QFETCH(SettingsFile::Values, values);
        QFETCH(QList<Field>, fields);
        BaseFolder base;
        base.writeBytes(u"conf/cf.pem"_s, earlierFile.toByteArray());

        const SettingsFile::Result result = SettingsFile::save(values);
        QCOMPARE(result.status, Status::Unstorable);
        QCOMPARE(result.unstorable, fields);
        QCOMPARE(base.readBytes(u"conf/cf.pem"_s), earlierFile.toByteArray());
        QCOMPARE(confEntries(), QStringList { u"cf.pem"_s });
    }

    // Failures that hold for root too, since the tests run as root in CI.
    void writeFailureIsReported_data()
    {
        QTest::addColumn<QByteArray>("confFile"); // what stands in place of conf/, if anything
        QTest::newRow("conf/ missing") << QByteArray();
        QTest::newRow("conf/ is a file") << QByteArray("not a folder");
    }

    void writeFailureIsReported()
    {
        QFETCH(QByteArray, confFile);
        BaseFolder base;
        // Without this the save would find a usable conf/. Removing a folder that does not exist
        // also counts as success.
        QVERIFY(QDir(base.filePath(u"conf"_s)).removeRecursively());
        if (!confFile.isEmpty())
            base.writeBytes(u"conf"_s, confFile);

        const SettingsFile::Result result
            = SettingsFile::save({ u"segreto-nuovo"_s, u"127.0.0.31"_s, u"mario"_s });
        QCOMPARE(result.status, Status::WriteFailed);
        QVERIFY(!result.error.isEmpty());
        // The error text may end up in front of a user or in a log, so no part of the new password
        // may appear in it.
        QVERIFY(!result.error.contains(u"segreto"_s));
        // A failed save must neither create conf/ nor touch the file standing in its place.
        QCOMPARE(base.exists(u"conf"_s), !confFile.isEmpty());
        QCOMPARE(base.readBytes(u"conf"_s), confFile);
    }

    void interruptedWriteKeepsTheEarlierFile()
    {
        BaseFolder base;
        base.writeBytes(u"conf/cf.pem"_s, earlierFile.toByteArray());

        // A file size limit stops the write part of the way, as a full disk would.
        rlimit previous {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        // By default SIGXFSZ ends the process. When it is ignored, the write fails with an error
        // that save() can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered; the hard one stays, so an unprivileged process may raise
        // the soft limit again.
        rlimit limited = previous;
        // Ten bytes end inside the first line, after "PASSWsegre".
        limited.rlim_cur = 10;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        // No check stands between the save and the restoring: a failing QCOMPARE returns at once
        // and would leave the limit in force for whatever the process writes next.
        const SettingsFile::Result result
            = SettingsFile::save({ u"segreto-nuovo"_s, u"127.0.0.31"_s, u"mario"_s });
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(result.status, Status::WriteFailed);
        QCOMPARE(base.readBytes(u"conf/cf.pem"_s), earlierFile.toByteArray());
        // The partly written file must be gone as well, not just kept apart from cf.pem.
        QCOMPARE(confEntries(), QStringList { u"cf.pem"_s });
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
