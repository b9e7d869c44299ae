#include "windows/frmbackupjob.h"

#include "engine/consoleview.h"
#include "engine/jobformat.h"
#include "engine/module1.h"
#include "engine/windowaccess.h"
#include "platform/messagebox.h"
#include "platform/platform.h"
#include "windows/controlfactory.h"
#include "windows/folderlist.h"
#include "windows/menubar1.h"
#include "windows/systemfont.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Sized in the unit of the window's geometry, so the texts fit their controls as laid out.
constexpr ControlFont standard { 12 };
constexpr ControlFont small { 10 };
constexpr ControlFont smallBold { 10, true };
constexpr int tabFontSize = 11;

constexpr QStringView listBox3Help = u"Trascinare qui le cartelle da backuppare , cliccare su un "
                                     u"elemnto in linea per rimuoverlo";
// The three pages of TabPanel1, their titles one a line.
constexpr QStringView pageTitles = u"Directory da Backuppare\nDirectory da Escludere\nDate e Ore";

// Null while there is no editor. Set by instance(), cleared by Close() or, failing that, by the
// destructor.
FrmBackupJob *current = nullptr;

QObject *tabPanel(QStringView titles, QWidget *parent)
{
    auto *panel = new QTabWidget(parent);
    // Small tabs.
    panel->tabBar()->setFont(SystemFont::ofSize(tabFontSize));
    for (const QStringView title : titles.split(u'\n'))
        panel->addTab(new QWidget, title.toString());
    panel->setCurrentIndex(0);
    return panel;
}

// The text is the design's row, which the list's Open handler takes away.
QObject *folderList(QStringView placeholder, QWidget *parent)
{
    auto *list = new FolderList(parent);
    list->addItem(placeholder.toString());
    return list;
}

void tell(const QString &text)
{
    Platform::messageBox().show(text);
}

} // namespace

template<bool BackupJob::*field> void FrmBackupJob::optionBox(FrmBackupJob &window, QObject *box)
{
    constexpr auto flag
        = std::find_if(JobFormat::flags.cbegin(), JobFormat::flags.cend(),
                       [](const JobFormat::Flag &flag) { return flag.field == field; });
    static_assert(flag != JobFormat::flags.cend());
    window.m_optionBoxes[std::size_t(flag - JobFormat::flags.cbegin())]
        = static_cast<QCheckBox *>(box);
}

FrmBackupJob &FrmBackupJob::instance()
{
    if (!current) {
        // From here on the new window is the editor, also for what its Open events reach.
        current = new FrmBackupJob;
        // Released with the agent's other objects when it quits.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, current,
                         &QObject::deleteLater);
        current->ListBox3_Open();
        current->ListExclude_Open();
        current->Event_Open();
    }
    return *current;
}

bool FrmBackupJob::exists()
{
    return current != nullptr;
}

FrmBackupJob::FrmBackupJob()
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
{
    // Layout() comes first because it makes m_content, the parent of the controls that are on no
    // page.
    Layout();
    CreateControls();
}

FrmBackupJob::~FrmBackupJob()
{
    // Close() leaves the object alive for a while, and a newer editor may have been created by
    // then. The comparison keeps this destructor from clearing the pointer to that newer one.
    if (current == this)
        current = nullptr;
    // A menu bar that is still a child of this window would be destroyed with it.
    detachMenuBar();
}

void FrmBackupJob::Layout()
{
    // Held in a QPointer, which turns null if the menu bar is destroyed before this window.
    m_menuBar = &MenuBar1::instance();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The content area keeps its size below the menu bar, and the window follows it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // This also makes the menu bar a child of this window, which detachMenuBar() has to undo.
    layout->setMenuBar(m_menuBar);
    m_content = new QWidget(this);
    m_content->setFixedSize(contentWidth, contentHeight);
    layout->addWidget(m_content);

    setWindowTitle(u"Backup Job"_s);
}

