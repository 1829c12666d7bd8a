// The world map between places: selection, cycling, entering, flooding and its texts.
#include "board/continent.h"

#include <cstdlib>

#include "board/names.h"
#include "core/outbox.h"

namespace quelm {

// No hooks are set yet, so the line of verse is empty here; set_hooks() draws it again.
Continent::Continent(Console& console, WorldCatalog catalog) : console_(console), catalog_(std::move(catalog)) {
    draw_poem_line();
}

// Leaves the run, the texts and the marker flags as they are until update_marker() next sets them.
void Continent::clear() {
    tiles_.clear();
    buttons_.clear();
    cols_ = rows_ = 0;
    current_ = selected_ = -1;
    previews_.clear();
}

void Continent::delete_tiles() { clear(); }

// An id is the tile's index in tiles_. The unset value -1 gives null, so the current and selected
// lookups need no check of their own.
TileWorld* Continent::tile(int id) {
    if (id < 0 || static_cast<size_t>(id) >= tiles_.size()) return nullptr;
    return &tiles_[static_cast<size_t>(id)];
}

const TileWorld* Continent::tile(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= tiles_.size()) return nullptr;
    return &tiles_[static_cast<size_t>(id)];
}

TileWorld* Continent::tile_at(int x, int y) {
    if (x < 1 || y < 1 || x > cols_ || y > rows_) return nullptr;
    // Tiles lie row by row, with columns and rows counted from 1: on a map 5 columns wide, column
    // 2 of row 3 is id 11.
    return tile((y - 1) * cols_ + (x - 1));
}

const Tileset* Continent::current_tileset() const {
    const TileWorld* c = current_tile();
    return c ? tileset_of(*c) : nullptr;
}

// Sets the flag alone; buttons, texts and previews follow at the next update_marker().
void Continent::set_current_explored() {
    if (TileWorld* c = current_tile()) c->explored = true;
}

// The line is kept rather than asked for in rumour_text(), so refreshing the texts does not change
// the verse.
void Continent::draw_poem_line() { poem_line_ = hooks_.poem_line ? hooks_.poem_line(run_.land) : std::string(); }

// Gives a tile its picture and a newly generated name from its type. It runs again when a tile
// floods, so the old name is lost then.
void Continent::create(TileWorld& t) {
    const Tileset* ts = tileset_of(t);
    if (!ts) {
        console_.warn_once("world-tileset:" + t.data.type, "world: no tileset '" + t.data.type + "' for a map tile");
        t.data.sprite.clear();
        t.Name = NameGenerator::generate_name_place(t.data.type);
        return;
    }
    const std::string icon = "Pev_Sprite/World/" + ts->world_icon + ".png";
    // An icon path that fails the check is left empty, and the screen draws its fallback.
    t.data.sprite = safe_resource_path(icon) ? icon : std::string();
    t.Name = NameGenerator::generate_name_place(ts->description);
}

// Works out all the screen shows from the run, the current and selected tiles and their explored
// flags. Call it after changing any of these, or the map shows the old state. buttons_ must have
// an entry for each tile.
void Continent::update_marker() {
    const TileWorld* cur = current_tile();
    const TileWorld* sel = selected_tile();
    paused_ = !on_path() || run_.screen != "game";

    // The marker sits on the current tile; it goes after victory.
    marker_shown_ = cur && !run_.victorious && !paused_;

    enter_shown_ = false;
    place_picture_.clear();
    if (sel && !sel->is_water() && !sel->explored && on_path()) {
        enter_shown_ = true;
        place_picture_ = sel->data.sprite;
    }

    for (size_t i = 0; i < tiles_.size(); ++i) {
        const TileWorld& t = tiles_[i];
        Button& b = buttons_[i];
        // Reset first, so water tiles, and all tiles when there is no current one, end up hidden
        // and not clickable.
        b = {};
        if (!cur || t.is_water()) continue;
        // In reach are one column and two rows either way: from column 3, row 3, that is columns 2
        // to 4 and rows 1 to 5.
        const bool near = std::abs(t.x - cur->x) <= 1 && std::abs(t.y - cur->y) <= 2;
        b.shown = near || t.explored;
        // Explored tiles stay visible at any distance, but a click must lead forward, so the
        // player's own column and those behind never take one.
        b.clickable = b.shown && t.x > cur->x && !paused_;
    }

    // With nothing selected, the earlier description stays in place.
    if (sel) {
        description_area_ = description_text() + " \n\n" + rumour_text();
        description_area2_ = "\n";
    }
    build_previews();
    date_area_ = date_text();
}

