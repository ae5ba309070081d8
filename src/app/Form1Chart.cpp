#include "app/Form1.h"

// Scaffolding: the chart work replaces these bodies.
void TForm1::SetUpChartAxes() {}
void TForm1::NumXMaxChange() {}
void TForm1::NumYMinChange() {}
void TForm1::NumYMaxChange() {}
void TForm1::NumLineWidthChange() {}
void TForm1::chkMarkerClick() {}
void TForm1::chkTrackClick() {}
void TForm1::chkTrack2Click() {}
void TForm1::chkCourClick() {}
void TForm1::btnPrintClick() {}
void TForm1::btnSaveFileClick() {}
void TForm1::btnOpenFileClick() {}
