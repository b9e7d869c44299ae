#pragma once

#include <QListWidget>
#include <optional>

class QMimeData;

// A one-column list of folders, as the job editor keeps the folders to back up and to leave out.
// Once drops are switched on it takes folders dragged onto it, one at a time, and nothing else;
// a double-click is reported whether or not it hits a row.
class FolderList : public QListWidget
{
    Q_OBJECT

public:
    explicit FolderList(QWidget *parent = nullptr);

    // Switches drops of folders on.
    void acceptFolderDrops();

    // The POSIX path of a drag's first element, with a final "/", when that element is a local
    // folder; the other elements play no part.
    static std::optional<QString> droppedFolder(const QMimeData *data);

Q_SIGNALS:
    void folderDropped(const QString &path);
    void doubleClick();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // A row dragged out is only ever copied, so that no drop elsewhere takes it off the list.
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
};
