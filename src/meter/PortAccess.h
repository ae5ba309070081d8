#pragma once

#include <cstdint>
#include <string>

// Why a serial device could not be opened, in words that tell the operator what to do: the
// system's reason, then for a device the user may not open the fix (join the group that owns
// it), and for a busy one the programs that hold it, where the system tells.
std::string DescribeOpenFailure(const std::string& device, std::uint32_t systemErrorCode);
