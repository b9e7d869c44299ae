/*
 * Sets up a temporary base folder for a test and fills it with job files and programs. The
 * constructor points Module1::BinPath at it; that setting is global, so each new BaseFolder
 * replaces the path set by the one before. The other methods take paths relative to this folder.
 */
#include "tests/support/basefolder.h"

#include "engine/module1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>

using namespace Qt::StringLiterals;

BaseFolder::BaseFolder()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("conf"));
    QDir(m_dir.path()).mkpath(QStringLiteral("log"));
    Module1::BinPath = path();
}

QString BaseFolder::path() const
{
    return m_dir.path() + u'/';
}

void BaseFolder::writeBytes(const QString &relative, const QByteArray &bytes) const
{
    QFile file(filePath(relative));
    // Opening a file does not create its parent folders, so they are made first.
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray BaseFolder::readBytes(const QString &relative) const
{
    QFile file(filePath(relative));
    // A file that cannot be opened reads as empty, just as an empty file does; exists() tells a
    // missing one apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool BaseFolder::exists(const QString &relative) const
{
    return QFileInfo::exists(filePath(relative));
}

void BaseFolder::storeJob(const QString &name, const QByteArray &conf, const QByteArray &files,
                          const QByteArray &exclude) const
{
    const std::array<std::pair<const char *, const QByteArray &>, 3> contents { {
        { ".conf", conf },
        { ".files", files },
        { ".exclude", exclude },
    } };
    for (const auto &[suffix, bytes] : contents) {
        // The test is isNull() and not isEmpty(): the default QByteArray("") is empty but not
        // null, so its file is still created.
        if (!bytes.isNull())
            writeBytes(u"conf/"_s + name + QLatin1StringView(suffix), bytes);
    }
}

void BaseFolder::installProgram(const QString &relative, const QString &sourceOrScript,
                                bool isScript) const
{
    const QString target = filePath(relative);
    // QFile::copy() refuses to overwrite, so an earlier program of this name has to go first.
    QFile::remove(target);
    if (isScript)
        writeBytes(relative, sourceOrScript.toUtf8());
    else
        QFile::copy(sourceOrScript, target);
    // The owner's rights are added to those the file already has, since a newly written script is
    // not executable.
    QFile::setPermissions(target,
                          QFile::permissions(target) | QFileDevice::ExeOwner
                              | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
