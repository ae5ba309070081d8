#pragma once

#include <QWidget>

class GridView;
class QGroupBox;
class QLabel;
class QPushButton;

// ts2, the page "M-setup ": the profile table, the meter's value ranges and the table's and
// the transfers' buttons.
class ProfilePage : public QWidget {
    Q_OBJECT

public:
    ProfilePage();

    GridView* Grid = nullptr;
    QGroupBox* grpTm520 = nullptr;
    QLabel* lblSlop = nullptr;
    QLabel* lbl1 = nullptr;
    QLabel* lbl2 = nullptr;
    QLabel* lblTemp = nullptr;
    QLabel* lblTime = nullptr;
    QPushButton* btnUpLoad = nullptr;
    QPushButton* btnDownLoad = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDel = nullptr;
};
