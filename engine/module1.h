#pragma once

#include <QString>

class ScheduleTable;

// The values that every part of the agent shares, and the routines that work on them.
namespace Module1 {

// Agent settings.
extern QString IndirizzoIP; // address of the Vesk appliance
extern QString Username; // rsync user; "utente" marks an agent not configured yet
extern QString Password; // rsync password; handed to rsync through its environment only
extern QString BinPath; // the base folder, an absolute path ending in "/"
extern QString ConfigFile; // the job handed to the job editor; empty for a new job
extern QString Versione; // version shown in the console's title

// The job due at each weekday and minute; the job list's rebuild fills it, the timer reads it.
extern ScheduleTable ArConfigs;

// The appliance address an agent has before it is configured.
inline constexpr auto initialApplianceAddress = "192.168.1.250";
inline constexpr auto unconfiguredUsername = "utente";

// A colon-separated path that begins with the volume name, as "/Volumes/" + the path with
// every ":" turned into "/".
QString StrMac2Unix(const QString &path);

// The folder of the executable file at executablePath, named executableName: the name is cut
// off the end of the path only, so a folder higher up with the same name stays.
QString folderOfExecutable(const QString &executablePath, const QString &executableName);

// The base folder: the folder that holds the agent's executable, ending in "/".
QString CurrentPath();

// Reads the settings file at start-up and decides which window the user sees first.
QString LeggiINI();

// Runs one backup job from end to end.
QString DojoB(const QString &job);

} // namespace Module1
