// Defaults of the address sanitizer in every fuzzer. Its runtime is a shared library here and
// loads after libstdc++, which defines nothing the sanitizer intercepts, so its check that it
// loads first would only stop the fuzzer. Visible, since the runtime looks it up by name.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "verify_asan_link_order=0";
}