void FrmBackupJob::CreateControls()
{
    using F = ControlFactory;
    using W = FrmBackupJob;
    // In the order they are created. Container 1 to 3: on that page of TabPanel1.
    // clang-format off
    static constexpr std::array<ControlRow<W>, 23> controls { {
        { F::button, "CmdSave", { 0, 6, 88, 20 }, u"Salva", standard, 0, {}, &W::CmdSave_Action },
        { F::button, "CmdDelete", { 0, 65, 88, 20 }, u"Elimina", standard, 0, {}, &W::CmdDelete_Action },
        { F::button, "CmdExec", { 0, 315, 88, 20 }, u"Esegui Ora", standard, 0, {}, &W::CmdExec_Action },
        { F::field, "TxtConfig", { 229, 5, 167, 22 }, {}, smallBold, 0, F::into<&W::m_txtConfig> },
        { F::label, "StaticText1", { 117, 6, 100, 20 }, u"Nome Backup:", standard },
        { F::field, "TxtEmail", { 229, 37, 167, 22 }, {}, small, 0, F::into<&W::m_txtEmail> },
        { F::label, "StaticText2", { 117, 39, 100, 20 }, u"Indirizzo Email:", standard },
        { F::checkBox, "CkSettimana", { 122, 65, 274, 22 }, u"Un Archivio per giorno della settimana", standard, 0, optionBox<&BackupJob::ArchivePerWeekday> },
        { tabPanel, "TabPanel1", { 0, 99, 449, 205 }, pageTitles, standard, 0, F::into<&W::m_tabPanel> },
        { folderList, "ListBox3", { 0, 133, 449, 171 }, u"ListBox3", small, 1, F::into<&W::m_listBox3>, &W::ListBox3_DoubleClick, listBox3Help },
        { F::dropDown, "CmbM", { 224, 153, 57, 20 }, {}, standard, 3, F::into<&W::m_cmbM> },
        { F::dropDown, "CmbH", { 152, 153, 60, 20 }, {}, standard, 3, F::into<&W::m_cmbH> },
        { F::label, "StaticText3", { 40, 153, 100, 20 }, u"Esegui alle ore:", standard, 3 },
        { F::checkBox, "CkLun", { 22, 183, 100, 22 }, u"Lunedì", standard, 3, optionBox<&BackupJob::Monday> },
        { F::checkBox, "CkMar", { 22, 217, 100, 22 }, u"Martedì", standard, 3, optionBox<&BackupJob::Tuesday> },
        { F::checkBox, "CkMerc", { 119, 183, 100, 22 }, u"Mercoledì", standard, 3, optionBox<&BackupJob::Wednesday> },
        { F::checkBox, "CkGiov", { 119, 217, 100, 22 }, u"Giovedì", standard, 3, optionBox<&BackupJob::Thursday> },
        { F::checkBox, "CkVen", { 211, 183, 100, 22 }, u"Venerdì", standard, 3, optionBox<&BackupJob::Friday> },
        { F::checkBox, "CkSab", { 211, 217, 100, 22 }, u"Sabato", standard, 3, optionBox<&BackupJob::Saturday> },
        { F::checkBox, "CkDom", { 305, 183, 93, 22 }, u"Domenica", standard, 3, optionBox<&BackupJob::Sunday> },
        { F::checkBox, "Ck2Vie", { 22, 251, 355, 22 }, u"Rimuovi file non più presenti localmente dal server", standard, 3, optionBox<&BackupJob::RemoveDeleted> },
        { folderList, "ListExclude", { 0, 131, 449, 167 }, u"ListExclude", small, 2, F::into<&W::m_listExclude>, &W::ListExclude_DoubleClick },
        { F::button, "CmdHide", { 100, 315, 75, 20 }, u"Nascondi", standard, 0, {}, &W::CmdHide_Action },
    } };
    // clang-format on

    // A control on a page belongs to that page, so that it shows only with it.
    const QList<QObject *> created = ControlFactory::create<W>(
        *this, m_content, controls, [this](int page) { return m_tabPanel->widget(page - 1); });
    for (qsizetype i = 0; i < created.size(); ++i) {
        if (controls[i].container != 0)
            m_pageControls.append({ static_cast<QWidget *>(created[i]), controls[i].geometry });
    }
    connect(m_listBox3, &FolderList::folderDropped, this, &W::ListBox3_DropObject);
    connect(m_listExclude, &FolderList::folderDropped, this, &W::ListExclude_DropObject);

    // Where the pages lie is known once the tab panel has been laid out, when it is shown;
    // their controls follow them there.
    QWidget *stack = m_tabPanel->widget(0)->parentWidget();
    stack->installEventFilter(this);
    for (int page = 0; page < m_tabPanel->count(); ++page)
        m_tabPanel->widget(page)->installEventFilter(this);
    placePageControls();
}

