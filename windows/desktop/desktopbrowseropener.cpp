#include "windows/desktop/desktopbrowseropener.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopBrowserOpener::open(const QString &url)
{
    QDesktopServices::openUrl(QUrl(url));
}
