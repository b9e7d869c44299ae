#include "windows/frmmain.h"

#include "engine/joblisting.h"
#include "engine/module1.h"
#include "engine/schedulertick.h"
#include "platform/hiddenwebview.h"
#include "windows/frmbackupjob.h"
#include "windows/progresswheel.h"
#include "windows/systemfont.h"

#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <array>

using namespace Qt::StringLiterals;

namespace {

enum class Kind { Timer, WebView, Log, List, Wheel, Label, Button };

struct Control
{
    Kind kind;
    const char *name;
    QStringView text;
    QRect geometry; // in window coordinates; none for what is not drawn
};

// In the order they are created. The job list and the log overhang both side edges.
constexpr std::array<Control, 9> controls { {
    { Kind::Timer, "Timer1", {}, {} },
    { Kind::WebView, "WwW", {}, {} },
    { Kind::Log, "TxtLog", {}, { -4, 252, 484, 84 } },
    { Kind::List, "ListBox1", {}, { -4, 45, 484, 151 } },
    { Kind::Wheel, "Pw", {}, { 213, 208, 35, 32 } },
    { Kind::Label, "StaticText1", u"Lista Backup Schedulati", { 0, 22, 165, 20 } },
    { Kind::Label, "StaticText2", u"RealTime Log", { 6, 339, 165, 20 } },
    { Kind::Button, "PushButton2", u"Nuovo", { 0, 208, 80, 20 } },
    { Kind::Button, "PushButton3", u"Minimizza", { 392, 208, 80, 20 } },
} };

// Sized in the unit of the window's geometry, so the texts fit their controls as laid out.
constexpr int logFontSize = 10;
constexpr int listFontSize = 11;
constexpr int labelFontSize = 10;
constexpr int buttonFontSize = 12;

const QColor logText(0xFF, 0x80, 0x00);
const QColor logBackground(0xCC, 0xCC, 0xCC);

QPlainTextEdit *createLog(QWidget *parent)
{
    auto *log = new QPlainTextEdit(parent);
    log->setFrameShape(QFrame::NoFrame);
    log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    log->setTabChangesFocus(true);
    log->setFont(SystemFont::ofSize(logFontSize));
    QPalette palette = log->palette();
    palette.setColor(QPalette::Text, logText);
    palette.setColor(QPalette::Base, logBackground);
    log->setPalette(palette);
    return log;
}

QListWidget *createList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    list->setFont(SystemFont::ofSize(listFontSize));
    return list;
}

QObject *createControl(const Control &control, QWidget *parent)
{
    switch (control.kind) {
    case Kind::Timer: {
        auto *timer = new QTimer(parent);
        timer->setInterval(FrmMain::timerPeriodMs);
        return timer;
    }
    case Kind::WebView:
        return new HiddenWebView(parent);
    case Kind::Log:
        return createLog(parent);
    case Kind::List:
        return createList(parent);
    case Kind::Wheel: {
        auto *wheel = new ProgressWheel(parent);
        wheel->setVisible(false);
        return wheel;
    }
    case Kind::Label: {
        auto *label = new QLabel(control.text.toString(), parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setFont(SystemFont::ofSize(labelFontSize));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        return label;
    }
    case Kind::Button: {
        auto *button = new QPushButton(control.text.toString(), parent);
        button->setDefault(false);
        button->setAutoDefault(false);
        button->setFont(SystemFont::ofSize(buttonFontSize));
        return button;
    }
    }
    Q_UNREACHABLE();
}

} // namespace

FrmMain &FrmMain::instance()
{
    static QPointer<FrmMain> window;
    if (!window) {
        window = new FrmMain;
        // Released with the agent's other objects when it quits.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, window,
                         &QObject::deleteLater);
        window->show();
    }
    return *window;
}

FrmMain::FrmMain()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(u"Vesk Backup Agent"_s);
    setFixedSize(contentWidth, contentHeight);
    CreateControls();
}

