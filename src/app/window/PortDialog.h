#pragma once

#include "app/meter/SerialPortList.h"
#include "meter/MeterProbe.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QThread;
class QTreeWidget;

// The meter's port chosen in the window: lists the machine's serial ports and those the settings
// file's [Ports] names, marks the one COM1 opens now, and probes them all for the meter ("Find
// meter", on worker threads). Choosing a port maps COM1 to it in the settings file; the caller
// then reconnects.
class PortDialog : public QDialog {
    Q_OBJECT

public:
    // inUse: the device the program's meter connection holds, which is never probed.
    PortDialog(std::string settingsFile, std::string inUse, QWidget* parent = nullptr);
    ~PortDialog() override;

    // The device chosen, once accepted.
    const std::string& Chosen() const { return chosen; }

    QTreeWidget* lstPorts = nullptr;
    QPushButton* btnFindMeter = nullptr;
    QPushButton* btnChoose = nullptr;
    QLabel* lblProbe = nullptr;

private:
    void FillList();
    void FindMeter();
    void ShowOutcomes();
    void Choose();

    std::string settingsFile;
    std::string inUse;
    std::vector<ListedPort> ports;
    std::vector<ProbeOutcome> outcomes;
    QThread* probe = nullptr;
    std::string chosen;
};
