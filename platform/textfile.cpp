/*
 * Reads a whole file, decodes it and splits it into lines; joinLines() builds the text for the
 * opposite direction.
 */
#include "platform/textfile.h"

#include "platform/cp1252codec.h"

#include <QFile>
#include <QFileInfo>

std::optional<QStringList> TextFile::readLines(const QString &path)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return splitLines(Cp1252Codec::decode(file.readAll()));
}

QStringList TextFile::splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // The line feed of a pair is skipped, so "a\r\nb" gives two lines and not an empty one
        // between them.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // Only text after the last line end is added here: "a\r" gives one line, "a\r\r" gives "a" and
    // an empty line.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString TextFile::joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + u'\r';
    return text;
}
