/*
 * Keeps settings as default values of registry keys below HKEY_CURRENT_USER, and guards them
 * between processes with a named mutex.
 */
#include "platform/settings_store.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace zf {

bool ReadSetting(const char* key, char* buffer, int32_t size) {
  if (size < 1) return false;
  // Goes in as the buffer's capacity; a value that needs more fails the query.
  LONG bytes = size;
  return RegQueryValueA(HKEY_CURRENT_USER, key, buffer, &bytes) == ERROR_SUCCESS;
}

bool ReadSettingText(const char* key, std::string* text) {
  LONG bytes = 0;
  // A null buffer asks for the size alone.
  if (RegQueryValueA(HKEY_CURRENT_USER, key, nullptr, &bytes) != ERROR_SUCCESS) return false;
  // The value may change between the two queries; grow and ask again.
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::vector<char> buffer(static_cast<size_t>(bytes) + 1, '\0');
    // The extra byte is kept out of the capacity, so it stays zero and strlen ends there at the
    // latest.
    LONG capacity = static_cast<LONG>(buffer.size() - 1);
    const LONG status = RegQueryValueA(HKEY_CURRENT_USER, key, buffer.data(), &capacity);
    if (status == ERROR_SUCCESS) {
      text->assign(buffer.data(), std::strlen(buffer.data()));
      return true;
    }
    if (status != ERROR_MORE_DATA) return false;
    // The failed query left the size now needed in capacity.
    bytes = capacity;
  }
  return false;
}

SettingsLock::SettingsLock() {
  // FALSE creates it unowned, so creator and later openers alike take it through the wait below.
  const HANDLE mutex = CreateMutexA(nullptr, FALSE, SETTINGS_LOCK_NAME);
  if (!mutex) {
    error = "cannot create the mutex \"" + std::string(SETTINGS_LOCK_NAME) + "\"";
    return;
  }
  // An abandoned mutex (its holder ended without letting go) is had all the same.
  const DWORD waited = WaitForSingleObject(mutex, INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    error = "cannot take the mutex \"" + std::string(SETTINGS_LOCK_NAME) + "\"";
    CloseHandle(mutex);
    return;
  }
  handle = reinterpret_cast<intptr_t>(mutex);
  held = true;
}

void SettingsLock::Release() {
  if (!held) return;
  const HANDLE mutex = reinterpret_cast<HANDLE>(handle);
  // Must run on the thread that took the mutex, and before CloseHandle, which does not give up
  // ownership.
  ReleaseMutex(mutex);
  CloseHandle(mutex);
  // Makes a second call, such as the destructor's after an explicit Release, do nothing.
  held = false;
}

bool WriteSetting(const char* key, const char* text) {
  return RegSetValueA(HKEY_CURRENT_USER, key, REG_SZ, text, static_cast<DWORD>(std::strlen(text))) ==
         ERROR_SUCCESS;
}

}  // namespace zf
