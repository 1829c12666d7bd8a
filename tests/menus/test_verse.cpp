/*
 * Checks verse text at two levels: the string helpers are compared with exact markup, then a shown
 * screen is compared with what those same helpers give for its verse.
 */
#include <gtest/gtest.h>

#include "core/data_tables.h"
#include "core/sheet.h"
#include "menus/verse_screen.h"
#include "test_creation_fixture.h"

namespace quelm::testing_menus {
namespace {

TEST(VerseFill, NamesTheCharacterAsOftenAsTheVerseAsks) {
    // The name's colour is added by fill_verse, while the god's arrives already in the argument.
    const std::string y = "[color=#ffff50]Abel[/color]";
    struct Case {
        const char* text;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"A king of dust.", "A king of dust."},
        {"(n) walks.", y + " walks."},
        {"(n) and (n) under (d).", y + " and " + y + " under [color=#ffd050]Ashem[/color]."},
    };
    for (const Case& c : cases) EXPECT_EQ(fill_verse(c.text, "[color=#ffd050]Ashem[/color]", "Abel"), c.want);
    // A name never opens markup, and is not filled again.
    EXPECT_EQ(fill_verse("(n)", "G", "[img]x[/img](d)"), "[color=#ffff50][lb]img]x[lb]/img](d)[/color]");
}

TEST(VerseFill, BooksAttributeAndUnknownOnesAddNothing) {
    EXPECT_EQ(verse_page_text("V", "quelm", "", ""),
              "[color=#a0a0a0]V\n\n\n\n[color=#707070]~ verses of Quelm, fragment ~[/color]");
    EXPECT_EQ(book_attribution("imp"), "\n\n\n\n[color=#707070]~ tablet of the vizier-imp, fragment ~[/color]");
    // With an unknown book even the four line breaks before the attribution are left out.
    EXPECT_EQ(verse_page_text("V", "cookbook", "", ""), "[color=#a0a0a0]V");
}

class VerseTest : public MenuTest {};

TEST_F(VerseTest, PageFillsFromTheSheetAndLeadsOnOnce) {
    // The sheet is filled before the screen is made, since the page text draws on it.
    services().sheet->title_name = "Abel";
    services().sheet->God = Json{{"name", "GOD"}};
    VerseScreen& v = show<VerseScreen>(make_verse_screen(*ctx_));
    // A negative index cast to size_t would wrap to a huge one, so stop here first.
    ASSERT_GE(v.verse_index(), 0);
    const Verse& rec = services().tables->verses.records()[static_cast<size_t>(v.verse_index())];
    EXPECT_EQ(v.text(), verse_page_text(rec.text, rec.book, "GOD", "Abel"));
    EXPECT_EQ(v.find_descendant("Margin")->children().size(), 13u);
    send("enter");
    send("enter");
    send("pass");
    ASSERT_NE(button("Button"), nullptr);
    button("Button")->press();
    // Three inputs and a press must still leave a single request.
    EXPECT_EQ(root_.asked, std::vector<std::string>{"game"});
}

}  // namespace
}  // namespace quelm::testing_menus
