#pragma once
// What the workbench's tests share: a card opened as the workbench opens it (ISA card at
// 0x300, then a reset) on the manual clock, and a dialog service that records its boxes.
#include "qvcmd/dialog_service.h"
#include "sim/card.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qvtest {

class CardSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    sim::Card& card() { return *card_; }
    // Codes of the transactions the card received since the last Take.
    std::vector<uint16_t> TakeCodes();
    // The transactions the card received since the last Take.
    std::vector<sim::Transaction> TakeLog() { return card_->TakeLog(); }

private:
    sim::Card* card_ = nullptr;
};

// Keeps every box it is asked to show and answers each with `answer`.
class RecordingDialogs : public qvcmd::DialogService {
public:
    qvcmd::MessageAnswer ShowMessage(const qvcmd::Message& message) override {
        shown.push_back(message);
        return answer;
    }
    std::vector<qvcmd::Message> shown;
    qvcmd::MessageAnswer answer = qvcmd::MessageAnswer::Ok;
};

}  // namespace qvtest
