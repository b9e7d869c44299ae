/*
 * Opens addresses in the desktop's browser unless Platform holds a replacement.
 */
#pragma once

#include "browseropener.h"

class DesktopBrowserOpener : public BrowserOpener
{
public:
    void open(const QString &url) override;
};
