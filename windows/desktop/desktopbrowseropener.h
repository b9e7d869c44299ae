#pragma once

#include "platform/browseropener.h"

// The desktop's default browser, through xdg-open: the address reaches it as one argument,
// character for character. Qt's own openUrl parses the address first and drops one that is no
// valid URL, such as "http://" + an appliance address that holds a blank or a "[".
class DesktopBrowserOpener : public BrowserOpener
{
public:
    static constexpr auto program = "xdg-open";

    void open(const QString &url) override;
};
