/*
 * Tests, renames, removes and syncs files by path, through Qt or through system calls where errno
 * or a file's identity matters. No state is shared, but after a failed rename() or syncFolder()
 * the caller must read errno before another call can overwrite it.
 */
#include "platform/pathlookup.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PathLookup::Item PathLookup::lookUp(const QString &path)
{
    // An empty text and a relative one such as "conf/a" both fail this test and give None.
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

bool PathLookup::rename(const QString &from, const QString &to)
{
    // rename(2) replaces an existing file in one step, which QFile::rename() refuses to do.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool PathLookup::sameFile(const QString &first, const QString &second)
{
    struct stat a = {};
    struct stat b = {};
    // If either stat() fails the answer is false, so two missing paths never count as one file.
    return ::stat(QFile::encodeName(first).constData(), &a) == 0
        && ::stat(QFile::encodeName(second).constData(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

bool PathLookup::syncFolder(const QString &folder)
{
    const int fd
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    // close() may change errno, so the value left by fsync() is kept and put back for the caller.
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

QString PathLookup::executableFile()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
