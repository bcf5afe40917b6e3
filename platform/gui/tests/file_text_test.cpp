// Text files come back from the editor as they went in: UTF-8 as UTF-8, a file of a Chinese
// system in its own encoding, and under a locale that cannot read it byte for byte.
#include "gui/file_text.h"
#include "local_encoding.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kCrLf("\r\n");
const QString kLast = QStringLiteral("QV_SetVel(10)");

// A command file of a Chinese system: its comments in GBK ("初始化轴", "选择第一轴").
const QByteArray kGbkFile(
    "; \xB3\xF5\xCA\xBC\xBB\xAF\xD6\xE1\r\n"
    "QV_Axis(1) ; \xD1\xA1\xD4\xF1\xB5\xDA\xD2\xBB\xD6\xE1\r\n"
    "QV_SetVel(10)\r\n");

QStringList Lines(const QString& text) {
    QStringList lines = text.split(kCrLf);
    lines.removeLast();  // after the last line's end
    return lines;
}

// The last line changed as a user would change it; the others as they were read.
QStringList Edited(const QString& text, const QString& last) {
    QStringList lines = Lines(text);
    lines.back() = last;
    return lines;
}

TEST(FileText, AChineseSystemsFileReadsAsChineseAndKeepsTheBytesOfUneditedLines) {
    const auto gbk = guitest::LocalEncoding::Gbk();
    const gui::FileText file = gui::DecodeFileText(kGbkFile);
    EXPECT_TRUE(file.encoding.local);
    EXPECT_EQ(Lines(file.text),
              (QStringList{QString::fromUtf8("; 初始化轴"), QString::fromUtf8("QV_Axis(1) ; 选择第一轴"), kLast}));
    EXPECT_EQ(gui::EncodeFileLines(Lines(file.text), kCrLf, file.encoding), kGbkFile);
    // An edited line is written in the file's encoding too ("速度").
    const auto saved =
        gui::EncodeFileLines(Edited(file.text, QString::fromUtf8("QV_SetVel(20) ; 速度")), kCrLf, file.encoding);
    EXPECT_EQ(saved, kGbkFile.first(kGbkFile.size() - 15) + "QV_SetVel(20) ; \xCB\xD9\xB6\xC8\r\n");
}

// A fresh machine's C locale has no character for the file's high bytes: they are kept as they
// are (shown as characters of their own), never replaced, and a character the encoding cannot
// take refuses the save instead of being written as something else.
TEST(FileText, UnderTheCLocaleEveryByteIsKeptAndNothingIsReplaced) {
    const auto c = guitest::LocalEncoding::C();
    const gui::FileText file = gui::DecodeFileText(kGbkFile);
    EXPECT_TRUE(file.encoding.local);
    EXPECT_FALSE(file.text.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(Lines(file.text)[2], kLast);
    const auto saved = gui::EncodeFileLines(Edited(file.text, QStringLiteral("QV_SetVel(20)")), kCrLf, file.encoding);
    EXPECT_EQ(saved, kGbkFile.first(kGbkFile.size() - 15) + "QV_SetVel(20)\r\n");
    EXPECT_EQ(gui::EncodeFileLines(Edited(file.text, QString::fromUtf8("; 中")), kCrLf, file.encoding), std::nullopt);
}

// UTF-8 stays UTF-8 whatever the locale, its byte-order mark kept out of the text and written
// back; bytes that are not UTF-8 anywhere are not taken for it.
TEST(FileText, Utf8FilesStayUtf8WithTheirMark) {
    const auto gbk = guitest::LocalEncoding::Gbk();
    for (const QByteArray& bytes :
         {QByteArray("\xEF\xBB\xBFQV_Axis(1) ; \xE4\xB8\xAD\r\n"), QByteArray("QV_Axis(1) ; \xE4\xB8\xAD\r\n")}) {
        const gui::FileText file = gui::DecodeFileText(bytes);
        EXPECT_FALSE(file.encoding.local);
        EXPECT_EQ(file.encoding.byteOrderMark, bytes.startsWith("\xEF"));
        EXPECT_EQ(Lines(file.text), QStringList{QString::fromUtf8("QV_Axis(1) ; 中")});
        EXPECT_EQ(gui::EncodeFileLines(Lines(file.text), kCrLf, file.encoding), bytes);
    }
    // An overlong form of "/" and an encoded surrogate half: not UTF-8.
    for (const QByteArray& bytes : {QByteArray("a\xC0\xAF"), QByteArray("a\xED\xA0\x80")}) {
        const gui::FileText file = gui::DecodeFileText(bytes);
        EXPECT_TRUE(file.encoding.local);
        EXPECT_EQ(gui::EncodeFileLines({file.text}, {}, file.encoding), bytes);
    }
}

TEST(FileText, ALoneSurrogateHasNoBytesInAnyEncoding) {
    const QStringList lines{QString(QChar(0xD800))};
    EXPECT_EQ(gui::EncodeFileLines(lines, kCrLf, gui::TextEncoding{}), std::nullopt);
    EXPECT_EQ(gui::EncodeFileLines(lines, kCrLf, gui::TextEncoding{true, "GBK", false}), std::nullopt);
}

}  // namespace
