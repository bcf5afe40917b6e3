// The window's close: the question about a changed command log, its save, and the card's
// close.
#include "DemoFixture.h"

#include "DemoMain.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {

class CloseTest : public BothLanguages {
protected:
    // Opening the card logs its command line, which marks the log as changed. The tests of the
    // question rely on that mark, hence the assertion; a test that wants no question resets it.
    void SetUp() override {
        BothLanguages::SetUp();
        OpenCard();
        ASSERT_TRUE(State().CmdMemoChanged) << "the open's line changed the log";
    }
    QString Question() const {
        return Text("be modified ，are you save?", "命令区已被修改，需要保存命令区中的指令吗?");
    }
};

TEST_P(CloseTest, AnUnchangedLogAsksNothingAndClosesTheCard) {
    // Without the mark there is nothing to ask, even though the log still holds the line of the
    // open.
    State().CmdMemoChanged = false;
    EXPECT_TRUE(Main().close());
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(Calls(), QStringList{"QV_Close()"});
}

TEST_P(CloseTest, CancelInTheQuestionKeepsTheWindowAndTheCardOpen) {
    dialogs.answers = {BoxAnswer::Cancel};
    EXPECT_FALSE(Main().close());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].caption, "Information");
    EXPECT_EQ(dialogs.boxes[0].text, Question());
    EXPECT_TRUE(Calls().isEmpty());
}

TEST_P(CloseTest, YesWithTheSaveDialogCancelledKeepsTheWindowAndTheLog) {
    // No file is queued in dialogs.files, which stands for a save dialog that the user cancels.
    dialogs.answers = {BoxAnswer::Yes};
    EXPECT_FALSE(Main().close());
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_TRUE(State().CmdMemoChanged);
}

TEST_P(CloseTest, YesSavesTheLogWithTheFiltersExtensionThenCloses) {
    QTemporaryDir dir;
    dialogs.answers = {BoxAnswer::Yes};
    // The chosen filter, number 3, appends .txt even to a name that already ends so, which is why
    // the file below is demo.txt.txt.
    dialogs.files.push_back(ChosenFile{dir.filePath("demo.txt"), 3});
    EXPECT_TRUE(Main().close());
    QFile saved(dir.filePath("demo.txt.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Each saved line ends in CR LF, the last one included. The single line comes from the open in
    // SetUp.
    EXPECT_EQ(saved.readAll(), "QV_Open(65535,0)\r\n");
    EXPECT_EQ(Calls(), QStringList{"QV_Close()"});
}

TEST_P(CloseTest, YesWithAFileThatCannotBeWrittenKeepsTheWindow) {
    dialogs.answers = {BoxAnswer::Yes};
    // Filter 1 appends .cmd, as the message below shows, and the missing folder makes the creation
    // fail.
    dialogs.files.push_back(ChosenFile{"/nonexistent-folder/demo", 1});
    EXPECT_FALSE(Main().close());
    // Box 0 is the question and box 1 the error.
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[1].icon, BoxIcon::Error);
    EXPECT_TRUE(dialogs.boxes[1].text.startsWith("Cannot create file \"/nonexistent-folder/demo.cmd\"."));
    EXPECT_TRUE(Calls().isEmpty());
    // The log was not saved: the next close must ask again.
    EXPECT_TRUE(State().CmdMemoChanged);
    // Drops the boxes of the first attempt, so that the check below sees the second question
    // alone.
    dialogs.Clear();
    dialogs.answers = {BoxAnswer::Cancel};
    EXPECT_FALSE(Main().close());
    EXPECT_EQ(dialogs.BoxTexts(), QStringList{Question()});
}

TEST_P(CloseTest, NoClosesWithoutSaving) {
    dialogs.answers = {BoxAnswer::No};
    EXPECT_TRUE(Main().close());
    EXPECT_EQ(Calls(), QStringList{"QV_Close()"});
}

QVDEMO_BOTH_LANGUAGES(CloseTest);

}  // namespace
