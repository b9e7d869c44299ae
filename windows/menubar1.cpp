#include "windows/menubar1.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <array>

using namespace Qt::StringLiterals;

MenuBar1 &MenuBar1::instance()
{
    static QPointer<MenuBar1> bar;
    if (!bar) {
        bar = new MenuBar1;
        // Released with the agent's other objects when it quits.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, bar,
                         &QObject::deleteLater);
    }
    return *bar;
}

MenuBar1::MenuBar1()
    : QMenuBar(nullptr)
{
    setObjectName(u"MenuBar1"_s);
    Untitled0();
    Untitled2();

    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { followFocus(now); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &MenuBar1::updateEditItems);
    // Has to follow Untitled2(), which creates the actions this dereferences. With no field
    // remembered yet, it disables all the editing commands.
    updateEditItems();
}

void MenuBar1::Untitled0()
{
    QMenu *fileMenu = addMenu(u"&File"_s);
    fileMenu->setObjectName(u"FileMenu"_s);
    fileMenu->menuAction()->setObjectName(u"FileMenu"_s);
    QAction *quit = addItem(fileMenu, "FileQuit", u"Quit"_s, QKeySequence(Qt::CTRL | Qt::Key_Q));
    // On macOS this role moves the item into the application menu.
    quit->setMenuRole(QAction::QuitRole);
    // Ends the agent at once; nothing is saved, an open editor's form included.
    connect(quit, &QAction::triggered, this, [] { QCoreApplication::exit(0); });
}

void MenuBar1::Untitled2()
{
    QMenu *editMenu = addMenu(u"&Edit"_s);
    editMenu->setObjectName(u"EditMenu"_s);
    editMenu->menuAction()->setObjectName(u"EditMenu"_s);
    connect(editMenu, &QMenu::aboutToShow, this, &MenuBar1::updateEditItems);

    m_undo = addItem(editMenu, "EditUndo", u"&Undo"_s, QKeySequence(Qt::CTRL | Qt::Key_Z));
    editMenu->addSeparator()->setObjectName(u"UntitledMenu0"_s);
    m_cut = addItem(editMenu, "EditCut", u"Cu&t"_s, QKeySequence(Qt::CTRL | Qt::Key_X));
    m_copy = addItem(editMenu, "EditCopy", u"&Copy"_s, QKeySequence(Qt::CTRL | Qt::Key_C));
    m_paste = addItem(editMenu, "EditPaste", u"&Paste"_s, QKeySequence(Qt::CTRL | Qt::Key_V));
    m_clear = addItem(editMenu, "EditClear", u"Clear"_s, QKeySequence());

    const std::array<std::pair<QAction *, void (*)(QLineEdit *)>, 4> commands { {
        { m_undo, [](QLineEdit *field) { field->undo(); } },
        { m_cut, [](QLineEdit *field) { field->cut(); } },
        { m_copy, [](QLineEdit *field) { field->copy(); } },
        { m_paste, [](QLineEdit *field) { field->paste(); } },
    } };
    for (const auto &[item, command] : commands) {
        connect(item, &QAction::triggered, this, [this, command] {
            if (QLineEdit *field = target())
                command(field);
        });
    }
    connect(m_clear, &QAction::triggered, this, [this] {
        // del() alone would take the character after the cursor when nothing is selected.
        if (QLineEdit *field = target(); field && field->hasSelectedText())
            field->del();
    });
}

// An empty key sequence, as for EditClear, leaves the item without a shortcut.
QAction *MenuBar1::addItem(QMenu *menu, const char *name, const QString &text,
                           const QKeySequence &shortcut)
{
    QAction *item = menu->addAction(text);
    item->setObjectName(QString::fromLatin1(name));
    item->setShortcut(shortcut);
    return item;
}

void MenuBar1::followFocus(QWidget *now)
{
    // A null widget means the focus went nowhere in the agent, for example to another program. The
    // remembered field is kept, so coming back finds the commands as they were.
    if (!now || now == this || now->window()->windowType() == Qt::Popup)
        return;
    // Focus on a widget that is not a line edit gives null here, which clears the target and so
    // disables the commands.
    auto *field = qobject_cast<QLineEdit *>(now);
    if (field != m_target.data()) {
        // Without this, the old field would go on triggering updates, and returning to it would
        // connect it a second time.
        for (const QMetaObject::Connection &connection : std::as_const(m_targetConnections))
            disconnect(connection);
        m_targetConnections.clear();
        m_target = field;
        if (field) {
            m_targetConnections
                = { connect(field, &QLineEdit::textChanged, this, &MenuBar1::updateEditItems),
                    connect(field, &QLineEdit::selectionChanged, this, &MenuBar1::updateEditItems),
                    connect(field, &QObject::destroyed, this, &MenuBar1::updateEditItems) };
        }
    }
    updateEditItems();
}

QLineEdit *MenuBar1::target() const
{
    // Once the QLineEdit destructor has run, the object identifies itself as a plain QWidget, so
    // the cast gives null even while the pointer is still set.
    return qobject_cast<QLineEdit *>(m_target.data());
}

void MenuBar1::updateEditItems()
{
    const QLineEdit *field = target();
    // False when there is no field, so the && below never reaches field->isUndoAvailable() through
    // a null pointer.
    const bool editable = field && !field->isReadOnly();
    const bool selection = field && field->hasSelectedText();
    // A masked field gives nothing away.
    const bool plain = field && field->echoMode() == QLineEdit::Normal;
    m_undo->setEnabled(editable && field->isUndoAvailable());
    m_cut->setEnabled(editable && selection && plain);
    // Copy does not need an editable field, so it also works on a read-only one.
    m_copy->setEnabled(selection && plain);
    m_paste->setEnabled(editable && !QGuiApplication::clipboard()->text().isEmpty());
    // Allowed on a masked field too, since deleting puts nothing on the clipboard.
    m_clear->setEnabled(editable && selection);
}
