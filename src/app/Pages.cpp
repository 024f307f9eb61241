#include "Pages.h"

#include <QLabel>
#include <QVBoxLayout>

PendingPage::PendingPage(const QString &text, QWidget *parent) : QWidget(parent)
{
    auto *label = new QLabel(text, this);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
}
