#pragma once

#include <QList>
#include <QString>

// The settings file "conf/cf.pem" of the base folder: three Windows-1252 lines, each a
// five-letter key followed directly by its value and ended by a carriage return, in this order:
// "PASSW" + password, "INDIR" + appliance address, "USERN" + user name. The password stands in
// it in plain text, so the file is readable by its owner only, from the moment it exists.
class SettingsFile
{
public:
    static constexpr auto fileName = "cf.pem";
    static constexpr auto passwordKey = "PASSW";
    static constexpr auto addressKey = "INDIR";
    static constexpr auto userKey = "USERN";

    enum class Field { Password, Address, User };

    struct Values
    {
        QString password;
        QString address;
        QString user;
    };

    enum class Status {
        Saved,
        // A value holds a character that Windows-1252 cannot store, or a line end: nothing was
        // written.
        Unstorable,
        // The file could not be written; an earlier file is left as it was. (Rarely: it was
        // replaced, but could not be put on the disk for certain.)
        WriteFailed,
    };

    struct Result
    {
        Status status = Status::Saved;
        QList<Field> unstorable; // with Unstorable: the fields at fault, in file order
        QString error; // with WriteFailed: the system's reason; it never holds a value
    };

    // BinPath + "conf/cf.pem".
    static QString path();

    // Replaces the file whole with the values. "conf/" must exist.
    static Result save(const Values &values);
};
