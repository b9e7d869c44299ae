#include "windows/frmbackupjob.h"

#include "engine/consoleview.h"
#include "engine/jobformat.h"
#include "engine/module1.h"
#include "engine/windowaccess.h"
#include "platform/messagebox.h"
#include "platform/platform.h"
#include "windows/folderlist.h"
#include "windows/menubar1.h"
#include "windows/systemfont.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

enum class Kind { Button, Field, Label, CheckBox, TabPanel, List, DropDown };
enum class Look { Standard, Small, SmallBold };

struct Control
{
    Kind kind;
    const char *name;
    QStringView text;
    QRect geometry; // in the content area
    int page; // 1 to 3: on that page of TabPanel1; 0: on the window itself
    Look look = Look::Standard;
    QStringView help = {};
};

constexpr QStringView listBox3Help = u"Trascinare qui le cartelle da backuppare , cliccare su un "
                                     u"elemnto in linea per rimuoverlo";

// In the order they are created.
constexpr std::array<Control, 23> controls { {
    { Kind::Button, "CmdSave", u"Salva", { 0, 6, 88, 20 }, 0 },
    { Kind::Button, "CmdDelete", u"Elimina", { 0, 65, 88, 20 }, 0 },
    { Kind::Button, "CmdExec", u"Esegui Ora", { 0, 315, 88, 20 }, 0 },
    { Kind::Field, "TxtConfig", {}, { 229, 5, 167, 22 }, 0, Look::SmallBold },
    { Kind::Label, "StaticText1", u"Nome Backup:", { 117, 6, 100, 20 }, 0 },
    { Kind::Field, "TxtEmail", {}, { 229, 37, 167, 22 }, 0, Look::Small },
    { Kind::Label, "StaticText2", u"Indirizzo Email:", { 117, 39, 100, 20 }, 0 },
    { Kind::CheckBox,
      "CkSettimana",
      u"Un Archivio per giorno della settimana",
      { 122, 65, 274, 22 },
      0 },
    { Kind::TabPanel, "TabPanel1", {}, { 0, 99, 449, 205 }, 0 },
    { Kind::List, "ListBox3", {}, { 0, 133, 449, 171 }, 1, Look::Small, listBox3Help },
    { Kind::DropDown, "CmbM", {}, { 224, 153, 57, 20 }, 3 },
    { Kind::DropDown, "CmbH", {}, { 152, 153, 60, 20 }, 3 },
    { Kind::Label, "StaticText3", u"Esegui alle ore:", { 40, 153, 100, 20 }, 3 },
    { Kind::CheckBox, "CkLun", u"Lunedì", { 22, 183, 100, 22 }, 3 },
    { Kind::CheckBox, "CkMar", u"Martedì", { 22, 217, 100, 22 }, 3 },
    { Kind::CheckBox, "CkMerc", u"Mercoledì", { 119, 183, 100, 22 }, 3 },
    { Kind::CheckBox, "CkGiov", u"Giovedì", { 119, 217, 100, 22 }, 3 },
    { Kind::CheckBox, "CkVen", u"Venerdì", { 211, 183, 100, 22 }, 3 },
    { Kind::CheckBox, "CkSab", u"Sabato", { 211, 217, 100, 22 }, 3 },
    { Kind::CheckBox, "CkDom", u"Domenica", { 305, 183, 93, 22 }, 3 },
    { Kind::CheckBox,
      "Ck2Vie",
      u"Rimuovi file non più presenti localmente dal server",
      { 22, 251, 355, 22 },
      3 },
    { Kind::List, "ListExclude", {}, { 0, 131, 449, 167 }, 2, Look::Small },
    { Kind::Button, "CmdHide", u"Nascondi", { 100, 315, 75, 20 }, 0 },
} };

constexpr std::array<QStringView, 3> pageTitles { u"Directory da Backuppare",
                                                  u"Directory da Escludere", u"Date e Ore" };

// The check box of each option of a job.
struct Option
{
    const char *box;
    bool BackupJob::*field;
};

constexpr std::array<Option, 9> options { {
    { "CkSettimana", &BackupJob::ArchivePerWeekday },
    { "CkLun", &BackupJob::Monday },
    { "CkMar", &BackupJob::Tuesday },
    { "CkMerc", &BackupJob::Wednesday },
    { "CkGiov", &BackupJob::Thursday },
    { "CkVen", &BackupJob::Friday },
    { "CkSab", &BackupJob::Saturday },
    { "CkDom", &BackupJob::Sunday },
    { "Ck2Vie", &BackupJob::RemoveDeleted },
} };

// Sized in the unit of the window's geometry, so the texts fit their controls as laid out.
constexpr int standardFontSize = 12;
constexpr int smallFontSize = 10;
constexpr int tabFontSize = 11;

FrmBackupJob *current = nullptr;

QFont controlFont(Look look)
{
    return SystemFont::ofSize(look == Look::Standard ? standardFontSize : smallFontSize,
                              look == Look::SmallBold);
}

QWidget *createControl(const Control &control, QWidget *parent)
{
    switch (control.kind) {
    case Kind::Button: {
        auto *button = new QPushButton(control.text.toString(), parent);
        button->setDefault(false);
        button->setAutoDefault(false);
        return button;
    }
    case Kind::Field: {
        auto *field = new QLineEdit(parent);
        field->setMaxLength(std::numeric_limits<int>::max());
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::Base, Qt::white);
        field->setPalette(palette);
        return field;
    }
    case Kind::Label: {
        auto *label = new QLabel(control.text.toString(), parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        return label;
    }
    case Kind::CheckBox:
        return new QCheckBox(control.text.toString(), parent);
    case Kind::TabPanel: {
        auto *panel = new QTabWidget(parent);
        // Small tabs.
        panel->tabBar()->setFont(SystemFont::ofSize(tabFontSize));
        for (const QStringView title : pageTitles)
            panel->addTab(new QWidget, title.toString());
        panel->setCurrentIndex(0);
        return panel;
    }
    case Kind::List: {
        auto *list = new FolderList(parent);
        // The design's row, which the list's Open handler takes away.
        list->addItem(QString::fromLatin1(control.name));
        return list;
    }
    case Kind::DropDown:
        return new QComboBox(parent);
    }
    Q_UNREACHABLE();
}

