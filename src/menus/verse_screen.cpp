// The verse page. Button names: Button (leads on to the level).
#include "menus/verse_screen.h"

#include "display/sound_director.h"
#include "core/data_tables.h"
#include "core/services.h"
#include "core/sheet.h"
#include "platform/rich_text.h"
#include "platform/widgets.h"

namespace quelm {


// Walks the text once and copies everything that is not a marker. With the name "Ash", "(n)
// kneels" becomes "Ash kneels" with the name in yellow. The name is escaped first, so brackets in
// it show as characters and do not act as markup.
std::string fill_verse(const std::string& text, const std::string& god_name, const std::string& character_name) {
    // One pass: a name that holds "(n)" or "(d)" is never filled again.
    const std::string name = "[color=#ffff50]" + escape_markup(character_name) + "[/color]";
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // Near the end fewer than three characters are left; compare then works on the shorter
        // rest and finds it unequal, so a trailing "(d" is copied as it is.
        if (text.compare(i, 3, "(d)") == 0) {
            out += god_name;
            i += 3;
        } else if (text.compare(i, 3, "(n)") == 0) {
            out += name;
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Gives the grey source line, set four line breaks below the verse. "king", for example, yields
// the phenomenology line; a key outside the table yields an empty string and the verse stands
// alone.
std::string book_attribution(const std::string& book) {
    static const std::pair<const char*, const char*> kBooks[] = {
        {"quelm", "~ verses of Quelm, fragment ~"},
        {"king", "~ phenomenology of the King, fragment ~"},
        {"prayer", "~ lost prayers, fragment ~"},
        {"history", "~ devastated Histories, fragment ~"},
        {"dune", "~ dune sea exhortations, fragment ~"},
        {"imp", "~ tablet of the vizier-imp, fragment ~"}};
    for (const auto& [key, line] : kBooks)
        if (book == key) return std::string("\n\n\n\n[color=#707070]") + line + "[/color]";
    return "";
}

// Markers are filled in the verse text only; the attribution is added afterwards and is not
// searched.
std::string verse_page_text(const std::string& text, const std::string& book, const std::string& god_name,
                            const std::string& character_name) {
    return "[color=#a0a0a0]" + fill_verse(text, god_name, character_name) + book_attribution(book);
}

VerseScreen::VerseScreen(GameContext& ctx, MenuLinks links) : ctx_(ctx), links_(std::move(links)) {
    name = "Verse";
    size = {1024, 600};
    Services& s = ctx_.s;
    add<Panel>("Background", Rect{0, 0, 1024, 600}, Color{10, 10, 16, 255}, Color{10, 10, 16, 255});

    const auto& verses = s.tables->verses.records();
    if (!verses.empty()) {
        // Both ends of the range count, hence the size minus 1: with 5 verses the index runs from
        // 0 to 4. The check above keeps the upper end from becoming -1.
        index_ = static_cast<int>(s.rng.randi_range(0, static_cast<int64_t>(verses.size()) - 1));
        const Verse& v = verses[static_cast<size_t>(index_)];
        text_ = verse_page_text(v.text, v.book, json_str(s.sheet->God, "name", ""), s.sheet->title_name);
    } else {
        s.console.warn("No verses to show; the page leads straight on");
        text_ = "[color=#a0a0a0]";
    }
    add<Panel>("VersePanel", Rect{192, 90, 640, 360}, Color{18, 17, 26, 230}, Color{50, 48, 70, 255});
    auto& label = add<RichLabel>("verse", text_, Vec2{600, 330}, Font{18, false});
    label.position = {212, 110};

    // The margin: a column of sea, each wave pushed sideways a little.
    auto& margin = add<Node>("Margin");
    margin.position = {120, 90};
    // Thirteen waves, 32 apart, run from 0 to 384 down the margin, each shifted by up to 15 to
    // either side. The shifts come from s.rng after the verse was picked, so changing their number
    // changes what later draws from it return.
    for (int i = 0; i < 13; ++i) {
        auto& wave = margin.add<Sprite>("Sea" + std::to_string(i), "Pev_Sprite/World/Sea2.png", Vec2{32, 32});
        wave.position = {static_cast<float>(s.rng.randi_range(-15, 15)), 32.0f * static_cast<float>(i)};
        wave.opacity = 0.5f;
    }

    auto& b = add<Button>("Button", "Onward", Rect{437, 480, 150, 44}, Font{18, false});
    b.on_pressed = [this] { leave(); };
    b.on_enter = [this] { ctx_.sound.new_sound("Hover"); };
    ctx_.tree.focus(&b);
}

// The gate lets one request through, so a key and a button press together ask for the level once.
bool VerseScreen::leave() { return gate_.request(ctx_, links_, "game", false); }

void VerseScreen::input(InputEvent& ev) {
    if (!ev.pressed || ev.echo || ev.consumed || gate_.disabled) return;
    for (const char* a : {"enter", "tab", "escape", "pass"})
        if (ev.is_action(a)) {
            leave();
            ev.consume();
            // Stops at the first match, so an event bound to several of these actions is handled
            // once.
            return;
        }
}

void VerseScreen::state(Json& out) const { out["verse"] = Json{{"index", index_}}; }

std::unique_ptr<Screen> make_verse_screen(GameContext& ctx) { return make_verse_screen(ctx, MenuLinks{}); }
std::unique_ptr<Screen> make_verse_screen(GameContext& ctx, MenuLinks links) {
    return std::make_unique<VerseScreen>(ctx, std::move(links));
}

}  // namespace quelm
