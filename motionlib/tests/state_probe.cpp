// A second process for the shared-state test: runs the steps named on its command line
// against the library and reports on standard output.
//   card N     switch to card N          dry N     set the dry-run flag
//   open       open PCI card 0 of its own simulated machine
//   send       QV_SetVel(1.0) and print its result
//   print      print the shared values
//   ready      print "ready" and wait for a line on standard input
#include "QVDll.h"
#include "shared_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string step = argv[i];
        if (step == "card" && i + 1 < argc) {
            QV_SwitchtoCardNo(static_cast<int16_t>(std::atoi(argv[++i])));
        } else if (step == "dry" && i + 1 < argc) {
            ChangeFlag(static_cast<char>(std::atoi(argv[++i])));
        } else if (step == "open") {
            std::printf("open=%d\n", QV_Open(0xFFFF, 0));
        } else if (step == "send") {
            std::printf("send=%d\n", QV_SetVel(1.0));
        } else if (step == "print") {
            const auto& s = qv::Shared();
            std::printf("card=%d dry=%d axis=%d shadow=%04x\n", QV_GetCurrentCardNo(), GetFlag(), s.currentAxis,
                        s.outputShadow);
        } else if (step == "ready") {
            std::printf("ready\n");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
        } else {
            std::fprintf(stderr, "unknown step %s\n", step.c_str());
            return 2;
        }
        std::fflush(stdout);
    }
    return 0;
}
