#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// A file written whole under a temporary name in its own folder and put in place by a rename,
// so that a failed or interrupted write never leaves a half-written file under the real name.
// The written bytes are on the disk before write() returns, and the rename is on the disk before
// commit() returns. The temporary file gets its permissions at creation: a file meant for its
// owner alone is never readable by anyone else, not even for a moment. Uncommitted writes are
// removed on destruction, unless they were handed over with release().
class StagedFile
{
public:
    static constexpr QFileDevice::Permissions defaultPermissions = QFileDevice::ReadOwner
        | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    static constexpr QFileDevice::Permissions ownerOnly
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    explicit StagedFile(QString path, QFileDevice::Permissions permissions = defaultPermissions);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    // Writes the whole content to the temporary file, syncs it to the disk and closes it.
    bool write(const QByteArray &content);
    // Replaces the file at path() with the written content, and syncs the folder. False when
    // the rename failed (the file at path() is unchanged) or, rarely, when the folder could not
    // be synced (the new file is in place but may not outlast a power cut).
    bool commit();
    void discard();
    // Leaves the written temporary file to whoever renames it later.
    void release() { m_stagingPath.clear(); }

    QString path() const { return m_path; }
    QString stagingPath() const { return m_stagingPath; }
    QString errorString() const { return m_error; }

    // A fresh temporary name beside path: ".vesk~" + the file name + "." + eight random
    // characters out of 0-9 and a-z. A job file ends in ".conf", ".files" or ".exclude", and a
    // user's file does not start so, so the start-up clean-up can tell these apart.
    static QString temporaryPathFor(const QString &path);
    static bool isTemporaryName(const QString &fileName);
    // Whether fileName is a temporary name that temporaryPathFor() gives beside target, a file
    // name of the same folder.
    static bool isTemporaryNameOf(const QString &fileName, const QString &target);

private:
    QString m_path;
    QString m_stagingPath;
    QFileDevice::Permissions m_permissions;
    QString m_error;
};
