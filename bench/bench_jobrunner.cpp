#include "engine/jobrunner.h"
#include "engine/module1.h"
#include "engine/windowaccess.h"
#include "platform/commandrunner.h"
#include "platform/platform.h"
#include "tests/support/basefolder.h"
#include "tests/support/loopbackaddress.h"
#include "tests/support/recordingconsole.h"
#include "tests/support/recordingmessagebox.h"
#include "tests/support/testappliance.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

// Times DojoB against the stand-in appliance next to the two rsync commands it runs, run alone
// with the same arguments, working folder and environment, on a tree of many small files: a
// first run into an empty module and an unchanged second run. What DojoB adds on top of rsync is
// its fixed pause before the log notice, hostname, the two curl notices and reading the job.

namespace {

const QString benchAddress = LoopbackAddress::pickFree();
const QString job = u"Bench"_s;

// Times in milliseconds for one of the two ways, one entry per repetition: first holds the runs
// into the emptied folder, second the reruns straight after them.
struct Figures
{
    QList<qint64> first;
    QList<qint64> second;
};

// Takes a copy, so sorting leaves the caller's list in order. The list must not be empty. With an
// even count the upper middle value is taken: 10, 20, 30, 40 gives index 2, so 30.
qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

qint64 timed(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.elapsed();
}

// Returns the folders with a trailing slash, ready to be used as rsync sources. The number
// appended to the 200 bytes makes contents differ within a folder: file7.txt has 201 bytes,
// file12.txt 202. A file that cannot be opened is skipped here and shows up later as a too small
// count.
QStringList makeTree(const QString &root, int folders, int filesPerFolder)
{
    QStringList sources;
    const QByteArray content(200, 'x');
    for (int f = 0; f < folders; ++f) {
        const QString folder = root + u"/folder"_s + QString::number(f);
        QDir().mkpath(folder);
        for (int n = 0; n < filesPerFolder; ++n) {
            QFile file(folder + u"/file"_s + QString::number(n) + u".txt"_s);
            if (file.open(QIODevice::WriteOnly))
                file.write(content + QByteArray::number(n));
        }
        sources.append(folder + u'/');
    }
    return sources;
}

int countFiles(const QString &folder)
{
    int count = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();
         it.next())
        ++count;
    return count;
}

// Needs non-empty lists. Times of 100, 120, 110 alone and 1300, 1250, 1280 through DojoB print
// 110, 1280, the difference 1170, and the ranges 100..120 / 1250..1300.
void printRow(const char *name, const QList<qint64> &alone, const QList<qint64> &agent)
{
    std::printf("%-16s %12lld %12lld %12lld   %lld..%lld / %lld..%lld\n", name,
                static_cast<long long>(median(alone)), static_cast<long long>(median(agent)),
                static_cast<long long>(median(agent) - median(alone)),
                static_cast<long long>(*std::min_element(alone.begin(), alone.end())),
                static_cast<long long>(*std::max_element(alone.begin(), alone.end())),
                static_cast<long long>(*std::min_element(agent.begin(), agent.end())),
                static_cast<long long>(*std::max_element(agent.begin(), agent.end())));
}

} // namespace