void FrmMain::CreateControls()
{
    for (const Control &control : controls) {
        QObject *object = createControl(control, this);
        object->setObjectName(QString::fromLatin1(control.name));
        if (auto *widget = qobject_cast<QWidget *>(object))
            widget->setGeometry(control.geometry);
        bindHandlers(object->objectName(), object);
    }
    m_timer1 = findChild<QTimer *>(u"Timer1"_s, Qt::FindDirectChildrenOnly);
    m_wwW = findChild<HiddenWebView *>(u"WwW"_s, Qt::FindDirectChildrenOnly);
    m_txtLog = findChild<QPlainTextEdit *>(u"TxtLog"_s, Qt::FindDirectChildrenOnly);
    m_listBox1 = findChild<QListWidget *>(u"ListBox1"_s, Qt::FindDirectChildrenOnly);
    m_pw = findChild<ProgressWheel *>(u"Pw"_s, Qt::FindDirectChildrenOnly);
}

void FrmMain::bindHandlers(const QString &name, QObject *control)
{
    if (name == u"Timer1"_s) {
        connect(static_cast<QTimer *>(control), &QTimer::timeout, this, &FrmMain::Timer1_Action);
    } else if (name == u"ListBox1"_s) {
        auto *list = static_cast<QListWidget *>(control);
        connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem *item) {
            const QPoint at = list->viewport()->mapFromGlobal(QCursor::pos());
            ListBox1_CellClick(list->row(item), 0, at.x(), at.y());
        });
    } else if (name == u"PushButton2"_s) {
        connect(static_cast<QPushButton *>(control), &QPushButton::clicked, this,
                &FrmMain::PushButton2_Action);
    } else if (name == u"PushButton3"_s) {
        connect(static_cast<QPushButton *>(control), &QPushButton::clicked, this,
                &FrmMain::PushButton3_Action);
    }
}

QString FrmMain::txtLogText() const
{
    return m_txtLog->document()->isModified() ? m_txtLog->toPlainText() : m_logText;
}

void FrmMain::setTxtLogText(const QString &text)
{
    m_logText = text;
    m_txtLog->setPlainText(text);
    m_txtLog->document()->setModified(false);
}

void FrmMain::setPwVisible(bool visible)
{
    m_pw->setVisible(visible);
}

void FrmMain::setPwEnabled(bool enabled)
{
    m_pw->setEnabled(enabled);
}

HiddenWebView &FrmMain::WwW()
{
    return *m_wwW;
}

QString FrmMain::Lsconfig()
{
    m_listBox1->clear();
    m_listBox1->addItems(JobListing::rebuild());
    return {};
}

void FrmMain::hide()
{
    QWidget::hide();
}

void FrmMain::Timer1_Action()
{
    SchedulerTick::runDueJob();
}

bool FrmMain::ListBox1_CellClick(int, int, int, int)
{
    const QList<QListWidgetItem *> selected = m_listBox1->selectedItems();
    if (selected.isEmpty() || selected.constFirst()->text().isEmpty())
        return false;
    const QString text = selected.constFirst()->text();
    const qsizetype bar = text.indexOf(u'|');
    Module1::ConfigFile = bar < 0 ? QString() : text.left(bar);
    // A fresh editor, which loads the job that ConfigFile now names; unsaved input is dropped.
    if (FrmBackupJob::exists())
        FrmBackupJob::instance().Close();
    FrmBackupJob::instance().Show();
    return false;
}

void FrmMain::PushButton2_Action()
{
    if (FrmBackupJob::exists() && FrmBackupJob::instance().isVisible()) {
        FrmBackupJob::instance().Close();
        return;
    }
    Module1::ConfigFile.clear();
    // A hidden editor holds another job's form: a fresh one opens as a new job.
    if (FrmBackupJob::exists())
        FrmBackupJob::instance().Close();
    FrmBackupJob::instance().Show();
}

void FrmMain::PushButton3_Action()
{
    hide();
}

void FrmMain::Event_Open()
{
    setWindowTitle(u"VeskAgent Ver "_s + Module1::Versione);
    Module1::BinPath = Module1::CurrentPath();
    Module1::LeggiINI();
    Lsconfig();
    m_timer1->start();
}
