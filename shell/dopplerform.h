// The main window (placeholder until it lands).
#pragma once

#include <QMainWindow>

class TDopplerForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TDopplerForm(QWidget* parent = nullptr);
};
