#include "engine/module1.h"
#include "engine/windowaccess.h"
#include "platform/commandrunner.h"
#include "platform/pause.h"
#include "platform/platform.h"
#include "tests/support/basefolder.h"
#include "tests/support/recordingconsole.h"
#include "tests/support/recordingmessagebox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <qpa/qwindowsysteminterface.h>

using namespace Qt::StringLiterals;

// While the agent waits for a child program or pauses, timers fire and windows paint, but user
// input waits until the wait is over, and no second backup run starts.
class TestBusyWait : public QObject
{
    Q_OBJECT

private:
    using Wait = std::function<void()>;

private Q_SLOTS:
    void waitsKeepTimersAndHoldInput_data()
    {
        QTest::addColumn<Wait>("wait");
        QTest::newRow("child program") << Wait([] {
            CommandRunner::run({ u"sleep"_s, { u"0.6"_s }, {}, {} });
        });
        QTest::newRow("pause") << Wait([] { Platform::pause().sleepMs(600); });
    }

    void waitsKeepTimersAndHoldInput()
    {
        QFETCH(Wait, wait);
        QLineEdit field;
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.setFocus();

        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(50);
        // A key typed while the agent waits, queued as the window system queues it.
        QTimer::singleShot(100, &field, [&] {
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                field.windowHandle(), QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, u"x"_s);
        });

        wait();

        QVERIFY2(ticks >= 5, qPrintable(u"only %1 ticks"_s.arg(ticks)));
        QCOMPARE(field.text(), QString());
        QTRY_COMPARE(field.text(), u"x"_s);
    }

    void noSecondRunDuringARun()
    {
        BaseFolder base;
        base.installProgram(u"rsync"_s, u"#!/bin/sh\necho run >> runs\nsleep 0.3\n"_s, true);
        base.writeBytes(u"conf/Casa.files"_s, "/nonexistent-folder\r");
        RecordingConsole console;
        WindowAccess::setConsole([&]() -> ConsoleView & { return console; });
        // Nothing listens there: the web view gets refused connections only.
        Module1::IndirizzoIP = u"127.0.0.11"_s;
        RecordingMessageBox messages;
        Platform::setMessageBox(&messages);
        // A tick that falls while the run waits for rsync, and one while its message is open.
        QTimer::singleShot(150, this, [] { Module1::DojoB(u"Casa"_s); });
        messages.setOnShow([](const QString &) { Module1::DojoB(u"Casa"_s); });

        Module1::DojoB(u"Casa"_s);

        QCOMPARE(messages.texts().size(), 1);
        // The backup and the log upload of one run.
        QCOMPARE(base.readBytes(u"runs"_s), QByteArray("run\nrun\n"));
        Platform::setMessageBox(nullptr);
    }
};

QTEST_MAIN(TestBusyWait)
#include "tst_busywait.moc"
