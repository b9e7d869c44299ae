#include "engine/installationsettings.h"
#include "engine/module1.h"
#include "engine/windowaccess.h"
#include "platform/platform.h"
#include "tests/support/basefolder.h"
#include "tests/support/fixedwindow.h"
#include "tests/support/recordingbrowser.h"
#include "tests/support/recordingconsole.h"
#include "tests/support/recordingmessagebox.h"
#include "windows/frmpref.h"
#include "windows/ritaglio.h"
#include "windows/systemfont.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The settings window as the user sees it, and what "Salva" does to the base folder and to the
// agent settings.
class TestFrmPref : public QObject
{
    Q_OBJECT

private:
    // Collects the messages instead of showing them; its show handler lets a test look at the
    // state halfway through a save.
    RecordingMessageBox m_messages;
    RecordingBrowser m_browser;

    static FrmPref &window() { return FrmPref::instance(); }

    // Searches at every depth, unlike a search of direct children, so it does not matter whether a
    // field belongs to the window or to the group box.
    template<typename T> static T *control(const char *name)
    {
        return window().findChild<T *>(QString::fromLatin1(name));
    }

    // Sorted by name and without plain files, so a comparison with the result also fails on an
    // unexpected folder.
    static QStringList folders()
    {
        return QDir(Module1::BinPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Sets the fields directly, for tests in which typing is not the point. Nothing is stored
    // until save().
    static void fill(const QString &ip, const QString &user, const QString &password)
    {
        window().setTxtIPText(ip);
        window().setTxtUserText(user);
        window().setTxtPasswordText(password);
    }

    // A base folder whose path holds a blank and that has no folders yet.
    static void useBaseFolderWithBlank(const BaseFolder &base)
    {
        // The closing slash is needed, because file names are appended to BinPath as they are.
        Module1::BinPath = base.filePath(u"Vesk Agent/"_s);
        QDir().mkpath(Module1::BinPath);
    }

    // Key by key, as the user types; keyClicks() takes ASCII only.
    static void type(const char *field, const QString &text)
    {
        // The character travels as the text of the key event, so a letter such as è needs no key
        // code of its own.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, control<QLineEdit>(field), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
    }

    // Clicks the real button, so its connection to the save action is tested too. The click
    // returns after the save, including any message, is over.
    static void save() { QTest::mouseClick(control<QPushButton>("CmdSave"), Qt::LeftButton); }

private Q_SLOTS:
    void initTestCase()
    {
        Module1::IndirizzoIP = u"127.0.0.35"_s;
        Platform::setMessageBox(&m_messages);
        Platform::setBrowser(&m_browser);
        // The first reference of all creates the window, visible.
        QVERIFY(FrmPref::instance().isVisible());
        QCOMPARE(&FrmPref::instance(), &window());
    }

    void init()
    {
        // Old values that differ from those the tests save. Finding one of them after a save means
        // that the setting was not taken over.
        Module1::Password = u"vecchia"_s;
        Module1::IndirizzoIP = u"127.0.0.35"_s;
        Module1::Username = u"vecchio"_s;
        m_messages.clear();
        m_messages.setOnShow({});
        // A save leaves its values in the fields, and type() adds to what is there, so without
        // this a test would append to the previous one's input.
        fill({}, {}, {});
        // A save hides the window, and the next test needs it on screen for its clicks.
        window().show();
    }

    // Undoes the download settings of the fetch test. Qt Test calls this after a failed test as
    // well, so they cannot leak into the next one.
    void cleanup() { InstallationSettings::setCurrent(InstallationSettings::compiledIn()); }

    // The recorders are members of this object, so the platform drops them first; the window has
    // to go while the QApplication still exists.
    void cleanupTestCase()
    {
        Platform::setMessageBox(nullptr);
        Platform::setBrowser(nullptr);
        delete &window();
    }

    void windowTraits()
    {
        QCOMPARE(window().windowTitle(), u"senza titolo"_s);
        verifyFixedWindowWithoutButtons(window(), QSize(263, 274));
    }

    void closeRequestsRefused() { verifyCloseRequestsRefused(window()); }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry"); // in window coordinates

        // Reaches from 122 to 278 in a window 274 high, so the bottom edge of the frame lies 4
        // pixels outside it.
        QTest::newRow("GroupBox1") << u"GroupBox1"_s << u"QGroupBox"_s
                                   << u"Parametri Appliance Vesk"_s << QRect(0, 122, 260, 156);
        QTest::newRow("StaticText1")
            << u"StaticText1"_s << u"QLabel"_s << u"IP Appliance:"_s << QRect(10, 145, 100, 20);
        QTest::newRow("StaticText2")
            << u"StaticText2"_s << u"QLabel"_s << u"Username Agent:"_s << QRect(10, 179, 100, 20);
        QTest::newRow("StaticText3")
            << u"StaticText3"_s << u"QLabel"_s << u"Password Agent:"_s << QRect(10, 212, 100, 20);
        // The picture covers the full window width of 263 pixels and ends 12 pixels above the
        // group box.
        QTest::newRow("ImageWell1")
            << u"ImageWell1"_s << u"QLabel"_s << QString() << QRect(0, 0, 263, 110);
        QTest::newRow("TxtIP") << u"TxtIP"_s << u"QLineEdit"_s << QString()
                               << QRect(115, 144, 128, 22);
        QTest::newRow("TxtUser") << u"TxtUser"_s << u"QLineEdit"_s << QString()
                                 << QRect(115, 177, 128, 22);
        QTest::newRow("TxtPassword")
            << u"TxtPassword"_s << u"QLineEdit"_s << QString() << QRect(115, 211, 128, 22);
        QTest::newRow("CmdSave") << u"CmdSave"_s << u"QPushButton"_s << u"Salva"_s
                                 << QRect(174, 244, 69, 20);
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QRect, geometry);
        QWidget *widget = window().findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
        const char *textProperty = kind == u"QGroupBox"_s ? "title" : "text";
        QCOMPARE(widget->property(textProperty).toString(), text);
        QCOMPARE(QRect(widget->mapTo(&window(), QPoint(0, 0)), widget->size()), geometry);
        QVERIFY(widget->isVisibleTo(&window()));
        QVERIFY(widget->isEnabled());
        if (kind != u"QGroupBox"_s && kind != u"QLabel"_s) {
            QCOMPARE(widget->font().pixelSize(), 12);
            QCOMPARE(widget->font().family(),
                     QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        }
    }

    // At 12 pixels the desktop's font can be wider than a label; the texts show whole all the
    // same, in the system font at the largest size at which all three fit.
    void labelsShowTheirTextsWhole()
    {
        const int size = control<QLabel>("StaticText1")->font().pixelSize();
        QVERIFY(size <= 12);
        const auto fits = [](const QLabel *label, int pixelSize) {
            return QFontMetrics(SystemFont::ofSize(pixelSize)).horizontalAdvance(label->text())
                <= label->contentsRect().width();
        };
        bool largerFitsAll = true;
        for (const char *name : { "StaticText1", "StaticText2", "StaticText3" }) {
            const QLabel *label = control<QLabel>(name);
            QCOMPARE(label->font().family(),
                     QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
            QCOMPARE(label->font().pixelSize(), size);
            QCOMPARE(label->size(), QSize(100, 20));
            QVERIFY2(fits(label, size), qPrintable(label->text()));
            largerFitsAll = largerFitsAll && fits(label, size + 1);
        }
        QVERIFY(size == 12 || !largerFitsAll);
    }

    void fieldsAndButton()
    {
        QCOMPARE(control<QLineEdit>("TxtPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(control<QLineEdit>("TxtIP")->echoMode(), QLineEdit::Normal);
        QCOMPARE(control<QLineEdit>("TxtUser")->echoMode(), QLineEdit::Normal);
        // No length limit: a long value reaches the file whole.
        window().setTxtUserText(QString(40000, u'u'));
        // QLineEdit stops at 32767 characters by default, so 40000 come back whole only if that
        // limit has been raised.
        QCOMPARE(control<QLineEdit>("TxtUser")->text().size(), 40000);
        const QPushButton *button = control<QPushButton>("CmdSave");
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }

    void banner()
    {
        const QPixmap shown = control<QLabel>("ImageWell1")->pixmap();
        // Equal cache keys below mean the same pixmap data, not merely an equal picture; the label
        // shares the held one.
        QCOMPARE(shown.size(), QSize(263, 110));
        // Loaded once and held: every call gives the same picture.
        QCOMPARE(ritaglio().cacheKey(), shown.cacheKey());
        QCOMPARE(ritaglio().cacheKey(), ritaglio().cacheKey());
    }

    void salva_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("typed values")
            << u"127.0.0.36"_s << u"mario"_s << u"s3gretè"_s
            << QByteArray("PASSWs3gret\xE8\rINDIR127.0.0.36\rUSERNmario\r");
        QTest::newRow("empty fields")
            << QString() << QString() << QString() << QByteArray("PASSW\rINDIR\rUSERN\r");
        // rsync fails on these and says so; only a "-" at the start, a ":" or a "/" is refused.
        QTest::newRow("blanks, a - inside, an @")
            << u" 127.0.0.36 x"_s << u" -mario@casa"_s << u"-p:/w"_s
            << QByteArray("PASSW-p:/w\rINDIR 127.0.0.36 x\rUSERN -mario@casa\r");
    }

    void salva()
    {
        QFETCH(QString, ip);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QByteArray, bytes);
        BaseFolder base;
        useBaseFolderWithBlank(base);
        // With an rsync already in place the save has nothing to fetch, which is why no message is
        // expected further down.
        base.writeBytes(u"Vesk Agent/rsync"_s, "present");
        type("TxtIP", ip);
        type("TxtUser", user);
        type("TxtPassword", password);

        save();

        QVERIFY(!window().isVisible());
        // The folder started without any subfolders, so all three were created by the save.
        QCOMPARE(folders(), (QStringList { u"bin"_s, u"conf"_s, u"log"_s }));
        QCOMPARE(base.readBytes(u"Vesk Agent/conf/cf.pem"_s), bytes);
        QCOMPARE(Module1::Password, password);
        QCOMPARE(Module1::IndirizzoIP, ip);
        QCOMPARE(Module1::Username, user);
        QVERIFY(m_messages.texts().isEmpty());
        // The fields keep what was saved.
        QCOMPARE(control<QLineEdit>("TxtUser")->text(), user);
    }

    void nextRunUsesTheSavedValues()
    {
        BaseFolder base;
        // Records the destination of each rsync run and the password it was given.
        base.installProgram(u"rsync"_s,
                            u"#!/bin/sh\n"
                            u"for a; do case $a in *::agent/*) destination=$a;; esac; done\n"
                            u"printf '%s %s\\n' \"$destination\" \"$RSYNC_PASSWORD\" >> runs\n"_s,
                            true);
        RecordingConsole console;
        WindowAccess::setConsole([&]() -> ConsoleView & { return console; });
        // Nothing listens there: the run's two notices are refused at once.
        type("TxtIP", u"127.0.0.36"_s);
        type("TxtUser", u"mario"_s);
        type("TxtPassword", u"nuova"_s);

        save();
        Module1::DojoB(u"Casa"_s);

        const QList<QByteArray> runs = base.readBytes(u"runs"_s).split('\n');
        QCOMPARE(runs.size(), 3);
        QVERIFY2(runs.at(0).startsWith("mario@127.0.0.36::agent/"), runs.at(0).constData());
        QVERIFY(runs.at(0).endsWith(" nuova"));
        QVERIFY(runs.at(1).startsWith("mario@127.0.0.36::agent/"));
        QVERIFY(runs.at(1).endsWith(" nuova"));
    }

    // Checks the order of the steps by looking around while the fetch's message is up, then the
    // end result.
    void salvaFetchesMissingRsyncFirst()
    {
        BaseFolder base;
        useBaseFolderWithBlank(base);
        // Lies beside "Vesk Agent", not inside it, so folders() does not see it and the save still
        // finds rsync missing.
        base.writeBytes(u"served/rsync"_s, "rsync stand-in");
        // A file address lets the fetch work without a network. The third value is the SHA-256, in
        // hexadecimal, of the very bytes written above.
        InstallationSettings::setCurrent(
            { QUrl::fromLocalFile(base.filePath(u"served/rsync"_s)).toString(),
              u"http://127.0.0.35/licenza"_s,
              QString::fromLatin1(
                  QCryptographicHash::hash("rsync stand-in", QCryptographicHash::Sha256)
                      .toHex()) });
        fill(u"127.0.0.36"_s, u"mario"_s, u"segreto"_s);
        // While the fetch's message is up, the folders exist and nothing is stored yet.
        m_messages.setOnShow([&](const QString &) {
            QVERIFY(!window().isVisible());
            QCOMPARE(folders(), (QStringList { u"bin"_s, u"conf"_s, u"log"_s }));
            QVERIFY(!base.exists(u"Vesk Agent/conf/cf.pem"_s));
            QCOMPARE(Module1::Username, u"vecchio"_s);
        });

        save();

        QCOMPARE(m_messages.texts().size(), 1);
        QCOMPARE(base.readBytes(u"Vesk Agent/rsync"_s), QByteArray("rsync stand-in"));
        struct stat status = {};
        QCOMPARE(::stat(QFile::encodeName(Module1::BinPath + u"rsync"_s).constData(), &status), 0);
        // The mask drops the file type and keeps the permission bits. Mode 0755 lets everyone
        // execute the file but only its owner change it; without the execute bits no backup could
        // start.
        QCOMPARE(status.st_mode & 07777, 0755u);
        QCOMPARE(base.readBytes(u"Vesk Agent/conf/cf.pem"_s),
                 QByteArray("PASSWsegreto\rINDIR127.0.0.36\rUSERNmario\r"));
        QCOMPARE(Module1::Username, u"mario"_s);
    }

    void unstorableValueChangesNothing_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message");

        // Both ł and ę lie outside Latin-1, yet the message names the field once: it has one line
        // per field, not per character.
        QTest::newRow("ę in the user name")
            << u"127.0.0.36"_s << u"Mikołaj ę"_s
            << u"Impostazioni non salvate\r"
               u"Il campo Username Agent contiene un carattere che non può essere salvato\r"
               u"Sono ammessi solo i caratteri dell'alfabeto latino occidentale, senza a capo\r"
               u"Le impostazioni in uso non sono cambiate"_s;
        // Two unfit fields share one message, so the user learns about both at once.
        QTest::newRow("中 in the address and the user name")
            << u"中.example"_s << u"中"_s
            << u"Impostazioni non salvate\r"
               u"Il campo IP Appliance contiene un carattere che non può essere salvato\r"
               u"Il campo Username Agent contiene un carattere che non può essere salvato\r"
               u"Sono ammessi solo i caratteri dell'alfabeto latino occidentale, senza a capo\r"
               u"Le impostazioni in uso non sono cambiate"_s;
    }

    // Saving is all or nothing: in the first case the address alone could be stored, but neither
    // it nor the password may be taken over.
    void unstorableValueChangesNothing()
    {
        QFETCH(QString, ip);
        QFETCH(QString, user);
        QFETCH(QString, message);
        BaseFolder base;
        // Keeps the fetch and its message out of this test, so that the one message left is about
        // the characters.
        base.writeBytes(u"rsync"_s, "present");
        base.writeBytes(u"conf/cf.pem"_s, "PASSWvecchia\rINDIR127.0.0.35\rUSERNvecchio\r");
        fill(ip, user, u"segreto"_s);
        m_messages.setOnShow([](const QString &) { QVERIFY(!window().isVisible()); });

        save();

        QCOMPARE(m_messages.texts(), QStringList { message });
        // The file is compared byte for byte, since it must not be truncated or rewritten either.
        QCOMPARE(base.readBytes(u"conf/cf.pem"_s),
                 QByteArray("PASSWvecchia\rINDIR127.0.0.35\rUSERNvecchio\r"));
        QCOMPARE(Module1::Password, u"vecchia"_s);
        QCOMPARE(Module1::IndirizzoIP, u"127.0.0.35"_s);
        QCOMPARE(Module1::Username, u"vecchio"_s);
        // Back on screen, so that the value can be corrected.
        QVERIFY(window().isVisible());
    }

    void unsafeForRsyncChangesNothing_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("faults"); // the message's lines between the two fixed ones

        const QString address
            = u"Il campo IP Appliance non può iniziare con \"-\" né contenere \":\" o \"/\""_s;
        const QString user
            = u"Il campo Username Agent non può iniziare con \"-\" né contenere \":\" o \"/\""_s;
        QTest::newRow("user name that begins with -")
            << u"127.0.0.36"_s << u"--rsh=touch /tmp/x"_s << QStringList { user };
        QTest::newRow("user name with :") << u"127.0.0.36"_s << u"a:b"_s << QStringList { user };
        QTest::newRow("user name with /") << u"127.0.0.36"_s << u"a/b"_s << QStringList { user };
        QTest::newRow("address that begins with -")
            << u"-127.0.0.36"_s << u"mario"_s << QStringList { address };
        QTest::newRow("address with / and user name with :")
            << u"127.0.0.36/x"_s << u"mario:"_s << QStringList { address, user };
        QTest::newRow("address with :")
            << u"127.0.0.36:873"_s << u"mario"_s << QStringList { address };
    }

