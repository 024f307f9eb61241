#pragma once

// "Přidat zaměstnance" / "Upravit zaměstnance": the employee card. It moves
// the values of one ZAMESTNANCI row between its widgets and the employee
// register (Employees.h); "OK" saves inside the dialog, and a refused save
// keeps the card open with everything typed.

#include "Employees.h"
#include "RecordDialog.h"

#include <QImage>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

struct TFirm;
namespace Ui {
class TForm4;
}

// What the photo needs from outside the card: the file to load (empty when
// the user chose none) and the crop window, which leaves the selected part in
// the picture it is given.
struct PhotoServices
{
    std::function<QString(QWidget *parent)> chooseFile;
    std::function<void(QImage &picture, QWidget *parent)> crop;
};
// The picture-file dialog, and a crop that keeps the picture as it is.
PhotoServices DefaultPhotoServices();

class TForm4 : public RecordDialog
{
    Q_OBJECT

public:
    static constexpr int PhotoWidth = 90;
    static constexpr int PhotoHeight = 100;

    // A new card (`id` nothing) or the card of a stored employee. Throws
    // TrelvoError when the departments, the personal number or the row can
    // not be read, and when the stored employee is gone.
    TForm4(Connection &connection, const TFirm &firm, std::optional<int> id, PhotoServices photo,
           QWidget *parent = nullptr);
    ~TForm4() override;

    // Opens the card modally; true when it saved. A failure to open is shown
    // as an error box.
    static bool AddEmployee(QWidget *parent, Connection &connection, const TFirm &firm, const PhotoServices &photo);
    static bool EditEmployee(QWidget *parent, Connection &connection, const TFirm &firm, int id,
                             const PhotoServices &photo);

    Ui::TForm4 *ui() const { return m_ui.get(); }
    const QImage &photo() const { return m_photo; }
    // The values the card would save.
    RecordValues values() const;

    // What a double click on the photo does: loads a picture when none is
    // shown, otherwise offers to remove it.
    void photoDoubleClicked();
    // Puts a loaded picture into the photo area (the size question, the
    // automatic stretch or the crop window). False, after an error box, when
    // the file holds no picture.
    bool loadPhoto(const QString &path);
    // Sex or date of birth changed: the marital choices and the birth-number prefix.
    void applyBirthNumberRule();

protected:
    void save() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load(const RecordValues &values, RecordState state);
    // The "Stav:" choices of the sex chosen; the text shown stays.
    void fillMaritalChoices();
    void setPhoto(const QImage &picture);

    std::unique_ptr<Ui::TForm4> m_ui;
    Connection &m_connection;
    std::optional<int> m_id;
    PhotoServices m_photoServices;
    QList<DepartmentChoice> m_departments;
    QImage m_photo;
    // The user loaded or removed a picture since the card was shown.
    bool m_photoChanged = false;
};
