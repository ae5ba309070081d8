/*
 * Gives the profile grid a plain table view under its parent.
 */
#include "app/GridView.h"

GridView::GridView(QWidget* parent) : QTableView(parent) {}
