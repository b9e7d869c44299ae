#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The steps of a job save, which changes a job's three files in "conf/" together: the renames
// that put its staged files in place, then the removals of the files of the name it replaces.
// The plan is put on the disk whole, as the file ".vesk~save" of the folder, after the staged
// files and before the first step, and removed after the last step, so that a save cut short at
// any moment is carried to its end at the next start. Every step can be taken again with the
// same outcome: a rename whose source is gone and whose target is there, or a removal whose
// file is gone, was taken already. A rename whose source and target are both gone stops the
// plan there, before any removal, so the old job stays.
//
// The file is UTF-8 text, one step a line, each line ended by a line feed: "VESK-SAVE 1", then
// "RENAME <from> <to>" or "REMOVE <name>" lines, then "END". Names are file names of the folder
// and percent-encoded, so that a job name with blanks or line ends stays one field. A plan is
// read only when it has the shape that a save writes: the renames of the staged files of one
// job's three files to them (and, for a file already in place, a round trip through a staged
// name of its own that respells it), then the removals of files of one other job. A plan that
// names any other file, the settings file included, is dropped whole, and nothing it names is
// touched.
class SaveJournal
{
public:
    static constexpr auto fileName = ".vesk~save";

    // folder ends in "/".
    explicit SaveJournal(QString folder);

    void addRename(const QString &from, const QString &to);
    void addRemoval(const QString &name);

    // Puts the plan on the disk after the files it names. True once the plan is in place: from
    // then on the save is carried to its end, now or at the next start.
    bool write();
    // Takes the steps in order and stops at the first that fails, leaving the plan for the next
    // try; after the last step the folder is synced and the plan removed.
    bool carryOut();

    // Carries out the plan that an earlier save left in folder, if any; a plan that cannot be
    // read, or that has not the shape of a save's, is dropped. False when a step failed: the plan
    // stays, and stillNeeded receives the files it needs (the sources of its renames).
    static bool finishPending(const QString &folder, QStringList *stillNeeded = nullptr);

private:
    struct Step
    {
        QString from;
        QString to; // empty for a removal
    };

    static std::optional<SaveJournal> read(const QString &folder);
    bool hasSaveShape() const;
    QByteArray text() const;

    QString m_folder;
    QList<Step> m_steps;
};
