#include "module1.h"

#include <QCoreApplication>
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
    // The marker anchors the match at the end of the path.
    const QString marker = QStringLiteral("XXX");
    QString folder = executablePath + marker;
    const qsizetype at = folder.indexOf(executableName + marker);
    if (at < 0)
        return executablePath;
    return folder.remove(at, executableName.size() + marker.size());
}

QString CurrentPath()
{
    // POSIX from the start: the executable's own absolute path needs no conversion.
    const QString executable = QCoreApplication::applicationFilePath();
    return folderOfExecutable(executable, QFileInfo(executable).fileName());
}

} // namespace Module1
