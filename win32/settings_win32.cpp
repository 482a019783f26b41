// The settings store: the system's screen-saver values (read only) and the saver's own
// "UseMirrors" option in the current user's registry. Keys are opened with the least access
// each operation needs. Reading, any failure leaves the defaults, silently; a value counts
// only when it holds a number its field can take (registry_value.h), whatever its type.
// Values are read through the wide call: the ANSI one would best-fit map a string's fullwidth
// digits to ASCII ones, and so read "\uFF10" as 0.
#include "win32/registry_value.h"
#include "win32/shell_win32.h"

namespace {

constexpr const char* systemKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers";
constexpr const char* ownKeyPath = "Software\\Orvik\\Glintbox";

// A value's type and data, as much as a stored number may take.
struct QueriedValue {
    BYTE bytes[storedValueMaxBytes] = {};
    StoredValue value;
};

// False when the value is missing or its data is longer than a number is read from.
bool queryValue(HKEY key, const wchar_t* name, QueriedValue& queried)
{
    DWORD type = REG_NONE;
    DWORD size = sizeof(queried.bytes);
    if (RegQueryValueExW(key, name, nullptr, &type, queried.bytes, &size) != ERROR_SUCCESS)
        return false;
    queried.value = StoredValue{static_cast<RegistryType>(type), queried.bytes, size};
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
    QueriedValue queried;
    if (queryValue(key, L"Password Delay", queried))
        if (auto delay = storedPasswordDelay(queried.value))
            settings.passwordDelaySeconds = *delay;
    if (queryValue(key, L"Mouse Threshold", queried))
        if (auto threshold = storedMouseThreshold(queried.value))
            settings.mouseThreshold = *threshold;
    RegCloseKey(key);
}

void loadOwnSettings(SaverSettings& settings)
{
    settings.useMirrors = 1;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, ownKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return;
    QueriedValue queried;
    if (queryValue(key, L"UseMirrors", queried))
        if (auto useMirrors = storedUseMirrors(queried.value))
            settings.useMirrors = *useMirrors;
    RegCloseKey(key);
}

bool saveOwnSettings(const SaverSettings& settings)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, ownKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    DWORD value = settings.useMirrors;
    bool stored =
        RegSetValueExA(key, "UseMirrors", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof(value)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return stored;
}
