#include "engine/module1.h"
#include "engine/windowaccess.h"
#include "platform/platform.h"
#include "tests/support/basefolder.h"
#include "tests/support/jobeditorcontrols.h"
#include "tests/support/recordingconsole.h"
#include "tests/support/recordingmessagebox.h"
#include "windows/frmbackupjob.h"
#include "windows/menubar1.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <memory>
#include <tuple>

using namespace Qt::StringLiterals;

// The job editor's two folder lists: folders dropped onto them, rows removed by a double-click.
class TestFolderList : public QObject, private JobEditorControls
{
    Q_OBJECT

private:
    RecordingConsole m_console;
    RecordingMessageBox m_messages;
    std::unique_ptr<BaseFolder> m_base;

    // Creates the folder if need be and returns its path without a final "/". mkpath also succeeds
    // for a folder that exists, so calling this twice for one name does no harm.
    QString folder(const QString &name) const
    {
        QDir().mkpath(m_base->filePath(name));
        return m_base->filePath(name);
    }

    // Drags urls onto a list and drops them there, as the desktop delivers it to the list's
    // viewport; true when the list took both the drag and the drop.
    static bool drop(const QString &name, const QList<QUrl> &urls)
    {
        QWidget *target = list(name)->viewport();
        QMimeData data;
        data.setUrls(urls);
        const QPoint point = target->rect().center();
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                              Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so data and both events can live on the stack. The drag
        // comes first, because a real drop follows an accepted drag.
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropped(point, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                           Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        return enter.isAccepted() && dropped.isAccepted();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // As the agent: the editor's close button must not end the program.
        QApplication::setQuitOnLastWindowClosed(false);
        WindowAccess::setConsole([this]() -> ConsoleView & { return m_console; });
        Platform::setMessageBox(&m_messages);
    }

    void init()
    {
        // Qt Test calls init before each data row too, so a job file saved by one row cannot
        // satisfy the checks of the next.
        m_base = std::make_unique<BaseFolder>();
        m_messages.clear();
        discardEditor();
    }

    // Runs after a failed test as well, when the test function has returned early from a QVERIFY
    // or QCOMPARE.
    void cleanup() { discardEditor(); }

    void cleanupTestCase()
    {
        // The platform holds a plain pointer to a member of this object, so it is taken back
        // before the object goes away.
        Platform::setMessageBox(nullptr);
        // Deleted while the application object and m_console, which the console hook refers to,
        // still exist.
        delete &MenuBar1::instance();
    }

    void drops_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("dropped"); // relative to the base folder; "" ends in "/"
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("added"); // relative to the base folder

        for (const QString &target : { u"ListBox3"_s, u"ListExclude"_s }) {
            // Names the row after its list, as in "ListBox3: a folder", and fills the first
            // column. The caller streams the other three values, in the order of the addColumn
            // calls.
            const auto row = [&target](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(target + u": "_s + QString::fromLatin1(name)))
                    << target;
            };
            row("a folder") << QStringList { u"Dati utente"_s } << true
                            << QStringList { u"Dati utente/"_s };
            row("a folder given with its final /")
                << QStringList { u"Dati utente/"_s } << true << QStringList { u"Dati utente/"_s };
            // "b" comes before "a" on purpose: a list that sorted the folders before taking one
            // would add "a/" and fail.
            row("three folders: the first")
                << QStringList { u"b"_s, u"a"_s, u"c"_s } << true << QStringList { u"b/"_s };
            row("a folder, then a plain file")
                << QStringList { u"a"_s, u"nota.txt"_s } << true << QStringList { u"a/"_s };
            row("a plain file") << QStringList { u"nota.txt"_s } << false << QStringList();
            // With the row that has the same two items the other way round, this shows that the
            // first item decides: a folder further on does not rescue the drop.
            row("a plain file, then a folder")
                << QStringList { u"nota.txt"_s, u"a"_s } << false << QStringList();
            row("a folder that is not there")
                << QStringList { u"sparita"_s } << false << QStringList();
        }
    }

    void drops()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, dropped);
        QFETCH(bool, accepted);
        QFETCH(QStringList, added);
        // Creates what the data rows name, except "sparita", which has to be missing from the
        // disk.
        for (const QString &name : { u"Dati utente"_s, u"a"_s, u"b"_s, u"c"_s })
            folder(name);
        m_base->writeBytes(u"nota.txt"_s, "nota");
        // A row that is there beforehand shows that a drop appends below it, and that a refused
        // drop leaves the list as it was.
        list(target)->addItem(u"/esistente/"_s);
        QList<QUrl> urls;
        for (const QString &item : dropped)
            urls.append(QUrl::fromLocalFile(m_base->filePath(item)));
        QStringList expected { u"/esistente/"_s };
        // For "three folders: the first" the expected rows are "/esistente/" and then the base
        // folder's path with "b/" at its end.
        for (const QString &row : added)
            expected.append(m_base->filePath(row));

        QCOMPARE(drop(target, urls), accepted);

        QCOMPARE(rows(target), expected);
        // The list that was not the target has to stay empty, which would reveal a drop handled by
        // the wrong one.
        const QString other = target == u"ListBox3"_s ? u"ListExclude"_s : u"ListBox3"_s;
        QCOMPARE(rows(other), QStringList());
    }

    void dropsAddAgainAndToBothLists()
    {
        // Rows end in "/", so the path gets one here and can be compared with them directly.
        const QString path = folder(u"a"_s) + u'/';
        const QList<QUrl> urls { QUrl::fromLocalFile(path) };
        QVERIFY(drop(u"ListBox3"_s, urls));
        QVERIFY(drop(u"ListBox3"_s, urls));
        QVERIFY(drop(u"ListExclude"_s, urls));
        // A repeated drop gives a second, equal row: neither list filters duplicates, nor does one
        // list check the other.
        QCOMPARE(rows(u"ListBox3"_s), (QStringList { path, path }));
        QCOMPARE(rows(u"ListExclude"_s), QStringList { path });

        // Not a file: no text, no web address.
        QMimeData text;
        // The text is the path of a folder that exists, so the refusal must come from the kind of
        // data and not from a bad path.
        text.setText(path);
        QDragEnterEvent enter({ 1, 1 }, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list(u"ListBox3"_s)->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(!drop(u"ListBox3"_s, { QUrl(u"http://127.0.0.51/a/"_s) }));
        QCOMPARE(rows(u"ListBox3"_s).size(), 2);
    }

    // The row that a double-click would remove stands out, and its text can be read.
    void selectedRowIsShown()
    {
        editor().Show();
        // Row rectangles and clicks need a window that is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&editor()));
        QListWidget *view = list(u"ListBox3"_s);
        view->addItems({ u"/uno/"_s, u"/due/"_s });
        const QRect row = view->visualItemRect(view->item(1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(view->item(1)->isSelected());

        // Grabs just the row's rectangle, so the neighbouring row cannot add to the count. The
        // loops use the image's own size, which on a scaled display is larger than the
        // rectangle's.
        const QImage shown = view->viewport()->grab(row).toImage();
        // The highlight colour can differ between active and inactive windows, and a test window
        // does not always get the focus.
        const QPalette::ColorGroup group
            = view->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
        const QColor background = view->palette().color(group, QPalette::Highlight);
        // The style may shade the selection: a pixel counts when each channel is near. The text
        // is drawn in the colour the style pairs with this background.
        qsizetype backgroundPixels = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                // The comparison adds 0 or 1. With a background channel of 48, values from 17 to
                // 79 count as near, and all three channels must be.
                backgroundPixels += qAbs(qRed(pixel) - background.red()) < 32
                    && qAbs(qGreen(pixel) - background.green()) < 32
                    && qAbs(qBlue(pixel) - background.blue()) < 32;
            }
        }
        // Half leaves room for the text and its smoothed edges: a row of 200 by 20 pixels has 4000
        // and needs at least 2001 near the highlight colour.
        QVERIFY2(backgroundPixels > shown.width() * shown.height() / 2,
                 "the selected row has not the selection's background");
    }

    void doubleClickRemovesTheSelectedRow_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("stored"); // the job file that holds the list's rows
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("clicked"); // -1: no row selected, the blank below the rows
        QTest::addColumn<QStringList>("after");

        const QStringList three { u"/uno/"_s, u"/due/"_s, u"/tre/"_s };
        // Each list goes with the editor page that has to be opened before it can be clicked, and
        // with the file that saving writes its rows to.
        for (const auto &[target, page, stored] :
             { std::tuple(u"ListBox3"_s, 0, u"conf/Casa.files"_s),
               std::tuple(u"ListExclude"_s, 1, u"conf/Casa.exclude"_s) }) {
            // Fills the first three columns; the caller adds the rows before, the row clicked and
            // the rows after.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(target + u": "_s + QString::fromLatin1(name)))
                    << target << page << stored;
            };
            row("the last row") << three << 2 << QStringList { u"/uno/"_s, u"/due/"_s };
            row("the first row") << three << 0 << QStringList { u"/due/"_s, u"/tre/"_s };
            row("the middle row") << three << 1 << QStringList { u"/uno/"_s, u"/tre/"_s };
            row("the only row") << QStringList { u"/uno/"_s } << 0 << QStringList();
            row("no row selected") << three << -1 << three;
        }
    }

    void doubleClickRemovesTheSelectedRow()
    {
        QFETCH(QString, target);
        QFETCH(int, page);
        QFETCH(QString, stored);
        QFETCH(QStringList, before);
        QFETCH(int, clicked);
        QFETCH(QStringList, after);
        editor().Show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor()));
        showPage(page);
        QListWidget *view = list(target);
        view->addItems(before);

        // The blank spot is 5 pixels right of the last row's left edge and 20 below its bottom, so
        // it belongs to no row. It is replaced when a row is to be clicked.
        QPoint point
            = view->visualItemRect(view->item(before.size() - 1)).bottomLeft() + QPoint(5, 20);
        if (clicked >= 0) {
            // A click only selects.
            point = view->visualItemRect(view->item(clicked)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
            QCOMPARE(rows(target), before);
            QCOMPARE(view->selectedItems(), QList { view->item(clicked) });
        } else {
            // Makes sure that no selection is left which the double-click could act on.
            view->clearSelection();
        }
        // A point outside the viewport would hit nothing, and the "no row selected" case would
        // then pass without testing anything.
        QVERIFY(view->viewport()->rect().contains(point));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(rows(target), after);

        // "Salva" stores the rows that are left, in their order.
        control<QLineEdit>("TxtConfig")->setText(u"Casa"_s);
        // Goes through the real button, with the name "Casa" typed in because the expected file
        // names are built from it.
        QTest::mouseClick(control<QPushButton>("CmdSave"), Qt::LeftButton);
        QCOMPARE(m_messages.texts(), QStringList());
        // For "the only row" the expected content is empty, so the content alone would not prove
        // that the file was written.
        QVERIFY(m_base->exists(stored));
        QByteArray lines;
        // Each row ends in a carriage return, the last one too: "/uno/" and "/due/" are stored as
        // "/uno/\r/due/\r".
        for (const QString &folder : after)
            lines += folder.toLatin1() + '\r';
        QCOMPARE(m_base->readBytes(stored), lines);
    }
};

// Widgets need a QApplication, which this macro creates before the test object.
QTEST_MAIN(TestFolderList)
#include "tst_folderlist.moc"
