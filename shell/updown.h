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
    explicit UpDown(QWidget* parent = nullptr);

    // Binds the edit: its Up/Down keys and mouse wheel step too, and it shows the position.
    void setAssociate(QLineEdit* edit);

    void setRange(int minimum, int maximum);
    // Steps with the given rule from now on, its range and position included; not owned. Until
    // then the control has a rule of its own, 0 to 100.
    void useRule(doppler::UpDownRule& shared);

    int min() const { return rule->minimum(); }
    int max() const { return rule->maximum(); }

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
    void writeBuddy();
    void announceValue();

    QToolButton* upArrow = nullptr;
    QToolButton* downArrow = nullptr;
    QWidget* focusFrame = nullptr;   // drawn over the arrows while the control has keyboard focus
    QLineEdit* buddy = nullptr;
    doppler::UpDownRule ownRule{0, 100, 0};
    doppler::UpDownRule* rule = &ownRule;
    int wheelRemainder = 0;          // eighths of a degree not yet turned into a step
};
