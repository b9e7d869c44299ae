#pragma once

#include "platform/browseropener.h"

#include <QStringList>

// Stands in for the default browser: records the addresses it is asked to open, opens nothing.
class RecordingBrowser : public BrowserOpener
{
public:
    void open(const QString &url) override { m_opened.append(url); }
    QStringList opened() const { return m_opened; }

private:
    QStringList m_opened;
};
