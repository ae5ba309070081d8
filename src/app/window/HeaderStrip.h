#pragma once

#include <QFrame>

class QLabel;
class ShadowLabel;

// pnl1, the strip along the top: the maker's picture, name, address and the program's version.
class HeaderStrip : public QFrame {
    Q_OBJECT

public:
    explicit HeaderStrip(QWidget* parent);

    QLabel* Image1 = nullptr;
    ShadowLabel* iLabel1 = nullptr;
    ShadowLabel* iLabel2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
};
