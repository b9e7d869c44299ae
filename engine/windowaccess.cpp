#include "engine/windowaccess.h"

#include <QtGlobal>

namespace {
WindowAccess::ConsoleAccessor consoleAccessor;
WindowAccess::SettingsAccessor settingsAccessor;
} // namespace

void WindowAccess::setConsole(ConsoleAccessor accessor)
{
    consoleAccessor = std::move(accessor);
}

void WindowAccess::setSettings(SettingsAccessor accessor)
{
    settingsAccessor = std::move(accessor);
}

ConsoleView &WindowAccess::FrmMain()
{
    Q_ASSERT_X(consoleAccessor, "WindowAccess::FrmMain", "no console window was set");
    return consoleAccessor();
}

SettingsView &WindowAccess::FrmPref()
{
    Q_ASSERT_X(settingsAccessor, "WindowAccess::FrmPref", "no settings window was set");
    return settingsAccessor();
}
