#include "engine/module1.h"
#include "tests/support/basefolder.h"
#include "tests/support/jobeditorcontrols.h"
#include "windows/frmbackupjob.h"
#include "windows/menubar1.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <memory>

using namespace Qt::StringLiterals;

// The job editor's two folder lists: folders dropped onto them, rows removed by a double-click.
class TestFolderList : public QObject, private JobEditorControls
{
    Q_OBJECT

private:
    std::unique_ptr<BaseFolder> m_base;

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
    }

    void init()
    {
        m_base = std::make_unique<BaseFolder>();
        discardEditor();
    }

    void cleanup() { discardEditor(); }

    void cleanupTestCase() { delete &MenuBar1::instance(); }

    void drops_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("dropped"); // relative to the base folder; "" ends in "/"
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("added"); // relative to the base folder

        for (const QString &target : { u"ListBox3"_s, u"ListExclude"_s }) {
            const auto row = [&target](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(target + u": "_s + QString::fromLatin1(name)))
                    << target;
            };
            row("a folder") << QStringList { u"Dati utente"_s } << true
                            << QStringList { u"Dati utente/"_s };
            row("a folder given with its final /")
                << QStringList { u"Dati utente/"_s } << true << QStringList { u"Dati utente/"_s };
            row("three folders: the first")
                << QStringList { u"b"_s, u"a"_s, u"c"_s } << true << QStringList { u"b/"_s };
            row("a folder, then a plain file")
                << QStringList { u"a"_s, u"nota.txt"_s } << true << QStringList { u"a/"_s };
            row("a plain file") << QStringList { u"nota.txt"_s } << false << QStringList();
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
        for (const QString &name : { u"Dati utente"_s, u"a"_s, u"b"_s, u"c"_s })
            folder(name);
        m_base->writeBytes(u"nota.txt"_s, "nota");
        list(target)->addItem(u"/esistente/"_s);
        QList<QUrl> urls;
        for (const QString &item : dropped)
            urls.append(QUrl::fromLocalFile(m_base->filePath(item)));
        QStringList expected { u"/esistente/"_s };
        for (const QString &row : added)
            expected.append(m_base->filePath(row));

        QCOMPARE(drop(target, urls), accepted);

        QCOMPARE(rows(target), expected);
        const QString other = target == u"ListBox3"_s ? u"ListExclude"_s : u"ListBox3"_s;
        QCOMPARE(rows(other), QStringList());
    }

    void dropsAddAgainAndToBothLists()
    {
        const QString path = folder(u"a"_s) + u'/';
        const QList<QUrl> urls { QUrl::fromLocalFile(path) };
        QVERIFY(drop(u"ListBox3"_s, urls));
        QVERIFY(drop(u"ListBox3"_s, urls));
        QVERIFY(drop(u"ListExclude"_s, urls));
        QCOMPARE(rows(u"ListBox3"_s), (QStringList { path, path }));
        QCOMPARE(rows(u"ListExclude"_s), QStringList { path });

        // Not a file: no text, no web address.
        QMimeData text;
        text.setText(path);
        QDragEnterEvent enter({ 1, 1 }, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list(u"ListBox3"_s)->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(!drop(u"ListBox3"_s, { QUrl(u"http://127.0.0.51/a/"_s) }));
        QCOMPARE(rows(u"ListBox3"_s).size(), 2);
    }

    void doubleClickRemovesTheSelectedRow_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("page");
        QTest::newRow("ListBox3") << u"ListBox3"_s << 0;
        QTest::newRow("ListExclude") << u"ListExclude"_s << 1;
    }

    void doubleClickRemovesTheSelectedRow()
    {
        QFETCH(QString, target);
        QFETCH(int, page);
        editor().Show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor()));
        showPage(page);
        QListWidget *view = list(target);
        view->addItems({ u"/uno/"_s, u"/due/"_s, u"/tre/"_s });
        const QPoint second = view->visualItemRect(view->item(1)).center();
        const QPoint below = view->visualItemRect(view->item(2)).bottomLeft() + QPoint(5, 20);
        QVERIFY(view->viewport()->rect().contains(below));

        // A click only selects.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(rows(target).size(), 3);
        QVERIFY(view->item(1)->isSelected());

        // A double-click with no row selected changes nothing.
        view->clearSelection();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(rows(target).size(), 3);

        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(rows(target), (QStringList { u"/uno/"_s, u"/tre/"_s }));
    }
};

QTEST_MAIN(TestFolderList)
#include "tst_folderlist.moc"
