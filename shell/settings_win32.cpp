// The settings store: the system's screen-saver values (read only) and the saver's own
// "UseMirrors" option in the current user's registry. Keys are opened with the least access
// each operation needs; any failure leaves the defaults, silently.
#include <cstdint>

#include "shell/shell_win32.h"

namespace {

constexpr const char* systemKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers";
constexpr const char* ownKeyPath = "Software\\Orvik\\Glintbox";

// Reads a value of any registry type into four bytes, as a little-endian number. Data longer
// than four bytes fails to read; shorter data reads as a number of its own size (the rest of
// the buffer stays zero).
bool queryNumber(HKEY key, const char* name, std::uint32_t& number)
{
    BYTE bytes[4] = {0, 0, 0, 0};
    DWORD size = sizeof(bytes);
    if (RegQueryValueExA(key, name, nullptr, nullptr, bytes, &size) != ERROR_SUCCESS)
        return false;
    number = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
             static_cast<std::uint32_t>(bytes[2]) << 16 |
             static_cast<std::uint32_t>(bytes[3]) << 24;
    return true;
}

}  // namespace

void loadSystemSettings(SaverSettings& settings)
{
    settings.passwordDelaySeconds = 15;
    settings.mouseThreshold = 50;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, systemKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return;
    std::uint32_t number = 0;
    if (queryNumber(key, "Password Delay", number))
        settings.passwordDelaySeconds = number;
    if (queryNumber(key, "Mouse Threshold", number))
        settings.mouseThreshold = static_cast<std::int32_t>(number);
    RegCloseKey(key);
}

void loadOwnSettings(SaverSettings& settings)
{
    settings.useMirrors = 1;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, ownKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return;
    std::uint32_t number = 0;
    if (queryNumber(key, "UseMirrors", number))
        settings.useMirrors = number;
    RegCloseKey(key);
}

void saveOwnSettings(const SaverSettings& settings)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, ownKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    DWORD value = settings.useMirrors;
    RegSetValueExA(key, "UseMirrors", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof(value));
    RegCloseKey(key);
}
