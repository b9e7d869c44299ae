#pragma once

#include <QTest>
#include <QWidget>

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
