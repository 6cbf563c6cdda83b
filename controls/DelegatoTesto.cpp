#include "DelegatoTesto.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace {

// A cell the style would draw as its background and one line of text, nothing else.
bool SoloTesto(const QStyleOptionViewItem &opt)
{
    constexpr auto altro =
        QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    return !(opt.features & altro) && !(opt.state & (QStyle::State_HasFocus | QStyle::State_Editing)) &&
           opt.showDecorationSelected;
}

} // namespace

void DelegatoTesto::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *stile = widget ? widget->style() : QApplication::style();
    if (!SoloTesto(opt)) {
        stile->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        return;
    }

    // With no check box or picture the text takes the whole cell, less the focus frame's margin,
    // and is laid out as the style lays it out to draw it.
    const int margine = stile->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect rettangoloTesto = opt.rect.adjusted(margine, 0, -margine, 0);
    QTextLayout disposizione(opt.text, opt.font);
    if (!opt.text.isEmpty()) {
        QTextOption opzioni;
        opzioni.setWrapMode(QTextOption::ManualWrap);
        opzioni.setTextDirection(opt.direction);
        opzioni.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        disposizione.setTextOption(opzioni);
        disposizione.beginLayout();
        QTextLine riga = disposizione.createLine();
        riga.setLineWidth(rettangoloTesto.width());
        riga.setPosition(QPointF(0, 0));
        const bool altreRighe = disposizione.createLine().isValid();
        disposizione.endLayout();
        if (altreRighe) {
            stile->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
    }

    painter->save();
    painter->setClipRegion(painter->hasClipping() ? painter->clipRegion() & opt.rect : QRegion(opt.rect));
    stile->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (!opt.text.isEmpty()) {
        QPalette::ColorGroup gruppo = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (gruppo == QPalette::Normal && !(opt.state & QStyle::State_Active))
            gruppo = QPalette::Inactive;
        painter->setPen(
            opt.palette.color(gruppo, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // The line's box placed in the cell by the whole alignment, of which only the top counts:
        // the line aligns itself across the cell's width.
        const QRect box = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                              disposizione.boundingRect().size().toSize(), rettangoloTesto);
        disposizione.draw(painter, QPointF(rettangoloTesto.x(), box.top()));
    }
    painter->restore();
}
