// A program of the edition's own for tests that need a process of their own: opens PCI card 0
// of its simulated machine, switches the limits of axis 1 on and closes, printing each result.
#include "QVDllTraj.h"

#include <cstdio>

int main() {
    std::printf("open=%d\n", QV_Open(0xFFFF, 0));
    std::printf("lmtson=%d\n", QV_LmtsOn(1));
    std::printf("close=%d\n", QV_Close());
    return 0;
}
