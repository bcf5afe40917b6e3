// The simulated card's logs cost every request of every program; they are kept only while a
// test that reads them asks for them.
#include "qv720/protocol.h"
#include "sim/card.h"
#include "sim/machine.h"

#include <gtest/gtest.h>

namespace {

// One reset command and one register read, as the driver hands them to the card.
void Serve(sim::Card& card) {
    qv720::CmdTransaction reset{};
    reset.code = qv720::kCmdReset;
    reset.resultCount = 2;
    ASSERT_TRUE(card.Transact(reset));
    qv720::PortIoRecord read{};
    read.offset = qv720::kRegAddress;
    read.direction = qv720::kPortRead;
    read.count = 1;
    ASSERT_TRUE(card.PortIo(read));
}

TEST(CardLogs, AreKeptOnlyWhileATestAsksForThem) {
    sim::Card card(sim::CardKind::Pci, 0, 0);
    ASSERT_FALSE(sim::Machine::KeepsLogs()) << "a fresh process keeps no log";
    Serve(card);
    EXPECT_TRUE(card.Log().empty());
    EXPECT_TRUE(card.PortLog().empty());

    sim::Machine::KeepLogs(true);
    Serve(card);
    ASSERT_EQ(card.Log().size(), 1u);
    EXPECT_EQ(card.Log()[0].code, qv720::kCmdReset);
    ASSERT_EQ(card.PortLog().size(), 1u);
    EXPECT_EQ(card.PortLog()[0].offset, qv720::kRegAddress);

    sim::Machine::KeepLogs(false);
    Serve(card);
    EXPECT_EQ(card.Log().size(), 1u) << "what was kept stays; nothing more is added";
    EXPECT_EQ(card.PortLog().size(), 1u);
}

}  // namespace
