#include "engine/module1.h"
#include "engine/settingsfile.h"
#include "engine/windowaccess.h"
#include "platform/platform.h"
#include "platform/stagedfile.h"
#include "tests/support/basefolder.h"
#include "tests/support/recordingconsole.h"
#include "tests/support/recordingmessagebox.h"
#include "windows/frmpref.h"

#include <QDir>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Compared character for character, carriage returns and spelling included, so a change to the
// program's message has to be made here too.
const QString prompt = u"Valori richiesti\rImpostare i parametri dell'appliance Vesk\r"
                       u"Inidirizo IP Alliance\r"_s;
const QString initialAddress = u"127.0.0.32"_s;

// What read() creates before the call: nothing, not even conf/; the file cf.pem; a folder of that
// name; or a file called CF.PEM.
enum class Entry { None, File, Folder, UpperCaseName };

} // namespace

Q_DECLARE_METATYPE(Entry)

// Reading "conf/cf.pem" at start-up into the agent settings and the settings window's fields,
// and which windows the user sees afterwards. The settings window is the real one.
class TestSettingsReader : public QObject
{
    Q_OBJECT

private:
    RecordingMessageBox m_messages;
    RecordingConsole m_console;

    // The name must be the object name of a QLineEdit inside the window; for any other name
    // findChild() returns null and there is no text to read.
    static QString field(const char *name)
    {
        return FrmPref::instance().findChild<QLineEdit *>(QString::fromLatin1(name))->text();
    }

    static QStringList settings()
    {
        return { Module1::Password, Module1::IndirizzoIP, Module1::Username };
    }

    static QStringList fields()
    {
        return { field("TxtPassword"), field("TxtIP"), field("TxtUser") };
    }

    // A base folder whose path holds a blank, without "conf/".
    static void useBaseFolderWithBlank(const BaseFolder &base)
    {
        // The closing slash is needed, since "conf" is appended to BinPath without a separator.
        Module1::BinPath = base.filePath(u"Vesk Agent/"_s);
        QDir().mkpath(Module1::BinPath);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Module1::IndirizzoIP = initialAddress;
        Platform::setMessageBox(&m_messages);
        // Both functions run only when a window is asked for, so registering them does not create
        // the settings window yet.
        WindowAccess::setSettings([]() -> SettingsView & { return FrmPref::instance(); });
        WindowAccess::setConsole([this]() -> ConsoleView & { return m_console; });
    }

    // QtTest calls this before each data row, not just once per test method, so no row sees what
    // an earlier one has read.
    void init()
    {
        Module1::Password.clear();
        Module1::IndirizzoIP = initialAddress;
        // This is "utente", the user name that the rows below expect to find when no USERN line
        // was read.
        Module1::Username = QString::fromLatin1(Module1::unconfiguredUsername);
        FrmPref &window = FrmPref::instance();
        window.setTxtIPText({});
        window.setTxtUserText({});
        window.setTxtPasswordText({});
        // The window starts out visible; otherwise a row could not show that reading a line hides
        // it.
        window.show();
        m_console.reset();
        m_messages.clear();
        // The callback set in read() refers to local variables of that call and must not run after
        // it has returned.
        m_messages.setOnShow({});
    }

    void cleanupTestCase()
    {
        // The recorder is a member of this object, so the pointer to it is withdrawn before the
        // object goes.
        Platform::setMessageBox(nullptr);
        // Widgets have to be destroyed while the application object still exists, which is the
        // case here but not after main() has ended.
        delete &FrmPref::instance();
    }

    void read_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("settings"); // Password, IndirizzoIP, Username
        QTest::addColumn<QStringList>("fields"); // TxtPassword, TxtIP, TxtUser
        QTest::addColumn<bool>("prompted");

        // Settings and fields differ when nothing is read: the settings keep their defaults, while
        // the fields stay empty because only a line that was read fills them.
        const QStringList initial { QString(), initialAddress, u"utente"_s };
        const QStringList empty { QString(), QString(), QString() };
        const QStringList configured { u"segreto"_s, u"127.0.0.33"_s, u"mario"_s };

