#include "windows/fixedwindow.h"

#include <QCloseEvent>

FixedWindow::FixedWindow(const QString &title, QSize size)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(title);
    setFixedSize(size);
}

void FixedWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
