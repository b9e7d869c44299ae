#include "engine/consoleview.h"
#include "engine/jobformat.h"
#include "engine/module1.h"
#include "engine/saverecovery.h"
#include "engine/settingsfile.h"
#include "engine/settingsview.h"
#include "engine/windowaccess.h"
#include "platform/commandrunner.h"
#include "platform/folderlisting.h"
#include "platform/messagebox.h"
#include "platform/platform.h"
#include "platform/textfile.h"

using namespace Qt::StringLiterals;

namespace {

// Keys, the file name and the user name are compared exactly: the writer writes them so.
void readLine(const QString &line)
{
    // The settings file's values follow their keys directly.
    const QStringView key = JobFormat::keyOf(line);
    const QString value = line.mid(JobFormat::keyLength, JobFormat::maximumValueLength);
    SettingsView &settingsWindow = WindowAccess::FrmPref();
    if (key == QLatin1StringView(SettingsFile::passwordKey)) {
        Module1::Password = value;
        settingsWindow.setTxtPasswordText(Module1::Password);
    } else if (key == QLatin1StringView(SettingsFile::addressKey)) {
        Module1::IndirizzoIP = value;
        settingsWindow.setTxtIPText(Module1::IndirizzoIP);
    } else if (key == QLatin1StringView(SettingsFile::userKey)) {
        Module1::Username = value;
        settingsWindow.setTxtUserText(Module1::Username);
    }
    // Meant so: hidden again after every line read, not once after the whole file.
    settingsWindow.hide();
}

} // namespace

namespace Module1 {

QString LeggiINI()
{
    const QString confFolder = JobFormat::confFolder();
    CommandRunner::run({ u"mkdir"_s, { u"-p"_s, confFolder }, {}, {} });
    // A save cut short by a crash is finished or dropped before its files are read.
    SaveRecovery::run(confFolder);

    for (const QString &entry : FolderListing::entries(confFolder)) {
        if (entry != QLatin1StringView(SettingsFile::fileName))
            continue;
        // A settings file that cannot be opened (a folder of that name, say) is passed over.
        const std::optional<QStringList> lines = TextFile::readLines(confFolder + entry);
        if (!lines)
            continue;
        for (const QString &line : *lines)
            readLine(line);
    }

    if (Username == QLatin1StringView(unconfiguredUsername)) {
        Platform::messageBox().show(u"Valori richiesti\r"
                                    u"Impostare i parametri dell'appliance Vesk\r"
                                    u"Inidirizo IP Alliance\r"_s);
        WindowAccess::FrmPref().show();
    } else {
        WindowAccess::FrmMain().hide();
    }
    return {};
}

} // namespace Module1
