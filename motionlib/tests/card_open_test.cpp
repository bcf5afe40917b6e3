// Opening, closing, resetting and switching cards against the simulated machine.
#include "card_fixture.h"
#include "shared_state.h"

namespace {

using qvtest::Words;

class CardOpen : public qvtest::CardTest {};

// Matches by code and word counts alone, so it holds even for a reset that the card answered
// wrongly.
bool ResetRequest(const sim::Transaction& t) { return t.code == 0x01 && t.argCount == 0 && t.resultCount == 2; }

TEST_F(CardOpen, PciOpenResetsTheCardOnceAndASecondOpenDoesNot) {
    EXPECT_EQ(QV_Open(0xFFFF, 0), 0);
    auto log = Take(Pci());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(ResetRequest(log[0]));
    // 12345 is no irq that the ISA open would take, yet with address 0xFFFF the call succeeds, so
    // the irq is not checked on this path.
    EXPECT_EQ(QV_Open(0xFFFF, 12345), 0);
    EXPECT_EQ(QV_OpenPCI(), 0);
    // Take above already emptied the log, so a second reset from either call would show up here.
    EXPECT_TRUE(Take(Pci()).empty());
}

TEST_F(CardOpen, PciOpenOfAMissingCardFailsAndTriesAgainNextTime) {
    ASSERT_EQ(QV_SwitchtoCardNo(1), 0);
    EXPECT_EQ(QV_OpenPCI(), -1);
    EXPECT_EQ(QV_SetVel(1.0), -1);
    // Card 1 appears while it is already the current card. The failed open must leave no trace
    // that would keep the next one from trying the device again.
    sim::Machine::Instance().Reconfigure("pci:0,pci:1");
    EXPECT_EQ(QV_OpenPCI(), 0);
    EXPECT_EQ(QV_SetVel(1.0), 0);
}

TEST_F(CardOpen, PciOpenGivesTheResetResultWhenTheCardAnswersWrongly) {
    // A reset makes up to three attempts, so three wrong answers use them all up. With two, the
    // third attempt would succeed and the open would return 0.
    Pci().InjectFault(sim::Fault::WrongAnswer, 3);
    EXPECT_EQ(QV_Open(0xFFFF, 0), -1);
    EXPECT_EQ(Take(Pci()).size(), 3u);
    // The device stays open: the next open only reports success.
    EXPECT_EQ(QV_Open(0xFFFF, 0), 0);
}

TEST_F(CardOpen, IsaOpenSendsNoResetAndTakesCardZero) {
    // Starting from card 5 makes the 0 read below the work of the open, not a leftover default.
    ASSERT_EQ(QV_SwitchtoCardNo(5), 0);
    EXPECT_EQ(QV_Open(0x300, 11), 0);
    EXPECT_EQ(QV_GetCurrentCardNo(), 0);
    EXPECT_TRUE(Log(IsaAt()).empty());
    EXPECT_EQ(QV_SetVel(1.0), 0);
    // The one logged velocity request shows that the log does record this card, which gives the
    // empty log above its meaning.
    EXPECT_EQ(Log(IsaAt()).size(), 1u);
}

TEST_F(CardOpen, IsaOpenAcceptsIrqZeroAndTenToFifteenOnly) {
    for (int irq : {0, 10, 15}) {
        EXPECT_EQ(QV_Open(0x300, irq), 0) << irq;
        // Closing after each irq makes the next one meet a closed card instead of one that is
        // already open.
        EXPECT_EQ(QV_Close(), 0);
    }
    for (int irq : {9, 16, 1, -1}) {
        // The result 7 is the code for a refused argument, as in the velocity commands, not this
        // card number. The refused open still moves to card 0, so the switch of cards does not
        // depend on a valid irq.
        ASSERT_EQ(QV_SwitchtoCardNo(7), 0);
        EXPECT_EQ(QV_Open(0x300, irq), 7) << irq;
        EXPECT_EQ(QV_GetCurrentCardNo(), 0) << irq;
    }
}

class NoPortIoDriver : public qvtest::CardTest {
protected:
    // Card 0 is on PCI and the ISA card can be reached only as device 3; nothing answers at a port
    // address such as 0x300.
    std::string Setting() const override { return "pci:0,isadev:3"; }
};

TEST_F(NoPortIoDriver, LargeAddressGivesIsaOpenFailed) {
    EXPECT_EQ(QV_Open(0x300, 0), 0x400);
    EXPECT_EQ(QV_GetCurrentCardNo(), 0);
}

TEST_F(NoPortIoDriver, SmallAddressFallsBackToTheIsaCardDevice) {
    // With no port access, a small address is taken as a card number: 3 opens device 3 and makes
    // card 3 current.
    EXPECT_EQ(QV_Open(3, 0), 0);
    EXPECT_EQ(QV_GetCurrentCardNo(), 3);
    sim::Card* card = sim::Machine::Instance().FindIsaDevice(3);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(QV_SetVel(1.0), 0);
    EXPECT_EQ(card->Log().size(), 1u);
    // Already open in this process: no second device open is needed.
    EXPECT_EQ(QV_Open(3, 0), 0);
    // No device 4 exists, so the open fails, but the current card has moved to 4 all the same. A
    // caller that goes on after this error is no longer on card 3.
    EXPECT_EQ(QV_Open(4, 0), 0x400);
    EXPECT_EQ(QV_GetCurrentCardNo(), 4);
}

TEST_F(CardOpen, CloseWithNothingOpenSendsNothing) {
    EXPECT_EQ(QV_Close(), 0);
    EXPECT_TRUE(Log(Pci()).empty());
    EXPECT_TRUE(Log(IsaAt()).empty());
}

TEST_F(CardOpen, CloseResetsThenClosesTheDevice) {
    sim::Card& card = OpenPci();
    EXPECT_EQ(QV_Close(), 0);
    auto log = Take(card);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(ResetRequest(log[0]));
    // After the close, commands fail on the host with -1 and nothing reaches the device, as the
    // empty log shows.
    EXPECT_EQ(QV_SetVel(1.0), -1);
    EXPECT_TRUE(Take(card).empty());
    EXPECT_EQ(QV_Close(), 0);
}

TEST_F(CardOpen, SwitchingLimits) {
    EXPECT_EQ(QV_SwitchtoCardNo(16), -1);
    EXPECT_EQ(QV_SwitchtoCardNo(-1), -1);
    EXPECT_EQ(QV_GetCurrentCardNo(), 0);
    EXPECT_EQ(QV_SwitchtoCardNo(15), 0);
    EXPECT_EQ(QV_GetCurrentCardNo(), 15);
    // This call takes a narrower range than QV_SwitchtoCardNo and has its own error code: 3 is
    // accepted, 4 gives 0x10, and a refused index leaves the current card at 15.
    EXPECT_EQ(QV_SetDeviceIndex(4), 0x10);
    EXPECT_EQ(QV_GetCurrentCardNo(), 15);
    EXPECT_EQ(QV_SetDeviceIndex(3), 0);
    EXPECT_EQ(QV_GetCurrentCardNo(), 3);
}

TEST_F(CardOpen, CommandsGoToTheCurrentCardOnly) {
    sim::Machine::Instance().Reconfigure("pci:0,pci:1");
    ASSERT_EQ(QV_OpenPCI(), 0);
    ASSERT_EQ(QV_SwitchtoCardNo(1), 0);
    ASSERT_EQ(QV_OpenPCI(), 0);
    // Each open has logged a reset on its card, which would spoil the counts below.
    Pci(0).ClearLogs();
    Pci(1).ClearLogs();
    EXPECT_EQ(QV_SetVel(1.0), 0);
    EXPECT_TRUE(Log(Pci(0)).empty());
    EXPECT_EQ(Log(Pci(1)).size(), 1u);
}

TEST_F(CardOpen, ResetClearsHostGeometryAndKeepsTheRest) {
    OpenPci();
    auto& s = qv::Shared();
    // Each field gets a value unlike its state after a reset, so that cleared and kept fields can
    // be told apart.
    s.axisMap[2][0] = 1.0;
    s.axisMap[0][5] = 7.0;
    s.mapped[1] = 1;
    s.solveIndex[3] = 2;
    s.accLimits[0] = 5.0;
    s.endPoint[0] = 12.0;
    s.ListMode = 1;
    s.currentAxis = 3;
    s.maxChordError = 4.0;
    s.mvAxisCount = 3;
    s.outputShadow = 0x1234;
    qv::Process().synVelList = 9.0;
    EXPECT_EQ(QV_Reset(), 0);
    EXPECT_EQ(s.axisMap[2][0], 0.0);
    EXPECT_EQ(s.axisMap[0][5], 0.0);
    EXPECT_EQ(s.mapped[1], 0);
    EXPECT_EQ(s.solveIndex[3], 0);
    // These limits go back to 16384 rather than to zero, and all of them are checked although one
    // was changed.
    for (double limit : s.accLimits) EXPECT_EQ(limit, 16384.0);
    EXPECT_EQ(s.endPoint[0], 12.0);
    EXPECT_EQ(s.ListMode, 1);
    EXPECT_EQ(s.currentAxis, 3);
    EXPECT_EQ(s.maxChordError, 4.0);
    EXPECT_EQ(s.mvAxisCount, 3);
    EXPECT_EQ(s.outputShadow, 0x1234);
    EXPECT_EQ(qv::Process().synVelList, 9.0);
}

struct ResetCase {
    const char* name;
    sim::Fault fault;
    // The number of requests in a row that the fault spoils, starting with the next one.
    int faults;
    int16_t result;
    size_t requests;
};

class ResetAttempts : public qvtest::CardTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetAttempts, TriesThreeTimesAndStopsAtADriverFailure) {
    sim::Card& card = OpenPci();
    card.InjectFault(GetParam().fault, GetParam().faults);
    EXPECT_EQ(QV_Reset(), GetParam().result);
    EXPECT_EQ(Take(card).size(), GetParam().requests);
}

