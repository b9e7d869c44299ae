#include "windows/desktop/desktopbrowseropener.h"

#include <QProcess>

void DesktopBrowserOpener::open(const QString &url)
{
    // Detached: the agent does not wait for the browser, nor examine whether it opened.
    QProcess::startDetached(QString::fromLatin1(program), { url });
}