    void unsafeForRsyncChangesNothing()
    {
        QFETCH(QString, ip);
        QFETCH(QString, user);
        QFETCH(QStringList, faults);
        // No rsync in the base folder and no "bin/": "Salva" would fetch the one and make the
        // other.
        BaseFolder base;
        base.writeBytes(u"conf/cf.pem"_s, "PASSWvecchia\rINDIR127.0.0.35\rUSERNvecchio\r");
        fill(ip, user, u"segreto"_s);
        m_browser = RecordingBrowser();
        m_messages.setOnShow([](const QString &) { QVERIFY(!window().isVisible()); });

        save();

        QCOMPARE(m_messages.texts(),
                 QStringList { u"Impostazioni non salvate\r"_s + faults.join(u'\r')
                               + u"\rLe impostazioni in uso non sono cambiate"_s });
        QCOMPARE(base.readBytes(u"conf/cf.pem"_s),
                 QByteArray("PASSWvecchia\rINDIR127.0.0.35\rUSERNvecchio\r"));
        QCOMPARE(Module1::Password, u"vecchia"_s);
        QCOMPARE(Module1::IndirizzoIP, u"127.0.0.35"_s);
        QCOMPARE(Module1::Username, u"vecchio"_s);
        QCOMPARE(folders(), (QStringList { u"conf"_s, u"log"_s }));
        QVERIFY(!base.exists(u"rsync"_s));
        QVERIFY(m_browser.opened().isEmpty());
        QVERIFY(window().isVisible());
        QCOMPARE(control<QLineEdit>("TxtUser")->text(), user);
    }

