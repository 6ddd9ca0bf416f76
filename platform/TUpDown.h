#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;

// A pair of arrows attached to a line edit (its associate). Stepping moves
// Position by one between Min and Max, wrapping at the ends when Wrap is
// set, and writes the position into the field as plain decimal. The field
// itself takes any text. Up and Down in the field step too (ArrowKeys).
// Not a tab stop.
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
    bool Thousands() const;
    void SetThousands(bool thousands);
    bool ArrowKeys() const;
    void SetArrowKeys(bool arrowKeys);

    void StepUp();
    void StepDown();

signals:
    void Changed(int position);
};
