/*
 * Builds the meter-port dialog's list from the system's serial ports plus the devices the settings
 * file's port map names, and lets the user probe them or choose one. The constructor fills the
 * list once. Find meter starts a QThread that runs ProbeDevices over a copy of the devices, and
 * its finished signal brings ShowOutcomes back to the dialog's thread. Choose writes the port map
 * and accepts; a button, a double click or a single meter found can call it. The ports vector, the
 * list's rows and outcomes share one order, so rows are matched to them by index.
 */
#include "app/window/PortDialog.h"

#include "app/window/ErrorBox.h"
#include "meter/PortMap.h"
#include "meter/PortNames.h"
#include "meter/StablePortName.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The program's own name for the meter's port: the port map resolves it to a device, and the
// chosen device is written back under it.
const char MeterPortName[] = "COM1";

// The column order of lstPorts; ColumnCount stays last so it equals the number of columns, 7.
enum Column {
    MarkColumn,
    DeviceColumn,
    DescriptionColumn,
    ManufacturerColumn,
    SerialColumn,
    VidPidColumn,
    ProbeColumn,
    ColumnCount
};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The result's name as the command line prints it, in the language in use.
QString ProbeResultText(ProbeResult result) {
    // Error breaks out to the final return, which also catches any value not named here.
    switch (result) {
    case ProbeResult::Meter:
        return PortDialog::tr("meter");
    case ProbeResult::Silent:
        return PortDialog::tr("silent");
    case ProbeResult::Other:
        return PortDialog::tr("other");
    case ProbeResult::Error:
        break;
    }
    return PortDialog::tr("error");
}

} // namespace

