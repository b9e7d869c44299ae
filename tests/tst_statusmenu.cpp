#include "app/mycocoamenuitem.h"
#include "app/veskagent.h"
#include "engine/module1.h"
#include "engine/windowaccess.h"
#include "platform/platform.h"
#include "tests/support/basefolder.h"
#include "tests/support/recordingbrowser.h"
#include "tests/support/recordingconsole.h"
#include "tests/support/recordingmessagebox.h"
#include "windows/desktop/desktopbrowseropener.h"
#include "windows/frmmain.h"
#include "windows/frmpref.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The application object on a desktop without a status area, the version text, and what each
// entry of the status menu does.
class TestStatusMenu : public QObject
{
    Q_OBJECT

private:
    RecordingMessageBox m_messages;
    RecordingBrowser m_browser;
    RecordingConsole m_console;

private Q_SLOTS:
    void initTestCase()
    {
        Module1::IndirizzoIP = u"127.0.0.61"_s;
        Platform::setMessageBox(&m_messages);
        Platform::setBrowser(&m_browser);
        WindowAccess::setConsole([this]() -> ConsoleView & { return m_console; });
        WindowAccess::setSettings([]() -> SettingsView & { return FrmPref::instance(); });
    }

    // The recorders are withdrawn before they are destroyed with this object, and the two real
    // windows are deleted while the application still exists.
    void cleanupTestCase()
    {
        Platform::setMessageBox(nullptr);
        Platform::setBrowser(nullptr);
        delete &FrmPref::instance();
        delete &FrmMain::instance();
    }

    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("text");
        // The minor version is a whole number, not a decimal fraction: 2 and 10 must keep the
        // closing zero.
        QTest::newRow("2.10, not 2.1") << 2 << 10 << u"2.10"_s;
        QTest::newRow("1.0") << 1 << 0 << u"1.0"_s;
    }

    void versionText()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, text);
        QCOMPARE(VeskAgent::versionText(major, minor), text);
    }

    void noStatusAreaMeansAMessageAndExitZero()
    {
        // The offscreen desktop has no status area.
        QTimer::singleShot(0, App(), [] { App()->Event_Open(); });
        // If the event does not end the loop, this does after five seconds; exec() then returns 99
        // and the comparison with 0 fails instead of hanging.
        QTimer::singleShot(5000, App(), [] { QCoreApplication::exit(99); });

        // The opening was queued, not called directly, because a request to exit has no effect
        // before the loop is running.
        QCOMPARE(App()->exec(), 0);

        QCOMPARE(m_messages.texts(),
                 QStringList { u"Questa Versione di OS X non è supportata."_s });
        QVERIFY(!App()->hasStatusItem());
        // The version text has to be set even when opening ends without a status item.
        QVERIFY(!Module1::Versione.isEmpty());
    }

    void consoleShowsTheConsoleWindow()
    {
        FrmMain::instance().hide();
        MyCocoaMenuItem(u"Console"_s, MyCocoaMenuItem::Console).trigger();
        QVERIFY(FrmMain::instance().isVisible());
        // A second trigger must leave the window open: Console shows it and does not switch it
        // like Setup.
        MyCocoaMenuItem(u"Console"_s, MyCocoaMenuItem::Console).trigger();
        QVERIFY(FrmMain::instance().isVisible());
    }

    void setupTurnsTheSettingsWindowOver()
    {
        FrmPref &settings = FrmPref::instance();
        // Text that was never saved shows whether the window is merely hidden; rebuilding it or
        // reloading the settings would lose the text.
        settings.setTxtUserText(u"non salvato"_s);
        settings.show();
        MyCocoaMenuItem setup(u"Setup"_s, MyCocoaMenuItem::Setup);

        setup.trigger();
        QVERIFY(!settings.isVisible());
        setup.trigger();
        QVERIFY(settings.isVisible());
        // Reading the text as a property works through QWidget, without the header of the line
        // edit's class.
        QCOMPARE(settings.findChild<QWidget *>(u"TxtUser"_s)->property("text").toString(),
                 u"non salvato"_s);
    }

    void applianceInterfaceOpensTheStoredAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url");
        QTest::newRow("stored address") << u"127.0.0.61"_s << u"http://127.0.0.61"_s;
        QTest::newRow("empty address") << QString() << u"http://"_s;
        QTest::newRow("a blank and a [ stay") << u"127.0.0.61 [x"_s << u"http://127.0.0.61 [x"_s;
    }

    void applianceInterfaceOpensTheStoredAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, url);
        Module1::IndirizzoIP = address;
        // A new address typed but not saved plays no part.
        FrmPref::instance().setTxtIPText(u"127.0.0.99"_s);
        // Assigning a fresh recorder drops the addresses of earlier rows, while the object stays
        // at the place registered with Platform.
        m_browser = RecordingBrowser();

        MyCocoaMenuItem(u"Interfaccia Appliance"_s, MyCocoaMenuItem::ApplianceInterface).trigger();

        QCOMPARE(m_browser.opened(), QStringList { url });
    }

    // What the desktop's browser is handed: a stand-in xdg-open, first on the path, records its
    // arguments and opens nothing.
    void desktopBrowserGetsTheAddressUnchanged()
    {
        QTemporaryDir bin;
        const QString record = bin.filePath(u"opened"_s);
        QFile script(bin.filePath(QString::fromLatin1(DesktopBrowserOpener::program)));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(
            u"#!/bin/sh\nprintf '%s\\0' \"$@\" >'%1.part' && mv '%1.part' '%1'\n"_s.arg(record)
                .toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });
        DesktopBrowserOpener browser;
        Platform::setBrowser(&browser);
        const auto restoreBrowser = qScopeGuard([&] { Platform::setBrowser(&m_browser); });
        Module1::IndirizzoIP = u"127.0.0.61 [x"_s;

        MyCocoaMenuItem(u"Interfaccia Appliance"_s, MyCocoaMenuItem::ApplianceInterface).trigger();

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
        QFile opened(record);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll(), QByteArray("http://127.0.0.61 [x", 21));
    }

    void otherTagsDoNothing()
    {
        m_browser = RecordingBrowser();
        const bool settingsShown = FrmPref::instance().isVisible();
        // None of these belongs to a menu entry that acts; those use 1 to 4.
        for (int tag : { 0, 5, 10, 23 })
            MyCocoaMenuItem(u"?"_s, tag).trigger();
        QVERIFY(m_browser.opened().isEmpty());
        QCOMPARE(FrmPref::instance().isVisible(), settingsShown);
    }

    void terminaQuitsWithZero()
    {
        // A local object is enough, since exec() returns before the method ends. Naming it as the
        // timer's context also ties the call to its lifetime.
        MyCocoaMenuItem termina(u"Termina"_s, MyCocoaMenuItem::Quit);
        QTimer::singleShot(0, &termina, &QAction::trigger);
        QTimer::singleShot(5000, App(), [] { QCoreApplication::exit(99); });
        QCOMPARE(App()->exec(), 0);
    }
};

int main(int argc, char **argv)
{
    // Has to come before the application object, whose constructor chooses the platform plug-in.
    // It replaces a value from the environment, so a real desktop with a status area cannot change
    // the results.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VeskAgent app(argc, argv);
    TestStatusMenu test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_statusmenu.moc"
