/*
 * Checks the start values of the static settings in Module1 and its path functions, which need no
 * window. The path tests feed tables of inputs to the functions, and the last test compares the
 * result for the running test program with what Qt reports.
 */
#include "engine/module1.h"

#include <QCoreApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// The agent settings before anything has run, and the two path routines.
class TestModule1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initialSettings()
    {
        QCOMPARE(Module1::Username, u"utente"_s);
        QVERIFY(Module1::Password.isEmpty());
        QCOMPARE(Module1::IndirizzoIP, QString::fromLatin1(Module1::initialApplianceAddress));
        QVERIFY(Module1::BinPath.isEmpty());
        QVERIFY(Module1::ConfigFile.isEmpty());
    }

    void strMac2Unix_data()
    {
        QTest::addColumn<QString>("colonPath");
        QTest::addColumn<QString>("posixPath");
        // The prefix is added even to an empty path.
        QTest::newRow("empty") << QString() << u"/Volumes/"_s;
        QTest::newRow("folder") << u"HD:Apps:Tool:"_s << u"/Volumes/HD/Apps/Tool/"_s;
        QTest::newRow("file") << u"HD:Apps:Tool"_s << u"/Volumes/HD/Apps/Tool"_s;
        // A slash inside a colon path is copied as it is, so "Città/Vecchia" reads as two folders
        // in the result.
        QTest::newRow("blanks, accents and a slash stay")
            << u"Mac HD:Città/Vecchia:Foto è:"_s << u"/Volumes/Mac HD/Città/Vecchia/Foto è/"_s;
    }

    void strMac2Unix()
    {
        QFETCH(QString, colonPath);
        QFETCH(QString, posixPath);
        QCOMPARE(Module1::StrMac2Unix(colonPath), posixPath);
    }

    void folderOfExecutable_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << u"/Volumes/HD/Apps/Tool"_s << u"Tool"_s << u"/Volumes/HD/Apps/"_s;
        // Only the name at the end may go: removing every "Tool" would leave "/Volumes/HD//".
        QTest::newRow("folder of the same name stays")
            << u"/Volumes/HD/Tool/Tool"_s << u"Tool"_s << u"/Volumes/HD/Tool/"_s;
        // Removing every occurrence would turn this folder into "/opt/XXX/".
        QTest::newRow("name inside a folder name")
            << u"/opt/ToolXXX/Tool"_s << u"Tool"_s << u"/opt/ToolXXX/"_s;
    }

    void folderOfExecutable()
    {
        QFETCH(QString, executable);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QCOMPARE(Module1::folderOfExecutable(executable, name), folder);
    }

    void currentPathIsTheExecutablesFolder()
    {
        const QString base = Module1::CurrentPath();
        QVERIFY(base.startsWith(u'/'));
        QVERIFY(base.endsWith(u'/'));
        // The folder keeps its final slash, so a name can be appended directly. This also ties the
        // test to an executable called tst_module1.
        QCOMPARE(base + u"tst_module1"_s, QCoreApplication::applicationFilePath());
    }
};

QTEST_GUILESS_MAIN(TestModule1)
#include "tst_module1.moc"
