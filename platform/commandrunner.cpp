#include "platform/commandrunner.h"

#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>

CommandResult CommandRunner::run(const Command &command)
{
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    if (!command.workingFolder.isEmpty())
        process.setWorkingDirectory(command.workingFolder);
    if (!command.addedEnvironment.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (auto it = command.addedEnvironment.cbegin(); it != command.addedEnvironment.cend();
             ++it)
            environment.insert(it.key(), it.value());
        process.setProcessEnvironment(environment);
    }
    process.setProcessChannelMode(command.mergeErrorOutput ? QProcess::MergedChannels
                                                           : QProcess::SeparateChannels);
    // A child that reads its input gets end of file at once instead of waiting for text that never
    // comes.
    process.setStandardInputFile(QProcess::nullDevice());

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that fails to start never emits finished(), so this error has to end the loop.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    process.start();
    // The failure may be reported within start() already; a quit() before exec() has no effect, so
    // the loop is entered only for a live process.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    CommandResult result;
    if (process.error() == QProcess::FailedToStart) {
        result.exitStatus = notStarted;
        return result;
    }
    // A child ended by signal 9 gives 128 + 9 = 137.
    result.exitStatus = process.exitStatus() == QProcess::CrashExit
        ? signalBase + process.exitCode()
        : process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return result;
}