bool FrmBackupJob::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on afterwards, so the watched widget still handles its own move.
    if (event->type() == QEvent::Move)
        placePageControls();
    return QWidget::eventFilter(watched, event);
}

void FrmBackupJob::placePageControls()
{
    // Subtracts the page's origin from the place in the content area. With a page origin at (2,
    // 30), CkLun, designed at (22, 183), moves to (20, 153) on its page and so appears at its
    // designed place. Places are computed afresh from the design, so repeated calls do not add up.
    for (const auto &[control, geometry] : std::as_const(m_pageControls))
        control->move(geometry.topLeft() - control->parentWidget()->mapTo(m_content, QPoint()));
}

// Called by Close() and again by the destructor. If a newer editor has taken the menu bar in
// between, its parent is no longer this window and it stays where it is.
void FrmBackupJob::detachMenuBar()
{
    // The menu bar outlives every editor.
    if (m_menuBar && m_menuBar->parentWidget() == this)
        m_menuBar->setParent(nullptr);
}

void FrmBackupJob::Show()
{
    show();
    raise();
    activateWindow();
}

void FrmBackupJob::Close()
{
    // Cleared at once and not left to the destructor, so that an instance() call before the
    // deferred deletion builds a new editor and does not return this one.
    if (current == this)
        current = nullptr;
    detachMenuBar();
    hide();
    // A handler of this window may be running: the object goes once it has returned.
    deleteLater();
}

void FrmBackupJob::closeEvent(QCloseEvent *event)
{
    event->accept();
    // This is the class's own Close(), not QWidget::close(), so no second close event follows from
    // it.
    Close();
}

void FrmBackupJob::ListBox3_Open()
{
    // Row 0 is the placeholder from createControl(). This may run only once per window: a second
    // call would take away a real folder. takeItem() hands over ownership, hence the delete.
    delete m_listBox3->takeItem(0);
    m_listBox3->acceptFolderDrops();
}

void FrmBackupJob::ListExclude_Open()
{
    delete m_listExclude->takeItem(0);
    m_listExclude->acceptFolderDrops();
}

void FrmBackupJob::ListBox3_DropObject(const QString &folder)
{
    // The path is appended as it was dropped, without a look at the rows already there, so a
    // folder dropped twice stands in two rows.
    m_listBox3->addItem(folder);
}

void FrmBackupJob::ListExclude_DropObject(const QString &folder)
{
    m_listExclude->addItem(folder);
}

void FrmBackupJob::ListBox3_DoubleClick()
{
    // The signal carries no position, so the selection decides what is removed.
    removeSelectedRows(m_listBox3);
}

void FrmBackupJob::ListExclude_DoubleClick()
{
    removeSelectedRows(m_listExclude);
}

void FrmBackupJob::removeSelectedRows(QListWidget *list)
{
    // Taking a row out selects a neighbour of it: the rows that go are those selected before any
    // is taken out.
    const QList<QListWidgetItem *> selected = list->selectedItems();
    for (QListWidgetItem *item : selected)
        delete list->takeItem(list->row(item));
}

void FrmBackupJob::CmdHide_Action()
{
    hide();
}

void FrmBackupJob::Event_Open()
{
    for (int hour = 0; hour < 24; ++hour)
        m_cmbH->addItem(QString::number(hour).rightJustified(2, u'0'));
    for (int minute = 0; minute < 60; ++minute)
        m_cmbM->addItem(QString::number(minute).rightJustified(2, u'0'));
    showJob(JobFormat::load(Module1::ConfigFile));
}

void FrmBackupJob::showJob(const BackupJob &job)
{
    m_txtConfig->setText(job.Name);
    m_txtEmail->setText(job.Email);
    selectRow(m_cmbH, job.Hour);
    selectRow(m_cmbM, job.Minute);
    for (std::size_t i = 0; i < m_optionBoxes.size(); ++i)
        m_optionBoxes[i]->setChecked(job.*JobFormat::flags[i].field);
    m_listBox3->addItems(job.Folders);
    m_listExclude->addItems(job.Excludes);
}

void FrmBackupJob::selectRow(QComboBox *list, const QString &text)
{
    // No valid time leaves the list as it is.
    if (const int row = list->findText(text); !text.isEmpty() && row >= 0)
        list->setCurrentIndex(row);
}

