/*
 * Drives the backup job editor through its real widgets and compares the outcome with the job
 * files in a temporary base folder, the recorded message texts and the state of a recording
 * console. init gives each test and data row a new base folder, an empty ConfigFile and no open
 * editor; cleanup closes what the test left open. A test usually stores job files, calls open(),
 * which sets ConfigFile and shows a fresh editor, changes the form, clicks a button and checks the
 * files. The editor is a singleton created on first access, so a call to editor() or control()
 * after a close makes a new one. Expected texts and file contents are compared exactly, down to
 * the \r that ends each entry.
 */
#include "engine/module1.h"
#include "engine/windowaccess.h"
#include "platform/platform.h"
#include "tests/support/basefolder.h"
#include "tests/support/fixedwindow.h"
#include "tests/support/jobeditorcontrols.h"
#include "tests/support/recordingconsole.h"
#include "tests/support/recordingmessagebox.h"
#include "tests/support/storedjobcases.h"
#include "windows/frmbackupjob.h"
#include "windows/menubar1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Nothing listens there: the run's two notices to the appliance are refused at once.
const QString applianceAddress = u"127.0.0.51"_s;

// Stands in for rsync: each run records its arguments, NUL-separated, in calls/<n>/args, n
// counting from 1; the second run, the log upload, prints "upload ok".
const QString standInRsync = uR"sh(#!/bin/bash
n=1
while ! mkdir "calls/$n" 2>/dev/null; do n=$((n + 1)); done
printf '%s\0' "$@" >"calls/$n/args"
if [ "$n" = 2 ]; then printf 'upload ok'; fi
exit 0
)sh"_s;

// The object names of the check boxes. The order matters: load() pairs entry n here with entry n
// of optionFields, and ticked() reports names in this order, so a box moved here without its field
// makes load() expect the wrong tick.
const QStringList boxes { u"CkSettimana"_s, u"CkLun"_s, u"CkMar"_s, u"CkMerc"_s, u"CkGiov"_s,
                          u"CkVen"_s,       u"CkSab"_s, u"CkDom"_s, u"Ck2Vie"_s };

// The form that the saving tests fill in, and the files it gives.
const QByteArray filledConf("ORARI=07:30\rLUNED\rDOMEN\rTWOWA\rEMAIL=a@b.it\r");
// Two entries, although fillForm puts three rows in the list: the empty row between /f1/ and /f2/
// must leave no entry in the file.
const QByteArray filledFiles("/f1/\r/f2/\r");
const QByteArray filledExclude("/f3/\r");

// How salvaRefused spoils the disk before it opens the editor: ConfIsAFile replaces the whole conf
// folder with a plain file, ConfFileIsAFolder puts a folder where Casa.conf belongs, and None
// leaves the disk alone because the input itself is refused.
enum class Fault { None, ConfIsAFile, ConfFileIsAFolder };

} // namespace

// Lets a Fault travel through addColumn and QFETCH. The macro specialises a Qt template, so it has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

// The job editor: its window and controls, loading a job, and what its buttons do to the job
// files and to the console.
class TestFrmBackupJob : public QObject, private JobEditorControls
{
    Q_OBJECT

private:
    // One console for the whole run: the function given to WindowAccess returns this very object,
    // so it must outlive all use of it. init resets it between tests.
    RecordingConsole m_console;
    // Registered with Platform by pointer in initTestCase; cleanupTestCase takes it out again
    // before this member is destroyed.
    RecordingMessageBox m_messages;
    // Replaced in init, so files written by one test or data row are not there for the next.
    std::unique_ptr<BaseFolder> m_base;
    // The console's count when the test began. rebuilds() subtracts it, so the tests can expect 0
    // or 1 whatever the console's own count starts from.
    int m_rebuildsBefore = 0;

    // How often the job list was rebuilt in this test.
    int rebuilds() const { return m_console.rebuilds() - m_rebuildsBefore; }

    // Names of the ticked boxes in the order of the boxes list, not the order of ticking. Lists
    // compared with the result must follow that order too.
    static QStringList ticked()
    {
        QStringList names;
        for (const QString &box : boxes) {
            if (editor().findChild<QCheckBox *>(box)->isChecked())
                names.append(box);
        }
        return names;
    }

    // A fresh editor for the job, as the console opens one.
    static FrmBackupJob &open(const QString &job)
    {
        // Without this, editor() would return the editor already open, with its unsaved form, and
        // the job's files would not be read afresh.
        if (FrmBackupJob::exists())
            editor().Close();
        // Set before the editor() call on the next line creates the new instance, which takes its
        // job from here. An empty name gives a new job.
        Module1::ConfigFile = job;
        editor().Show();
        return editor();
    }

    // Sends a press and a release to the button, so a disabled button would not react. Work that
    // the button starts may still be going on at return, which is why the run tests wait
    // afterwards.
    static void click(const char *button)
    {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }

