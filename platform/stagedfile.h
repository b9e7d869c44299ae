#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// A file written whole under a temporary name in its own folder and put in place by a rename,
// so that a failed or interrupted write never leaves a half-written file under the real name.
// The temporary file gets its permissions at creation: a file meant for its owner alone is never
// readable by anyone else, not even for a moment. Uncommitted writes are removed on destruction.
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

    // Writes the whole content to the temporary file and closes it.
    bool write(const QByteArray &content);
    // Replaces the file at path() with the written content.
    bool commit();
    void discard();

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_stagingPath;
    QFileDevice::Permissions m_permissions;
    QString m_error;
};
