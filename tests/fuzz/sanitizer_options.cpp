// AddressSanitizer's defaults for the fuzz targets; ASAN_OPTIONS adds to
// them and overrides them. Freed blocks wait in a quarantine before their
// memory is used again, so that a late access to them is caught. The
// runtime's own 256 MB stay resident in each process of a run (libFuzzer's
// parent and the child that runs the inputs), while the decoders free that
// much in under a second; a quarter of it still covers the last tens of
// inputs.

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "quarantine_size_mb=64";
}
