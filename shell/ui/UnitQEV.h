#pragma once
// The main window. For now it only holds the open session; its commands come next.

#include <QMainWindow>

class TFrmQEV : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmQEV(QWidget* parent = nullptr);
};
