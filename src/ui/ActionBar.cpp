/*
 * Implements the wrapping toolbar. A private FlowLayout places the bar's items left to right,
 * starts a new row when the next item would pass the right edge, and works out its height from the
 * width it is given. The constructor installs that layout, and every addAction call ends in
 * actionEvent. actionEvent builds what the bar shows for the action: the widget of a
 * QWidgetAction, a vertical line for a separator, or a text-only button for any other action. It
 * puts that item at the action's index and also mirrors the action into every widget registered
 * with offerAsContextMenuOf.
 */
#include "ActionBar.h"

#include <QAction>
#include <QActionEvent>
#include <QFrame>
#include <QLayout>
#include <QStyle>
#include <QToolButton>
#include <QWidgetAction>

#include <memory>

namespace {

// Lays its items out left to right and starts a new row where the next one
// would not fit; its height follows from the width it gets.
class FlowLayout : public QLayout
{
public:
    // Each side gets a 2 px margin, and arrange works inside it.
    explicit FlowLayout(QWidget *parent) : QLayout(parent) { setContentsMargins(2, 2, 2, 2); }
    ~FlowLayout() override
    {
        // takeAt(0) returns null once the list is empty, which ends the loop. Deleting a
        // QWidgetItem frees only the layout entry, not its widget.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    void insertWidgetAt(int index, QWidget *widget)
    {
        addChildWidget(widget);
        // The index is clamped to the range 0 to size, so an index equal to the item count
        // appends.
        m_items.insert(qBound(0, index, int(m_items.size())), new QWidgetItem(widget));
        invalidate();
    }
    int count() const override { return int(m_items.size()); }
    // QList::value returns null past the end, which is what QLayout expects when it walks items
    // until it gets null.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // The height for a width comes from a dry run of arrange that places nothing, so the bar grows
    // by exactly the rows the items need.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }
    QSize sizeHint() const override { return minimumSize(); }
    // This is the widest and tallest single item plus the margins, so the bar may shrink until
    // each item has a row of its own. For example, items of 80x24 and 60x30 give 80x30 + 4x4 =
    // 84x34.
    QSize minimumSize() const override
    {
        QSize size;
        for (const QLayoutItem *item : m_items)
            size = size.expandedTo(item->minimumSize());
        const QMargins margins = contentsMargins();
        return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }

private:
    // Places the items (when `apply`) and answers the height they take.
    int arrange(const QRect &rect, bool apply) const
    {
        const QMargins margins = contentsMargins();
        const QRect area = rect.marginsRemoved(margins);
        const int gap = 2;
        int x = area.x();
        int y = area.y();
        int rowHeight = 0;
        for (QLayoutItem *item : m_items) {
            // A hidden widget's item reports empty, so a hidden action takes neither space nor a
            // gap.
            if (item->isEmpty())
                continue;
            const QSize hint = item->sizeHint();
            // An item wraps only when it would pass the right edge and is not first in its row, so
            // an item wider than the bar still gets a row rather than looping. For example, with
            // width 104 and items of 60: the first sits at x=2, then 64+60 > 102 forces the second
            // onto a new row.
            if (x + hint.width() > area.right() + 1 && x > area.x()) {
                x = area.x();
                y += rowHeight + gap;
                rowHeight = 0;
            }
            if (apply)
                item->setGeometry(QRect(QPoint(x, y), hint));
            x += hint.width() + gap;
            rowHeight = qMax(rowHeight, hint.height());
        }
        // y already includes the top margin. For example, two rows of height 24 with top margin 2
        // give 2+24+2 = 28 for the second row, so the result is 28+24+2 = 54.
        return y + rowHeight - rect.y() + margins.bottom();
    }

    QList<QLayoutItem *> m_items;
};

} // namespace

ActionBar::ActionBar(QWidget *parent) : QWidget(parent)
{
    // Parenting the layout to the bar makes it the bar's layout. actionEvent's static_cast of
    // layout() depends on this.
    new FlowLayout(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QAction *ActionBar::addSeparator()
{
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    return separator;
}

QAction *ActionBar::addWidget(QWidget *widget)
{
    auto *action = new QWidgetAction(this);
    action->setDefaultWidget(widget);
    addAction(action);
    return action;
}

void ActionBar::offerAsContextMenuOf(QWidget *widget)
{
    m_menuWidgets.append(widget);
    widget->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A widget of the bar has no place in a menu.
    for (QAction *action : actions())
        if (!qobject_cast<QWidgetAction *>(action))
            widget->addAction(action);
}

QWidget *ActionBar::itemOf(const QAction *action) const
{
    if (const auto *widgetAction = qobject_cast<const QWidgetAction *>(action))
        return widgetAction->defaultWidget();
    return buttonOf(action);
}

QToolButton *ActionBar::buttonOf(const QAction *action) const
{
    // This searches only direct children, for the button whose default action is `action`.
    for (QToolButton *button : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (button->defaultAction() == action)
            return button;
    return nullptr;
}

void ActionBar::actionEvent(QActionEvent *event)
{
    QAction *action = event->action();
    auto *flow = static_cast<FlowLayout *>(layout());
    switch (event->type()) {
    case QEvent::ActionAdded: {
        QWidget *item;
        auto *widgetAction = qobject_cast<QWidgetAction *>(action);
        if (widgetAction) {
            // The default widget is reparented to the bar, and it starts hidden if its action is.
            item = widgetAction->requestWidget(this);
            item->setVisible(action->isVisible());
        } else if (action->isSeparator()) {
            auto *line = new QFrame(this);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            // A separator has no button, so the line records its action in a property.
            // ActionRemoved uses that property to find the line again.
            line->setProperty("separatorOf", QVariant::fromValue(static_cast<QObject *>(action)));
            item = line;
        } else {
            auto *button = new QToolButton(this);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setAutoRaise(true);
            button->setDefaultAction(action);
            item = button;
        }
        // By the time ActionAdded arrives, the action is already in actions() at its final place,
        // so the item lands at the same position.
        flow->insertWidgetAt(int(actions().indexOf(action)), item);
        // Widget actions are kept out of context menus. The others go before the same action they
        // precede on the bar, and a menu widget that has been destroyed is skipped.
        if (!widgetAction)
            for (const QPointer<QWidget> &widget : std::as_const(m_menuWidgets))
                if (widget)
                    widget->insertAction(event->before(), action);
        break;
    }
    case QEvent::ActionRemoved:
        // For a widget action, only its layout entry is dropped. The widget itself is handed back
        // through releaseWidget and is not deleted here.
        if (auto *widgetAction = qobject_cast<QWidgetAction *>(action)) {
            for (int i = 0; i < flow->count(); ++i)
                if (flow->itemAt(i)->widget() == widgetAction->defaultWidget()) {
                    delete flow->takeAt(i);
                    break;
                }
            widgetAction->releaseWidget(widgetAction->defaultWidget());
            break;
        }
        for (int i = 0; i < flow->count(); ++i) {
            QWidget *widget = flow->itemAt(i)->widget();
            const auto *button = qobject_cast<QToolButton *>(widget);
            if ((button && button->defaultAction() == action)
                || (widget && widget->property("separatorOf").value<QObject *>() == action)) {
                delete flow->takeAt(i);
                // The button or line is deleted later, from the event loop, rather than at once.
                widget->deleteLater();
                break;
            }
        }
        for (const QPointer<QWidget> &widget : std::as_const(m_menuWidgets))
            if (widget)
                widget->removeAction(action);
        break;
    case QEvent::ActionChanged:
        // A hidden action leaves no gap on the bar.
        if (QWidget *item = itemOf(action))
            item->setVisible(action->isVisible());
        break;
    default:
        break;
    }
    QWidget::actionEvent(event);
}
