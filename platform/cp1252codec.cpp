#include "platform/cp1252codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr auto codePage = "windows-1252";
}

std::optional<QByteArray> Cp1252Codec::encode(const QString &text)
{
    QStringEncoder encoder(codePage);
    QByteArray bytes = encoder.encode(text);
    // The converter flags most unmappable characters; the round trip also catches any that it
    // maps silently to a look-alike.
    if (encoder.hasError() || decode(bytes) != text)
        return std::nullopt;
    return bytes;
}

QString Cp1252Codec::decode(const QByteArray &bytes)
{
    QStringDecoder decoder(codePage);
    return decoder.decode(bytes);
}
