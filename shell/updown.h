// An up-down control bound to a line edit: two arrow buttons that step a whole number kept in range.
#pragma once

#include <QWidget>

#include "updownrule.h"

class QLineEdit;
class QToolButton;

// Each step reads the bound edit as a decimal within the range (falling back to the last
// position when it holds anything else), moves by one without wrapping and writes the number
// back. The edit itself accepts any text; only a step rewrites it.
class UpDown : public QWidget {
    Q_OBJECT
public:
    // Steps the edit with the given rule, its range and position included; neither is owned. The
    // edit's Up/Down keys and mouse wheel step too, and it shows the position from now on.
    UpDown(doppler::UpDownRule& rule, QLineEdit* edit, QWidget* parent = nullptr);

    int minimum() const { return stepping.minimum(); }
    int maximum() const { return stepping.maximum(); }

    // The number a step starts from: what the edit holds when it reads as a number within the
    // range, else the last position.
    int readPosition() const;

    // Clamped to the range; written into the edit.
    void setPosition(int position);

    // Moves by delta positions from what the edit holds, stopping at the ends.
    void step(int delta);

    QToolButton* upButton() const { return upArrow; }
    QToolButton* downButton() const { return downArrow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool stepForKey(const QKeyEvent* event);
    void stepForWheel(const QWheelEvent* event);
    void writeEdit();
    void announceValue();

    QToolButton* upArrow = nullptr;
    QToolButton* downArrow = nullptr;
    QWidget* focusFrame = nullptr;   // drawn over the arrows while the control has keyboard focus
    doppler::UpDownRule& stepping;
    QLineEdit* edit;
    int wheelRemainder = 0;          // eighths of a degree not yet turned into a step
};
