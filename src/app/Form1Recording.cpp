#include "app/Form1.h"

// Scaffolding: the recording loop replaces these bodies.
void TForm1::btnRunClick() {}
void TForm1::tmrDataTimer() {}
