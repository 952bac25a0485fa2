// An up-down control beside a line edit: two arrow buttons that step a whole number kept in range.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// It reports steps and shows the value it is told: what a step does to the edit's text is the
// animation's to decide. The edit's Up/Down keys and mouse wheel step too.
class UpDown : public QWidget {
    Q_OBJECT
public:
    // The range is what a screen reader is told; the edit is not owned.
    UpDown(int minimum, int maximum, QLineEdit* edit, QWidget* parent = nullptr);

    int minimum() const { return lowest; }
    int maximum() const { return highest; }

    // The number a step starts from, as the animation last told it.
    int value() const { return current; }
    void setValue(int value);

    // Asks for delta positions from the value.
    void step(int delta);
    // Asks for the given position, within the range.
    void stepTo(int position);

    QToolButton* upButton() const { return upArrow; }
    QToolButton* downButton() const { return downArrow; }

signals:
    void stepped(int delta);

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

    QToolButton* upArrow = nullptr;
    QToolButton* downArrow = nullptr;
    QWidget* focusFrame = nullptr;   // drawn over the arrows while the control has keyboard focus
    QLineEdit* edit;
    int lowest;
    int highest;
    int current;
    int wheelRemainder = 0;          // eighths of a degree not yet turned into a step
};
