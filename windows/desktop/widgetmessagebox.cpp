#include "windows/desktop/widgetmessagebox.h"

#include <QMessageBox>

void WidgetMessageBox::show(const QString &text)
{
    QMessageBox box;
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    // A label breaks lines at line feeds only.
    QString shown = text;
    box.setText(shown.replace(u'\r', u'\n'));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}
