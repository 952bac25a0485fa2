// An up-down control bound to a line edit: two arrow buttons that step a whole number kept in range.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// Each step reads the bound edit as a decimal within the range (falling back to the last
// position when it holds anything else), moves by one without wrapping and writes the number
// back. The edit itself accepts any text; only a step rewrites it.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* parent = nullptr);

    // Binds the edit: its Up/Down keys and mouse wheel step too, and it shows the position.
    void SetAssociate(QLineEdit* edit);

    void SetRange(int minimum, int maximum);
    int Min() const { return MinPosition; }
    int Max() const { return MaxPosition; }

    // The number a step starts from: what the edit holds when it reads as a number within the
    // range, else the last position.
    int ReadPosition() const;

    // Clamped to the range; written into the edit.
    void SetPosition(int position);

    // Moves by delta positions from what the edit holds, stopping at the ends.
    void Step(int delta);

    QToolButton* UpButton() const { return UpArrow; }
    QToolButton* DownButton() const { return DownArrow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool StepForKey(const QKeyEvent* event);
    void StepForWheel(const QWheelEvent* event);
    void WriteBuddy();
    void AnnounceValue();

    QToolButton* UpArrow = nullptr;
    QToolButton* DownArrow = nullptr;
    QWidget* FocusFrame = nullptr;   // drawn over the arrows while the control has keyboard focus
    QLineEdit* Buddy = nullptr;
    int MinPosition = 0;
    int MaxPosition = 100;
    int CurrentPosition = 0;
    int WheelRemainder = 0;          // eighths of a degree not yet turned into a step
};
