#include "app/Form1.h"

// Scaffolding: the profile table work replaces these bodies.
void TForm1::LayoutProfileGrid() {}
void TForm1::GridKeyPress(char32_t&) {}
void TForm1::btnAddClick() {}
void TForm1::btnDelClick() {}
void TForm1::btnUpLoadClick() {}
void TForm1::btnDownLoadClick() {}
