#pragma once

#include "engine/consoleview.h"
#include "platform/hiddenwebview.h"

// The console window as far as the engine sees it: a log text, the wheel's two flags, a real
// hidden web view, how often the job list was rebuilt, and whether the window was hidden.
class RecordingConsole : public ConsoleView
{
public:
    QString txtLogText() const override { return m_log; }
    void setTxtLogText(const QString &text) override { m_log = text; }
    void setPwVisible(bool visible) override { m_pwVisible = visible; }
    void setPwEnabled(bool enabled) override { m_pwEnabled = enabled; }
    HiddenWebView &WwW() override { return m_webView; }
    QString Lsconfig() override
    {
        ++m_rebuilds;
        return {};
    }
    void hide() override { m_visible = false; }

    bool pwVisible() const { return m_pwVisible; }
    bool pwEnabled() const { return m_pwEnabled; }
    bool isVisible() const { return m_visible; }
    int rebuilds() const { return m_rebuilds; }
    void reset()
    {
        m_log.clear();
        m_pwVisible = m_pwEnabled = m_visible = true;
    }

private:
    QString m_log;
    bool m_pwVisible = true;
    bool m_pwEnabled = true;
    bool m_visible = true;
    int m_rebuilds = 0;
    HiddenWebView m_webView;
};
