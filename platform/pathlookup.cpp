#include "platform/pathlookup.h"

#include <QFile>
#include <QFileInfo>

PathLookup::Item PathLookup::lookUp(const QString &path)
{
    if (!path.startsWith(u'/'))
        return Item::None;
    return QFileInfo::exists(path) ? Item::Present : Item::Missing;
}

bool PathLookup::isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool PathLookup::exists(const QString &path)
{
    return QFileInfo::exists(path);
}

bool PathLookup::remove(const QString &path)
{
    return QFile::remove(path);
}
