#pragma once

#include <QString>

// Resolving, testing, renaming and deleting the files and folders that the agent names by POSIX
// path.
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
    // Puts from at to in one step, replacing a file at to; errno tells why it failed.
    static bool rename(const QString &from, const QString &to);
    // Both paths name one file (same device and inode), as two spellings of a name do on a
    // file system that ignores letter case.
    static bool sameFile(const QString &first, const QString &second);
    // Puts the folder's entries (names added, renamed, removed) on the disk; errno tells why it
    // failed.
    static bool syncFolder(const QString &folder);
    // The running program's own file, as the kernel names it: known before the application
    // object exists, so that the agent can find its base folder before it reaches the desktop.
    static QString executableFile();
};
