#include "engine/module1.h"
#include "engine/scheduletable.h"
#include "engine/windowaccess.h"
#include "platform/hiddenwebview.h"
#include "platform/platform.h"
#include "tests/support/basefolder.h"
#include "tests/support/fixedwindow.h"
#include "tests/support/recordingmessagebox.h"
#include "tests/support/settableclock.h"
#include "windows/frmbackupjob.h"
#include "windows/frmmain.h"
#include "windows/frmpref.h"
#include "windows/menubar1.h"
#include "windows/progresswheel.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Nothing listens here: the notices of a run are refused at once.
const QString applianceAddress = u"127.0.0.42"_s;

// Set in the copy of this test that startUp() runs in a base folder of its own: the file that
// the copy writes its report into.
constexpr auto startUpReportVariable = "VESK_START_UP_REPORT";

// Stands in for rsync: records each run in "runs"; the backup takes a while, the log upload
// prints a line.
const QString standInRsync = u"#!/bin/sh\n"
                             u"echo \"$*\" >> runs\n"
                             u"case $1 in ./log/*) printf 'upload ok';; *) sleep 0.6;; esac\n"_s;

// Each field ends in a carriage return, not a line feed. LUNED, MERCO and DOMEN give the days
// Lun,Mer,Dom in casaRow, ORARI gives its time, and the empty EMAIL gives the empty brackets at
// its end.
const QByteArray casaConf = "ORARI=21:30\rWEEKD=1\rLUNED\rMERCO\rDOMEN\rTWOWA\rEMAIL=\r";
// The part before the bar is the job name, which a row click has to recover from this text.
const QString casaRow = u"Casa|(Alle 21:30 di Lun,Mer,Dom)[]"_s;

// Files relative to a base folder, and their bytes.
using Files = QMap<QString, QByteArray>;

} // namespace

// The console window: its traits and controls, the job list, the row click, "Nuovo" and
// "Minimizza", its timer, and its Open event at start-up.
class TestFrmMain : public QObject
{
    Q_OBJECT

private:
    // Takes the program's messages, so that no test stops at a modal dialog. init() clears its
    // texts and its show handler.
    RecordingMessageBox m_messages;
    // Supplies the day and time that decide which job is due, so that a test need not wait for a
    // real Monday.
    SettableClock m_clock;
    // Replaced for each test in init(), so that jobs, logs and recorded rsync runs do not carry
    // over.
    std::unique_ptr<BaseFolder> m_base;

    static FrmMain &window() { return FrmMain::instance(); }

    // Finds a control by name and type among the window's own children, not deeper. The result is
    // null when either differs, so a renamed or reparented control shows up at the first use.
    template<typename T> static T *control(const char *name)
    {
        return window().findChild<T *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }

    static QListWidget *jobList() { return control<QListWidget>("ListBox1"); }
    static ProgressWheel *wheel() { return control<ProgressWheel>("Pw"); }

    static QStringList rows()
    {
        QStringList texts;
        for (int row = 0; row < jobList()->count(); ++row)
            texts.append(jobList()->item(row)->text());
        return texts;
    }

    // Clicks the middle of the row with exactly this text, as the user would, so that selection
    // and click handling both take part.
    static void clickRow(const QString &text, Qt::KeyboardModifiers modifiers = {})
    {
        const QList<QListWidgetItem *> items = jobList()->findItems(text, Qt::MatchExactly);
        // Exactly one row must match, which also catches a job listed twice. A failure here
        // returns from this helper only; the calling test is marked as failed but goes on.
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(jobList()->viewport(), Qt::LeftButton, modifiers,
                          jobList()->visualItemRect(items.constFirst()).center());
    }

    static void click(const char *button)
    {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }

    // Asking for the instance creates a hidden editor when there is none, so a test that must
    // prove an editor was opened checks exists() as well.
    static QString editorJobName()
    {
        return FrmBackupJob::instance().findChild<QLineEdit *>(u"TxtConfig"_s)->text();
    }

