#include "engine/settingsfile.h"

#include "engine/jobformat.h"
#include "platform/cp1252codec.h"
#include "platform/stagedfile.h"
#include "platform/textfile.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

struct Line
{
    SettingsFile::Field field;
    const char *key;
    // Refers into the Values given to lines(), so a Line must not outlive them.
    const QString &value;
};

std::array<Line, 3> lines(const SettingsFile::Values &values)
{
    return { { { SettingsFile::Field::Password, SettingsFile::passwordKey, values.password },
               { SettingsFile::Field::Address, SettingsFile::addressKey, values.address },
               { SettingsFile::Field::User, SettingsFile::userKey, values.user } } };
}

QList<SettingsFile::Field> unstorableFields(const SettingsFile::Values &values)
{
    QList<SettingsFile::Field> fields;
    for (const Line &line : lines(values)) {
        if (!JobFormat::storable(line.value))
            fields.append(line.field);
    }
    return fields;
}

} // namespace

QString SettingsFile::path()
{
    return JobFormat::confFolder() + QString::fromLatin1(fileName);
}

SettingsFile::Result SettingsFile::save(const Values &values)
{
    const QList<Field> unstorable = unstorableFields(values);
    if (!unstorable.isEmpty())
        return { Status::Unstorable, unstorable, {} };
    QStringList text;
    for (const Line &line : lines(values))
        text.append(QString::fromLatin1(line.key) + line.value);
    // Every value is storable, so the whole text is.
    const QByteArray bytes = *Cp1252Codec::encode(TextFile::joinLines(text));

    StagedFile file(path(), StagedFile::ownerOnly);
    if (!file.write(bytes) || !file.commit())
        return { Status::WriteFailed, {}, file.errorString() };
    return {};
}
