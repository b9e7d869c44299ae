#pragma once

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

// Every file under a folder, hidden ones included, by its path relative to the folder, with its
// bytes: two snapshots compare equal when no file was added, removed or changed.
using FolderSnapshot = QMap<QString, QByteArray>;

inline FolderSnapshot snapshotOf(const QString &folder)
{
    FolderSnapshot files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        files.insert(it.filePath().mid(folder.size() + (folder.endsWith(u'/') ? 0 : 1)),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
    }
    return files;
}
