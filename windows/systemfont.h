#pragma once

#include <QFont>

// The system font at a size given in pixels, the unit of the windows' geometry, so that the
// texts fit their controls as they are laid out.
class SystemFont
{
public:
    static QFont ofSize(int pixelSize, bool bold = false);
};
