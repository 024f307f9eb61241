#pragma once

// What the program does first once its window is up: tells what was found
// of work interrupted last time (see FinishInterruptedWork), then opens the
// company used last, unless that one failed to open last time: then it
// offers the choice of company, or the setup window when there is no other,
// instead of running into the same error at every start.

#include <QString>
#include <QStringList>

class FirmRegistry;
class TUrazForm;

enum class StartChoice {
    OpenLast,       // open the company used last
    ChooseCompany,  // the company used last failed to open: choose another
    Setup,          // it failed and is the only one: the setup window
};

StartChoice StartChoiceFor(const FirmRegistry &registry);
// Why the program did not open the company used last; empty for OpenLast.
QString StartChoiceNotice(const FirmRegistry &registry);

// Shows the notes, then opens what StartChoiceFor says.
void OpenAtStart(TUrazForm &window, const QStringList &notes);
