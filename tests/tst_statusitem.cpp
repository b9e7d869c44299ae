#include "app/mycocoamenuitem.h"
#include "app/veskagent.h"
#include "engine/module1.h"
#include "engine/windowaccess.h"
#include "platform/platform.h"
#include "tests/support/recordingbrowser.h"
#include "tests/support/recordingconsole.h"
#include "tests/support/recordingmessagebox.h"
#include "windows/desktop/statusitem.h"
#include "windows/frmmain.h"
#include "windows/frmpref.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>
#include <QVersionNumber>

using namespace Qt::StringLiterals;

// The status item "[Vesk]" and its menu on a desktop that has a status area.
class TestStatusItem : public QObject
{
    Q_OBJECT

private:
    RecordingMessageBox m_messages;
    RecordingConsole m_console;

private Q_SLOTS:
    void initTestCase()
    {
        Module1::IndirizzoIP = u"127.0.0.62"_s;
        Platform::setMessageBox(&m_messages);
        // The console is registered before Event_Open() runs, so that opening finds the recorder.
        WindowAccess::setConsole([this]() -> ConsoleView & { return m_console; });
        // The status area comes up a moment after the desktop.
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
    }

    void cleanupTestCase() { Platform::setMessageBox(nullptr); }

    void openBuildsTheStatusItem()
    {
        App()->Event_Open();

        // A message here would mean that the status area was taken as missing.
        QVERIFY(m_messages.texts().isEmpty());
        QVERIFY(App()->hasStatusItem());
        QCOMPARE(App()->s->title(), u"[Vesk]"_s);
        QCOMPARE(App()->s->menu(), App()->m);
        // Only the major and minor numbers count: an application version 1.0.3 would still give
        // "1.0".
        QCOMPARE(Module1::Versione,
                 VeskAgent::versionText(
                     QVersionNumber::fromString(App()->applicationVersion()).majorVersion(),
                     QVersionNumber::fromString(App()->applicationVersion()).minorVersion()));
    }

    void menuEntries()
    {
        const QList<QAction *> entries = App()->m->actions();
        QCOMPARE(entries.size(), 5);
        const QStringList titles { u"Console"_s, u"Setup"_s, u"Interfaccia Appliance"_s,
                                   VeskAgent::longVersionText(), u"Termina"_s };
        // The tags do not follow the menu order. 0 stands for the version entry, which triggers
        // nothing and is the only disabled one.
        const QList<int> tags { 2, 4, 3, 0, 1 };
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries.at(i)->text(), titles.at(i));
            QVERIFY(!entries.at(i)->isSeparator());
            QVERIFY(entries.at(i)->shortcut().isEmpty());
            QVERIFY(!entries.at(i)->isCheckable());
            // The cast gives null for a plain QAction, which then counts as tag 0.
            auto *item = qobject_cast<MyCocoaMenuItem *>(entries.at(i));
            QCOMPARE(item ? item->tag() : 0, tags.at(i));
            QCOMPARE(entries.at(i)->isEnabled(), tags.at(i) != 0);
        }
        // The member names do not tell the entries: VisitWebsiteMenu is Console, LocalIPMenu is
        // Setup and UpdateMEnu is Interfaccia Appliance.
        QCOMPARE(entries.at(0), App()->VisitWebsiteMenu);
        QCOMPARE(entries.at(1), App()->LocalIPMenu);
        QCOMPARE(entries.at(2), App()->UpdateMEnu);
        QCOMPARE(entries.at(3), App()->VersionMenuItem);
        QCOMPARE(entries.at(4), App()->QuitMenu);
    }

    void theMenuOpensOnTheDesktop()
    {
        // popup() returns at once, unlike exec(), so the test can go on to wait for the menu and
        // hide it.
        App()->m->popup(QPoint(900, 30));
        QTRY_VERIFY(App()->m->isVisible());
        App()->m->hide();
    }
};

// Written out because the tests need a VeskAgent, where QTEST_MAIN would create a plain
// QApplication. It is declared first and so outlives the test object.
int main(int argc, char **argv)
{
    VeskAgent app(argc, argv);
    TestStatusItem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_statusitem.moc"