        QTest::newRow("no settings file, no conf/")
            << Entry::None << QByteArray() << initial << empty << true;
        QTest::newRow("as Salva writes it")
            << Entry::File << QByteArray("PASSWsegreto\rINDIR127.0.0.33\rUSERNmario\r")
            << configured << configured << false;
        QTest::newRow("any line order")
            << Entry::File << QByteArray("USERNmario\rINDIR127.0.0.33\rPASSWsegreto\r")
            << configured << configured << false;
        // A USERN line without a value replaces "utente" with an empty string. The prompt depends
        // on the name being "utente", not on its being empty.
        QTest::newRow("empty user name counts as configured")
            << Entry::File << QByteArray("PASSWs\rINDIR127.0.0.33\rUSERN\r")
            << QStringList { u"s"_s, u"127.0.0.33"_s, QString() }
            << QStringList { u"s"_s, u"127.0.0.33"_s, QString() } << false;
        // The same name read from a file prompts as well: what counts is the value after reading,
        // not whether a line was found.
        QTest::newRow("user utente is not configured")
            << Entry::File << QByteArray("PASSWs\rINDIR127.0.0.33\rUSERNutente\r")
            << QStringList { u"s"_s, u"127.0.0.33"_s, u"utente"_s }
            << QStringList { u"s"_s, u"127.0.0.33"_s, u"utente"_s } << true;
        QTest::newRow("only the address")
            << Entry::File << QByteArray("INDIR127.0.0.33\r")
            << QStringList { QString(), u"127.0.0.33"_s, u"utente"_s }
            << QStringList { QString(), u"127.0.0.33"_s, QString() } << true;
        // The value has 103 characters; the last three, "bcd", are dropped without an error and
        // the line still counts.
        QTest::newRow("value cut after 100 characters")
            << Entry::File << QByteArray("USERN" + QByteArray(100, 'a') + "bcd\r")
            << QStringList { QString(), initialAddress, QString(100, u'a') }
            << QStringList { QString(), QString(), QString(100, u'a') } << false;
        QTest::newRow("blank after the key stays, è from E8")
            << Entry::File << QByteArray("USERN caff\xE8 \r")
            << QStringList { QString(), initialAddress, u" caffè "_s }
            << QStringList { QString(), QString(), u" caffè "_s } << false;
        // "USER" is one letter short of a key and XXXXX is no key. The PASSW line after them is
        // still read, so a bad line does not end the reading.
        QTest::newRow("empty, short and unknown lines set nothing")
            << Entry::File << QByteArray("\r\rXXXXXmario\rUSER\rPASSWs\r")
            << QStringList { u"s"_s, initialAddress, u"utente"_s }
            << QStringList { u"s"_s, QString(), QString() } << true;
        QTest::newRow("last of two lines wins")
            << Entry::File << QByteArray("USERNprimo\rUSERNsecondo\r")
            << QStringList { QString(), initialAddress, u"secondo"_s }
            << QStringList { QString(), QString(), u"secondo"_s } << false;
        // The last line has no terminator at all and must be read nevertheless.
        QTest::newRow("line feed and CR LF end lines too")
            << Entry::File << QByteArray("PASSWsegreto\nINDIR127.0.0.33\r\nUSERNmario")
            << configured << configured << false;
        QTest::newRow("keys in lower case are no keys")
            << Entry::File << QByteArray("passwsegreto\rindir127.0.0.33\rusernmario\r") << initial
            << empty << true;
        // The comparison with "utente" heeds case, so a capital letter is enough to count as
        // configured.
        QTest::newRow("user Utente is configured")
            << Entry::File << QByteArray("USERNUtente\r")
            << QStringList { QString(), initialAddress, u"Utente"_s }
            << QStringList { QString(), QString(), u"Utente"_s } << false;
        QTest::newRow("truncated file")
            << Entry::File << QByteArray("PASSWsegreto\rIND")
            << QStringList { u"segreto"_s, initialAddress, u"utente"_s }
            << QStringList { u"segreto"_s, QString(), QString() } << true;
        // Expects a file system that tells upper from lower case; on another one CF.PEM would be
        // found and read.
        QTest::newRow("CF.PEM is another file")
            << Entry::UpperCaseName << QByteArray("USERNmario\r") << initial << empty << true;
        QTest::newRow("cf.pem is a folder")
            << Entry::Folder << QByteArray() << initial << empty << true;
    }

    void read()
    {
        QFETCH(Entry, entry);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, settings);
        QFETCH(QStringList, fields);
        QFETCH(bool, prompted);
        BaseFolder base;
        useBaseFolderWithBlank(base);
        if (entry == Entry::File)
            base.writeBytes(u"Vesk Agent/conf/cf.pem"_s, bytes);
        if (entry == Entry::UpperCaseName)
            base.writeBytes(u"Vesk Agent/conf/CF.PEM"_s, bytes);
        if (entry == Entry::Folder)
            QDir().mkpath(Module1::BinPath + u"conf/cf.pem"_s);
        // Stays empty if no message appears. It is dereferenced only for prompted rows, after the
        // check of the texts has proved that the callback ran.
        std::optional<bool> windowShownDuringMessage;
        m_messages.setOnShow(
            [&](const QString &) { windowShownDuringMessage = FrmPref::instance().isVisible(); });

        QVERIFY(Module1::LeggiINI().isEmpty());

        // The class name is needed because the fetched variables settings and fields hide the
        // static methods of the same names.
        QCOMPARE(TestSettingsReader::settings(), settings);
        QCOMPARE(TestSettingsReader::fields(), fields);
        QCOMPARE(m_messages.texts(), prompted ? QStringList { prompt } : QStringList());
        QCOMPARE(FrmPref::instance().isVisible(), prompted);
        QCOMPARE(m_console.isVisible(), prompted);
        // Every line read hides the settings window; it is shown once the message is closed.
        if (prompted)
            QCOMPARE(*windowShownDuringMessage, entry != Entry::File || bytes.isEmpty());
        // Holds for the first row too, where nothing created conf/: LeggiINI() has to make the
        // folder itself.
        QVERIFY(QFileInfo(Module1::BinPath + u"conf"_s).isDir());
    }

    void readsWhatSalvaWrites_data()
    {
        QTest::addColumn<QStringList>("saved"); // password, address, user
        QTest::addColumn<QStringList>("read");

        QTest::newRow("plain") << QStringList { u"segreto"_s, u"127.0.0.33"_s, u"mario"_s }
                               << QStringList { u"segreto"_s, u"127.0.0.33"_s, u"mario"_s };
        QTest::newRow("blanks and Windows-1252 letters")
            << QStringList { u" è€ "_s, u"127.0.0.33 "_s, u"Niccolò"_s }
            << QStringList { u" è€ "_s, u"127.0.0.33 "_s, u"Niccolò"_s };
        // The saved empty user name replaces the default "utente", so no message is expected here
        // either.
        QTest::newRow("three empty values") << QStringList { QString(), QString(), QString() }
                                            << QStringList { QString(), QString(), QString() };
        // save() stores all 150 characters and LeggiINI() cuts them, so a long password does not
        // survive the round trip.
        QTest::newRow("first 100 characters come back")
            << QStringList { QString(150, u'p'), u"127.0.0.33"_s, u"mario"_s }
            << QStringList { QString(100, u'p'), u"127.0.0.33"_s, u"mario"_s };
    }

    void readsWhatSalvaWrites()
    {
        QFETCH(QStringList, saved);
        QFETCH(QStringList, read);
        BaseFolder base;
        QCOMPARE(SettingsFile::save({ saved.at(0), saved.at(1), saved.at(2) }).status,
                 SettingsFile::Status::Saved);

        Module1::LeggiINI();

        // init() has emptied the fields and reset the settings, and save() gets its values as
        // arguments, so what is found here came from the file.
        QCOMPARE(settings(), read);
        QCOMPARE(fields(), read);
        QVERIFY(m_messages.texts().isEmpty());
    }

    // What saves killed before their renames leave: a staged settings file (with a password in
    // it) and a staged job file. The start removes them before it reads; the user's own file
    // beside them stays.
    void leftoversOfKilledSavesGoBeforeReading()
    {
        BaseFolder base;
        QCOMPARE(SettingsFile::save({ u"segreto"_s, u"127.0.0.33"_s, u"mario"_s }).status,
                 SettingsFile::Status::Saved);
        for (const auto &[path, bytes] :
             { std::pair { SettingsFile::path(), "PASSWaltro\rINDIR127.0.0.34\rUSERNluigi\r" },
               std::pair { base.filePath(u"conf/Casa.conf"_s), "ORARI=21:30\rEMAIL=\r" } }) {
            StagedFile staged(path);
            QVERIFY(staged.write(bytes));
            staged.release();
        }
        base.writeBytes(u"conf/appunti.txt"_s, "mio");
        QCOMPARE(QDir(base.filePath(u"conf"_s)).entryList(QDir::Files | QDir::Hidden).size(), 4);

        Module1::LeggiINI();

        QCOMPARE(settings(), (QStringList { u"segreto"_s, u"127.0.0.33"_s, u"mario"_s }));
        QCOMPARE(QDir(base.filePath(u"conf"_s)).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList { u"appunti.txt"_s, u"cf.pem"_s }));
    }

    void garbageDoesNoHarm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Fixed seeds give the same bytes in every run, so a failing row can be repeated.
        for (const quint32 seed : { 1u, 2u, 3u }) {
            QRandomGenerator generator(seed);
            QByteArray bytes;
            for (int i = 0; i < 4000; ++i)
                bytes.append(char(generator.bounded(256)));
            QTest::addRow("random bytes %u", seed) << bytes;
            // Purely random lines hardly ever begin with a key. Here the first line always does,
            // so random bytes also reach the code that stores a value.
            QTest::addRow("keys followed by random bytes %u", seed)
                << QByteArray("PASSW" + bytes.left(300) + "\rUSERN" + bytes.mid(300, 700));
        }
    }

    void garbageDoesNoHarm()
    {
        QFETCH(QByteArray, bytes);
        BaseFolder base;
        base.writeBytes(u"conf/cf.pem"_s, bytes);

        QVERIFY(Module1::LeggiINI().isEmpty());

        for (const QString &value : settings())
            QVERIFY(value.size() <= 100);
        QVERIFY(m_messages.texts().size() <= 1);
        // What was read is unknown, but message and window must agree: the settings window stays
        // open exactly when the prompt was shown.
        QCOMPARE(m_messages.texts().isEmpty(), !FrmPref::instance().isVisible());
    }
};

// FrmPref is a widget, so a QApplication is needed, which the GUI-less variant of this macro does
// not create.
QTEST_MAIN(TestSettingsReader)
#include "tst_settingsreader.moc"
