// A small program that shows the motion library talking to a card: it opens the card the
// workbench opens by default (ISA base 768, no interrupt), resets it and closes it again.
// On this machine the card is the simulated one unless QV720_SIM says otherwise.
#include "QVDll.h"

#include <cstdio>

int main() {
    int16_t open = QV_Open(768, 0);
    std::printf("QV_Open(768,0) = %d\n", open);
    if (open != 0) return 1;
    int16_t reset = QV_Reset();
    std::printf("QV_Reset() = %d\n", reset);
    uint16_t status = 0;
    int16_t read = QV_GetSts(&status);
    std::printf("QV_GetSts() = %d, status 0x%04x\n", read, status);
    std::printf("QV_Close() = %d\n", QV_Close());
    return reset == 0 && read == 0 ? 0 : 1;
}
