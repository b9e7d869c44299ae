#include "windows/frmmain.h"

#include "engine/joblisting.h"
#include "engine/module1.h"
#include "engine/schedulertick.h"
#include "platform/hiddenwebview.h"
#include "windows/controlfactory.h"
#include "windows/frmbackupjob.h"
#include "windows/progresswheel.h"

#include <QCursor>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Sized in the unit of the window's geometry, so the texts fit their controls as laid out.
constexpr ControlFont logFont { 10 };
constexpr ControlFont listFont { 11 };
constexpr ControlFont labelFont { 10 };
constexpr ControlFont buttonFont { 12 };

const QColor logText(0xFF, 0x80, 0x00);
const QColor logBackground(0xCC, 0xCC, 0xCC);

QObject *timer(QStringView, QWidget *parent)
{
    auto *timer = new QTimer(parent);
    timer->setInterval(FrmMain::timerPeriodMs);
    return timer;
}

QObject *webView(QStringView, QWidget *parent)
{
    return new HiddenWebView(parent);
}

QObject *log(QStringView, QWidget *parent)
{
    auto *log = new QPlainTextEdit(parent);
    log->setFrameShape(QFrame::NoFrame);
    ControlFactory::setScrollBars(log, Qt::ScrollBarAlwaysOn);
    log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    log->setTabChangesFocus(true);
    QPalette palette = log->palette();
    palette.setColor(QPalette::Text, logText);
    palette.setColor(QPalette::Base, logBackground);
    log->setPalette(palette);
    return log;
}

QObject *jobList(QStringView, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    ControlFactory::setScrollBars(list, Qt::ScrollBarAsNeeded);
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    return list;
}

QObject *progressWheel(QStringView, QWidget *parent)
{
    auto *wheel = new ProgressWheel(parent);
    wheel->setVisible(false);
    return wheel;
}

} // namespace

FrmMain::FrmMain()
    : FixedWindow(u"Vesk Backup Agent"_s, QSize(475, 359))
{
    using F = ControlFactory;
    using W = FrmMain;
    // In the order they are created. The job list and the log overhang both side edges.
    // clang-format off
    static constexpr std::array<ControlRow<W>, 9> controls { {
        { timer, "Timer1", {}, {}, {}, 0, F::into<&W::m_timer1>, &W::Timer1_Action },
        { webView, "WwW", {}, {}, {}, 0, F::into<&W::m_wwW> },
        { log, "TxtLog", { -4, 252, 484, 84 }, {}, logFont, 0, F::into<&W::m_txtLog> },
        { jobList, "ListBox1", { -4, 45, 484, 151 }, {}, listFont, 0, F::into<&W::m_listBox1> },
        { progressWheel, "Pw", { 213, 208, 35, 32 }, {}, {}, 0, F::into<&W::m_pw> },
        { F::label, "StaticText1", { 0, 22, 165, 20 }, u"Lista Backup Schedulati", labelFont },
        { F::label, "StaticText2", { 6, 339, 165, 20 }, u"RealTime Log", labelFont },
        { F::button, "PushButton2", { 0, 208, 80, 20 }, u"Nuovo", buttonFont, 0, {}, &W::PushButton2_Action },
        { F::button, "PushButton3", { 392, 208, 80, 20 }, u"Minimizza", buttonFont, 0, {}, &W::PushButton3_Action },
    } };
    // clang-format on
    ControlFactory::create<W>(*this, this, controls, {});

    // The click's row and place, as the handler takes them.
    connect(m_listBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const QPoint at = m_listBox1->viewport()->mapFromGlobal(QCursor::pos());
        ListBox1_CellClick(m_listBox1->row(item), 0, at.x(), at.y());
    });
}

QString FrmMain::txtLogText() const
{
    // The modified flag picks the source: setTxtLogText() clears it and an edit sets it. The
    // control turns carriage returns into line breaks, so "a\rb" would come back from
    // toPlainText() as "a\nb".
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
    // Clearing first keeps a repeated call from doubling the rows; it also drops the selection.
    m_listBox1->clear();
    m_listBox1->addItems(JobListing::rebuild());
    return {};
}

// QWidget::hide() is not virtual, so the interface's method has to forward to it. The qualified
// name keeps the call from recursing.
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
    // The job is taken from the selection, not from the row argument. With nothing selected, or an
    // empty row, ConfigFile and the editor stay as they are.
    const QList<QListWidgetItem *> selected = m_listBox1->selectedItems();
    if (selected.isEmpty() || selected.constFirst()->text().isEmpty())
        return false;
    const QString text = selected.constFirst()->text();
    // The name is what stands before the first bar: "a|b|c" gives "a". A row without a bar gives
    // an empty name, the same state PushButton2_Action() sets for a new job.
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
    // This path leaves ConfigFile untouched; a further click is needed to open a new job.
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

bool FrmMain::event(QEvent *event)
{
    // A message over the console while the settings are read: the console stays, so it paints.
    if (event->type() == QEvent::WindowBlocked)
        resumePainting();
    return QWidget::event(event);
}

void FrmMain::resumePainting()
{
    if (updatesEnabled())
        return;
    setUpdatesEnabled(true);
    // What the window system asked for meanwhile was dropped, not kept for later.
    if (isVisible())
        repaint();
}

void FrmMain::Event_Open()
{
    setWindowTitle(u"VeskAgent Ver "_s + Module1::Versione);
    Module1::BinPath = Module1::CurrentPath();
    // The settings reader hides the console of a configured agent. Painting it before that, while
    // the reader waits for mkdir, would only leave a picture of a hidden window in memory.
    setUpdatesEnabled(false);
    Module1::LeggiINI();
    resumePainting();
    Lsconfig();
    m_timer1->start();
}