    // Sorted names of what is in conf. Hidden entries have to be asked for because the files of a
    // job with an empty name are called .conf, .exclude and .files. By name these sort before
    // Casa.conf, which is why the expected lists begin with them.
    QStringList confEntries() const
    {
        return QDir(m_base->filePath(u"conf"_s))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Creates the folder below the base folder, parents included, and returns its path without a
    // closing slash. Callers that put it in a job's list add the slash themselves.
    QString folder(const QString &name) const
    {
        QDir().mkpath(m_base->filePath(name));
        return m_base->filePath(name);
    }

    // Gives the form the values behind filledConf, filledFiles and filledExclude; a change here
    // needs the same change there. It works on the current editor, so the job must be opened
    // first. Both time lists start at 00, so index 7 is the hour 07 and index 30 the minute 30,
    // which gives ORARI=07:30.
    static void fillForm(const QString &name)
    {
        control<QLineEdit>("TxtConfig")->setText(name);
        control<QLineEdit>("TxtEmail")->setText(u"a@b.it"_s);
        control<QComboBox>("CmbH")->setCurrentIndex(7);
        control<QComboBox>("CmbM")->setCurrentIndex(30);
        for (const QString &box : boxes)
            editor().findChild<QCheckBox *>(box)->setChecked(box == u"CkLun"_s || box == u"CkDom"_s
                                                             || box == u"Ck2Vie"_s);
        // Emptied first because the opened job may have filled the lists: in salva a stored job
        // brings /vecchia/, which would otherwise be saved along with the new rows.
        list(u"ListBox3"_s)->clear();
        list(u"ListBox3"_s)->addItems({ u"/f1/"_s, QString(), u"/f2/"_s });
        list(u"ListExclude"_s)->clear();
        list(u"ListExclude"_s)->addItems({ u"/f3/"_s });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // As the agent: the editor's close button must not end the program.
        QApplication::setQuitOnLastWindowClosed(false);
        Module1::IndirizzoIP = applianceAddress;
        // The lambda returns the member by reference, so the editor's calls and the tests' checks
        // meet on the same object.
        WindowAccess::setConsole([this]() -> ConsoleView & { return m_console; });
        Platform::setMessageBox(&m_messages);
    }

    // Qt Test calls this before each test function and, for tests with data, before each row.
    void init()
    {
        Module1::IndirizzoIP = applianceAddress;
        m_base = std::make_unique<BaseFolder>();
        if (FrmBackupJob::exists())
            editor().Close();
        // With no name set, a test that reaches the editor without open(), as newJob does, gets
        // the form of a new job.
        Module1::ConfigFile.clear();
        m_messages.clear();
        // Drops the callback of an earlier test. The one in eseguiOraRunsTheStoredJob refers to a
        // local variable of that test, which is gone by now.
        m_messages.setOnShow({});
        m_console.reset();
        // Read after the reset, or the difference in rebuilds() would be taken from an outdated
        // count.
        m_rebuildsBefore = m_console.rebuilds();
    }

    // Runs after a failed test as well, so an editor left open by an early return does not reach
    // the next test.
    void cleanup()
    {
        if (FrmBackupJob::exists())
            editor().Close();
        // Carries out the pending deferred deletions now. No event loop runs between the tests to
        // do it, and a closed editor would otherwise linger into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase()
    {
        Platform::setMessageBox(nullptr);
        // The menu bar outlives each editor that shows it, so closing the last editor does not
        // remove it. As a widget it has to be deleted while the QApplication still exists.
        delete &MenuBar1::instance();
    }

    void windowTraits()
    {
        // Created hidden.
        QVERIFY(!editor().isVisible());
        QVERIFY(FrmBackupJob::exists());
        QCOMPARE(editor().windowTitle(), u"Backup Job"_s);
        const Qt::WindowFlags flags = editor().windowFlags();
        // CustomizeWindowHint switches off the default title bar hints, so the title and the close
        // button must be asked for explicitly and the minimise, maximise and full screen buttons
        // stay away.
        for (const Qt::WindowType hint :
             { Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowCloseButtonHint })
            QVERIFY(flags.testFlag(hint));
        for (const Qt::WindowType hint :
             { Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
               Qt::WindowFullscreenButtonHint })
            QVERIFY(!flags.testFlag(hint));

        editor().Show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor()));
        QVERIFY(editor().isVisible());
        QCOMPARE(QApplication::activeWindow(), &editor());

        // The menu bar on top, the 449 x 335 content area below it, and nothing else.
        const MenuBar1 &bar = MenuBar1::instance();
        const QWidget *content = editor().contentArea();
        QCOMPARE(bar.parentWidget(), &editor());
        QVERIFY(bar.isVisible());
        QVERIFY(bar.height() > 0);
        QCOMPARE(content->size(), QSize(449, 335));
        // bottom() is the last row inside the rectangle, hence the + 1: a bar 20 pixels high at
        // the top has its bottom at 19 and the content starts at 20.
        QCOMPARE(content->pos(), QPoint(0, bar.geometry().bottom() + 1));
        QCOMPARE(editor().size(), QSize(449, bar.height() + 335));
        // Not resizable.
        QCOMPARE(editor().minimumSize(), editor().size());
        QCOMPARE(editor().maximumSize(), editor().size());
    }

