#pragma once

class BrowserOpener;
class Clock;
class MessageBox;
class Pause;

// The services that the agent takes from the desktop and that a test replaces with its own:
// the local clock, the pause, the modal message box and the browser opener. The system clock and
// the event-loop pause serve until others are set; the message box and the browser must be
// installed (the program installs the desktop's own at start-up) and stop the program when they
// are reached before that.
class Platform
{
public:
    static Clock &clock();
    static Pause &pause();
    static MessageBox &messageBox();
    static BrowserOpener &browser();

    // The caller keeps ownership; nullptr removes what was set.
    static void setClock(Clock *clock);
    static void setPause(Pause *pause);
    static void setMessageBox(MessageBox *messageBox);
    static void setBrowser(BrowserOpener *browser);
};
