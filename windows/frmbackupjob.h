#pragma once

#include "engine/jobfiles.h"
#include "engine/jobformat.h"

#include <QPointer>
#include <QWidget>
#include <array>

class FolderList;
class MenuBar1;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTabWidget;

// The job editor: the name, e-mail address, folders to back up and to leave out, time, weekdays
// and options of one backup job. There is at most one editor. It is created hidden and loads the
// job that ConfigFile names at that moment; hiding keeps its form, closing discards it, and the
// next instance() builds a fresh one.
class FrmBackupJob : public QWidget
{
    Q_OBJECT

public:
    static constexpr int contentWidth = 449;
    static constexpr int contentHeight = 335;

    // The editor; when there is none, it is created, hidden, with ConfigFile's job loaded.
    static FrmBackupJob &instance();
    static bool exists();

    ~FrmBackupJob() override;

    // Makes the editor visible and the active window.
    void Show();
    // Discards the editor with its form at once, without asking and without saving.
    void Close();

    // The area below the menu bar that holds the controls; their positions are given in it.
    QWidget *contentArea() const { return m_content; }

    void CmdSave_Action();
    void CmdDelete_Action();
    void CmdExec_Action();
    void ListBox3_DoubleClick();
    void ListBox3_DropObject(const QString &folder);
    void ListBox3_Open();
    void ListExclude_DoubleClick();
    void ListExclude_DropObject(const QString &folder);
    void ListExclude_Open();
    void CmdHide_Action();
    void Event_Open();

protected:
    // The title bar's close button closes the editor as Close() does.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FrmBackupJob();
    void Layout();
    void CreateControls();
    void placePageControls();
    // The fill of the check box of an option.
    template<bool BackupJob::*field> static void optionBox(FrmBackupJob &window, QObject *box);
    void detachMenuBar();

    // Puts a job as JobFormat::load gives it into the form.
    void showJob(const BackupJob &job);
    static void selectRow(QComboBox *list, const QString &text);
    static void removeSelectedRows(QListWidget *list);
    static QStringList rows(const QListWidget *list);

    BackupJob formJob() const;
    static QString refusalMessage(JobFormat::NameProblem problem);
    static QString unstorableMessage(const BackupJob &job);
    static QString saveFailureMessage(JobFiles::SaveResult result);

    QPointer<MenuBar1> m_menuBar;
    QWidget *m_content = nullptr;
    QTabWidget *m_tabPanel = nullptr;
    QLineEdit *m_txtConfig = nullptr;
    QLineEdit *m_txtEmail = nullptr;
    QComboBox *m_cmbH = nullptr;
    QComboBox *m_cmbM = nullptr;
    FolderList *m_listBox3 = nullptr; // ListBox3: the list of the folders to back up
    FolderList *m_listExclude = nullptr;
    // The check box of each option, in the order of JobFormat::flags.
    std::array<QCheckBox *, JobFormat::flags.size()> m_optionBoxes {};
    // The controls on the tab panel's pages, with their places in the content area.
    QList<std::pair<QWidget *, QRect>> m_pageControls;
};
