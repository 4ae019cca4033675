// ThreadSanitizer reads these when the program starts. The test servers'
// library is built by Debian without the sanitizer, so it cannot show the
// sanitizer its own synchronisation; what happens inside it is not ours to
// check. Our code (the HTTP worker, the queues) is instrumented and checked.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libcpp-httplib.so\n";
}
