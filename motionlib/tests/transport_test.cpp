// The command transaction, the two senders with their echo check and retries, reads, dry
// run, and the raw driver requests, against the simulated card.
#include "card_fixture.h"
#include "transport.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <sstream>

namespace {

using qvtest::Words;

class Transport : public qvtest::CardTest {};

TEST_F(Transport, SetVelSendsFix16WordsAndExpectsTheEcho) {
    sim::Card& card = OpenPci();
    ASSERT_EQ(QV_SetVel(1.0), 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, 0x42);
    // The low word goes first: 1.0 in 16.16 fixed point is 0x00010000, sent as 0x0000 and 0x0001.
    // The echo is the sum of code and arguments, 0x42 + 0 + 1 = 0x43.
    EXPECT_EQ(log[0].Args(), (Words{0x0000, 0x0001}));
    EXPECT_EQ(log[0].resultCount, 1);
    EXPECT_EQ(log[0].Results(), (Words{0x0043}));
}

// The library is for one thread at a time (QVDll.h): threads that take turns under a lock of
// the program's own share it, each call whole, each value with its own command.
TEST_F(Transport, ThreadsThatTakeTurnsUnderTheProgramsLockShareTheLibrary) {
    sim::Card& card = OpenPci();
    constexpr int kCallsEach = 2000;
    std::mutex turn;
    std::atomic<int> failures{0};
    const auto caller = [&](double velocity) {
        for (int i = 0; i < kCallsEach; ++i) {
            // The lock is taken for each call and not around the whole loop, so that the two
            // threads can interleave their commands.
            std::lock_guard lock(turn);
            if (QV_SetVel(velocity) != 0) ++failures;
        }
    };
    std::thread first(caller, 1.0), second(caller, 2.0);
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 2u * kCallsEach);
    int ones = 0;
    for (const auto& t : log) {
        ASSERT_EQ(t.code, 0x42);
        // 1.0 goes out as {0, 1} and 2.0 as {0, 2}, so other words would mean mixed-up calls. With
        // 2000 ones counted below, the other 2000 commands must be twos.
        ASSERT_TRUE(t.Args() == (Words{0, 1}) || t.Args() == (Words{0, 2}));
        ones += t.Args()[1] == 1;
    }
    EXPECT_EQ(ones, kCallsEach);
}

// A read's answer is data with no echo to compare it with, so a wrong or zero answer is taken as
// it is: result 0 and no retry.
TEST_F(Transport, ReadMakesExactlyOneRequestWhateverTheAnswer) {
    sim::Card& card = OpenPci();
    for (sim::Fault fault : {sim::Fault::WrongAnswer, sim::Fault::ZeroAnswer}) {
        card.InjectFault(fault, 1);
        uint16_t status = 0xBEEF;
        EXPECT_EQ(QV_GetSts(&status), 0);
        auto log = Take(card);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].code, 0xC5);
        EXPECT_EQ(log[0].argCount, 0);
        EXPECT_EQ(log[0].resultCount, 2);
    }
}

TEST_F(Transport, FailedReadWritesNothing) {
    sim::Card& card = OpenPci();
    card.InjectFault(sim::Fault::FailRequest, 1);
    uint16_t status = 0xBEEF;
    EXPECT_EQ(QV_GetSts(&status), -1);
    EXPECT_EQ(status, 0xBEEF);
}

// 0x42 + 0xFFBE is 0x10000, which is 0 in 16 bits. An answer of 0 stands for a refused command, so
// the expected echo becomes 1 instead.
TEST_F(Transport, EchoSumOfZeroExpectsOne) {
    sim::Card& card = OpenPci();
    ASSERT_EQ(qv::IN_SendLong(0x42, 0xFFBE), 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].Args(), (Words{0xFFBE, 0x0000}));
    EXPECT_EQ(log[0].Results(), (Words{0x0001}));
}

struct SendLongCase {
    uint16_t code;
    int64_t value;
    int16_t result;
    size_t requests;
};

class SendLongRange : public qvtest::CardTest, public ::testing::WithParamInterface<SendLongCase> {};

// The magnitude may be at most 0x3FFFFFFF on either side of zero; beyond it the result is 7 and
// nothing is sent. Code 0x44 refuses negative values as well, even -1.
TEST_P(SendLongRange, ChecksTheValueBeforeAnyRequest) {
    sim::Card& card = OpenPci();
    EXPECT_EQ(qv::IN_SendLong(GetParam().code, GetParam().value), GetParam().result);
    EXPECT_EQ(Take(card).size(), GetParam().requests);
}