    // Here the values themselves are fine and only the disk refuses, so they stay in use for this
    // session and the message says so.
    void writeFailureIsToldAndTheValuesHold()
    {
        BaseFolder base;
        base.writeBytes(u"rsync"_s, "present");
        QVERIFY(QDir(base.filePath(u"conf"_s)).removeRecursively());
        // A plain file where the folder should be makes the write fail for any user, whereas
        // withdrawn permissions would not stop root.
        base.writeBytes(u"conf"_s, "not a folder");
        fill(u"127.0.0.36"_s, u"mario"_s, u"segreto"_s);

        save();

        QCOMPARE(m_messages.texts().size(), 1);
        const QString message = m_messages.texts().constFirst();
        // Only the start and the end of the message are fixed; the text between them is left open.
        QVERIFY(message.startsWith(u"Impossibile salvare le impostazioni nel file "_s
                                   + base.filePath(u"conf/cf.pem"_s) + u'\r'));
        QVERIFY(
            message.endsWith(u"\rLe nuove impostazioni restano in uso fino alla chiusura di "
                             u"VeskAgent, ma il file delle impostazioni non è stato modificato"_s));
        // The message must not reveal the password just typed.
        QVERIFY(!message.contains(u"segreto"_s));
        QCOMPARE(base.readBytes(u"conf"_s), QByteArray("not a folder"));
        QCOMPARE(Module1::Password, u"segreto"_s);
        QCOMPARE(Module1::IndirizzoIP, u"127.0.0.36"_s);
        QCOMPARE(Module1::Username, u"mario"_s);
        // Unlike after an unfit character, the window stays hidden, as there is no input to
        // correct.
        QVERIFY(!window().isVisible());
    }
};

QTEST_MAIN(TestFrmPref)
#include "tst_frmpref.moc"
