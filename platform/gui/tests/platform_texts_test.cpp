// The platform's own texts in the edition's language: a message box's standard buttons.
#include "gui/platform_texts.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Builds a new box on each call, so the texts are those of the translator installed at that
// moment.
QStringList ButtonTexts() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("t"), QStringLiteral("t"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    QStringList texts;
    // Asked for by button, so the order is fixed here and not by the box's layout.
    for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
        texts << box.button(b)->text();
    return texts;
}

TEST(PlatformTexts, TheChineseTextsComeAndGoWithTheLanguage) {
    const QStringList english = ButtonTexts();
    gui::UsePlatformLanguage(gui::PlatformLanguage::Chinese);
    // The translator is already loaded and is only installed again; the single switch to English
    // below must undo both.
    gui::UsePlatformLanguage(gui::PlatformLanguage::Chinese);  // again: harmless
    EXPECT_EQ(ButtonTexts(), (QStringList{"是(&Y)", "否(&N)", "取消", "确定"}));
    gui::UsePlatformLanguage(gui::PlatformLanguage::English);
    EXPECT_EQ(ButtonTexts(), english);
    // Index 3 is Ok; this shows that the starting texts really were English.
    EXPECT_EQ(english.value(3), "OK");
}

}  // namespace
