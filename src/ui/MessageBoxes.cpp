#include "MessageBoxes.h"

#include "Error.h"
#include "OneLineEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTextEdit>
#include <QTimer>

namespace {

// The width a window needs so that the system can show its whole caption:
// the text in the title bar's font plus room for the icon and the buttons
// the title bar carries.
int CaptionWidth(const QWidget &window, const QString &caption)
{
    constexpr int TitleBarExtras = 160;
    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    return qMax(QFontMetrics(titleFont).horizontalAdvance(caption), window.fontMetrics().horizontalAdvance(caption))
           + TitleBarExtras;
}

ScriptedResponder *currentResponder = nullptr;

struct BoxShape
{
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

BoxShape shapeOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Confirmation:
        return {QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    case MessageKind::WarningQuestion:
        return {QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    case MessageKind::Information:
        return {QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok};
    case MessageKind::CodeListDeletion:
        return {QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
    case MessageKind::DepartmentDeletion:
        return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel};
    case MessageKind::Notice:
        return {QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok};
    case MessageKind::Error:
        return {QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok};
    case MessageKind::Input:
        return {QMessageBox::NoIcon, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
    }
    return {QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok};
}

MessageAnswer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
    }
}

// Puts `details` behind a "Podrobnosti" button that shows and hides them
// without closing the box.
void addDetails(QMessageBox &box, const QString &details)
{
    box.setDetailedText(details);
    for (QAbstractButton *button : box.buttons()) {
        if (box.buttonRole(button) != QMessageBox::ActionRole)
            continue;
        button->setText(QStringLiteral("Podrobnosti"));
        QObject::connect(button, &QAbstractButton::clicked, button, [button] {
            // The box relabels its own button after the click.
            QTimer::singleShot(0, button, [button] {
                const auto *shown = button->window()->findChild<QTextEdit *>();
                button->setText(shown && shown->isVisible() ? QStringLiteral("Skrýt podrobnosti")
                                                            : QStringLiteral("Podrobnosti"));
            });
        });
    }
}

// The window a box belongs to: the window that asked, so that the box is
// drawn and placed over it also without a window manager. A window that is
// not on the screen (or no window at all) gives way to the dialog in front,
// else to the active window: a box owned by a hidden window has nothing to
// be placed over.
QWidget *BoxOwner(QWidget *parent)
{
    QWidget *owner = parent ? parent->window() : nullptr;
    if (owner && owner->isVisible())
        return owner;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

QString CaptionOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Confirmation: return QStringLiteral("Potvrzení");
    case MessageKind::WarningQuestion: return QStringLiteral("Upozornění");
    case MessageKind::Information: return QStringLiteral("Informace");
    case MessageKind::CodeListDeletion: return QStringLiteral("Odstranit");
    case MessageKind::DepartmentDeletion: return QStringLiteral("Odstranit středisko");
    case MessageKind::Notice:
    case MessageKind::Error: return ApplicationTitle;
    case MessageKind::Input: return QString();
    }
    return ApplicationTitle;
}

MessageAnswer ShowMessage(QWidget *parent, MessageKind kind, const QString &text, const QString &details)
{
    QString shownText = text;
    shownText.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (ScriptedResponder *responder = ScriptedResponder::active())
        return responder->take(kind, CaptionOf(kind), shownText, details);
    const BoxShape shape = shapeOf(kind);
    QMessageBox box(shape.icon, CaptionOf(kind), shownText, shape.buttons, BoxOwner(parent));
    box.setDefaultButton(shape.defaultButton);
    if (!details.isEmpty())
        addDetails(box, details);
    // Paths and messages of the database can be copied from the box.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A message box sizes itself to its text alone; a short text under a long
    // caption would cut the caption. An invisible spacer across the whole
    // grid widens the box to the caption.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionWidth(box, box.windowTitle()), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return answerOf(box.exec());
}

bool Confirm(QWidget *parent, const QString &text)
{
    return ShowMessage(parent, MessageKind::Confirmation, text) == MessageAnswer::Yes;
}

bool AskWarning(QWidget *parent, const QString &text)
{
    return ShowMessage(parent, MessageKind::WarningQuestion, text) == MessageAnswer::Yes;
}

void Inform(QWidget *parent, const QString &text)
{
    ShowMessage(parent, MessageKind::Information, text);
}

bool ConfirmCodeListDeletion(QWidget *parent, const QString &text)
{
    return ShowMessage(parent, MessageKind::CodeListDeletion, text) == MessageAnswer::Yes;
}

MessageAnswer AskDepartmentDeletion(QWidget *parent, const QString &text)
{
    return ShowMessage(parent, MessageKind::DepartmentDeletion, text);
}

void Notice(QWidget *parent, const QString &text)
{
    ShowMessage(parent, MessageKind::Notice, text);
}

void ShowError(QWidget *parent, const QString &text)
{
    ShowMessage(parent, MessageKind::Error, text);
}

void ShowError(QWidget *parent, const TrelvoError &error)
{
    ShowMessage(parent, MessageKind::Error, error.message(), error.details());
}

QString InputBox(QWidget *parent, const QString &caption, const QString &prompt, const QString &defaultText)
{
    if (ScriptedResponder *responder = ScriptedResponder::active())
        return responder->takeInput(caption, prompt).value_or(QString());
    QInputDialog dialog(BoxOwner(parent));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(defaultText);
    // Setting a button text makes the dialog build its widgets and layout now.
    dialog.setOkButtonText(dialog.okButtonText());
    // The answer is a one-line value (a company name): a pasted line break
    // becomes a blank.
    if (auto *edit = dialog.findChild<QLineEdit *>())
        KeepOneLine(edit);
    // The dialog's layout fixes its size from its contents: a spacer in it
    // makes room for the caption.
    if (QLayout *layout = dialog.layout())
        layout->addItem(new QSpacerItem(CaptionWidth(dialog, caption), 0, QSizePolicy::Minimum));
    else
        dialog.setMinimumWidth(CaptionWidth(dialog, caption));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return WithoutLineBreaks(dialog.textValue());
}

// ------------------------------------------------------- ScriptedResponder

ScriptedResponder::ScriptedResponder() : m_previous(currentResponder)
{
    currentResponder = this;
}

ScriptedResponder::~ScriptedResponder()
{
    currentResponder = m_previous;
}

ScriptedResponder *ScriptedResponder::active()
{
    return currentResponder;
}

MessageAnswer ScriptedResponder::take(MessageKind kind, const QString &caption, const QString &text,
                                      const QString &details)
{
    shown << ShownMessage{kind, caption, text, details};
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    const QMessageBox::StandardButtons buttons = shapeOf(kind).buttons;
    if (buttons & QMessageBox::No)
        return MessageAnswer::No;
    if (buttons & QMessageBox::Cancel)
        return MessageAnswer::Cancel;
    return MessageAnswer::Ok;
}

std::optional<QString> ScriptedResponder::takeInput(const QString &caption, const QString &prompt)
{
    shown << ShownMessage{MessageKind::Input, caption, prompt, QString()};
    if (m_inputs.isEmpty())
        return std::nullopt;
    return m_inputs.takeFirst();
}
