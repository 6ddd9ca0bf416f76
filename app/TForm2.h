#pragma once

#include <QWidget>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class TUpDown;

// The target editor: a small modeless dialog for one slot's comment and
// date-time. OK writes both to the slot's section of Vespera.ini and updates
// the main window's copies; Cancel discards. Every close destroys it.
//
// A plain top-level widget with the dialog flag rather than a QDialog: a
// QDialog closes on Escape and makes every button a default, and this editor
// wants neither.
class TForm2 : public QWidget
{
    Q_OBJECT
public:
    TForm2();
    ~TForm2() override;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QLineEdit *edComment = nullptr;
    QLineEdit *edYear = nullptr;
    QLineEdit *edMonth = nullptr;
    QLineEdit *edDay = nullptr;
    QLineEdit *edHour = nullptr;
    QLineEdit *edMin = nullptr;
    QLineEdit *edSec = nullptr;
    TUpDown *udYear = nullptr;
    TUpDown *udMonth = nullptr;
    TUpDown *udDay = nullptr;
    TUpDown *udHour = nullptr;
    TUpDown *udMin = nullptr;
    TUpDown *udSec = nullptr;

    // The slot being edited, 1..5; 0 until SetTarget fills the editor.
    int FTargetNo = 0;

    void btnOKClick(QObject *Sender);
    void btnCancelClick(QObject *Sender);

    // The comment, kept whole however long; the field shows a comment longer
    // than it can edit cut, and as long as that shown text is left as it is,
    // the comment is the whole one.
    void SetComment(const QString &comment);
    QString Comment() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString ShownComment() const;  // what the field shows of FWholeComment

    bool FCentred = false;
    QString FWholeComment;   // null unless the field shows the comment cut
};

// The most recently created editor; cleared when that editor is destroyed.
extern TForm2 *Form2;
