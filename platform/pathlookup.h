#pragma once

#include <QString>

// Resolving, testing and deleting the files and folders that the agent names by POSIX path.
class PathLookup
{
public:
    enum class Item {
        None, // the text names no path at all: empty, or not absolute
        Missing, // an absolute path with nothing there
        Present,
    };

    static Item lookUp(const QString &path);
    static bool isFile(const QString &path);
    static bool exists(const QString &path);
    static bool remove(const QString &path);
};
