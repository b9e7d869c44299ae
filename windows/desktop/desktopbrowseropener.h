#pragma once

#include "platform/browseropener.h"

class DesktopBrowserOpener : public BrowserOpener
{
public:
    void open(const QString &url) override;
};