std::string Continent::date_text() const {
    std::string s = "[right][color=#c0c0c0]Day " + std::to_string(run_.day);
    // Any land but "void" is shown under the home land's name.
    s += run_.land == "void" ? "\nShimmering [color=#9000a0]Void[/color]" : "\nLand of [color=#ffff50]Quelm[/color]";
    s += run_.victorious ? "\n[color=#ff9020]Victory![/color]" : "\n" + run_.cycle_name;
    return s;
}

std::string Continent::description_text() const {
    if (run_.victorious) return "There is a vast and silent dark...";
    // The grey tag is left open on purpose of the joined text: update_marker() appends the
    // rumours, and "You walk the path..." has no colour of its own.
    std::string s = "[color=#c0c0c0]";
    const TileWorld* sel = selected_tile();
    if (sel && selected_ != current_) s += "You gaze upon " + sel->Name + "...";
    return s;
}

std::string Continent::rumour_text() const {
    if (run_.victorious) return "";
    const TileWorld* sel = selected_tile();
    if (!sel) return "";
    if (sel->explored) return "You walk the path...";
    std::string s;
    if (sel->data.danger) s += "[color=#ff5050]A forbidden place... ";
    s += "[color=#a0a0a0]";
    for (const UnitType& u : sel->enemies) s += u.rumor + ". ";
    s += "[/color]";
    s += "[color=#ff5050]";
    if (sel->boss) s += sel->boss->rumor + ". ";
    s += "[/color]";
    s += "\n\n[color=#707070]" + poem_line_;
    return s;
}

// Holds copies of the records, so a preview stays usable if the tile's lists change. Nothing is
// offered for an explored tile or after victory.
void Continent::build_previews() {
    previews_.clear();
    const TileWorld* sel = selected_tile();
    if (!sel || sel->explored || run_.victorious) return;
    auto icon_of = [](const std::string& p) { return safe_resource_path(p) ? p : std::string(); };
    int px = 0;
    for (const Item& it : sel->items) {
        PreviewView v;
        v.px = px;
        v.icon = icon_of(it.sprite);
        v.is_item = true;
        v.tint = it.tint;
        v.hover_type = "item_cont";
        v.item = it;
        previews_.push_back(std::move(v));
        px += kSpacing;
    }
    // Leaves one empty slot between items and enemies: two items sit at 0 and 32, and the first
    // enemy at 96. With no items the enemies start at 32.
    px += kSpacing;
    auto add_enemy = [&](const UnitType& u, bool boss) {
        PreviewView v;
        v.px = px;
        v.is_boss = boss;
        v.hidden = u.map_hidden;
        // A hidden enemy shows a question mark, red for the boss, but the view still carries its
        // record, so press_preview() has to test the flag.
        v.icon = u.map_hidden ? (boss ? "Pev_Sprite/UI/QuestionRed.png" : "Pev_Sprite/UI/Question.png") : icon_of(u.sprite);
        v.hover_type = "enemy_cont";
        v.enemy = u;
        previews_.push_back(std::move(v));
        px += kSpacing;
    };
    for (const UnitType& u : sel->enemies) add_enemy(u, false);
    if (sel->boss) add_enemy(*sel->boss, true);
}

std::optional<std::string> Continent::press_preview(size_t index) const {
    // The press leaves the level for the bestiary: only with a living player, on the map's own screen.
    if (paused_ || !run_.player_alive || index >= previews_.size()) return std::nullopt;
    const PreviewView& v = previews_[index];
    if (v.is_item || v.hidden || !v.enemy) return std::nullopt;
    return v.enemy->title;
}

// Moves the run onto the selected tile. Any refusal returns the default result with entered false
// and changes nothing. Whether the tile's button is clickable is not tested here;
// controller_command() does that before calling.
EnterResult Continent::enter_tile() {
    EnterResult r;
    TileWorld* sel = selected_tile();
    if (paused_ || !sel || sel->explored || sel->is_water() || !on_path() || !run_.player_alive) return r;
    r.entered = true;
    r.tile_id = sel->id;
    // The tile's place on the map plus the map's own position gives the slide target.
    r.slide_x = sel->px + map_x_;
    r.slide_y = sel->py + map_y_;
    if (outbox_) outbox_->sound("Wave");
    // Must precede update_marker(), which measures reach and clicks from the current tile. The
    // tile is not yet explored; set_current_explored() marks that later.
    current_ = sel->id;
    update_marker();
    return r;
}

void Continent::spread_ocean() {
    draw_poem_line();
    const TileWorld* cur = current_tile();
    const bool void_land = run_.land == "void";
    if (cur) {
        const int cx = cur->x;
        for (TileWorld& t : tiles_) {
            // Floods the player's column and those behind it, sparing the tile stood on and the
            // two special kinds: from column 4, columns 1 to 4 go under.
            if (t.x > cx || t.id == current_ || t.data.type == "obelisk" || t.data.type == "astrolith") continue;
            t.data.type = void_land ? "void" : "ocean";
            // Needed after the type change, since picture and name both derive from the type.
            create(t);
        }
    }
    flood_line_ = void_land ? "The [color=#9000a0]shimmering darkness[/color] rises..."
                            : "The [color=#0000ff]ocean[/color] rises...";
    if (hooks_.log) hooks_.log("[color=#c0c0c0]", flood_line_);
}

