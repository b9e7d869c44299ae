#include "engine/module1.h"

#include "platform/pathlookup.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Module1 {

QString IndirizzoIP = QString::fromLatin1(initialApplianceAddress);
QString Username = QString::fromLatin1(unconfiguredUsername);
QString Password;
QString BinPath;
QString ConfigFile;
QString Versione;

QString StrMac2Unix(const QString &path)
{
    QString posix = path;
    return u"/Volumes/"_s + posix.replace(u':', u'/');
}

QString folderOfExecutable(const QString &executablePath, const QString &executableName)
{
    // Only the end of the path is cut, so a folder higher up that bears the executable's name
    // stays in the path.
    if (!executablePath.endsWith(executableName))
        return executablePath;
    return executablePath.chopped(executableName.size());
}

QString CurrentPath()
{
    // POSIX from the start: the executable's own absolute path needs no conversion.
    const QString executable = PathLookup::executableFile();
    return folderOfExecutable(executable, QFileInfo(executable).fileName());
}

} // namespace Module1
