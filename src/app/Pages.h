#pragma once

// A page of the main window whose own work is not here yet: its caption only.

#include "Page.h"

#include <QWidget>

class PendingPage : public QWidget, public CompanyPage
{
    Q_OBJECT

public:
    explicit PendingPage(const QString &text, QWidget *parent = nullptr);

    void companyOpened(TUrazData &, const TFirm &) override {}
    void companyClosed() override {}
};
