#ifndef ZF_PLATFORM_SETTINGS_STORE_H_
#define ZF_PLATFORM_SETTINGS_STORE_H_

#include <cstdint>
#include <string>

namespace zf {

// The per-user settings store. A setting is the default text value of a key
// below the current user, such as "Software\\zarfo\\Param\\fps".
//
// On Windows this is the registry (HKEY_CURRENT_USER). On POSIX the value of
// key K is the text of the file <root>/K with '\\' read as '/', where root is
// $ZARFO_SETTINGS_ROOT, else $XDG_CONFIG_HOME, else $HOME/.config; one
// trailing newline is not part of the value.

// Reads the value of `key` into `buffer` of `size` bytes, zero-terminated.
// False when the key is missing or unreadable, or when the text and its
// terminator need more than `size` bytes; `buffer` may then hold anything
// within its `size` bytes.
bool ReadSetting(const char* key, char* buffer, int32_t size);

// Reads the value of `key`, of any length, into `text`. False when missing.
bool ReadSettingText(const char* key, std::string* text);

// Writes `text` as the value of `key`, creating the key. False on failure.
bool WriteSetting(const char* key, const char* text);

}  // namespace zf

#endif  // ZF_PLATFORM_SETTINGS_STORE_H_
