#include "CodeListPickers.h"

#include "ClassificationForms.h"
#include "CodeListEditorForm.h"
#include "PSCForm.h"

namespace {

// A picker of a code and its name.
Picker codeAndName(std::optional<CodeAndName> (*open)(QWidget *, const QString &, const QString &))
{
    return [open](QWidget *parent, const QStringList &current) -> std::optional<QStringList> {
        if (const std::optional<CodeAndName> picked = open(parent, current.value(0), current.value(1)))
            return QStringList{picked->code, picked->name};
        return std::nullopt;
    };
}

} // namespace

Picker InsurerPicker()
{
    return codeAndName(&TZPForm::Open);
}

Picker CzIscoPicker()
{
    return codeAndName(&TCzIscoForm::Open);
}

Picker OkecPicker()
{
    return codeAndName(&TOkecForm::Open);
}

Picker CzNacePicker()
{
    return codeAndName(&TCzNaceForm::Open);
}

Picker PostcodePicker()
{
    return [](QWidget *parent, const QStringList &current) -> std::optional<QStringList> {
        if (const std::optional<PostcodeAndTown> picked = TPSCForm::Open(parent, current.value(0), current.value(1)))
            return QStringList{picked->psc, picked->obec};
        return std::nullopt;
    };
}

Picker NamePicker(const QString &table, const QString &caption)
{
    return [table, caption](QWidget *parent, const QStringList &current) -> std::optional<QStringList> {
        if (const std::optional<CodeAndName> picked = TForm5::Pick(parent, table, caption, current.value(0)))
            return QStringList{picked->name};
        return std::nullopt;
    };
}
