#include "platform/cp1252codec.h"
#include "platform/textfile.h"
#include "tests/support/basefolder.h"

#include <QTest>

using namespace Qt::StringLiterals;

// How the agent's Windows-1252 text files are split into lines and encoded.
class TestTextFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("carriage returns") << QByteArray("a\rb\r") << QStringList { "a", "b" };
        QTest::newRow("last line without end") << QByteArray("a\rb") << QStringList { "a", "b" };
        QTest::newRow("empty lines stay") << QByteArray("\ra\r\r") << QStringList { "", "a", "" };
        QTest::newRow("line feeds") << QByteArray("a\nb\n") << QStringList { "a", "b" };
        QTest::newRow("CR LF is one end") << QByteArray("a\r\nb\r\n") << QStringList { "a", "b" };
        // Only a carriage return followed by a line feed pairs up. In this order the line feed
        // ends "a" and the carriage return ends an empty line, so three lines come out.
        QTest::newRow("LF CR is two") << QByteArray("a\n\rb") << QStringList { "a", "", "b" };
        QTest::newRow("E8 is è") << QByteArray("caff\xE8\r") << QStringList { u"caffè"_s };
        // Windows-1252 assigns no character to these five bytes; each is expected back as the
        // control character of the same value.
        QTest::newRow("bytes without a character")
            << QByteArray("\x81\x8D\x8F\x90\x9D\r")
            << QStringList { u"\u0081\u008D\u008F\u0090\u009D"_s };
        // The length is given because the constructor would otherwise stop at the NUL byte and
        // leave just "a".
        QTest::newRow("NUL bytes") << QByteArray("a\0b\r", 4) << QStringList { u"a\0b"_s };
    }

    void readLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        BaseFolder base;
        base.writeBytes(u"conf/x"_s, bytes);
        QCOMPARE(TextFile::readLines(base.filePath(u"conf/x"_s)), lines);
    }

    void unreadableGivesNothing()
    {
        BaseFolder base;
        // No value at all is expected here, which differs from the empty list that an empty file
        // gives.
        QVERIFY(!TextFile::readLines(base.filePath(u"conf/missing"_s)));
        QVERIFY(!TextFile::readLines(base.filePath(u"conf"_s)));
    }

    void encode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("storable");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << u"PASSW\r"_s << true << QByteArray("PASSW\r");
        QTest::newRow("è à €") << u"èà€"_s << true << QByteArray("\xE8\xE0\x80");
        QTest::newRow("ę") << u"Gdańsk ę"_s << false << QByteArray();
        QTest::newRow("中") << u"中"_s << false << QByteArray();
        QTest::newRow("emoji") << u"a😀"_s << false << QByteArray();
    }

    void encode()
    {
        QFETCH(QString, text);
        QFETCH(bool, storable);
        QFETCH(QByteArray, bytes);
        const auto encoded = Cp1252Codec::encode(text);
        // A failed comparison leaves the slot, so the dereference below is reached only when there
        // is a value.
        QCOMPARE(encoded.has_value(), storable);
        if (storable)
            QCOMPARE(*encoded, bytes);
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
