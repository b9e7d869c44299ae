#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The steps of a save that changes several files of one folder together: the renames that put
// its staged files in place, then the removals of the files it replaces under another name. The
// plan is put on the disk whole, as the file ".vesk~save" of the folder, after the staged files
// and before the first step, and removed after the last step, so that a save cut short at any
// moment is carried to its end at the next start. Every step can be taken again with the same
// outcome: a rename whose source is gone, or a removal whose file is gone, was taken already.
//
// The file is UTF-8 text, one step a line, each line ended by a line feed: "VESK-SAVE 1", then
// "RENAME <from> <to>" or "REMOVE <name>" lines, then "END". Names are relative to the folder
// and percent-encoded, so that a job name with blanks or line ends stays one field.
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
    // read is dropped. False when a step failed: the plan stays, and stillNeeded receives the
    // files it needs (the sources of its renames).
    static bool finishPending(const QString &folder, QStringList *stillNeeded = nullptr);

private:
    struct Step
    {
        QString from;
        QString to; // empty for a removal
    };

    static std::optional<SaveJournal> read(const QString &folder);
    QByteArray text() const;
    bool syncFolders() const;

    QString m_folder;
    QList<Step> m_steps;
};
