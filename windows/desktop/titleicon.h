#pragma once

#include <QIcon>
#include <QString>

// Status areas show square pictures, not text: the title drawn into one, narrowed to its width
// and at the full height of the area.
QIcon titleIcon(const QString &title);
