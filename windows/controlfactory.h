#pragma once

#include "windows/folderlist.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QList>
#include <QRect>
#include <QStringView>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <span>

// The font of a control: the system font at a size in pixels, the unit of the windows'
// geometry, so that the texts fit their controls as laid out. Size 0 keeps the kind's own font.
struct ControlFont
{
    int pixelSize = 0;
    bool bold = false;
    // Made smaller, a pixel at a time, until the texts of all the table's controls with such a
    // font fit their widths, at one size for them all: the system font of some desktops is too
    // wide for the labels as laid out.
    bool fitText = false;
};

// Makes a control of one kind, with its text, as a child of parent.
using MakeControl = QObject *(*)(QStringView text, QWidget *parent);

// One row of a window's controls table.
template<typename Window> struct ControlRow
{
    MakeControl make; // what the control is
    const char *name; // its object name, by which the agent's design knows it
    QRect geometry; // in the window's content area; none for what is not drawn
    QStringView text = {};
    ControlFont font = {};
    // Where the window puts it: 0 its content area, another number a container of its own.
    int container = 0;
    // Stores the control in the member it fills.
    void (*fill)(Window &, QObject *) = nullptr;
    // Runs when a button is pressed, a timer fires or a folder list is double-clicked.
    void (Window::*action)() = nullptr;
    QStringView help = {};
};

// Builds a window's controls from its table, in the table's order, and makes the kinds of
// control that more than one window has.
class ControlFactory
{
public:
    // Neither the default nor the cancel button.
    static QObject *button(QStringView text, QWidget *parent);
    // One line, left-aligned, black.
    static QObject *label(QStringView text, QWidget *parent);
    // Black on white, with no length limit.
    static QObject *field(QStringView text, QWidget *parent);
    // A field whose every character is shown masked.
    static QObject *maskedField(QStringView text, QWidget *parent);
    static QObject *checkBox(QStringView text, QWidget *parent);
    static QObject *dropDown(QStringView text, QWidget *parent);
    static QObject *groupBox(QStringView text, QWidget *parent);

    // No horizontal scroll bar; the vertical one as given.
    static void setScrollBars(QAbstractScrollArea *area, Qt::ScrollBarPolicy vertical);

    // The fill of a row whose control goes into member.
    template<auto member>
    static constexpr auto into = [](auto &window, QObject *control) {
        using Member = std::remove_pointer_t<std::remove_reference_t<decltype(window.*member)>>;
        window.*member = static_cast<Member *>(control);
    };

    // Creates every control of table. containerOf gives the parent for a row's container
    // number; it may be a control of an earlier row, which is filled in by then. Returns the
    // controls in the table's order.
    template<typename Window>
    static QList<QObject *> create(Window &window, QWidget *root,
                                   std::span<const ControlRow<Window>> table,
                                   const std::function<QWidget *(int)> &containerOf)
    {
        int fittedSize = 0;
        for (const ControlRow<Window> &row : table) {
            if (row.font.fitText) {
                const int size = fittingSize(row.font, row.text, row.geometry.width());
                fittedSize = fittedSize == 0 ? size : std::min(fittedSize, size);
            }
        }
        QList<QObject *> controls;
        for (const ControlRow<Window> &row : table) {
            QWidget *parent = row.container == 0 ? root : containerOf(row.container);
            QObject *control = row.make(row.text, parent);
            if (row.fill)
                row.fill(window, control);
            setUp(control, row, fittedSize, root);
            if (row.action)
                connectAction(control, window, row.action);
            controls.append(control);
        }
        return controls;
    }

private:
    // Name, font, help tag and place; the geometry is taken in root's coordinates.
    template<typename Window>
    static void setUp(QObject *control, const ControlRow<Window> &row, int fittedSize,
                      QWidget *root)
    {
        control->setObjectName(QString::fromLatin1(row.name));
        ControlFont font = row.font;
        if (font.fitText)
            font.pixelSize = fittedSize;
        if (auto *widget = qobject_cast<QWidget *>(control))
            setUp(widget, row.geometry, font, row.help, root);
    }
    static void setUp(QWidget *widget, const QRect &geometry, const ControlFont &font,
                      QStringView help, QWidget *root);
    // The largest size, up to the font's own, at which text fits width.
    static int fittingSize(const ControlFont &font, QStringView text, int width);

    template<typename Window>
    static void connectAction(QObject *control, Window &window, void (Window::*action)())
    {
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            QObject::connect(button, &QAbstractButton::clicked, &window, action);
        else if (auto *timer = qobject_cast<QTimer *>(control))
            QObject::connect(timer, &QTimer::timeout, &window, action);
        else if (auto *list = qobject_cast<FolderList *>(control))
            QObject::connect(list, &FolderList::doubleClick, &window, action);
    }
};
