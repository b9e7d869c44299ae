// savestep BASE KIND: performs one save in the base folder BASE (ending in "/") and exits with
// 0 once it has reported success. KIND is one of the saves of tests/support/savecases.h. The
// interrupted-save test runs it under strace, which kills it at a chosen system call.
#include "engine/jobfiles.h"
#include "engine/module1.h"
#include "engine/settingsfile.h"
#include "tests/support/savecases.h"

#include <QByteArray>
#include <QFile>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    Module1::BinPath = QFile::decodeName(argv[1]);
    const QByteArray kind = argv[2];
    if (kind == SaveCases::settings)
        return SettingsFile::save(SaveCases::savedSettings).status == SettingsFile::Status::Saved
            ? 0
            : 1;
    const QString name = kind == SaveCases::newName ? SaveCases::renamedTo : SaveCases::storedName;
    if (kind != SaveCases::sameName && kind != SaveCases::newName)
        return 2;
    return Module1::SaveJobFiles(SaveCases::storedName, SaveCases::savedJob(name))
            == JobFiles::SaveResult::Saved
        ? 0
        : 1;
}
