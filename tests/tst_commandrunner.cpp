/*
 * Runs short shell commands through CommandRunner::run and compares the returned exit status and
 * output with fixed values. The tests share no state, and each builds its own command, so they can
 * run in any order or alone.
 */
#include "platform/commandrunner.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Running child programs: arguments, working folder, environment, output and exit status.
class TestCommandRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exitStatus_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("status");
        QTest::newRow("success") << u"exit 0"_s << 0;
        QTest::newRow("failure") << u"exit 23"_s << 23;
        // The shell kills itself with signal 9 and so has no exit code; the runner must report the
        // signal number added to its base.
        QTest::newRow("killed by a signal") << u"kill -9 $$"_s << CommandRunner::signalBase + 9;
    }

    void exitStatus()
    {
        QFETCH(QString, script);
        QFETCH(int, status);
        QCOMPARE(CommandRunner::run({ u"sh"_s, { u"-c"_s, script }, {}, {} }).exitStatus, status);
    }

    void missingProgram()
    {
        const CommandResult result = CommandRunner::run({ u"./no-such-program"_s, {}, {}, {} });
        QCOMPARE(result.exitStatus, CommandRunner::notStarted);
        QVERIFY(result.output.isEmpty());
    }

    void argumentsStayWhole()
    {
        // printf repeats its format for each argument, so each comes back in brackets on its own
        // line. Splitting "a b" would add a line, dropping the empty argument would lose "[]", and
        // a shell in between would expand $HOME.
        const QStringList arguments { u"a b"_s, u"\"q\";$HOME"_s, u"`x`"_s, QString(), u"è"_s };
        const CommandResult result
            = CommandRunner::run({ u"printf"_s, QStringList { u"[%s]\\n"_s } + arguments, {}, {} });
        QCOMPARE(result.output, u"[a b]\n[\"q\";$HOME]\n[`x`]\n[]\n[è]\n"_s);
    }

    void workingFolderAndEnvironment()
    {
        QTemporaryDir dir;
        const CommandResult result = CommandRunner::run(
            { u"sh"_s,
              { u"-c"_s, u"pwd; printf '%s\\n' \"$VESK_ADDED\"; echo oops >&2"_s },
              dir.path(),
              { { u"VESK_ADDED"_s, u"x y"_s } } });
        // "oops" went to the error output, which stays out of the result unless merging is asked
        // for.
        QCOMPARE(result.output, dir.path() + u"\nx y\n"_s);
        // The added variable reaches the child but must not leak into the test's own environment.
        QVERIFY(qEnvironmentVariableIsEmpty("VESK_ADDED"));
    }

    void mergedErrorOutput()
    {
        Command command { u"sh"_s, { u"-c"_s, u"echo out; echo err >&2; echo more"_s }, {}, {} };
        command.mergeErrorOutput = true;
        // The order matters: "err" between the other two shows that both outputs were read as one
        // stream.
        QCOMPARE(CommandRunner::run(command).output, u"out\nerr\nmore\n"_s);
    }
};

QTEST_GUILESS_MAIN(TestCommandRunner)
#include "tst_commandrunner.moc"
