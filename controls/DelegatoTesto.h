#pragma once

#include <QStyledItemDelegate>

// Draws a cell of plain text with the same pixels as the style's own item drawing, laying the
// text out once where the style lays it out three times (to size it, to elide it, to draw it):
// the text is most of what a long grid costs to paint. Cells with a check box, a picture, the
// focus frame or more than one line are left to the style.
class DelegatoTesto : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
