#include "windows/fixedwindow.h"

FixedWindow::FixedWindow(const QString &title, QSize size)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(title);
    setFixedSize(size);
}
