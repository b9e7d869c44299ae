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
    // Puts an executable script, or a copy of a program, at relative (e.g. "rsync").
    void installProgram(const QString &relative, const QString &sourceOrScript,
                        bool isScript) const;

private:
    QTemporaryDir m_dir;
};
