#include "windows/systemfont.h"

#include <QFontDatabase>

QFont SystemFont::ofSize(int pixelSize, bool bold)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
