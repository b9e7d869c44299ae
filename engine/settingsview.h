#pragma once

#include <QString>

// What the engine uses of the settings window: its three fields and the window itself. The
// settings window implements it.
class SettingsView
{
public:
    virtual ~SettingsView() = default;

    virtual void setTxtIPText(const QString &text) = 0;
    virtual void setTxtUserText(const QString &text) = 0;
    virtual void setTxtPasswordText(const QString &text) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
};
