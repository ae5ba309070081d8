#pragma once

#include <QTableView>

// The profile grid (being built out by the profile table work).
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
};
