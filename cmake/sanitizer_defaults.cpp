// Linked into every program of a sanitizer build: the address sanitizer's
// defaults, which ASAN_OPTIONS still overrides.
//
// intercept_tls_get_addr=0: the runtime (GCC 12's) guesses where a loaded
// library's thread-local block starts from the 16 bytes before it. Where the
// block lands 16 bytes past a page boundary it takes the allocator's own
// header for a start and a size, unpoisons that range, and the leak check at
// exit scans it and dies ("Tracer caught signal 11"); whether a run meets it
// hangs on the heap's layout, so on the path lengths in its environment. The
// only such blocks here are Mesa's driver's, which is loaded at run time and
// whose leaks are suppressed anyway: nothing of ours lives there.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
