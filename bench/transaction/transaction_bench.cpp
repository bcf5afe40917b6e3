// The cost of one setting command (QV_SetVel) through export, transport, platform and
// simulated card, against one ioctl() that reaches a real handler in the kernel (the entropy
// count of /dev/urandom): the price a real driver crossing has. The whole in-process path
// should cost less than that one call. Paired rounds, batches of calls each.
#include "QVDll.h"
#include "paired.h"
#include "plat/sim_setting.h"

#include <cstdio>
#include <fcntl.h>
#include <linux/random.h>
#include <sys/ioctl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    const bench::Options options = bench::ParseOptions(argc, argv);
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    int entropy = 0;
    if (fd < 0 || ioctl(fd, RNDGETENTCNT, &entropy) != 0) {
        std::perror("bench_transaction: the entropy count of /dev/urandom");
        return 1;
    }
    plat::SimSetting::Override("pci:0");
    if (QV_Open(0xFFFF, 0) != 0) {
        std::fprintf(stderr, "bench_transaction: the simulated card did not open\n");
        return 1;
    }

    volatile int sink = 0;
    const bench::Paired times = bench::RunPaired(
        options.rounds, 0.2,
        [&](std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) sink = sink + ioctl(fd, RNDGETENTCNT, &entropy) + entropy;
        },
        [&](std::size_t n) {
            double v = 1.0;
            for (std::size_t i = 0; i < n; ++i) {
                sink = sink + QV_SetVel(v);
                v = v < 100.0 ? v + 1.0 : 1.0;
            }
        },
        16);
    QV_Close();
    close(fd);

    std::printf("bench_transaction: %d paired rounds\n", options.rounds);
    bench::Heading("QV_SetVel round trip beside one ioctl(RNDGETENTCNT) on /dev/urandom");
    bench::PairedRows("ioctl(RNDGETENTCNT)", "QV_SetVel", times, 1e9, "ns/call");
    bench::Goal("the round trip costs less than the system call", times.Ratio().median < 1.0);
    return 0;
}
