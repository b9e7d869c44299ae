#pragma once

class BrowserOpener;
class Clock;
class MessageBox;

// The services that the agent takes from the desktop and that a test replaces with its own:
// the local clock, the modal message box and the browser opener. Until something is set, the
// real ones serve.
class Platform
{
public:
    static Clock &clock();
    static MessageBox &messageBox();
    static BrowserOpener &browser();

    // The caller keeps ownership; nullptr puts the real service back.
    static void setClock(Clock *clock);
    static void setMessageBox(MessageBox *messageBox);
    static void setBrowser(BrowserOpener *browser);
};
