#ifndef ZF_TESTS_FUZZ_FUZZ_SUPPORT_H_
#define ZF_TESTS_FUZZ_FUZZ_SUPPORT_H_

// What the fuzz targets share: a settings store of the process's own, and a
// check that stops the run where an outcome breaks a rule.

#include <string>

namespace zf::fuzz {

// Points the settings store at a new temporary folder for the rest of the
// process (call it once, from LLVMFuzzerInitialize). The decoding agent's
// debug output stays off.
void UseOwnSettings();

// The folder UseOwnSettings() made: a place for files a target writes.
const std::string& SettingsFolder();

// Writes the conversion parameter `name` ("path", "start", ...).
void WriteParam(const char* name, const std::string& text);

// Stops the run with `what` when `holds` is false, so that libFuzzer keeps
// the input.
void Require(bool holds, const char* what);

}  // namespace zf::fuzz

#endif  // ZF_TESTS_FUZZ_FUZZ_SUPPORT_H_
