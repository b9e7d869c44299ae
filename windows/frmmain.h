#pragma once

#include "engine/consoleview.h"
#include "windows/fixedwindow.h"

class HiddenWebView;
class ProgressWheel;
class QListWidget;
class QPlainTextEdit;
class QTimer;

// The console window: the list of stored jobs, the log of the last run, the progress wheel, the
// hidden web view for the notices to the appliance, and the minute timer that runs the jobs
// when they are due. There is one for the whole program; it is shown and hidden, never closed.
class FrmMain : public FixedWindow, public ConsoleView
{
    Q_OBJECT

public:
    static constexpr int timerPeriodMs = 60000;

    // The console window; the first reference creates it, visible.
    static FrmMain &instance() { return lastingWindow<FrmMain>(); }

    QString txtLogText() const override;
    void setTxtLogText(const QString &text) override;
    void setPwVisible(bool visible) override;
    void setPwEnabled(bool enabled) override;
    HiddenWebView &WwW() override;
    // Rebuilds the job list and the schedule table from the job files; returns "".
    QString Lsconfig() override;
    void hide() override;

    // Runs the job due in the current minute, if any.
    void Timer1_Action();
    // Opens the clicked row's job afresh in the job editor. The arguments play no part; the
    // click is never consumed.
    bool ListBox1_CellClick(int row, int column, int x, int y);
    // "Nuovo": closes a shown job editor, or else opens a fresh one for a new job.
    void PushButton2_Action();
    // "Minimizza": hides the window; the timer goes on.
    void PushButton3_Action();
    // Completes the start-up: title, base folder, settings, job list, then the timer.
    void Event_Open();

protected:
    bool event(QEvent *event) override;

private:
    friend class FixedWindow;
    FrmMain();
    void resumePainting();

    QTimer *m_timer1 = nullptr;
    HiddenWebView *m_wwW = nullptr;
    QPlainTextEdit *m_txtLog = nullptr;
    QListWidget *m_listBox1 = nullptr;
    ProgressWheel *m_pw = nullptr;
    // The log's text as last set, so that it reads back unchanged, carriage returns included,
    // until the user types into the log.
    QString m_logText;
};
