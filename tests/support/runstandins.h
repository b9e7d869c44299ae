#pragma once

#include "engine/windowaccess.h"
#include "platform/platform.h"
#include "tests/support/recordingconsole.h"
#include "tests/support/recordingmessagebox.h"
#include "tests/support/recordingpause.h"
#include "tests/support/settableclock.h"

// What a backup run reaches of the desktop, put in place for as long as the object lives: the
// console window, the local clock, the message box and the pause, which returns at once.
class RunStandIns
{
public:
    RunStandIns()
    {
        WindowAccess::setConsole([this]() -> ConsoleView & { return console; });
        Platform::setClock(&clock);
        Platform::setMessageBox(&messages);
        Platform::setPause(&pause);
    }
    ~RunStandIns()
    {
        Platform::setClock(nullptr);
        Platform::setMessageBox(nullptr);
        Platform::setPause(nullptr);
        WindowAccess::setConsole({});
    }
    RunStandIns(const RunStandIns &) = delete;
    RunStandIns &operator=(const RunStandIns &) = delete;

    RecordingConsole console;
    SettableClock clock;
    RecordingMessageBox messages;
    RecordingPause pause;
};