void tell(const QString &text)
{
    Platform::messageBox().show(text);
}

} // namespace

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
    Layout();
    CreateControls();
}

FrmBackupJob::~FrmBackupJob()
{
    if (current == this)
        current = nullptr;
    detachMenuBar();
}

void FrmBackupJob::Layout()
{
    m_menuBar = &MenuBar1::instance();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The content area keeps its size below the menu bar, and the window follows it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setMenuBar(m_menuBar);
    m_content = new QWidget(this);
    m_content->setFixedSize(contentWidth, contentHeight);
    layout->addWidget(m_content);

    setWindowTitle(u"Backup Job"_s);
}

void FrmBackupJob::CreateControls()
{
    for (const Control &control : controls) {
        // A control on a page belongs to that page, so that it shows only with it.
        QWidget *parent = control.page == 0 ? m_content : m_tabPanel->widget(control.page - 1);
        QWidget *widget = createControl(control, parent);
        widget->setObjectName(QString::fromLatin1(control.name));
        widget->setFont(controlFont(control.look));
        if (!control.help.isEmpty())
            widget->setToolTip(control.help.toString());
        if (control.page == 0) {
            widget->setGeometry(control.geometry);
        } else {
            widget->resize(control.geometry.size());
            m_pageControls.append({ widget, control.geometry });
        }
        if (control.kind == Kind::TabPanel)
            m_tabPanel = static_cast<QTabWidget *>(widget);
        bindHandlers(widget->objectName(), widget);
    }

    m_txtConfig = findChild<QLineEdit *>(u"TxtConfig"_s);
    m_txtEmail = findChild<QLineEdit *>(u"TxtEmail"_s);
    m_cmbH = findChild<QComboBox *>(u"CmbH"_s);
    m_cmbM = findChild<QComboBox *>(u"CmbM"_s);
    m_listBox3 = findChild<FolderList *>(u"ListBox3"_s);
    m_listExclude = findChild<FolderList *>(u"ListExclude"_s);
    for (std::size_t i = 0; i < options.size(); ++i)
        m_ticks[i] = findChild<QCheckBox *>(QString::fromLatin1(options[i].box));

    // Where the pages lie is known once the tab panel has been laid out, when it is shown;
    // their controls follow them there.
    QWidget *stack = m_tabPanel->widget(0)->parentWidget();
    stack->installEventFilter(this);
    for (int page = 0; page < m_tabPanel->count(); ++page)
        m_tabPanel->widget(page)->installEventFilter(this);
    placePageControls();
}

void FrmBackupJob::bindHandlers(const QString &name, QWidget *control)
{
    using Handler = void (FrmBackupJob::*)();
    const std::array<std::pair<QStringView, Handler>, 4> buttons { {
        { u"CmdSave", &FrmBackupJob::CmdSave_Action },
        { u"CmdDelete", &FrmBackupJob::CmdDelete_Action },
        { u"CmdExec", &FrmBackupJob::CmdExec_Action },
        { u"CmdHide", &FrmBackupJob::CmdHide_Action },
    } };
    for (const auto &[button, handler] : buttons) {
        if (name == button)
            connect(static_cast<QPushButton *>(control), &QPushButton::clicked, this, handler);
    }
    if (name == u"ListBox3"_s) {
        auto *list = static_cast<FolderList *>(control);
        connect(list, &FolderList::folderDropped, this, &FrmBackupJob::ListBox3_DropObject);
        connect(list, &FolderList::doubleClick, this, &FrmBackupJob::ListBox3_DoubleClick);
    } else if (name == u"ListExclude"_s) {
        auto *list = static_cast<FolderList *>(control);
        connect(list, &FolderList::folderDropped, this, &FrmBackupJob::ListExclude_DropObject);
        connect(list, &FolderList::doubleClick, this, &FrmBackupJob::ListExclude_DoubleClick);
    }
}

bool FrmBackupJob::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Move)
        placePageControls();
    return QWidget::eventFilter(watched, event);
}

void FrmBackupJob::placePageControls()
{
    for (const auto &[control, geometry] : std::as_const(m_pageControls))
        control->move(geometry.topLeft() - control->parentWidget()->mapTo(m_content, QPoint()));
}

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
    Close();
}

void FrmBackupJob::ListBox3_Open()
{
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
    m_listBox3->addItem(folder);
}

void FrmBackupJob::ListExclude_DropObject(const QString &folder)
{
    m_listExclude->addItem(folder);
}

void FrmBackupJob::ListBox3_DoubleClick()
{
    removeSelectedRows(m_listBox3);
}

void FrmBackupJob::ListExclude_DoubleClick()
{
    removeSelectedRows(m_listExclude);
}

void FrmBackupJob::removeSelectedRows(QListWidget *list)
{
    for (int row = list->count() - 1; row >= 0; --row) {
        if (list->item(row)->isSelected())
            delete list->takeItem(row);
    }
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
    for (std::size_t i = 0; i < options.size(); ++i)
        m_ticks[i]->setChecked(job.*options[i].field);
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
    for (std::size_t i = 0; i < options.size(); ++i)
        job.*options[i].field = m_ticks[i]->isChecked();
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
    WindowAccess::FrmMain().Lsconfig();
    Close();
}
