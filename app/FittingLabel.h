#pragma once

#include <QFont>
#include <QLabel>

// A one-line label whose text is never clipped: when the text is wider than
// the label, it is drawn in a smaller size of the label's font, just small
// enough to fit; as soon as it fits again, in the label's own font. The
// alignment, the colours and the frame stay as set. font() stays the design
// font; FittedFont() tells what is drawn.
class FittingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit FittingLabel(QWidget *parent = nullptr);

    // The font the current text is drawn in at the current width.
    QFont FittedFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The room the text has: the contents less the label's margin.
    int TextRoom() const;
};