PortDialog::PortDialog(std::string settingsFile, std::string inUse, QWidget* parent)
    : QDialog(parent), settingsFile(std::move(settingsFile)), inUse(std::move(inUse)) {
    setObjectName(QStringLiteral("PortDialog"));
    setWindowTitle(tr("Meter port"));
    lstPorts = new QTreeWidget(this);
    lstPorts->setObjectName(QStringLiteral("lstPorts"));
    lstPorts->setRootIsDecorated(false);
    lstPorts->setColumnCount(ColumnCount);
    // The mark column's header is the port name itself, matching the mark FillList puts in the
    // current row.
    lstPorts->setHeaderLabels({QStringLiteral("COM1"), tr("Device"), tr("Description"), tr("Manufacturer"),
                               tr("Serial number"), QStringLiteral("VID:PID"), tr("Find meter")});
    lblProbe = new QLabel(this);
    lblProbe->setObjectName(QStringLiteral("lblProbe"));
    lblProbe->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    btnFindMeter = buttons->addButton(tr("Find meter"), QDialogButtonBox::ActionRole);
    btnFindMeter->setObjectName(QStringLiteral("btnFindMeter"));
    btnChoose = buttons->addButton(tr("Choose"), QDialogButtonBox::AcceptRole);
    btnChoose->setObjectName(QStringLiteral("btnChoose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstPorts);
    layout->addWidget(lblProbe);
    layout->addWidget(buttons);
    resize(760, 300);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnFindMeter, &QPushButton::clicked, this, [this] { RunGuarded([this] { FindMeter(); }); });
    connect(btnChoose, &QPushButton::clicked, this, [this] { RunGuarded([this] { Choose(); }); });
    connect(lstPorts, &QTreeWidget::itemDoubleClicked, this, [this] { RunGuarded([this] { Choose(); }); });
    // The list is filled only here, so ports stays fixed afterwards and row indexes stay valid for
    // ShowOutcomes and Choose.
    FillList();
}

// A probe still under way is waited for: it ends within its poll's wait.
PortDialog::~PortDialog() {
    // The worker's lambda captures this and writes outcomes, so it must end before the members go.
    if (probe != nullptr)
        probe->wait();
}

void PortDialog::FillList() {
    // The system's ports come first, in its order; devices named only by the map are appended
    // after them.
    ports = ListSerialPorts();
    const auto portMap = ReadPortMap(settingsFile);
    // The [Ports] devices that the system does not list are shown too, by their names alone.
    for (const std::string& device : DevicesToProbe(DevicesOf(ports), portMap)) {
        // This is an exact string match on Device, unlike the SameDevice test that marks the
        // current row.
        const bool listed = std::any_of(ports.begin(), ports.end(),
                                        [&device](const ListedPort& port) { return port.Device == device; });
        if (!listed)
            ports.push_back(ListedPort{device, device, "", "", "", ""});
    }
    // The row matching the device COM1 opens now gets the COM1 mark and becomes current, so Choose
    // without a click keeps the present port.
    const std::string current = ResolvePortDevice(MeterPortName, portMap);
    lstPorts->clear();
    for (const ListedPort& port : ports) {
        auto* item = new QTreeWidgetItem(lstPorts);
        const bool isCurrent = SameDevice(port.Device, current);
        item->setText(MarkColumn, isCurrent ? QString::fromLatin1(MeterPortName) : QString());
        item->setText(DeviceColumn, Q(port.Device));
        item->setToolTip(DeviceColumn, Q(port.SystemName));
        item->setText(DescriptionColumn, Q(port.Description));
        item->setText(ManufacturerColumn, Q(port.Manufacturer));
        item->setText(SerialColumn, Q(port.SerialNumber));
        item->setText(VidPidColumn, Q(port.VidPid));
        if (isCurrent)
            lstPorts->setCurrentItem(item);
    }
    for (int column = 0; column < ColumnCount; ++column)
        lstPorts->resizeColumnToContents(column);
}

// The probes run on a thread of their own (each port on one more), never on the GUI thread.
void PortDialog::FindMeter() {
    // Only one probe runs at a time; the button also stays disabled until ShowOutcomes.
    if (probe != nullptr)
        return;
    btnFindMeter->setEnabled(false);
    lblProbe->setText(tr("Looking for the meter on %1 ports\u2026").arg(ports.size()));
    // The lambda gets its own copy of the devices, so it never reads ports; it writes outcomes,
    // which the GUI thread reads only after finished.
    probe = QThread::create([this, devices = DevicesOf(ports)] { outcomes = ProbeDevices(devices, inUse); });
    // finished is emitted on the worker thread, so with this as context the slot runs queued on
    // the dialog's thread.
    connect(probe, &QThread::finished, this, [this] { RunGuarded([this] { ShowOutcomes(); }); });
    probe->start();
}

void PortDialog::ShowOutcomes() {
    // The thread may still be winding down after finished; waiting first lets it be scheduled for
    // deletion and probe cleared for the next search.
    probe->wait();
    probe->deleteLater();
    probe = nullptr;
    btnFindMeter->setEnabled(true);
    std::vector<int> meters;
    // Outcome i is taken to be row i's, since the devices went to ProbeDevices in row order.
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const ProbeOutcome& outcome = outcomes[i];
        QTreeWidgetItem* item = lstPorts->topLevelItem(static_cast<int>(i));
        const QString result = ProbeResultText(outcome.Result);
        item->setText(ProbeColumn,
                      outcome.Reason.empty() ? result : tr("%1: %2").arg(result, Q(outcome.Reason)));
        if (outcome.Result == ProbeResult::Meter)
            meters.push_back(static_cast<int>(i));
    }
    lstPorts->resizeColumnToContents(ProbeColumn);
    // A probe that ends after the dialog was closed chooses nothing.
    if (meters.size() == 1 && isVisible()) {
        lstPorts->setCurrentItem(lstPorts->topLevelItem(meters.front()));
        lblProbe->setText(tr("The meter answered on %1.").arg(Q(outcomes[meters.front()].Device)));
        Choose();
    } else if (meters.empty()) {
        lblProbe->setText(tr("No meter answered."));
    } else {
        // Two or more meters reach this branch, and so does a single meter found after the dialog
        // was closed, which reads "1 ports answered like the meter".
        lblProbe->setText(tr("%1 ports answered like the meter: choose one.").arg(meters.size()));
    }
}

// Writes COM1's device through the settings file's atomic save; the caller reconnects.
void PortDialog::Choose() {
    // With no current row, indexOfTopLevelItem gets null and returns -1, which the range test
    // turns into doing nothing.
    const int row = lstPorts->indexOfTopLevelItem(lstPorts->currentItem());
    if (row < 0 || row >= static_cast<int>(ports.size()))
        return;
    // The map is written before chosen is set and the dialog accepted, so a write that throws
    // leaves the dialog open with nothing chosen.
    WritePortDevice(settingsFile, MeterPortName, ports[static_cast<std::size_t>(row)].Device);
    chosen = ports[static_cast<std::size_t>(row)].Device;
    accept();
}
