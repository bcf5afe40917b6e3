#pragma once
// Paired rounds. A benchmark's subject is measured against its floor (the least the same work
// can cost) inside one process: in every round the floor and the subject run one right after
// the other, in an order that alternates from round to round, and the round gives the ratio of
// the two. A machine that other work slows down for a while slows both halves of a round, so
// the ratios hold where single times drift; each figure is printed as min / median / max over
// the rounds, and a goal is judged on the median. Times are the CPU time of the calling thread
// (its own work and the system calls it makes), which other processes on a shared machine do
// not lengthen as they lengthen the time on the clock.
#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace bench {

struct Spread {
    double min = 0, median = 0, max = 0;
};
Spread SpreadOf(std::vector<double> values);

// The command line every benchmark takes: --rounds=N (at least 3). Other arguments are left in
// `rest` for the benchmark's own options.
struct Options {
    int rounds = 9;
    std::vector<std::string> rest;
};
Options ParseOptions(int argc, char** argv);

// The calling thread's CPU time in seconds.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename Work>
double Seconds(Work&& work) {
    const double start = ThreadSeconds();
    work();
    return ThreadSeconds() - start;
}

// Seconds per unit of work, round by round.
struct Paired {
    std::vector<double> floor, subject;
    Spread Floor() const { return SpreadOf(floor); }
    Spread Subject() const { return SpreadOf(subject); }
    Spread Ratio() const;       // subject / floor
    Spread Difference() const;  // subject - floor
};

// floor(n) and subject(n) each do their work n times. n is chosen once, so that a round (the
// floor and the subject) takes at least minRoundSeconds; that calibration warms both up. With
// slices > 1 a round alternates between the two that many times, n / slices each time, so that
// a change of the machine's speed within the round reaches both alike.
template <typename Floor, typename Subject>
Paired RunPaired(int rounds, double minRoundSeconds, Floor&& floor, Subject&& subject, std::size_t slices = 1) {
    std::size_t n = slices;
    for (double took; (took = Seconds([&] { floor(n); }) + Seconds([&] { subject(n); })) < minRoundSeconds;) {
        const double grow = took > 0 ? minRoundSeconds / took * 1.2 : 10.0;
        n = static_cast<std::size_t>(static_cast<double>(n) * (grow < 10.0 ? grow : 10.0)) + slices;
    }
    const std::size_t slice = n / slices;
    n = slice * slices;
    Paired times;
    for (int round = 0; round < rounds; ++round) {
        double f = 0, s = 0;
        for (std::size_t k = 0; k < slices; ++k) {
            if ((round + int(k)) % 2 == 0) {
                f += Seconds([&] { floor(slice); });
                s += Seconds([&] { subject(slice); });
            } else {
                s += Seconds([&] { subject(slice); });
                f += Seconds([&] { floor(slice); });
            }
        }
        times.floor.push_back(f / static_cast<double>(n));
        times.subject.push_back(s / static_cast<double>(n));
    }
    return times;
}

// The printed report: a heading, rows of min / median / max, and goals.
void Heading(const std::string& title);
// The spread's values times `scale`, in `unit` ("us/call", "x", ...).
void Row(const std::string& label, Spread spread, double scale, const std::string& unit);
// The floor, the subject (both in seconds per unit, printed times scale in unit) and their ratio.
void PairedRows(const std::string& floorLabel, const std::string& subjectLabel, const Paired& times, double scale,
                const std::string& unit);
// "goal: <text>: met" or "... NOT met (<detail>)".
void Goal(const std::string& text, bool met, const std::string& detail = {});

}  // namespace bench