    // One row for each named control. The geometry is relative to the content area even for
    // controls on a tab page: TabPanel1 goes from y 99 to 99 + 205 = 304, and ListBox3 on its
    // first page from 133 to 133 + 171 = 304, the same lower edge.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry"); // in the content area
        QTest::addColumn<int>("page"); // -1: on the window itself

        // Names and class names are plain ASCII and may pass through Latin-1; the texts hold
        // accented letters and therefore come as QString.
        const auto row = [](const char *name, const char *kind, const QString &text,
                            const QRect &geometry, int page) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << text
                                << geometry << page;
        };
        row("CmdSave", "QPushButton", u"Salva"_s, { 0, 6, 88, 20 }, -1);
        row("CmdDelete", "QPushButton", u"Elimina"_s, { 0, 65, 88, 20 }, -1);
        row("CmdExec", "QPushButton", u"Esegui Ora"_s, { 0, 315, 88, 20 }, -1);
        row("TxtConfig", "QLineEdit", QString(), { 229, 5, 167, 22 }, -1);
        row("StaticText1", "QLabel", u"Nome Backup:"_s, { 117, 6, 100, 20 }, -1);
        row("TxtEmail", "QLineEdit", QString(), { 229, 37, 167, 22 }, -1);
        row("StaticText2", "QLabel", u"Indirizzo Email:"_s, { 117, 39, 100, 20 }, -1);
        row("CkSettimana", "QCheckBox", u"Un Archivio per giorno della settimana"_s,
            { 122, 65, 274, 22 }, -1);
        row("TabPanel1", "QTabWidget", QString(), { 0, 99, 449, 205 }, -1);
        row("ListBox3", "FolderList", QString(), { 0, 133, 449, 171 }, 0);
        row("CmbM", "QComboBox", QString(), { 224, 153, 57, 20 }, 2);
        row("CmbH", "QComboBox", QString(), { 152, 153, 60, 20 }, 2);
        row("StaticText3", "QLabel", u"Esegui alle ore:"_s, { 40, 153, 100, 20 }, 2);
        row("CkLun", "QCheckBox", u"Lunedì"_s, { 22, 183, 100, 22 }, 2);
        row("CkMar", "QCheckBox", u"Martedì"_s, { 22, 217, 100, 22 }, 2);
        row("CkMerc", "QCheckBox", u"Mercoledì"_s, { 119, 183, 100, 22 }, 2);
        row("CkGiov", "QCheckBox", u"Giovedì"_s, { 119, 217, 100, 22 }, 2);
        row("CkVen", "QCheckBox", u"Venerdì"_s, { 211, 183, 100, 22 }, 2);
        row("CkSab", "QCheckBox", u"Sabato"_s, { 211, 217, 100, 22 }, 2);
        row("CkDom", "QCheckBox", u"Domenica"_s, { 305, 183, 93, 22 }, 2);
        row("Ck2Vie", "QCheckBox", u"Rimuovi file non più presenti localmente dal server"_s,
            { 22, 251, 355, 22 }, 2);
        row("ListExclude", "FolderList", QString(), { 0, 131, 449, 167 }, 1);
        row("CmdHide", "QPushButton", u"Nascondi"_s, { 100, 315, 75, 20 }, -1);
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QRect, geometry);
        QFETCH(int, page);
        editor().Show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor()));
        QWidget *widget = editor().findChild<QWidget *>(name);
        QVERIFY(widget);
        // className() gives the exact class, not a base class, so the two lists must be FolderList
        // and would fail as a plain QListWidget.
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
        // Combo boxes, lists and the tab widget have no text property; their empty text column is
        // not compared with anything.
        if (widget->metaObject()->indexOfProperty("text") >= 0)
            QCOMPARE(widget->property("text").toString(), text);

        const auto *tabs = control<QTabWidget>("TabPanel1");
        if (page < 0) {
            QCOMPARE(widget->parentWidget(), editor().contentArea());
        } else {
            QCOMPARE(widget->parentWidget(), tabs->widget(page));
            // Shown only with its page.
            showPage(page == 0 ? 1 : 0);
            QVERIFY(!widget->isVisible());
            // Back to the control's own page, or the visibility check below would fail for a
            // control that is merely on a hidden page.
            showPage(page);
        }
        QVERIFY(widget->isVisible());
        QVERIFY(widget->isEnabled());
        // Translates the control's top left corner through its parents, so a control inside a tab
        // page is measured in the same coordinates as one directly on the window.
        QCOMPARE(QRect(widget->mapTo(editor().contentArea(), QPoint()), widget->size()), geometry);
    }

    void controlSettings()
    {
        const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        const QFont name = control<QLineEdit>("TxtConfig")->font();
        QCOMPARE(name.family(), family);
        // pixelSize() is -1 for a font set in points, so this also proves that the size was given
        // in pixels and does not vary with the screen's resolution.
        QCOMPARE(name.pixelSize(), 10);
        QVERIFY(name.bold());
        for (const char *small : { "TxtEmail", "ListBox3", "ListExclude" }) {
            QCOMPARE(control<QWidget>(small)->font().pixelSize(), 10);
            QVERIFY(!control<QWidget>(small)->font().bold());
        }
        for (const char *standard : { "CmdSave", "StaticText1", "CkLun", "CmbH", "TabPanel1" })
            QCOMPARE(control<QWidget>(standard)->font().pixelSize(), 12);

        QCOMPARE(control<QWidget>("ListBox3")->toolTip(),
                 u"Trascinare qui le cartelle da backuppare , cliccare su un elemnto in linea per "
                 u"rimuoverlo"_s);
        QVERIFY(control<QWidget>("ListExclude")->toolTip().isEmpty());
        for (const QString &name : { u"ListBox3"_s, u"ListExclude"_s }) {
            QCOMPARE(list(name)->selectionMode(), QAbstractItemView::SingleSelection);
            QVERIFY(list(name)->acceptDrops());
            QCOMPARE(list(name)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        }

        const auto *tabs = control<QTabWidget>("TabPanel1");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), u"Directory da Backuppare"_s);
        QCOMPARE(tabs->tabText(1), u"Directory da Escludere"_s);
        QCOMPARE(tabs->tabText(2), u"Date e Ore"_s);
        for (const char *button : { "CmdSave", "CmdDelete", "CmdExec", "CmdHide" }) {
            // In a QDialog, Enter in a text field presses a default or autoDefault button. With
            // both properties off, none of these four, deletion included, can be triggered that
            // way.
            QVERIFY(!control<QPushButton>(button)->isDefault());
            QVERIFY(!control<QPushButton>(button)->autoDefault());
        }
    }

    void singleInstanceAndSharedMenuBar()
    {
        FrmBackupJob &first = editor();
        QCOMPARE(&FrmBackupJob::instance(), &first);
        // A QPointer turns null when its object is destroyed, so the checks on bar below tell a
        // surviving menu bar from one deleted together with its editor.
        QPointer<MenuBar1> bar = &MenuBar1::instance();
        control<QLineEdit>("TxtEmail")->setText(u"non salvato"_s);

        first.Close();
        // The editor no longer counts as existing as soon as it is closed, before the object
        // itself is destroyed.
        QVERIFY(!FrmBackupJob::exists());
        // The closed editor is really destroyed here; the reference first must not be used after
        // this line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(bar);

        // Fresh, with the same menu bar, which shows with it.
        QCOMPARE(control<QLineEdit>("TxtEmail")->text(), QString());
        QCOMPARE(&MenuBar1::instance(), bar.data());
        // The new editor has taken the shared bar over as its child.
        QCOMPARE(bar->parentWidget(), &editor());
        editor().Show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor()));
        QVERIFY(bar->isVisible());

        // The title bar's close button discards the editor as Close does.
        control<QLineEdit>("TxtEmail")->setText(u"non salvato"_s);
        QVERIFY(editor().close());
        QVERIFY(!FrmBackupJob::exists());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(bar);
        QCOMPARE(control<QLineEdit>("TxtEmail")->text(), QString());
        QCOMPARE(bar->parentWidget(), &editor());
    }

    // The unsaved address is the marker: if the closed editor were kept and reused, the field
    // would still hold it at the end.
    void windowManagerClosesTheEditor()
    {
        editor().Show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor()));
        control<QLineEdit>("TxtEmail")->setText(u"non salvato"_s);

        QVERIFY(closeAsWindowManager(editor()));

        QVERIFY(!FrmBackupJob::exists());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(control<QLineEdit>("TxtEmail")->text(), QString());
    }

    // The stored nameless job has 07:30, a ticked Monday and one folder in each list, so any of
    // these in the form would show that .conf, .files or .exclude had been read. A new job has
    // 21:00 and nothing else.
    void newJob()
    {
        // The files of a job without a name are not a new job's.
        m_base->storeJob(QString(), "ORARI=07:30\rLUNED\rEMAIL=a@b.it\r", "/a/\r", "/b/\r");
        QCOMPARE(control<QTabWidget>("TabPanel1")->currentIndex(), 0);
        QStringList hours;
        for (int hour = 0; hour < 24; ++hour)
            hours.append(QString::asprintf("%02d", hour));
        QStringList minutes;
        for (int minute = 0; minute < 60; ++minute)
            minutes.append(QString::asprintf("%02d", minute));
        // Reads all entries in order, so that a missing, extra or wrongly padded number is
        // noticed, not just a wrong count.
        const auto items = [](const QComboBox *box) {
            QStringList texts;
            for (int i = 0; i < box->count(); ++i)
                texts.append(box->itemText(i));
            return texts;
        };
        QCOMPARE(items(control<QComboBox>("CmbH")), hours);
        QCOMPARE(items(control<QComboBox>("CmbM")), minutes);
        QCOMPARE(control<QComboBox>("CmbH")->currentText(), u"21"_s);
        QCOMPARE(control<QComboBox>("CmbM")->currentText(), u"00"_s);
        QCOMPARE(control<QLineEdit>("TxtConfig")->text(), QString());
        QCOMPARE(control<QLineEdit>("TxtEmail")->text(), QString());
        QCOMPARE(ticked(), QStringList());
        QCOMPARE(rows(u"ListBox3"_s), QStringList());
        QCOMPARE(rows(u"ListExclude"_s), QStringList());
    }

    void load_data() { addStoredJobRows(); }

    void load()
    {
        // Fetches the columns that addStoredJobRows declared; the two belong together.
        const StoredJobRow row = fetchStoredJobRow();
        // A list that the files give no valid time for stays on its first row.
        const QString time = (row.hour.isEmpty() ? u"00"_s : row.hour) + u':'
            + (row.minute.isEmpty() ? u"00"_s : row.minute);
        // Turns the fields of the row into box names by position. A field missing from
        // optionFields gives index -1, which at() does not accept. The row has to list its options
        // in box order, since ticked() answers in that order.
        QStringList ticks;
        for (const QString &option : row.options)
            ticks.append(boxes.at(optionFields.indexOf(option)));
        // A null conf means that the job has no .conf at all; an empty one that is not null is
        // written as an empty file.
        if (!row.conf.isNull())
            m_base->writeBytes(u"conf/Casa.conf"_s, row.conf);
        m_base->writeBytes(u"conf/Casa.files"_s, row.files);
        m_base->writeBytes(u"conf/Casa.exclude"_s, row.exclude);
        storeLookAlikeJobs(*m_base);

        open(u"Casa"_s);

        QCOMPARE(control<QLineEdit>("TxtConfig")->text(), u"Casa"_s);
        QCOMPARE(control<QComboBox>("CmbH")->currentText() + u':'
                     + control<QComboBox>("CmbM")->currentText(),
                 time);
        QCOMPARE(control<QLineEdit>("TxtEmail")->text(), row.email);
        QCOMPARE(ticked(), ticks);
        QCOMPARE(rows(u"ListBox3"_s), row.folders);
        QCOMPARE(rows(u"ListExclude"_s), row.excludes);
    }

    void loadPassesOverWhatCannotBeRead()
    {
        // A folder where the .conf should be; the lists are read all the same.
        QVERIFY(QDir().mkpath(m_base->filePath(u"conf/Casa.conf"_s)));
        m_base->writeBytes(u"conf/Casa.files"_s, "/a/\r");

        open(u"Casa"_s);

        QCOMPARE(control<QLineEdit>("TxtConfig")->text(), u"Casa"_s);
        // 00 and not the 21 of a new job: the job has a name, so the time lists stay on their
        // first row when the .conf gives no time.
        QCOMPARE(control<QComboBox>("CmbH")->currentText(), u"00"_s);
        QCOMPARE(rows(u"ListBox3"_s), QStringList { u"/a/"_s });
        // The unreadable .conf is passed over without a message to the user.
        QVERIFY(m_messages.texts().isEmpty());
    }

    void nascondiKeepsTheFormAndSavesNothing()
    {
        m_base->storeJob(u"Casa"_s, "ORARI=21:30\rEMAIL=a@b.it\r");
        open(u"Casa"_s);
        control<QLineEdit>("TxtEmail")->setText(u"non salvato"_s);
        list(u"ListBox3"_s)->addItem(u"/nuova/"_s);

        click("CmdHide");

        QVERIFY(FrmBackupJob::exists());
        // Hidden but still existing, so the unsaved address is still in the field on the next
        // line. open() further down closes this editor and thereby drops the changes.
        QVERIFY(!editor().isVisible());
        QCOMPARE(control<QLineEdit>("TxtEmail")->text(), u"non salvato"_s);
        QCOMPARE(m_base->readBytes(u"conf/Casa.conf"_s), QByteArray("ORARI=21:30\rEMAIL=a@b.it\r"));
        QCOMPARE(rebuilds(), 0);
        // Opened again from the console: the job as stored.
        open(u"Casa"_s);
        QCOMPARE(control<QLineEdit>("TxtEmail")->text(), u"a@b.it"_s);
        QCOMPARE(rows(u"ListBox3"_s), QStringList());
    }

    void eseguiOraRunsTheStoredJob()
    {
        m_base->installProgram(u"rsync"_s, standInRsync, true);
        QVERIFY(QDir().mkpath(m_base->filePath(u"calls"_s)));
        const QString stored = folder(u"dati"_s) + u'/';
        // Only the path is made, not the folder, so the run finds one folder of the job present
        // and one missing.
        const QString gone = m_base->filePath(u"sparita/"_s);
        m_base->storeJob(u"Casa"_s, "ORARI=21:30\rEMAIL=a@b.it\r",
                         (stored + u'\r' + gone + u'\r').toUtf8());
        open(u"Casa"_s);
        // Unsaved changes play no part in the run.
        control<QLineEdit>("TxtConfig")->setText(u"Altro"_s);
        list(u"ListBox3"_s)->addItem(folder(u"nuova"_s) + u'/');
        // The console starts in the opposite state of what the run should set: old log text, and
        // Pw neither visible nor enabled. The checks made during the run would prove nothing
        // otherwise.
        m_console.setTxtLogText(u"il log di prima"_s);
        m_console.setPwVisible(false);
        m_console.setPwEnabled(false);
        // The message on the missing folder comes during the run.
        bool checkedDuringRun = false;
        // Looks at the window and the console while the run is under way. The closing message
        // begins with Backup Job, not Vesk Backup Job, and is skipped. A QVERIFY that fails in
        // here leaves only the lambda, though the test still counts as failed.
        m_messages.setOnShow([&](const QString &text) {
            if (!text.startsWith(u"Vesk Backup Job "_s))
                return;
            checkedDuringRun = true;
            QVERIFY(!editor().isVisible());
            QCOMPARE(m_console.txtLogText(), QString());
            QVERIFY(m_console.pwVisible());
            QVERIFY(m_console.pwEnabled());
        });

        click("CmdExec");
        QVERIFY(m_console.WwW().waitForLoad(10000));

        // Without this the test would pass even if the message never came and none of the checks
        // in the callback were made.
        QVERIFY(checkedDuringRun);
        QCOMPARE(m_messages.texts(),
                 (QStringList { u"Vesk Backup Job Casa\rLa directory "_s + gone
                                    + u"\rNon esiste più in quella posizione\r"
                                      u"e non sarà backuppata"_s,
                                u"Backup Job Casa\rLavoro Terminato"_s }));
        // Each argument ends with a NUL, so split() yields one empty element too many at the end:
        // a, NUL, b, NUL becomes a, b and an empty one. The next line removes it.
        QByteArrayList arguments = m_base->readBytes(u"calls/1/args"_s).split('\0');
        arguments.removeLast();
        QVERIFY(arguments.contains("--log-file=./log/Casa.doc"));
        // The existing folder is directly followed by the destination at index 11, which shows
        // that the missing folder was left out of the rsync call.
        QCOMPARE(arguments.at(10), stored.toUtf8());
        QVERIFY(arguments.at(11).contains("@127.0.0.51::agent/"));
        QCOMPARE(m_console.txtLogText(), u"upload ok"_s);
        QVERIFY(!m_console.pwVisible());
        QVERIFY(!m_console.pwEnabled());
        // Hidden, not closed, with its form.
        QVERIFY(FrmBackupJob::exists());
        QVERIFY(!editor().isVisible());
        QCOMPARE(control<QLineEdit>("TxtConfig")->text(), u"Altro"_s);
        // The name typed in the form does not touch ConfigFile; the run, its messages and its log
        // file all go by the stored name.
        QCOMPARE(Module1::ConfigFile, u"Casa"_s);
    }

    // An empty name is carried through as it is: the message has nothing after Backup Job and the
    // log file is called .doc. The run takes place even though the job has no folders.
    void eseguiOraForANewJob()
    {
        m_base->installProgram(u"rsync"_s, standInRsync, true);
        QVERIFY(QDir().mkpath(m_base->filePath(u"calls"_s)));
        open(QString());

        click("CmdExec");
        QVERIFY(m_console.WwW().waitForLoad(10000));

        QCOMPARE(m_messages.texts(), QStringList { u"Backup Job \rLavoro Terminato"_s });
        QVERIFY(m_base->readBytes(u"calls/1/args"_s).contains("--log-file=./log/.doc"));
    }

    // Each row names the jobs on disk, the one opened, the name typed and the files expected in
    // conf. Saving under a new name removes the files of the opened job, and saving under another
    // job's name replaces that job, so both rows end with Ufficio alone. A new job leaves the
    // nameless files in place.
    void salva_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("entries"); // of conf/ afterwards

        const QStringList casa { u"Casa.conf"_s, u"Casa.exclude"_s, u"Casa.files"_s };
        const QStringList ufficio { u"Ufficio.conf"_s, u"Ufficio.exclude"_s, u"Ufficio.files"_s };
        const QStringList unnamed { u".conf"_s, u".exclude"_s, u".files"_s };
        QTest::newRow("a new job")
            << QStringList { QString() } << QString() << u"Casa"_s << unnamed + casa;
        QTest::newRow("the same name")
            << QStringList { u"Casa"_s } << u"Casa"_s << u"Casa"_s << casa;
        QTest::newRow("a new name")
            << QStringList { u"Casa"_s } << u"Casa"_s << u"Ufficio"_s << ufficio;
        QTest::newRow("the name of another job")
            << QStringList { u"Casa"_s, u"Ufficio"_s } << u"Casa"_s << u"Ufficio"_s << ufficio;
    }

    void salva()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, opened);
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        // The old contents differ from the form in all three files, so a file that was not
        // rewritten cannot pass for a saved one.
        for (const QString &job : stored)
            m_base->storeJob(job, "ORARI=10:00\rMARTE\rEMAIL=vecchio\r", "/vecchia/\r",
                             "/vecchia/\r");
        m_base->writeBytes(u"log/Casa.doc"_s, "log");
        open(opened);
        fillForm(name);

        click("CmdSave");

        QCOMPARE(confEntries(), entries);
        QCOMPARE(m_base->readBytes(u"conf/"_s + name + u".conf"_s), filledConf);
        QCOMPARE(m_base->readBytes(u"conf/"_s + name + u".files"_s), filledFiles);
        QCOMPARE(m_base->readBytes(u"conf/"_s + name + u".exclude"_s), filledExclude);
        // The log stays under the old name even when the job is renamed from Casa to Ufficio.
        QVERIFY(m_base->exists(u"log/Casa.doc"_s));
        QCOMPARE(rebuilds(), 1);
        QVERIFY(!FrmBackupJob::exists());
        QVERIFY(m_messages.texts().isEmpty());
        // Saving leaves ConfigFile as it was: after the rename it still holds Casa.
        QCOMPARE(Module1::ConfigFile, opened);
    }

    void salvaUnchangedGivesTheSameFiles_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QByteArray>("files");
        QTest::addColumn<QByteArray>("exclude");
        QTest::newRow("two lines, empty lists")
            << QByteArray("ORARI=21:30\rEMAIL=\r") << QByteArray() << QByteArray();
        // Accented letters are single bytes, 0xE8 for è, where UTF-8 would need two, so a change
        // of encoding on loading or saving shows up. The character after each hex escape must not
        // be a hex digit, or the compiler would take it as part of the escape; @ and / are fine.
        QTest::newRow("everything set")
            << QByteArray("ORARI=06:05\rWEEKD=1\rLUNED\rMARTE\rMERCO\rGIOVE\rVENER\rSABAT\r"
                          "DOMEN\rTWOWA\rEMAIL=caff\xE8@posta.it\r")
            << QByteArray("/Volumes/HD/Citt\xE0/\r/tmp/b c/\r") << QByteArray("/tmp/b c/x/\r");
    }

    // Loads the job and saves it untouched. The files must come back byte for byte, which ties the
    // reading and the writing of the format together, including field order and leading zeros as
    // in 06:05.
    void salvaUnchangedGivesTheSameFiles()
    {
        QFETCH(QByteArray, conf);
        QFETCH(QByteArray, files);
        QFETCH(QByteArray, exclude);
        m_base->storeJob(u"Casa"_s, conf, files, exclude);
        open(u"Casa"_s);

        click("CmdSave");

        QCOMPARE(m_base->readBytes(u"conf/Casa.conf"_s), conf);
        QCOMPARE(m_base->readBytes(u"conf/Casa.files"_s), files);
        QCOMPARE(m_base->readBytes(u"conf/Casa.exclude"_s), exclude);
    }

    // Inputs and disk states that keep a job from being saved in full. A %1 in the message stands
    // for the base folder's path, which is known only when the test runs. rebuildCount is 0 where
    // nothing was written and 1 for the partial save.
    void salvaRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("exclude");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rebuildCount");

        // Message parts shared by the rows with characters that cannot be stored: the first opens
        // the text and rules closes it, with one line for each offending field in between.
        const QString unstorable = u"Backup Job non salvato"_s;
        const QString rules = u"\rSono ammessi solo i caratteri dell'alfabeto latino occidentale, "
                              u"senza a capo\rI file del Backup non sono cambiati"_s;
        QTest::newRow("empty name")
            << QString() << u"a@b.it"_s << u"/f1/"_s << QString() << Fault::None
            << u"Backup Job non salvato\rInserire il nome del Backup"_s << 0;
        QTest::newRow("a / in the name")
            << u"../Casa"_s << u"a@b.it"_s << u"/f1/"_s << QString() << Fault::None
            << u"Backup Job non salvato\rIl nome del Backup non può contenere il carattere /"_s
            << 0;
        // The job list would open and delete the job "a" for this one.
        QTest::newRow("a | in the name")
            << u"a|b"_s << u"a@b.it"_s << u"/f1/"_s << QString() << Fault::None
            << u"Backup Job non salvato\rIl nome del Backup non può contenere il carattere |"_s
            << 0;
        QTest::newRow("ę in the e-mail address") << u"Casa"_s << u"ę@b.it"_s << u"/f1/"_s
                                                 << QString() << Fault::None
                                                 << unstorable
                + u"\rIl campo Indirizzo Email contiene un carattere che non può essere salvato"_s
                + rules << 0;
        // Both lists are wrong at once and a single message must name both, so the check may not
        // stop at the first bad field.
        QTest::newRow("a line feed and Cyrillic in the folders")
            << u"Casa"_s << u"a@b.it"_s << u"/a\nb/"_s << u"/Документы/"_s << Fault::None
            << unstorable
                + u"\rLa lista Directory da Backuppare contiene un carattere che non può essere "
                  u"salvato\rLa lista Directory da Escludere contiene un carattere che non può "
                  u"essere salvato"_s
                + rules
            << 0;
        QTest::newRow("conf/ cannot take files")
            << u"Casa"_s << u"a@b.it"_s << u"/f1/"_s << QString() << Fault::ConfIsAFile
            << u"Backup Job non salvato\rImpossibile scrivere i file del Backup nella cartella "
               u"%1conf/\rI file del Backup non sono cambiati"_s
            << 0;
        // Here the save is partial rather than refused: the text says so and invites another try,
        // and the job list is rebuilt.
        QTest::newRow("a folder in the place of the .conf")
            << u"Casa"_s << u"a@b.it"_s << u"/f1/"_s << QString() << Fault::ConfFileIsAFolder
            << u"Backup Job salvato solo in parte\rImpossibile scrivere tutti i file del Backup "
               u"nella cartella %1conf/\rPremere di nuovo Salva per riprovare"_s
            << 1;
    }

    void salvaRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, folder);
        QFETCH(QString, exclude);
        QFETCH(Fault, fault);
        QFETCH(QString, message);
        QFETCH(int, rebuildCount);
        m_base->storeJob(u"Casa"_s, "ORARI=10:00\rEMAIL=vecchio\r", "/vecchia/\r");
        // Taken before the disk is spoiled; it is compared only in the rows that leave the disk
        // alone.
        const QStringList before = confEntries();
        if (fault == Fault::ConfIsAFile) {
            QVERIFY(QDir(m_base->filePath(u"conf"_s)).removeRecursively());
            m_base->writeBytes(u"conf"_s, "not a folder");
        } else if (fault == Fault::ConfFileIsAFolder) {
            // The file has to go first, as mkpath cannot create a folder where a file of that name
            // stands.
            QVERIFY(QFile::remove(m_base->filePath(u"conf/Casa.conf"_s)));
            QVERIFY(QDir().mkpath(m_base->filePath(u"conf/Casa.conf"_s)));
        }
        // Opened after the fault is in place, so loading the job must cope with it too.
        open(u"Casa"_s);
        control<QLineEdit>("TxtConfig")->setText(name);
        control<QLineEdit>("TxtEmail")->setText(email);
        list(u"ListBox3"_s)->clear();
        list(u"ListBox3"_s)->addItem(folder);
        if (!exclude.isEmpty())
            list(u"ListExclude"_s)->addItem(exclude);

        click("CmdSave");

        // Exactly one message, however many fields are wrong. arg() fills in the path where the
        // text has a %1.
        QCOMPARE(m_messages.texts(), QStringList { message.arg(m_base->path()) });
        QCOMPARE(rebuilds(), rebuildCount);
        // The editor stays, with the form as it was.
        QVERIFY(FrmBackupJob::exists());
        QVERIFY(editor().isVisible());
        QCOMPARE(control<QLineEdit>("TxtConfig")->text(), name);
        QCOMPARE(rows(u"ListBox3"_s), QStringList { folder });
        // Input is checked before anything is written: the stored files keep their old contents
        // and no new ones appear.
        if (fault == Fault::None) {
            QCOMPARE(confEntries(), before);
            QCOMPARE(m_base->readBytes(u"conf/Casa.conf"_s),
                     QByteArray("ORARI=10:00\rEMAIL=vecchio\r"));
            QCOMPARE(m_base->readBytes(u"conf/Casa.files"_s), QByteArray("/vecchia/\r"));
        }
        if (fault == Fault::ConfIsAFile)
            QCOMPARE(m_base->readBytes(u"conf"_s), QByteArray("not a folder"));
    }

    // The typed name is Ufficio in both rows, so Ufficio's files vanishing would mean that the
    // button went by the form. In the second row the empty name would fit .conf, .exclude and
    // .files, and these must survive as well.
    void elimina_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("entries"); // of conf/ afterwards

        QTest::newRow("the job it was opened with, not the typed name")
            << u"Casa"_s
            << QStringList { u".conf"_s,        u".exclude"_s,        u".files"_s,
                             u"Ufficio.conf"_s, u"Ufficio.exclude"_s, u"Ufficio.files"_s };
        QTest::newRow("a new job deletes nothing")
            << QString()
            << QStringList { u".conf"_s,        u".exclude"_s,        u".files"_s,
                             u"Casa.conf"_s,    u"Casa.exclude"_s,    u"Casa.files"_s,
                             u"Ufficio.conf"_s, u"Ufficio.exclude"_s, u"Ufficio.files"_s };
    }

    void elimina()
    {
        QFETCH(QString, opened);
        QFETCH(QStringList, entries);
        for (const QString &job : { QString(), u"Casa"_s, u"Ufficio"_s })
            m_base->storeJob(job, "ORARI=10:00\rEMAIL=\r");
        m_base->writeBytes(u"log/Casa.doc"_s, "log");
        open(opened);
        control<QLineEdit>("TxtConfig")->setText(u"Ufficio"_s);

        click("CmdDelete");

        QCOMPARE(confEntries(), entries);
        // Deleting a job takes its three files in conf but not its log.
        QVERIFY(m_base->exists(u"log/Casa.doc"_s));
        // The job list is rebuilt and the editor closed in both rows, even where nothing was
        // deleted.
        QCOMPARE(rebuilds(), 1);
        QVERIFY(!FrmBackupJob::exists());
        QVERIFY(m_messages.texts().isEmpty());
    }
};

// Creates the QApplication that widgets need and runs the private slots as tests. The .moc include
// below is required because a class with Q_OBJECT is defined in this .cpp rather than in a header.
QTEST_MAIN(TestFrmBackupJob)
#include "tst_frmbackupjob.moc"
