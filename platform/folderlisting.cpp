#include "platform/folderlisting.h"

#include <QDir>

QStringList FolderListing::entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}
