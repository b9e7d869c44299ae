#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// One program to run: the program and its arguments apart, never a shell line.
struct Command
{
    QString program;
    QStringList arguments;
    QString workingFolder;
    // Added to the agent's own environment for this child only.
    QMap<QString, QString> addedEnvironment;
    // Whether the error stream joins the output, in the order the program wrote them.
    bool mergeErrorOutput = false;
};

struct CommandResult
{
    int exitStatus = 0;
    QString output;
};

// Runs a program to its end. While it runs the agent's windows keep painting and its timers keep
// firing, but no user input is taken; input that arrives meanwhile waits for the end.
class CommandRunner
{
public:
    // Exit status of a program that could not be started, as a shell reports "not found".
    static constexpr int notStarted = 127;
    // A program ended by a signal reports 128 + the signal's number, as a shell does.
    static constexpr int signalBase = 128;

    static CommandResult run(const Command &command);
};
