#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A base folder of the agent's in a temporary folder, with "conf/" and "log/", set as BinPath.
class BaseFolder
{
public:
    BaseFolder();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const; // ends in "/"
    QString filePath(const QString &relative) const { return path() + relative; }

    void writeBytes(const QString &relative, const QByteArray &bytes) const;
    QByteArray readBytes(const QString &relative) const;
    bool exists(const QString &relative) const;
    // Stores a job's three files in "conf/" as they are given; a null QByteArray leaves that
    // file out, an empty one makes it empty.
    void storeJob(const QString &name, const QByteArray &conf,
                  const QByteArray &files = QByteArray(""),
                  const QByteArray &exclude = QByteArray("")) const;
    // Puts an executable script, or a copy of a program, at relative (e.g. "rsync").
    void installProgram(const QString &relative, const QString &sourceOrScript,
                        bool isScript) const;

private:
    QTemporaryDir m_dir;
};
