#include "windows/ritaglio.h"

using namespace Qt::StringLiterals;

QPixmap ritaglio()
{
    static QPixmap held;
    if (held.isNull()) {
        // The resource lives in a static library: without this the linker would leave it out.
        static const bool registered = [] {
            Q_INIT_RESOURCE(ritaglio);
            return true;
        }();
        Q_UNUSED(registered)
        held.load(u":/ritaglio.png"_s);
    }
    return held;
}
