#include "InjuryPreview.h"

#include "Error.h"
#include "MessageBoxes.h"
#include "PreviewForm.h"
#include "UrazData.h"

#include <QAction>

void PreviewBlankForm(InjuryDocument document, QWidget *parent)
{
    try {
        ShowPreview(PrepareBlankForm(document), PreviewIsModal(document, true), parent,
                    document == InjuryDocument::RegisteredRecord);
    } catch (const TrelvoError &error) {
        ShowError(parent, error.message());
    }
}

void ConnectBlankFormAction(QAction *action, InjuryDocument document, QWidget *parent)
{
    QObject::connect(action, &QAction::triggered, parent, [document, parent] { PreviewBlankForm(document, parent); });
}

void PreviewInjuryDocument(InjuryDocument document, int id, QWidget *parent)
{
    try {
        const PreparedDocument prepared = PrepareStoredInjuryDocument(document, CompanyConnection(), id);
        ShowPreview(prepared, PreviewIsModal(document, false), parent, document == InjuryDocument::RegisteredRecord);
    } catch (const TrelvoError &error) {
        ShowError(parent, error.message());
    }
}
