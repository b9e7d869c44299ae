#include "windows/folderlist.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

FolderList::FolderList(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows can be dragged out, but not reordered; drops stay off until acceptFolderDrops().
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    // A line between rows, none beside them. Styling the rows drops the style's own selection
    // background but not its selected text colour, so the selected row gets both back.
    setStyleSheet(u"QListWidget::item { border-bottom: 1px solid #d4d4d4; }"
                  u"QListWidget::item:selected { background: palette(highlight);"
                  u" color: palette(highlighted-text); }"_s);
}

void FolderList::acceptFolderDrops()
{
    // Drags reach an item view through its viewport.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

std::optional<QString> FolderList::droppedFolder(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QUrl first = data->urls().constFirst();
    if (!first.isLocalFile())
        return std::nullopt;
    // The desktop gives POSIX paths already: the path is kept as the file system names it, and
    // the lists keep folders with a final "/".
    QString path = first.toLocalFile();
    if (!QDir::isAbsolutePath(path) || !QFileInfo(path).isDir())
        return std::nullopt;
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

void FolderList::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void FolderList::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptDrops() && droppedFolder(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void FolderList::dropEvent(QDropEvent *event)
{
    const std::optional<QString> folder
        = acceptDrops() ? droppedFolder(event->mimeData()) : std::nullopt;
    if (!folder) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT folderDropped(*folder);
}

void FolderList::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    Q_EMIT doubleClick();
}
