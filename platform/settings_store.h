#ifndef ZF_PLATFORM_SETTINGS_STORE_H_
#define ZF_PLATFORM_SETTINGS_STORE_H_

#include <cstdint>
#include <string>

namespace zf {

// The per-user settings store. A setting is the default text value of a key
// below the current user, such as "Software\\zarfo\\Param\\fps".
//
// On Windows this is the registry (HKEY_CURRENT_USER). On POSIX the value of
// key "Software\\K" is the text of the file <root>/K with '\\' read as '/'
// (so <root>/zarfo/Param/fps), where root is $ZARFO_SETTINGS_ROOT, else
// $XDG_CONFIG_HOME, else $HOME/.config; one trailing newline is not part of
// the value, and a file that is not a regular file (a FIFO, a device, a
// folder) is a failed read, never waited on.

// Reads the value of `key` into `buffer` of `size` bytes, zero-terminated,
// reading at most `size` + 1 bytes of the store. False when the key is
// missing or unreadable, or when the text and its terminator need more than
// `size` bytes; `buffer` may then hold anything within its `size` bytes.
// Raises std::bad_alloc when memory runs out.
bool ReadSetting(const char* key, char* buffer, int32_t size);

// Reads the value of `key`, of any length, into `text`. False when missing.
bool ReadSettingText(const char* key, std::string* text);

// Writes `text` as the value of `key`, creating the key. False on failure.
bool WriteSetting(const char* key, const char* text);

// The name of the lock that hosts sharing the store take from writing the
// conversion parameters until their connect has read them: on Windows a
// named mutex; on POSIX the file <root>/zarfo/settings.lock, locked with
// flock(LOCK_EX).
inline constexpr char SETTINGS_LOCK_NAME[] = "zarfo settings lock";

// Holds that lock from construction until Release or destruction, waiting
// for another holder to let go. Held() is false, with the system's reason in
// Error(), when the lock cannot be had.
class SettingsLock {
 public:
  SettingsLock();
  ~SettingsLock() { Release(); }
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

  bool Held() const { return held; }
  const std::string& Error() const { return error; }
  void Release();

 private:
  bool held = false;
  intptr_t handle = -1;  // the lock file's descriptor, or the mutex handle
  std::string error;
};

}  // namespace zf

#endif  // ZF_PLATFORM_SETTINGS_STORE_H_