const std::optional<UnitType>& Continent::current_boss() const {
    // Gives the returned reference something lasting to point at when there is no current tile.
    static const std::optional<UnitType> none;
    const TileWorld* here = current_tile();
    return here ? here->boss : none;
}

bool Continent::set_current_at(int x, int y) {
    TileWorld* t = tile_at(x, y);
    if (!t) return false;
    t->explored = false;  // the run stands on it now
    current_ = selected_ = t->id;
    select_next_tile();
    // select_next_tile() returns without a refresh when it finds no tile to offer, so the marker
    // is updated here in any case.
    update_marker();
    return true;
}

// Offers a tile of the next column: a tower first, else the one in row 3. If neither is there
// unexplored, the selection stays as it was.
void Continent::select_next_tile() {
    const TileWorld* cur = current_tile();
    if (!cur) return;
    int pick = -1;
    for (const TileWorld& t : tiles_) {
        if (t.x != cur->x + 1 || t.explored) continue;
        if (t.is_tower) pick = t.id;  // the last tower in row order
    }
    if (pick < 0)
        for (const TileWorld& t : tiles_)
            if (t.x == cur->x + 1 && !t.explored && t.y == 3) pick = t.id;
    if (pick < 0) return;
    selected_ = pick;
    update_marker();
}

// The pointers lead into tiles_ and hold only until the map is rebuilt or cleared.
std::vector<TileWorld*> Continent::get_next_tiles() {
    std::vector<TileWorld*> out;
    const TileWorld* cur = current_tile();
    if (!cur) return out;
    for (TileWorld& t : tiles_)
        if (t.x == cur->x + 1 && !t.explored && !t.is_water()) out.push_back(&t);
    return out;
}

void Continent::tab_next_tile() {
    std::vector<TileWorld*> next = get_next_tiles();
    if (next.empty()) return;
    if (next.size() == 1) {
        selected_ = next[0]->id;
    } else {
        // The list's size stands for "selection not in the list"; the second tile is then chosen.
        // Otherwise the next one is, wrapping at the end: from the last of three, (2 + 1) % 3
        // gives the first.
        size_t at = next.size();
        for (size_t i = 0; i < next.size(); ++i)
            if (next[i]->id == selected_) at = i;
        selected_ = at == next.size() ? next[1]->id : next[(at + 1) % next.size()]->id;
    }
    // Refreshed in every case, so the description never names the tile left behind.
    update_marker();
}

bool Continent::select_tile(int id) {
    const TileWorld* t = tile(id);
    // Refusing the tile already selected also keeps its sound from repeating while the pointer
    // rests there.
    if (!t || paused_ || id == selected_ || !buttons_[static_cast<size_t>(id)].clickable) return false;
    if (outbox_) outbox_->sound("Hover");
    selected_ = id;
    update_marker();
    return true;
}

EnterResult Continent::controller_command(const std::string& command) {
    if (!on_path()) return {};
    if (command == "enter") {
        const TileWorld* sel = selected_tile();
        // The pad must obey the same reach as the pointer, so the button is tested before
        // entering.
        if (sel && !sel->explored && buttons_[static_cast<size_t>(sel->id)].clickable) return enter_tile();
        return {};
    }
    tab_next_tile();
    return {};
}

// Shown and clickable come from the last update_marker(), while the selected, current and explored
// marks are read live, so call that first to have them agree.
std::vector<TileView> Continent::views() const {
    std::vector<TileView> out;
    out.reserve(tiles_.size());
    const TileWorld* cur = current_tile();
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const TileWorld& t = tiles_[i];
        TileView v;
        v.id = t.id;
        v.x = t.x;
        v.y = t.y;
        v.px = t.px;
        v.py = t.py;
        v.icon = t.data.sprite;
        v.button = t.explored ? "explored" : "normal";
        v.shown = buttons_[i].shown;
        v.clickable = buttons_[i].clickable;
        v.selected = t.id == selected_;
        v.current = t.id == current_;
        v.explored = t.explored;
        v.flooded = t.is_water();
        // Water ahead is dim; the flooded columns behind the player are drawn bright.
        v.dimmed = t.is_water() && (!cur || t.x > cur->x);
        v.name = t.Name;
        out.push_back(std::move(v));
    }
    return out;
}

}  // namespace quelm
