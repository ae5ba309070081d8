/*
 * Builds the port list on Windows from the registry's SERIALCOMM values instead of Qt. Each string
 * value becomes one port: it is opened by the COM name in its data, and the value's name serves as
 * its description. The list is sorted by COM name before it is returned, and an unopenable key
 * gives an empty list.
 */
#include "app/meter/SerialPortList.h"

#include <windows.h>

#include <algorithm>

namespace {

std::string Utf8(const wchar_t* text, int length) {
    // The first call only measures. A failed conversion's zero size yields an empty string, since
    // the second call then has no room to write into.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

} // namespace

// Every serial port driver enters its ports under this key: the value's name is the kernel's device,
// its data the COM name a program opens.
std::vector<ListedPort> ListSerialPorts() {
    std::vector<ListedPort> ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = static_cast<DWORD>(std::size(name));
        wchar_t data[256];
        // One wchar_t of the buffer is held back from what the call may fill.
        DWORD dataBytes = sizeof(data) - sizeof(wchar_t);
        DWORD type = 0;
        const LONG result = RegEnumValueW(key, index, name, &nameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &dataBytes);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS || type != REG_SZ)
            continue;
        // The byte count can include the data's terminating null. It is dropped, so that "COM5"
        // carries no trailing '\0' into the UTF-8 text.
        const int dataLength = static_cast<int>(dataBytes / sizeof(wchar_t));
        const std::string com =
            Utf8(data, dataLength > 0 && data[dataLength - 1] == L'\0' ? dataLength - 1 : dataLength);
        ListedPort port;
        port.Device = com;
        // The "\\.\" device-namespace form is the path by which Windows opens any COM port,
        // including those above COM9.
        port.SystemName = "\\\\.\\" + com;
        port.Description = Utf8(name, static_cast<int>(nameLength));
        ports.push_back(port);
    }
    RegCloseKey(key);
    // Names are compared as strings, so "COM10" sorts before "COM2".
    std::sort(ports.begin(), ports.end(),
              [](const ListedPort& a, const ListedPort& b) { return a.Device < b.Device; });
    return ports;
}
