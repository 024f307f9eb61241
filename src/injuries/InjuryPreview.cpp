#include "InjuryPreview.h"

#include <QAction>
#include <QWidget>

void PreviewBlankForm(InjuryDocument document, QWidget *parent)
{
    PreviewBlankPrintout(InjuryPrintout(document), parent);
}

void ConnectBlankFormAction(QAction *action, InjuryDocument document, QWidget *parent)
{
    QObject::connect(action, &QAction::triggered, parent, [document, parent] { PreviewBlankForm(document, parent); });
}

void PreviewInjuryDocument(InjuryDocument document, int id, QWidget *parent)
{
    PreviewPrintout(InjuryPrintout(document), id, parent);
}