int main(int argc, char **argv)
{
    Module1::IndirizzoIP = benchAddress;
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("VESK_SOURCE_DIR"))
        qputenv("VESK_SOURCE_DIR", VESK_SOURCE_DIR);
    const QStringList args = app.arguments();
    const int repetitions = args.size() > 1 ? args.at(1).toInt() : 5;
    const int folders = args.size() > 2 ? args.at(2).toInt() : 100;
    const int filesPerFolder = args.size() > 3 ? args.at(3).toInt() : 50;
    if (repetitions < 1 || folders < 1 || filesPerFolder < 1) {
        std::fprintf(stderr, "usage: bench_jobrunner [repetitions [folders [files per folder]]]\n");
        return 2;
    }

    RecordingConsole console;
    WindowAccess::setConsole([&]() -> ConsoleView & { return console; });
    RecordingMessageBox messages;
    Platform::setMessageBox(&messages);
    TestAppliance appliance(benchAddress);
    if (!appliance.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(appliance.errorString()));
        return 1;
    }

    BaseFolder base;
    base.installProgram(u"rsync"_s, u"/usr/bin/rsync"_s, false);
    Module1::Username = u"vesk"_s;
    Module1::Password = u"vesk"_s;
    QTemporaryDir tree;
    const QStringList sources = makeTree(tree.path(), folders, filesPerFolder);
    QByteArray fileList;
    for (const QString &source : sources)
        fileList += source.toUtf8() + '\r';
    base.writeBytes(u"conf/"_s + job + u".files"_s, fileList);
    base.writeBytes(u"conf/"_s + job + u".exclude"_s, QByteArray());
    base.writeBytes(u"conf/"_s + job + u".conf"_s, "ORARI=21:30\rTWOWA\rEMAIL=bench@example.it\r");

    const QString host
        = JobRunner::shortHostName(CommandRunner::run({ u"hostname"_s, {}, {}, {} }).output);
    const QString destination = Module1::Username + u'@' + benchAddress + u"::agent/"_s + host;
    const QString hostFolder = appliance.moduleFolder() + u'/' + host;
    QStringList backupArguments {
        u"-z"_s, u"-p"_s, u"-g"_s, u"--stats"_s, u"--log-file=./log/"_s + job + u".doc"_s,
        u"-R"_s, u"-r"_s, u"-t"_s, u"-p"_s,      u"--exclude-from=./conf/"_s + job + u".exclude"_s
    };
    backupArguments += sources;
    backupArguments << destination << u"--delete"_s;
    const QStringList bounds {
        u"--contimeout="_s + QString::number(JobRunner::defaultConnectTimeoutSeconds),
        u"--timeout="_s + QString::number(JobRunner::defaultIoTimeoutSeconds)
    };
    backupArguments += bounds;
    const QMap<QString, QString> environment { { u"RSYNC_PASSWORD"_s, Module1::Password } };
    const Command backup { u"./rsync"_s, backupArguments, Module1::BinPath, environment };
    Command upload { u"./rsync"_s,
                     QStringList { u"./log/"_s + job + u".doc"_s, destination } + bounds,
                     Module1::BinPath, environment };
    upload.mergeErrorOutput = true;

    bool failed = false;
    const auto agentRun = [&] {
        Module1::DojoB(job);
        failed = failed || !console.txtLogText().isEmpty();
    };
    const auto aloneRun = [&] {
        failed = failed || CommandRunner::run(backup).exitStatus != 0;
        CommandRunner::run(upload);
    };

    std::printf("%d files in %d folders, %d repetitions, appliance on %s\n",
                folders * filesPerFolder, folders, repetitions, qPrintable(benchAddress));
    Figures alone;
    Figures agent;
    int copied = 0;
    for (int r = 0; r < repetitions; ++r) {
        for (const bool viaAgent : { r % 2 == 0, r % 2 != 0 }) {
            // An empty computer folder, as mkpc.php leaves it for a first backup.
            QDir(hostFolder).removeRecursively();
            QDir().mkpath(hostFolder);
            Figures &figures = viaAgent ? agent : alone;
            figures.first.append(timed(viaAgent ? std::function<void()>(agentRun) : aloneRun));
            copied = countFiles(hostFolder);
            figures.second.append(timed(viaAgent ? std::function<void()>(agentRun) : aloneRun));
            console.WwW().waitForLoad(10000);
        }
    }
    if (failed || copied < folders * filesPerFolder) {
        std::fprintf(stderr, "a backup failed (%d files on the appliance): %s\n", copied,
                     qPrintable(console.txtLogText()));
        return 1;
    }

    std::printf(
        "\nmedian ms         rsync alone        DojoB   difference   range alone / DojoB\n");
    printRow("first run", alone.first, agent.first);
    printRow("unchanged rerun", alone.second, agent.second);
    std::printf("\nDojoB's fixed pause before the log notice: %d ms\n",
                JobRunner::pauseBeforeLogNoticeMs);
    return 0;
}
