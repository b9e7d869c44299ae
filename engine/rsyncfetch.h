#pragma once

#include <QString>

// Puts the rsync program into the base folder when it is missing there: the user is told, the
// licence page opens in the browser, curl downloads the program, and it becomes executable only
// when it has the installation's SHA-256 digest. A download that does not match is deleted, so
// the base folder still lacks the program and the next save fetches it again.
class RsyncFetch
{
public:
    // Does nothing when the program is there already.
    static void fetchIfMissing();

private:
    // BinPath + "rsync".
    static QString programPath();
    // Whether the file at path has the digest given in hex, in either letter case.
    static bool hasDigest(const QString &path, const QString &sha256Hex);
};
