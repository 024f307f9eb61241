#pragma once

// A toolbar that never hides an action: its buttons wrap onto further rows
// when the window is too narrow for one row, where a stock toolbar would put
// them behind "»". Actions are added as to any widget (addAction), a
// separator with addSeparator(), a widget of its own (a page number, a zoom
// box) with addWidget(). The bar can also offer its actions as the
// context menu (right click) of a list, so that they are at hand where the
// user works.

#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;
class QActionEvent;
class QToolButton;

class ActionBar : public QWidget
{
    Q_OBJECT

public:
    explicit ActionBar(QWidget *parent = nullptr);

    QAction *addSeparator();
    // Puts `widget` on the bar in the place of a button; the bar owns it.
    QAction *addWidget(QWidget *widget);
    // What a stock toolbar offers; the buttons here always show text.
    void setToolButtonStyle(Qt::ToolButtonStyle) {}
    // Every action of the bar, present and added later, is also in the
    // context menu of `widget`.
    void offerAsContextMenuOf(QWidget *widget);

    // The button of `action`; null when the bar has none.
    QToolButton *buttonOf(const QAction *action) const;
    // What the bar shows for `action`: its button, or the widget put on the
    // bar with addWidget(); null when the bar has none.
    QWidget *itemOf(const QAction *action) const;

protected:
    void actionEvent(QActionEvent *event) override;

private:
    QList<QPointer<QWidget>> m_menuWidgets;
};
