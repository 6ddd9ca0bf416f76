#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QTimer;

// A pair of arrows attached to a line edit (its associate). Stepping moves
// Position by one between Min and Max, wrapping at the ends when Wrap is
// set, and writes the position into the field as plain decimal. The field
// itself takes any text. Up and Down in the field step too (ArrowKeys).
// Not a tab stop.
//
// Stepping starts from the number in the field (optional sign, blanks around
// it allowed) or, when the field holds anything else, from Position. From a
// number outside Min..Max a step in the direction of the range enters it at
// the near end (1800 in 1999..3000: up gives 1999); a step away from the
// range acts as from the far end (down gives 3000 with Wrap, else 1999).
//
// Defaults: Min 0, Max 100, Position 0, Wrap false, Thousands false,
// ArrowKeys true. SetAssociate does not write into the field.
class TUpDown : public QWidget
{
    Q_OBJECT
public:
    explicit TUpDown(QWidget *parent = nullptr);
    ~TUpDown() override;

    QLineEdit *Associate() const;
    void SetAssociate(QLineEdit *edit);   // also places the arrows at its right edge

    int Min() const;
    void SetMin(int min);
    int Max() const;
    void SetMax(int max);

    int Position() const;
    void SetPosition(int position);       // shown unchanged, even outside Min..Max

    bool Wrap() const;
    void SetWrap(bool wrap);
    // Group separators in the field for numbers beyond 999.
    bool Thousands() const;
    void SetThousands(bool thousands);
    bool ArrowKeys() const;
    void SetArrowKeys(bool arrowKeys);

    void StepUp();
    void StepDown();

signals:
    void Changed(int position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QSize sizeHint() const override;

private:
    enum class Arrow { None, Up, Down };

    void Step(int delta);
    void Place();
    void WritePosition();
    // The number the field holds, or Position when it holds no number.
    int StartValue() const;
    QString Text(int value) const;
    void RepeatStep();

    // Held as a QWidget: its filter still sees events while the field's
    // QWidget part is being destroyed, when it is no longer a QLineEdit.
    QPointer<QWidget> FAssociate;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    bool FWrap = false;
    bool FThousands = false;
    bool FArrowKeys = true;
    Arrow FPressed = Arrow::None;
    QTimer *FRepeat = nullptr;   // steps again while an arrow is held
};
