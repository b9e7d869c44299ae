#pragma once

#include <QTest>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

// Checks that a window keeps one size and shows no title-bar button: the agent's console and
// settings window are put away only through the agent's own controls.
inline void verifyFixedWindowWithoutButtons(const QWidget &window, QSize size)
{
    QCOMPARE(window.size(), size);
    QCOMPARE(window.minimumSize(), size);
    QCOMPARE(window.maximumSize(), size);
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    for (const Qt::WindowType button : { Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                         Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint })
        QVERIFY(!flags.testFlag(button));
}

// Asks a shown window to close, as a window manager does when its close button is pressed;
// true when the window took the request.
inline bool closeAsWindowManager(QWidget &window)
{
    return QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window.windowHandle());
}

// A window that a window manager asks to close stays shown, and so does one asked by the program.
inline void verifyCloseRequestsRefused(QWidget &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!closeAsWindowManager(window));
    QVERIFY(!window.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isVisible());
}