// In wrong_twice the third attempt gets a good answer, hence result 0 after three requests. In
// driver_fails a second attempt would have succeeded, so the single request proves that a driver
// failure is not retried.
INSTANTIATE_TEST_SUITE_P(Answers, ResetAttempts,
                         ::testing::Values(ResetCase{"wrong_thrice", sim::Fault::WrongAnswer, 3, -1, 3},
                                           ResetCase{"zero_thrice", sim::Fault::ZeroAnswer, 3, -1, 3},
                                           ResetCase{"wrong_twice", sim::Fault::WrongAnswer, 2, 0, 3},
                                           ResetCase{"driver_fails", sim::Fault::FailRequest, 1, -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardOpen, DryRunResetComparesTheWordsOfTheLastRealExchange) {
    OpenPci();  // its reset left the answer in the result words
    // With the flag set, the reset exchanges nothing with the card and judges whatever the result
    // words already hold. Its result therefore depends on which command ran last.
    ChangeFlag(1);
    EXPECT_EQ(QV_Reset(), 0);
    ChangeFlag(0);
    uint16_t status;
    ASSERT_EQ(QV_GetSts(&status), 0);  // now the result words hold something else
    ChangeFlag(1);
    EXPECT_EQ(QV_Reset(), -1);
    ChangeFlag(0);
}

TEST_F(CardOpen, HardResetWritesAndReadsRegisterThreeWithItsWaits) {
    sim::Card& card = OpenPci();
    // Drops the waits recorded so far, so that the list below holds those of the hard reset alone.
    plat::ManualClock::TakeSleeps();
    EXPECT_EQ(QV_HardRst(), 0);
    auto ports = card.TakePortLog();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].offset, 3);
    EXPECT_EQ(ports[0].direction, 1);
    EXPECT_EQ(ports[0].value, 0);
    EXPECT_EQ(ports[1].offset, 3);
    EXPECT_EQ(ports[1].direction, 0);
    EXPECT_EQ(plat::ManualClock::TakeSleeps(), (std::vector<uint32_t>{1000, 2000}));
    // Both port requests of the next hard reset fail, and it still returns 0, so its result does
    // not tell whether the register was reached.
    card.FailPortRequests(2);
    EXPECT_EQ(QV_HardRst(), 0);
}

}  // namespace