INSTANTIATE_TEST_SUITE_P(Values, SendLongRange,
                         ::testing::Values(SendLongCase{0x42, 0x3FFFFFFF, 0, 1}, SendLongCase{0x42, -0x3FFFFFFF, 0, 1},
                                           SendLongCase{0x42, 0x40000000, 7, 0}, SendLongCase{0x42, -0x40000000, 7, 0},
                                           SendLongCase{0x42, INT32_MIN, 7, 0}, SendLongCase{0x44, 0, 0, 1},
                                           SendLongCase{0x44, -1, 7, 0}, SendLongCase{0x44, -0x3FFFFFFF, 7, 0}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

struct MisbehaviourCase {
    const char* name;
    sim::Fault fault;
    bool wordList;
    int16_t result;
    size_t requests;
};

class Misbehaving : public qvtest::CardTest, public ::testing::WithParamInterface<MisbehaviourCase> {};

TEST_P(Misbehaving, GivesTheResultAfterTheRightNumberOfAttempts) {
    sim::Card& card = OpenPci();
    const auto& c = GetParam();
    // The count of 100 is more than either sender's attempts, so the fault outlasts them all.
    card.InjectFault(c.fault, 100);
    const uint16_t words[3] = {1, 2, 3};
    int16_t result = c.wordList ? qv::IN_SendWords(3, 0x60, words) : QV_SetVel(2.0);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Take(card).size(), c.requests);
}

// Wrong answers and failed requests are retried until the sender gives up with -1: after three
// requests for a single value, after four for a word list. A zero answer is a refusal by the card,
// so it ends at once with 1.
INSTANTIATE_TEST_SUITE_P(Faults, Misbehaving,
                         ::testing::Values(MisbehaviourCase{"wrong_single", sim::Fault::WrongAnswer, false, -1, 3},
                                           MisbehaviourCase{"wrong_list", sim::Fault::WrongAnswer, true, -1, 4},
                                           MisbehaviourCase{"fail_single", sim::Fault::FailRequest, false, -1, 3},
                                           MisbehaviourCase{"fail_list", sim::Fault::FailRequest, true, -1, 4},
                                           MisbehaviourCase{"zero_single", sim::Fault::ZeroAnswer, false, 1, 1},
                                           MisbehaviourCase{"zero_list", sim::Fault::ZeroAnswer, true, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two faults leave the third attempt, the last one the single sender makes, to succeed; a third
// fault would give -1.
TEST_F(Transport, RecoversWhenALaterAttemptIsAnsweredRightly) {
    sim::Card& card = OpenPci();
    card.InjectFault(sim::Fault::WrongAnswer, 2);
    EXPECT_EQ(QV_SetVel(3.0), 0);
    EXPECT_EQ(Take(card).size(), 3u);
}

TEST_F(Transport, DryRunSendsNothingAndReadsDecodeTheLastRealAnswer) {
    sim::Card& card = OpenPci();
    uint16_t real = 0;
    // This real read has to come before the flag is set: it leaves the answer that the dry-run
    // read decodes later.
    ASSERT_EQ(QV_GetSts(&real), 0);
    ASSERT_EQ(ChangeFlag(1), 1);
    EXPECT_EQ(GetFlag(), 1);
    card.ClearLogs();
    EXPECT_EQ(QV_SetVel(1.0), 0);
    EXPECT_EQ(QV_SetVel(1e9), 7);  // the value check still applies
    EXPECT_EQ(qv::IN_SendWords(1, 0x60, &real), 0);
    uint16_t again = 0x1234;
    EXPECT_EQ(QV_GetSts(&again), 0);
    EXPECT_EQ(again, real);
    EXPECT_TRUE(card.Log().empty());
    // Only the command transaction looks at the flag.
    IN_outport(6, 5);
    EXPECT_EQ(card.PortLog().size(), 1u);
    ChangeFlag(0);
    EXPECT_EQ(QV_SetVel(1.0), 0);
    EXPECT_EQ(card.Log().size(), 1u);
}

// The flag counts as dry run only at exactly 1, not at any non-zero value, so 2 leaves sending on.
TEST_F(Transport, DryRunFlagOtherThanOneSends) {
    sim::Card& card = OpenPci();
    ChangeFlag(2);
    EXPECT_EQ(QV_SetVel(1.0), 0);
    EXPECT_EQ(card.Log().size(), 1u);
}

// OpenPci is left out on purpose: the fixture starts without an open handle, so the request itself
// fails with -1 and the status variable keeps its 7.
TEST_F(Transport, NoOpenCardFailsInTheDriverCall) {
    EXPECT_EQ(QV_SetVel(1.0), -1);
    uint16_t status = 7;
    EXPECT_EQ(QV_GetSts(&status), -1);
    EXPECT_EQ(status, 7);
}

TEST_F(Transport, PortRequestsCarryTheRecord) {
    sim::Card& card = OpenPci();
    EXPECT_EQ(IN_outport(6, 0x0005), 0x0005);
    EXPECT_EQ(IN_inport(6), 0x0005);
    auto log = card.TakePortLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].offset, 6);
    EXPECT_EQ(log[0].direction, 1);
    EXPECT_EQ(log[1].direction, 0);
    // Covers both calls below; a failed port request shows as 0xFFFF.
    card.FailPortRequests(2);
    EXPECT_EQ(IN_inport(6), 0xFFFF);
    EXPECT_EQ(IN_outport(6, 1), 0xFFFF);
}

TEST_F(Transport, InterruptStatusAndEvent) {
    sim::Card& card = OpenPci();
    card.SetInterruptStatusWord(0x00A5);
    uint16_t status = 0;
    EXPECT_EQ(QV_GetIntr(&status), 0);
    EXPECT_EQ(status, 0x00A5);

    // Only the address of this int is used. It serves as a handle value that is neither null nor
    // -1, the two values that leave no event set.
    int event = 0;
    EXPECT_EQ(QV_SetIntSyncEvent(&event), 0);
    EXPECT_TRUE(card.interruptEventSet());
    EXPECT_EQ(QV_SetIntSyncEvent(nullptr), 0);
    EXPECT_FALSE(card.interruptEventSet());
    EXPECT_EQ(QV_SetIntSyncEvent(reinterpret_cast<void*>(intptr_t(-1))), 0);
    EXPECT_FALSE(card.interruptEventSet());
}

// A background set of one entry with one transaction, built in the caller's layout.
std::vector<uint8_t> OneCommandSet(uint16_t code, uint16_t arg) {
    // The set head lies at offset 0, the entry head at 4 and the record at 8. The parts are copied
    // in as bytes, so the buffer need not be aligned for them.
    std::vector<uint8_t> set(4 + 4 + sizeof(qv720::CmdTransaction), 0);
    qv720::BgSetHead head{1, 0};
    qv720::BgEntryHead entry{0x55, 1};
    qv720::CmdTransaction record{};
    record.code = code;
    // Two arguments are announced though only args[0] is filled; args[1] stays 0 from the empty
    // braces.
    record.argCount = 2;
    record.resultCount = 1;
    record.args[0] = arg;
    std::memcpy(set.data(), &head, 4);
    std::memcpy(set.data() + 4, &entry, 4);
    std::memcpy(set.data() + 8, &record, sizeof record);
    return set;
}

TEST_F(Transport, BackgroundSetIsRefusedWhenLargerThanItsCapacity) {
    sim::Card& card = OpenPci();
    auto set = OneCommandSet(0x42, 0x0001);
    // One byte short of the whole set: it must be refused before anything is sent, hence the empty
    // log.
    EXPECT_EQ(QV_SetBgCommandSet(set.data(), static_cast<uint32_t>(set.size() - 1)), -1);
    EXPECT_TRUE(card.Log().empty());
    EXPECT_EQ(QV_SetBgCommandSet(set.data(), static_cast<uint32_t>(set.size())), 0);
    EXPECT_EQ(card.Log().size(), 1u);

    std::vector<uint8_t> result(set.size());
    EXPECT_EQ(QV_GetBgCommandResult(result.data(), static_cast<uint32_t>(result.size())), 0);
    qv720::CmdTransaction answered;
    std::memcpy(&answered, result.data() + 8, sizeof answered);
    // The result keeps the layout of the set, so the record is at offset 8 again; its echo is 0x42
    // + 0x0001 + 0 = 0x43.
    EXPECT_EQ(answered.results[0], 0x43);
}

TEST_F(Transport, NullBackgroundSetHasSizeZero) {
    OpenPci();
    EXPECT_EQ(QV_SetBgCommandSet(nullptr, 0), 0);
}

TEST_F(Transport, SimulationLogFileHasOneLinePerRequest) {
    char path[] = "/tmp/qvsimlogXXXXXX";
    // mkstemp writes the unique name into path, which is why that is an array and not a literal.
    // The descriptor is not needed, as the trace is given the name.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    OpenPci();
    // Tracing starts after the open, so that what the open sent stays out of the file.
    sim::Machine::Instance().TraceTo(path);
    QV_SetVel(1.0);
    uint16_t status;
    QV_GetSts(&status);
    IN_outport(3, 0);
    // The trace is ended before the file is read, so the text compared below is complete.
    sim::Machine::Instance().TraceTo(nullptr);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path);
    EXPECT_EQ(text.str(),
              "code=0x0042 n=2 args=0000,0001 k=1 res=0043\n"
              "code=0x00c5 n=0 args= k=2 res=0001,0000\n"
              "port off=0x0003 dir=1 val=0x0000\n");
}

}  // namespace
