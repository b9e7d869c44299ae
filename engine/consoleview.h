#pragma once

#include <QString>

class HiddenWebView;

// What the engine uses of the console window: the console log, the progress wheel, the hidden
// web view and the window itself. The console window implements it.
class ConsoleView
{
public:
    virtual ~ConsoleView() = default;

    virtual QString txtLogText() const = 0;
    virtual void setTxtLogText(const QString &text) = 0;
    virtual void setPwVisible(bool visible) = 0;
    virtual void setPwEnabled(bool enabled) = 0;
    virtual HiddenWebView &WwW() = 0;
    virtual void hide() = 0;
};
