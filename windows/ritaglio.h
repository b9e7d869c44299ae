#pragma once

#include <QPixmap>

// The banner picture of the settings window, an application resource. Loaded on first use and
// held until exit; a null pixmap when it cannot be loaded, and the next call tries again.
QPixmap ritaglio();
