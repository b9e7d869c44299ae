#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Line-oriented access to the agent's Windows-1252 text files. The agent ends every line with a
// carriage return; a line feed, alone or after a carriage return, ends a line as well, so that a
// file edited by hand elsewhere still reads line by line.
class TextFile
{
public:
    // The file's lines without their line ends; nothing when the file cannot be opened for
    // reading (missing, a folder, unreadable). A final line end starts no further line.
    static std::optional<QStringList> readLines(const QString &path);

    // The lines of a text, as readLines() splits a file.
    static QStringList splitLines(const QString &text);

    // The text of lines as the agent writes them: each line followed by a carriage return.
    static QString joinLines(const QStringList &lines);
};