QStringList FrmBackupJob::rows(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

void FrmBackupJob::CmdExec_Action()
{
    hide();
    ConsoleView &console = WindowAccess::FrmMain();
    console.setTxtLogText(QString());
    console.setPwVisible(true);
    console.setPwEnabled(true);
    // The run works from the job's stored files; the form plays no part in it.
    const QString job = Module1::ConfigFile;
    // The local copy is used again in the message, which therefore names the job that was started
    // even if ConfigFile changes during the run.
    Module1::DojoB(job);
    tell(u"Backup Job "_s + job + u"\rLavoro Terminato"_s);
}

BackupJob FrmBackupJob::formJob() const
{
    BackupJob job;
    job.Name = m_txtConfig->text();
    job.Email = m_txtEmail->text();
    job.Hour = m_cmbH->currentText();
    job.Minute = m_cmbM->currentText();
    for (std::size_t i = 0; i < m_optionBoxes.size(); ++i)
        job.*JobFormat::flags[i].field = m_optionBoxes[i]->isChecked();
    job.Folders = rows(m_listBox3);
    job.Excludes = rows(m_listExclude);
    return job;
}

void FrmBackupJob::CmdSave_Action()
{
    const BackupJob job = formJob();
    if (const JobFormat::NameProblem problem = JobFormat::nameProblem(job.Name);
        problem != JobFormat::NameProblem::None) {
        tell(refusalMessage(problem));
        return;
    }

    const JobFiles::SaveResult result = Module1::SaveJobFiles(Module1::ConfigFile, job);
    switch (result) {
    case JobFiles::SaveResult::Saved:
        WindowAccess::FrmMain().Lsconfig();
        Close();
        return;
    case JobFiles::SaveResult::Unstorable:
        tell(unstorableMessage(job));
        return;
    case JobFiles::SaveResult::WriteFailed:
        tell(saveFailureMessage(result));
        return;
    case JobFiles::SaveResult::Incomplete:
        // Files have changed: the job list and the schedule follow what is there now.
        WindowAccess::FrmMain().Lsconfig();
        tell(saveFailureMessage(result));
        return;
    }
}

QString FrmBackupJob::refusalMessage(JobFormat::NameProblem problem)
{
    QString text = u"Backup Job non salvato"_s;
    switch (problem) {
    case JobFormat::NameProblem::Empty:
        return text + u"\rInserire il nome del Backup"_s;
    case JobFormat::NameProblem::Slash:
        return text + u"\rIl nome del Backup non può contenere il carattere /"_s;
    case JobFormat::NameProblem::Bar:
        return text + u"\rIl nome del Backup non può contenere il carattere |"_s;
    case JobFormat::NameProblem::None:
        break;
    }
    return text;
}

QString FrmBackupJob::unstorableMessage(const BackupJob &job)
{
    QString text = u"Backup Job non salvato"_s;
    if (!JobFormat::storable(job.Email))
        text += u"\rIl campo Indirizzo Email contiene un carattere che non può essere salvato"_s;
    if (!JobFormat::allStorable(job.Folders))
        text += u"\rLa lista Directory da Backuppare contiene un carattere che non può essere "
                u"salvato"_s;
    if (!JobFormat::allStorable(job.Excludes))
        text += u"\rLa lista Directory da Escludere contiene un carattere che non può essere "
                u"salvato"_s;
    return text
        + u"\rSono ammessi solo i caratteri dell'alfabeto latino occidentale, senza a capo"
          u"\rI file del Backup non sono cambiati"_s;
}

QString FrmBackupJob::saveFailureMessage(JobFiles::SaveResult result)
{
    const QString folder = JobFormat::confFolder();
    if (result == JobFiles::SaveResult::Incomplete)
        return u"Backup Job salvato solo in parte\rImpossibile scrivere tutti i file del Backup "
               u"nella cartella "_s
            + folder + u"\rPremere di nuovo Salva per riprovare"_s;
    return u"Backup Job non salvato\rImpossibile scrivere i file del Backup nella cartella "_s
        + folder + u"\rI file del Backup non sono cambiati"_s;
}

void FrmBackupJob::CmdDelete_Action()
{
    // The job the editor was opened with; a name typed into the form plays no part.
    Module1::DeleteJobFiles(Module1::ConfigFile);
    // Comes after the deletion, so that the job list follows the files that are left.
    WindowAccess::FrmMain().Lsconfig();
    Close();
}
