#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The agent's text files are Windows-1252. Encoding refuses a text that the code page cannot
// hold: a substitute byte would name another folder or store another password.
class Cp1252Codec
{
public:
    static std::optional<QByteArray> encode(const QString &text);
    static QString decode(const QByteArray &bytes);
    static bool canEncode(const QString &text) { return encode(text).has_value(); }
};
