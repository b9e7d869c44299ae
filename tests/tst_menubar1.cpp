/*
 * Exercises the program's single menu bar together with a real job editor window. A data-driven
 * test compares the two menus entry by entry, and a second one types into the editor's fields and
 * watches which editing actions become enabled as text, selection, clipboard and focus change. The
 * bar is one shared instance for the whole run, while the editor is discarded before and after
 * each test. The test that triggers Quit has to stay the last one.
 */
#include "tests/support/jobeditorcontrols.h"
#include "windows/frmbackupjob.h"
#include "windows/menubar1.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The job editor's menu bar: its File and Edit menus, the editing commands on the focused field,
// and Quit.
class TestMenuBar1 : public QObject, private JobEditorControls
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // As the agent: the editor's close button must not end the program.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init() { discardEditor(); }
    void cleanup() { discardEditor(); }

    // The bar is handed out by reference but lives on the heap. It is deleted here, while the
    // application object made by QTEST_MAIN still exists.
    void cleanupTestCase() { delete &MenuBar1::instance(); }

    void menuBar_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items"); // object names, in order
        // The lists in a row run in parallel: entry i of items, texts and shortcuts describes the
        // same action, so all three need the same length.
        QTest::addColumn<QStringList>("texts"); // "-" for the separator
        QTest::addColumn<QStringList>("shortcuts");

        QTest::newRow("File") << u"FileMenu"_s << u"&File"_s << QStringList { u"FileQuit"_s }
                              << QStringList { u"Quit"_s } << QStringList { u"Ctrl+Q"_s };
        QTest::newRow("Edit") << u"EditMenu"_s << u"&Edit"_s
                              << QStringList { u"EditUndo"_s, u"UntitledMenu0"_s, u"EditCut"_s,
                                               u"EditCopy"_s, u"EditPaste"_s,     u"EditClear"_s }
                              << QStringList { u"&Undo"_s, u"-"_s,      u"Cu&t"_s,
                                               u"&Copy"_s, u"&Paste"_s, u"Clear"_s }
                              << QStringList { u"Ctrl+Z"_s, QString(),   u"Ctrl+X"_s,
                                               u"Ctrl+C"_s, u"Ctrl+V"_s, QString() };
    }

    void menuBar()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, shortcuts);
        const MenuBar1 &bar = MenuBar1::instance();
        const QList<QAction *> menus = bar.actions();
        QCOMPARE(menus.size(), 2);
        // A menu name other than "FileMenu" selects the second menu; the object name compared next
        // catches a wrong order.
        const QAction *menuItem = menus.at(menu == u"FileMenu"_s ? 0 : 1);
        QCOMPARE(menuItem->objectName(), menu);
        QCOMPARE(menuItem->text(), title);
        QVERIFY(menuItem->isEnabled());

        const QList<QAction *> actions = menuItem->menu()->actions();
        QCOMPARE(actions.size(), items.size());
        for (qsizetype i = 0; i < actions.size(); ++i) {
            QCOMPARE(actions.at(i)->objectName(), items.at(i));
            if (texts.at(i) == u"-"_s)
                QVERIFY(actions.at(i)->isSeparator());
            else
                QCOMPARE(actions.at(i)->text(), texts.at(i));
            // PortableText gives "Ctrl+Q" on every platform, where the native form may use
            // symbols. An action without a shortcut gives an empty string, which equals the
            // QString() in the table.
            QCOMPARE(actions.at(i)->shortcut().toString(QKeySequence::PortableText),
                     shortcuts.at(i));
        }
    }

    void editMenuFollowsTheFocusedField()
    {
        editor().Show();
        // Keyboard focus is only given to a widget in the active window, so the focus checks below
        // depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&editor()));
        const MenuBar1 &bar = MenuBar1::instance();
        // Actions are found by object name, not by their text, so renaming an object breaks this
        // lookup while changing a label does not.
        const auto item = [&bar](const char *name) {
            return bar.findChild<QAction *>(QString::fromLatin1(name));
        };
        const auto enabled = [&item] {
            QStringList names;
            for (const char *name : { "EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear" })
                if (item(name)->isEnabled())
                    names.append(QString::fromLatin1(name));
            return names;
        };
        // Paste depends on the clipboard, which other programs share; emptying it gives the first
        // check a known start.
        QGuiApplication::clipboard()->clear();
        auto *email = control<QLineEdit>("TxtEmail");
        email->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), email);
        QCOMPARE(enabled(), QStringList());

        // Typing leaves something to undo but selects nothing, so Cut, Copy and Clear stay
        // disabled until selectAll().
        QTest::keyClicks(email, "a@b.it");
        QCOMPARE(enabled(), QStringList { u"EditUndo"_s });
        email->selectAll();
        QCOMPARE(enabled(),
                 (QStringList { u"EditUndo"_s, u"EditCut"_s, u"EditCopy"_s, u"EditClear"_s }));

        item("EditCopy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), u"a@b.it"_s);
        item("EditClear")->trigger();
        QCOMPARE(email->text(), QString());
        QCOMPARE(enabled(), (QStringList { u"EditUndo"_s, u"EditPaste"_s }));
        item("EditPaste")->trigger();
        item("EditPaste")->trigger();
        QCOMPARE(email->text(), u"a@b.ita@b.it"_s);
        // Each paste is an undo step of its own: of the two pasted copies, one undo takes away
        // only the second.
        item("EditUndo")->trigger();
        QCOMPARE(email->text(), u"a@b.it"_s);

        // The actions follow the focus: the name field, then a control that holds no text.
        auto *name = control<QLineEdit>("TxtConfig");
        name->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), name);
        // The name field has no edits and no selection of its own, so just the clipboard text
        // counts here.
        QCOMPARE(enabled(), QStringList { u"EditPaste"_s });
        showPage(2);
        control<QComboBox>("CmbH")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control<QComboBox>("CmbH"));
        QCOMPARE(enabled(), QStringList());
    }

    // Last: once the agent has been told to quit, no event loop of this process runs again.
    void quitEndsTheAgent()
    {
        editor().Show();
        QAction *quit = MenuBar1::instance().findChild<QAction *>(u"FileQuit"_s);
        QEventLoop loop;
        // The zero timer fires only once loop.exec() is running, so the quit reaches a live event
        // loop.
        QTimer::singleShot(0, &loop, [quit] { quit->trigger(); });
        // If Quit does not end the loop, this ends it after ten seconds with code 1, and the
        // comparison fails instead of hanging.
        QTimer::singleShot(10000, &loop, [&loop] { loop.exit(1); });
        QCOMPARE(loop.exec(), 0);
    }
};

QTEST_MAIN(TestMenuBar1)
#include "tst_menubar1.moc"
