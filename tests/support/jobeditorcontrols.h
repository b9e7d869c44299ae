#pragma once

#include "engine/module1.h"
#include "windows/frmbackupjob.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QTabWidget>

// The job editor's controls as a test reaches them: by the names the agent's design gives them.
struct JobEditorControls
{
    static FrmBackupJob &editor() { return FrmBackupJob::instance(); }

    template<typename T> static T *control(const char *name)
    {
        return editor().findChild<T *>(QString::fromLatin1(name));
    }

    static QListWidget *list(const QString &name)
    {
        return editor().findChild<QListWidget *>(name);
    }

    static QStringList rows(const QString &name)
    {
        QStringList texts;
        for (int row = 0; row < list(name)->count(); ++row)
            texts.append(list(name)->item(row)->text());
        return texts;
    }

    // No editor, the last one gone for good; the next one opens as a new job.
    static void discardEditor()
    {
        if (FrmBackupJob::exists())
            editor().Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Module1::ConfigFile.clear();
    }

    static void showPage(int page)
    {
        control<QTabWidget>("TabPanel1")->setCurrentIndex(page);
        QCoreApplication::processEvents();
    }
};
