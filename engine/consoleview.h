#pragma once

#include <QString>

class HiddenWebView;

// What the engine and the other windows use of the console window: the console log, the
// progress wheel, the hidden web view, the rebuild of the job list, and the window itself. The
// console window implements it.
class ConsoleView
{
public:
    virtual ~ConsoleView() = default;

    virtual QString txtLogText() const = 0;
    virtual void setTxtLogText(const QString &text) = 0;
    virtual void setPwVisible(bool visible) = 0;
    virtual void setPwEnabled(bool enabled) = 0;
    virtual HiddenWebView &WwW() = 0;
    // Rebuilds the job list and the schedule table from the job files.
    virtual QString Lsconfig() = 0;
    virtual void hide() = 0;
};
