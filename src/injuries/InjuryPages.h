#pragma once

// The three injury pages of the main window: the book, the registered records
// and the school records, each a list with its toolbar.

#include "ListPage.h"

class InjuryBookPage : public ListPage
{
    Q_OBJECT

public:
    InjuryBookPage(const ActionList &actions, QWidget *parent = nullptr);
};

class RegisteredInjuriesPage : public ListPage
{
    Q_OBJECT

public:
    RegisteredInjuriesPage(const ActionList &actions, QWidget *parent = nullptr);
};

class SchoolInjuriesPage : public ListPage
{
    Q_OBJECT

public:
    SchoolInjuriesPage(const ActionList &actions, QWidget *parent = nullptr);
};
