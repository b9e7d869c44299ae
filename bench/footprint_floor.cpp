#include "windows/desktop/titleicon.h"

#include <QApplication>
#include <QSystemTrayIcon>

using namespace Qt::StringLiterals;

// The least a Qt program in the status area can be: one icon with the agent's title drawn into
// it, and nothing else. bench/footprint.sh measures the agent against it.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QSystemTrayIcon icon(titleIcon(u"[Vesk]"_s));
    icon.show();
    return app.exec();
}
