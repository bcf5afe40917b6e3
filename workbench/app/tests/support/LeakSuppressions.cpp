// Under the leak checker: Qt keeps a few allocations of its own for the life of the process
// (caches and pending events it frees lazily), which show up now and then as leaks whose stack
// ends inside Qt. Only Qt's own libraries are listed; a leak in our code still fails a test.
// The checker asks the program for these; builds without it never call the function.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libQt6Core.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libQt6Widgets.so\n";
}
