#include "meter/PortAccess.h"

#include "meter/SerialDevice.h"

// Windows tells neither a port's owner group nor who holds it: the system's reason is all there is.
std::string DescribeOpenFailure(const std::string&, std::uint32_t systemErrorCode) {
    return SerialDevice::ErrorText(systemErrorCode);
}
