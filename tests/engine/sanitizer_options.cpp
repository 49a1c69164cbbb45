// Font matching keeps a cache that it never frees, which the leak checker would take for ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
