#pragma once

#include <functional>

class ConsoleView;
class SettingsView;

// How the engine reaches the single console window and the single settings window by name.
// The windows layer (or a test) tells it where they are; the accessor it is given creates the
// window on its first reference.
class WindowAccess
{
public:
    using ConsoleAccessor = std::function<ConsoleView &()>;
    using SettingsAccessor = std::function<SettingsView &()>;

    static void setConsole(ConsoleAccessor accessor);
    static void setSettings(SettingsAccessor accessor);

    static ConsoleView &FrmMain();
    static SettingsView &FrmPref();
};
