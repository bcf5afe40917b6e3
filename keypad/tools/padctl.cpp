// padctl: tries a keypad board from the command line (see docs/keypad.md).
#include "padctl_commands.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunPadctl(args, std::cout, std::cerr);
}
