#pragma once

#include <QList>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>

class QAction;
class QLineEdit;

// The job editor's menu bar: File with Quit, Edit with the editing commands for the text field
// that has the keyboard focus. There is one for the whole program; each job editor shows it while
// it exists, and it outlives them all.
class MenuBar1 : public QMenuBar
{
    Q_OBJECT

public:
    // The menu bar; the first call creates it.
    static MenuBar1 &instance();

private:
    MenuBar1();
    void Untitled0(); // builds the File menu
    void Untitled2(); // builds the Edit menu
    QAction *addItem(QMenu *menu, const char *name, const QString &text,
                     const QKeySequence &shortcut);

    // The editing commands act on the text field that last took the focus in the agent's
    // windows; the menu bar itself and an open menu do not count, since they give the focus
    // back when they close.
    void followFocus(QWidget *now);
    void updateEditItems();
    // The text field the commands act on, if any. Looked up afresh each time, since the focused
    // field may be in the middle of being destroyed when the focus moves.
    QLineEdit *target() const;

    QPointer<QWidget> m_target;
    QList<QMetaObject::Connection> m_targetConnections;
    QAction *m_undo = nullptr;
    QAction *m_cut = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_clear = nullptr;
};
