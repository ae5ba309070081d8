#pragma once

#include "app/meter/SessionReports.h"
#include "app/window/AppFiles.h"

class QWidget;

// At the first start of an installed copy, COM1 opens the machine's first serial device, where a
// meter on a USB adapter never is: when no meter answers there, the user is offered the port dialog.

// No settings file yet, and the files kept in the user's folder (an installed copy).
bool IsFirstInstalledStart(const AppFiles& files);

// The port is not open, or the meter did not answer its poll.
bool MeterMissing(const PortFacts& port);

// Says what COM1 did and asks whether to choose the meter's port now; true for yes.
bool AskToChoosePort(const PortFacts& port, QWidget* parent);
