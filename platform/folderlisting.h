#pragma once

#include <QString>
#include <QStringList>

// The entries of a folder in the order the file system gives them: the agent sorts nothing.
class FolderListing
{
public:
    // Every entry name, hidden ones included; empty when the folder is missing or unreadable.
    static QStringList entries(const QString &folder);
};