    // Leaves no editor behind, shown or hidden. Used before and after each test, because the
    // editor is a single shared instance that outlives the click that opened it.
    static void closeEditor()
    {
        // Without this check instance() would create an editor just to close it.
        if (FrmBackupJob::exists())
            FrmBackupJob::instance().Close();
        // A closed editor is deleted through a posted event, which a test function that does not
        // return to the event loop has to deliver itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The script appends one line per start, so the line feeds count the rsync runs of this test.
    qsizetype runs() const { return m_base->readBytes(u"runs"_s).count('\n'); }

private Q_SLOTS:
    void initTestCase()
    {
        // As the agent: closing the job editor must not end the program.
        QApplication::setQuitOnLastWindowClosed(false);
        Module1::IndirizzoIP = applianceAddress;
        Platform::setMessageBox(&m_messages);
        Platform::setClock(&m_clock);
        // Only the function is stored here; the window is not created until something asks for it,
        // which leaves the creation to the check below.
        WindowAccess::setConsole([]() -> ConsoleView & { return FrmMain::instance(); });
        WindowAccess::setSettings([]() -> SettingsView & { return FrmPref::instance(); });
        // The first reference of all creates the window, visible.
        QVERIFY(FrmMain::instance().isVisible());
        QCOMPARE(&FrmMain::instance(), &window());
        // Simulated clicks need a window that is really on screen, so the tests wait for that once
        // here.
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
    }

    void init()
    {
        Module1::IndirizzoIP = applianceAddress;
        Module1::Username = u"vesk"_s;
        m_base = std::make_unique<BaseFolder>();
        // Installed as an executable named rsync, so that a backup started by a test runs the
        // script and leaves its trace in the base folder.
        m_base->installProgram(u"rsync"_s, standInRsync, true);
        // A marker that no stored job is named after: a test that still finds it knows that
        // nothing chose a job.
        Module1::ConfigFile = u"prima"_s;
        m_messages.clear();
        m_messages.setOnShow({});
        closeEditor();
        // Must follow the change of folder. The list and the schedule table still hold the
        // previous test's jobs, and rereading the new folder drops them.
        window().Lsconfig();
        window().setTxtLogText(QString());
        window().setPwVisible(false);
        // Enabled but hidden is the starting state, so that the timer test can tell that a run
        // switches the wheel off.
        window().setPwEnabled(true);
        window().show();
    }

    void cleanup() { closeEditor(); }

    // The message box and the clock are members of this object, so the platform lets go of them
    // first. The windows are deleted here because widgets must not outlive the QApplication that
    // QTEST_MAIN creates.
    void cleanupTestCase()
    {
        Platform::setMessageBox(nullptr);
        Platform::setClock(nullptr);
        delete &window();
        delete &MenuBar1::instance();
    }

    void windowTraits()
    {
        // This is the title before the Open event, which replaces it with one that carries the
        // version; that event runs only in the copy started by startUp().
        QCOMPARE(window().windowTitle(), u"Vesk Backup Agent"_s);
        verifyFixedWindowWithoutButtons(window(), QSize(475, 359));
        QVERIFY(!window().findChild<QMenuBar *>());
    }

    void closeRequestsRefused() { verifyCloseRequestsRefused(window()); }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("visible");
        // A size of 0 means that the font is not checked, as for the wheel.
        QTest::addColumn<int>("fontSize"); // in pixels

        // Wider than the window on purpose of the layout: from -4 to 480 in a window 475 wide, so
        // the left and right edges of the log lie outside it. The job list has the same span.
        QTest::newRow("TxtLog") << u"TxtLog"_s << u"QPlainTextEdit"_s << QString()
                                << QRect(-4, 252, 484, 84) << true << 10;
        QTest::newRow("ListBox1") << u"ListBox1"_s << u"QListWidget"_s << QString()
                                  << QRect(-4, 45, 484, 151) << true << 11;
        QTest::newRow("Pw") << u"Pw"_s << u"ProgressWheel"_s << QString() << QRect(213, 208, 35, 32)
                            << false << 0;
        QTest::newRow("StaticText1")
            << u"StaticText1"_s << u"QLabel"_s << u"Lista Backup Schedulati"_s
            << QRect(0, 22, 165, 20) << true << 10;
        QTest::newRow("StaticText2") << u"StaticText2"_s << u"QLabel"_s << u"RealTime Log"_s
                                     << QRect(6, 339, 165, 20) << true << 10;
        QTest::newRow("PushButton2") << u"PushButton2"_s << u"QPushButton"_s << u"Nuovo"_s
                                     << QRect(0, 208, 80, 20) << true << 12;
        QTest::newRow("PushButton3") << u"PushButton3"_s << u"QPushButton"_s << u"Minimizza"_s
                                     << QRect(392, 208, 80, 20) << true << 12;
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QRect, geometry);
        QFETCH(bool, visible);
        QFETCH(int, fontSize);
        auto *widget = window().findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY(widget);
        // Compares the exact class, so a subclass with its own meta-object would not pass for the
        // plain Qt widget.
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
        // QPlainTextEdit and QListWidget have no property named "text"; the invalid value read
        // from them converts to the empty string that their rows expect.
        QCOMPARE(widget->property("text").toString(), text);
        QCOMPARE(widget->geometry(), geometry);
        // Asks whether the control would show along with the window, so the answer does not depend
        // on the window being on screen at this moment.
        QCOMPARE(widget->isVisibleTo(&window()), visible);
        QVERIFY(widget->isEnabled());
        if (fontSize != 0) {
            QCOMPARE(widget->font().pixelSize(), fontSize);
            QCOMPARE(widget->font().family(),
                     QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
            QVERIFY(!widget->font().bold() && !widget->font().italic()
                    && !widget->font().underline());
        }
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignLeft));
            QVERIFY(!label->wordWrap());
        }
        if (auto *button = qobject_cast<QPushButton *>(widget))
            QVERIFY(!button->isDefault() && !button->autoDefault());
    }

    // The order matters beyond looks: Qt stacks later siblings above earlier ones and, by default,
    // moves the keyboard focus in the order of creation.
    void controlsInCreationOrder()
    {
        QStringList names;
        for (const QObject *child : window().children()) {
            // Children without a name are passed over, so unnamed helpers may be added without
            // touching the list below.
            if (!child->objectName().isEmpty())
                names.append(child->objectName());
        }
        QCOMPARE(names,
                 (QStringList { u"Timer1"_s, u"WwW"_s, u"TxtLog"_s, u"ListBox1"_s, u"Pw"_s,
                                u"StaticText1"_s, u"StaticText2"_s, u"PushButton2"_s,
                                u"PushButton3"_s }));
    }

    void timerAndWebView()
    {
        const QTimer *timer = control<QTimer>("Timer1");
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 60000);
        QVERIFY(!timer->isSingleShot());
        // Switched on by the Open event only.
        QVERIFY(!timer->isActive());
        QCOMPARE(control<HiddenWebView>("WwW"), &window().WwW());
    }

    // Covers both ways into the log: text set by the program, with carriage returns and a long
    // line, and keys typed by the user.
    void consoleLog()
    {
        auto *log = control<QPlainTextEdit>("TxtLog");
        QCOMPARE(log->frameShape(), QFrame::NoFrame);
        QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(log->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(log->palette().color(QPalette::Text), QColor(0xFF, 0x80, 0x00));
        QCOMPARE(log->palette().color(QPalette::Base), QColor(0xCC, 0xCC, 0xCC));
        QVERIFY(!log->isReadOnly());

        // What the runner writes reads back unchanged, each carriage return a line of its own.
        const QString text = u"Errore : 23\r./rsync -z \"/a b\"\r"_s + QString(5000, u'x');
        window().setTxtLogText(text);
        // The document keeps blocks rather than carriage returns, so the setter and the getter
        // have to translate in both directions without loss.
        QCOMPARE(window().txtLogText(), text);
        // Two carriage returns split the text into three blocks. The 5000 letters may wrap on
        // screen, but wrapping adds no block.
        QCOMPARE(log->blockCount(), 3);

        // The user may type into it; Tab moves on and inserts nothing.
        window().setTxtLogText(u"riga"_s);
        log->setFocus();
        // Setting the text does not promise where the cursor stands; at the end, the typed mark
        // follows "riga".
        log->moveCursor(QTextCursor::End);
        QTest::keyClicks(log, u"!"_s);
        QCOMPARE(window().txtLogText(), u"riga!"_s);
        QTest::keyClick(log, Qt::Key_Tab);
        QCOMPARE(window().txtLogText(), u"riga!"_s);
        QVERIFY(!log->hasFocus());
        window().setTxtLogText(QString());
        QCOMPARE(window().txtLogText(), QString());
    }

    void jobListSettings()
    {
        QCOMPARE(jobList()->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(jobList()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(jobList()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(jobList()->dragDropMode(), QAbstractItemView::NoDragDrop);
        QVERIFY(!jobList()->dragEnabled());
    }

    void lsconfigRebuildsListAndTable()
    {
        m_base->storeJob(u"Casa"_s, casaConf);
        m_base->storeJob(u"Ufficio"_s, "ORARI=08:15\rVENER\rEMAIL=a@b.it\r");
        jobList()->addItem(u"vecchia riga"_s);
        jobList()->setCurrentRow(0);

        QCOMPARE(window().Lsconfig(), QString());

        QStringList shown = rows();
        shown.sort();
        QCOMPARE(shown, (QStringList { casaRow, u"Ufficio|(Alle 08:15 di Ven,)[a@b.it]"_s }));
        QVERIFY(jobList()->selectedItems().isEmpty());
        QCOMPARE(Module1::ArConfigs.at(4, 2130), u"Casa"_s);
        QCOMPARE(Module1::ArConfigs.at(6, 815), u"Ufficio"_s);

        QVERIFY(QFile::remove(m_base->filePath(u"conf/Ufficio.conf"_s)));
        window().Lsconfig();
        QCOMPARE(rows(), QStringList { casaRow });
        QCOMPARE(Module1::ArConfigs.at(6, 815), QString());
    }

    void rowClickOpensTheJob_data()
    {
        QTest::addColumn<QString>("job"); // as stored
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("opened"); // ConfigFile and the editor's name

        QTest::newRow("Casa") << u"Casa"_s << casaRow << u"Casa"_s;
        // The name is cut at the first bar, so "A|B|(Alle" yields "A", although the stored job is
        // "A|B".
        QTest::newRow("a name with a bar: the part before it")
            << u"A|B"_s << u"A|B|(Alle 21:30 di Lun,Mer,Dom)[]"_s << u"A"_s;
        // The job's files are then named just ".conf", ".files" and ".exclude", and its row starts
        // with the bar.
        QTest::newRow("the empty name: a new job")
            << QString() << u"|(Alle 21:30 di Lun,Mer,Dom)[]"_s << QString();
    }

    void rowClickOpensTheJob()
    {
        QFETCH(QString, job);
        QFETCH(QString, row);
        QFETCH(QString, opened);
        m_base->storeJob(job, casaConf);
        window().Lsconfig();

        clickRow(row);

        QCOMPARE(Module1::ConfigFile, opened);
        QVERIFY(FrmBackupJob::exists());
        QVERIFY(FrmBackupJob::instance().isVisible());
        QCOMPARE(editorJobName(), opened);
    }

    void rowClickReplacesAnyEditor()
    {
        m_base->storeJob(u"Casa"_s, casaConf);
        m_base->storeJob(u"Ufficio"_s, "ORARI=08:15\rVENER\rEMAIL=a@b.it\r");
        window().Lsconfig();

        // An editor showing another job with unsaved input, then a hidden one with Casa.
        clickRow(u"Ufficio|(Alle 08:15 di Ven,)[a@b.it]"_s);
        FrmBackupJob::instance().findChild<QLineEdit *>(u"TxtConfig"_s)->setText(u"non salvato"_s);
        QPointer<FrmBackupJob> shown = &FrmBackupJob::instance();
        clickRow(casaRow);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!shown);
        QCOMPARE(editorJobName(), u"Casa"_s);

        FrmBackupJob::instance().CmdHide_Action();
        QPointer<FrmBackupJob> hidden = &FrmBackupJob::instance();
        clickRow(casaRow);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!hidden);
        QVERIFY(FrmBackupJob::instance().isVisible());
        QCOMPARE(editorJobName(), u"Casa"_s);
    }

    void clickThatSelectsNoRowDoesNothing()
    {
        m_base->storeJob(u"Casa"_s, casaConf);
        window().Lsconfig();

        // Below the last row.
        QTest::mouseClick(jobList()->viewport(), Qt::LeftButton, {},
                          QPoint(10, jobList()->viewport()->height() - 5));
        QCOMPARE(Module1::ConfigFile, u"prima"_s);
        QVERIFY(!FrmBackupJob::exists());

        // A click that takes the selection off the selected row.
        jobList()->setCurrentRow(0);
        clickRow(casaRow, Qt::ControlModifier);
        QVERIFY(jobList()->selectedItems().isEmpty());
        QCOMPARE(Module1::ConfigFile, u"prima"_s);
        QVERIFY(!FrmBackupJob::exists());
    }

    void nuovoIsASwitch()
    {
        m_base->storeJob(u"Casa"_s, casaConf);
        Module1::ConfigFile = u"Casa"_s;

        click("PushButton2");
        QCOMPARE(Module1::ConfigFile, QString());
        QVERIFY(FrmBackupJob::instance().isVisible());
        QCOMPARE(editorJobName(), QString());

        click("PushButton2");
        QVERIFY(!FrmBackupJob::exists());

        click("PushButton2");
        QVERIFY(FrmBackupJob::exists());
        QVERIFY(FrmBackupJob::instance().isVisible());
    }

    void nuovoClosesAShownEditorAndNothingElse()
    {
        m_base->storeJob(u"Casa"_s, casaConf);
        window().Lsconfig();
        clickRow(casaRow);

        click("PushButton2");

        QVERIFY(!FrmBackupJob::exists());
        QCOMPARE(Module1::ConfigFile, u"Casa"_s);
    }

    void nuovoReplacesAHiddenEditor()
    {
        m_base->storeJob(u"Casa"_s, casaConf);
        Module1::ConfigFile = u"Casa"_s;
        QPointer<FrmBackupJob> hidden = &FrmBackupJob::instance();
        QCOMPARE(editorJobName(), u"Casa"_s);
        QVERIFY(!hidden->isVisible());

        click("PushButton2");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!hidden);
        QCOMPARE(Module1::ConfigFile, QString());
        QVERIFY(FrmBackupJob::instance().isVisible());
        QCOMPARE(editorJobName(), QString());
    }

    void minimizzaHidesAndKeepsEverything()
    {
        m_base->storeJob(u"Casa"_s, casaConf);
        window().Lsconfig();
        window().setTxtLogText(u"ultimo log"_s);

        click("PushButton3");

        QVERIFY(!window().isVisible());
        window().show();
        QCOMPARE(rows(), QStringList { casaRow });
        QCOMPARE(window().txtLogText(), u"ultimo log"_s);
    }

    void timerRunsTheDueJob()
    {
        m_base->storeJob(u"Ora"_s, "ORARI=10:00\rLUNED\rEMAIL=\r");
        window().Lsconfig();
        m_clock.set(2, 10, 0);
        window().setTxtLogText(u"log di prima"_s);
        QTimer *timer = control<QTimer>("Timer1");
        // One tick at once, in place of the first of the minute's.
        timer->setSingleShot(true);
        timer->start(0);

        QTRY_COMPARE_WITH_TIMEOUT(runs(), 2, 20000);
        QVERIFY(window().WwW().waitForLoad(10000));
        timer->setSingleShot(false);
        timer->setInterval(FrmMain::timerPeriodMs);

        QVERIFY(
            m_base->readBytes(u"runs"_s).startsWith("-z -p -g --stats --log-file=./log/Ora.doc"));
        QCOMPARE(window().txtLogText(), u"upload ok"_s);
        // A scheduled run never shows the wheel.
        QVERIFY(!wheel()->isVisible());
        QVERIFY(!wheel()->isEnabled());
    }

    void wheelTurnsDuringARun()
    {
        m_base->storeJob(u"Ora"_s, "ORARI=10:00\rLUNED\rEMAIL=\r");
        window().setPwVisible(true);
        window().setPwEnabled(true);
        QVERIFY(wheel()->isVisible());
        const int before = wheel()->steps();

        Module1::DojoB(u"Ora"_s);
        QVERIFY(window().WwW().waitForLoad(10000));

        // The run took 0.6 s of rsync and 1 s of pause, at a step every 80 ms.
        QVERIFY2(wheel()->steps() - before >= 10,
                 qPrintable(u"%1 steps"_s.arg(wheel()->steps() - before)));
        QVERIFY(!wheel()->isVisible());
        QVERIFY(!wheel()->isEnabled());
        QVERIFY(!wheel()->isTurning());

        // Shown but disabled, it stands still.
        window().setPwVisible(true);
        QVERIFY(!wheel()->isTurning());
        window().setPwEnabled(true);
        QVERIFY(wheel()->isTurning());
        window().setPwVisible(false);
        QVERIFY(!wheel()->isTurning());
    }

    // The Open event needs the executable in the base folder: a copy of this test, put into a
    // base folder of its own, runs startUpReport() there.
    void startUp_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("consoleVisible");
        QTest::addColumn<QStringList>("rows");

        // One message with its lines separated by carriage returns, in the exact wording shown to
        // the user.
        const QStringList required { u"Valori richiesti\rImpostare i parametri dell'appliance "
                                     u"Vesk\rInidirizo IP Alliance\r"_s };
        QTest::newRow("no conf/ yet") << Files {} << required << true << QStringList {};
        // The job is listed although the appliance is not configured: missing settings bring up
        // the message but do not stop the start.
        QTest::newRow("not configured") << Files { { u"conf/Casa.conf"_s, casaConf } } << required
                                        << true << QStringList { casaRow };
        // With stored settings the agent starts without a message and with its console hidden.
        QTest::newRow("configured")
            << Files { { u"conf/cf.pem"_s, "PASSWsegreto\rINDIR127.0.0.42\rUSERNmario\r" },
                       { u"conf/Casa.conf"_s, casaConf } }
            << QStringList {} << false << QStringList { casaRow };
    }

    // Lays out a base folder, runs the copy in it and checks the report. The folder name holds a
    // blank, so paths have to survive one.
    void startUp()
    {
        QFETCH(Files, files);
        QFETCH(QStringList, messages);
        QFETCH(bool, consoleVisible);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Canonical, because the program may report its folder with symbolic links resolved; the
        // closing slash is part of the expected BinPath.
        const QString base = QDir(dir.path()).canonicalPath() + u"/Vesk Agent/"_s;
        QVERIFY(QDir().mkpath(base));
        const QString program = base + u"VeskAgent"_s;
        // QFile::copy() carries the permissions over, so the copy can be executed.
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QDir().mkpath(QFileInfo(base + it.key()).absolutePath());
            QFile file(base + it.key());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(it.value());
        }

        QProcess copy;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The report lies beside the base folder, not in it, so that it cannot disturb what the
        // start finds there.
        environment.insert(QString::fromLatin1(startUpReportVariable), dir.filePath(u"report"_s));
        copy.setProcessEnvironment(environment);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        // Naming one test function makes Qt Test run just that one, along with the init and
        // cleanup functions; startUp() is not run again in the copy.
        copy.start(program, { u"startUpReport"_s });
        QVERIFY(copy.waitForFinished(120000));
        // The exit code of a Qt Test program counts its failures, so 0 means that the checks in
        // the copy passed; otherwise its output becomes the message.
        QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0,
                 copy.readAll().constData());

        QFile reportFile(dir.filePath(u"report"_s));
        QVERIFY(reportFile.open(QIODevice::ReadOnly));
        const QJsonObject report = QJsonDocument::fromJson(reportFile.readAll()).object();
        QCOMPARE(report[u"title"].toString(), u"VeskAgent Ver 7.3"_s);
        // init() has set up another folder in the copy too, so this value shows that the Open
        // event moves BinPath to the executable's folder.
        QCOMPARE(report[u"binPath"].toString(), base);
        QVERIFY(QFileInfo(base + u"conf"_s).isDir());
        QCOMPARE(report[u"messages"].toVariant().toStringList(), messages);
        QCOMPARE(report[u"consoleVisible"].toBool(), consoleVisible);
        // FrmPref appears on screen when first created, so a hidden one in the configured case was
        // created and hidden during the start.
        QCOMPARE(report[u"settingsVisible"].toBool(), !messages.isEmpty());
        QCOMPARE(report[u"rows"].toVariant().toStringList(), rows);
        QVERIFY(report[u"timerActive"].toBool());
        QCOMPARE(report[u"timerInterval"].toInt(), 60000);
        // The message comes before the job list and the timer.
        if (!messages.isEmpty()) {
            QCOMPARE(report[u"rowsWhileMessage"].toInt(), 0);
            QVERIFY(!report[u"timerActiveWhileMessage"].toBool());
        }
    }

    void startUpReport()
    {
        const QString reportPath = qEnvironmentVariable(startUpReportVariable);
        if (reportPath.isEmpty())
            QSKIP("runs only in the copy that startUp() starts");
        QJsonObject report;
        // Runs while the message is up, inside Event_Open(), and so captures a state that is gone
        // once that call returns.
        m_messages.setOnShow([&](const QString &) {
            report[u"rowsWhileMessage"] = jobList()->count();
            report[u"timerActiveWhileMessage"] = control<QTimer>("Timer1")->isActive();
        });
        // The settings as the program starts, but for an address on loopback.
        Module1::Username = QString::fromLatin1(Module1::unconfiguredUsername);
        Module1::Password.clear();
        Module1::Versione = u"7.3"_s;

        // The settings above have to be in place by now: the user name decides whether the agent
        // counts as configured, and the version goes into the title.
        window().Event_Open();

        report[u"title"] = window().windowTitle();
        report[u"binPath"] = Module1::BinPath;
        report[u"messages"] = QJsonArray::fromStringList(m_messages.texts());
        report[u"consoleVisible"] = window().isVisible();
        report[u"settingsVisible"] = FrmPref::instance().isVisible();
        report[u"rows"] = QJsonArray::fromStringList(rows());
        report[u"timerActive"] = control<QTimer>("Timer1")->isActive();
        report[u"timerInterval"] = control<QTimer>("Timer1")->interval();
        QFile file(reportPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(report).toJson());
    }
};

// Creates the QApplication and runs the private slots in the order of their declaration.
QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
