/*
 * Moves items between a player's bag, the six worn slots and a tile's pile, and draws the result
 * as a panel. The free functions hold the rules and report through OlderPress; the panel's press()
 * picks the bag or the slot rule, passes on the refusal and the engine count, updates the player
 * and the game, then redraws. Buttons are tied to slots by their type string and to bag entries by
 * index, so the pictures hold only for the bag as it was at the last redraw. initiate() must build
 * the nodes before open() or redraw() is used.
 */
#include "windows/older_inventory.h"

#include "board/player.h"
#include "core/current_level.h"
#include "core/text.h"
#include "core/tile.h"
#include "platform/console.h"
#include "platform/rich_text.h"
#include "platform/widgets.h"
#include "board/equipment.h"

namespace quelm {

namespace {

constexpr const char* kNumber = "[color=#ffff30]";
constexpr const char* kHeavy = "[color=#ff5050]";
constexpr const char* kEnd = "[/color]";
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBagFace{255, 255, 255, 77};  // the bag buttons' faces at 0.3 opacity

std::string num(double v) { return std::string(kNumber) + whole_text(v) + kEnd; }
std::string range(double low, double high) { return std::string(kNumber) + whole_text(low) + "-" + whole_text(high) + kEnd; }

// `type` serves as the button's type, as its node name and as the key slot_label reads, so the
// three must stay the same word. `at` is relative to the Body node.
struct SlotDef {
    const char* type;
    const char* anchor;
    Vec2 at;
    const char* caption;
};
// The six slots and their places on the body.
constexpr SlotDef kSlots[] = {
    {"inventory_head", "Point_Head", {96, 8}, "Head"},
    {"inventory_hands", "Point_Arms", {28, 96}, "Hands"},
    {"inventory_chest", "Point_Chest", {96, 66}, "Chest"},
    {"inventory_legs", "Point_Legs", {96, 124}, "Legs"},
    {"inventory_weapon_main", "Point_Weapon_Main", {164, 96}, "Main hand"},
    {"inventory_weapon_off", "Point_Weapon_Off", {28, 38}, "Off hand"},
};

// The slot label of the equipment rules that an older button type names ("" for none).
std::string slot_label(const std::string& type) {
    if (type == "inventory_head") return "head";
    if (type == "inventory_hands") return "hand";
    if (type == "inventory_chest") return "chest";
    if (type == "inventory_legs") return "leg";
    if (type == "inventory_weapon_main") return "main";
    if (type == "inventory_weapon_off") return "off";
    return "";
}

// A type without a label is looked up as "", and callers test the result for null before using it.
// A non-null result can still point to an empty slot.
std::optional<Item>* slot_ref(Player& p, const std::string& type) { return slot_of(p, slot_label(type)); }

// The picture and the press share this test, so an item without a title, or of another type, shows
// nothing and does nothing when pressed, yet still takes up its index in the bag.
bool is_entry(const Item& it) { return !it.title.empty() && (it.type == "weapon" || it.type == "armor"); }

// One hand's block: the weapon's name and text, or the bare fist, then its figures.
std::string hand_block(const Player& p, const Item* w) {
    // A null weapon is a valid argument: the bare fist's figures come from the same Player
    // getters, called with null.
    std::string out = w ? "\n" + w->name + "\n" + w->rumor : "\nBare fist\n[color=#af8f50]Blunt[/color]";
    const double acc = p.get_ACC(w), dmg = p.get_DMG(w);
    // The getters give the low end and a multiplier for the high end: accuracy 2 with 6 sides
    // reads "2-12".
    out += "\nAccuracy: " + range(acc, acc * p.get_ACC_sides(w));
    out += "   Damage: " + range(dmg, dmg * p.get_DMG_sides(w));
    out += "   Range: " + num(p.get_range_attack(w));
    if (w && w->aoe > 1) out += "\n[color=#ff9090]Attacks an area[/color]";
    return out;
}

}  // namespace

// ---- the rules -------------------------------------------------------------------------

const std::optional<Item>* older_slot(const Player& p, const std::string& button_type) {
    // The const_cast lets one lookup serve readers and writers; the slot is only handed back as
    // const here, so a caller cannot change the player through it.
    return slot_ref(const_cast<Player&>(p), button_type);
}

std::string older_bag_icon(const Player& p, size_t index) {
    if (index >= p.bag.size() || !is_entry(p.bag[index])) return "";
    return p.bag[index].sprite;
}

OlderPress older_bag_press(Player& p, size_t index, bool drop_mode, Tile* tile) {
    OlderPress out;
    if (index >= p.bag.size() || !is_entry(p.bag[index])) return out;
    // A copy, because the bag entry is overwritten or erased before the item reaches its new
    // place.
    Item item = p.bag[index];
    // The worn item takes over the pressed entry's index, so wearing never makes the bag grow and
    // needs no check for room. With 5 entries, swapping helmets at index 2 leaves 5; putting one
    // on a bare head leaves 4, and the entries behind it move down by one.
    auto take_place = [&](std::optional<Item>& worn_before) {
        if (worn_before) p.bag[index] = *worn_before;
        else p.bag.erase(p.bag.begin() + static_cast<std::ptrdiff_t>(index));
    };
    if (drop_mode) {
        if (!tile || tile->kind != TileType::GROUND) {
            out.refusal = "older inventory: " + strip_bbcode(item.name) + " cannot be dropped here";
            return out;
        }
        p.bag.erase(p.bag.begin() + static_cast<std::ptrdiff_t>(index));
        tile->pile.push_back(std::move(item));
        // engine_count stays 0, so a drop does not start the engine.
        out.moved = true;
        return out;
    }
    if (item.is_weapon()) {
        // Both hands full: the new weapon replaces the main one, which goes to the bag, and the
        // off hand is untouched. Main hand only: the new weapon goes to the off hand. Main hand
        // empty: it goes there, whether or not the off hand holds something.
        if (p.weapon_main && p.weapon_off) {
            std::optional<Item> old = p.weapon_main;
            p.weapon_main = item;
            take_place(old);
        } else if (p.weapon_main) {
            p.weapon_off = item;
            p.bag.erase(p.bag.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            p.weapon_main = item;
            p.bag.erase(p.bag.begin() + static_cast<std::ptrdiff_t>(index));
        }
        out.moved = true;
        out.engine_count = 3;
        return out;
    }
    // Positions are the item's own words, not the slot labels: gloves are "arm" here but "hand" in
    // slot_label. Chest armour reports an engine count of 6, the other pieces and weapons 3.
    std::optional<Item>* slot = nullptr;
    int count = 3;
    if (item.position == "chest") {
        slot = &p.armor_chest;
        count = 6;
    } else if (item.position == "arm") {
        slot = &p.armor_hands;
    } else if (item.position == "leg") {
        slot = &p.armor_legs;
    } else if (item.position == "head") {
        slot = &p.armor_head;
    }
    if (!slot) return out;  // an armour piece of no known place is not worn
    // The old piece must be saved before the slot is overwritten, since take_place needs it to
    // decide between swapping and erasing.
    std::optional<Item> before = *slot;
    *slot = item;
    take_place(before);
    out.moved = true;
    out.engine_count = count;
    return out;
}

OlderPress older_slot_press(Player& p, const std::string& button_type) {
    OlderPress out;
    std::optional<Item>* slot = slot_ref(p, button_type);
    if (!slot || !*slot) return out;
    // A main weapon with the off hand free changes hands instead of going to the bag, so this
    // works even with a full bag. Putting a lone main weapon away thus takes two presses: main to
    // off, then off to bag.
    if (button_type == "inventory_weapon_main" && !p.weapon_off) {
        p.weapon_off = std::move(*slot);
    } else {
        if (static_cast<int>(p.bag.size()) >= kBagSize) {
            out.refusal = "older inventory: the bag is full; " + strip_bbcode((*slot)->name) + " stays where it is";
            return out;
        }
        p.bag.push_back(std::move(**slot));
    }
    // Moving out of an optional leaves it engaged with an emptied item, so without this reset the
    // slot would still count as worn.
    slot->reset();
    out.moved = true;
    return out;
}

bool older_use_points(Player& p, const std::string& stat) {
    if (p.POINTS < 1) return false;
    // An unknown word gives null and returns before any point is taken, so the raise and the
    // payment happen together or not at all.
    double* target = stat == "str" ? &p.STR : stat == "dex" ? &p.DEX : stat == "wil" ? &p.WIL : nullptr;
    if (!target) return false;
    *target += 1;
    p.POINTS -= 1;
    return true;
}

std::string older_description(const Player& p) {
    std::string out;
    // With one hand in use main() alone is described. Any other count prints both hands, an empty
    // one as the bare fist.
    if (p.get_hands_used() == 1) {
        out += hand_block(p, p.main());
    } else {
        out += hand_block(p, p.weapon_main ? &*p.weapon_main : nullptr);
        out += "\n";
        out += hand_block(p, p.weapon_off ? &*p.weapon_off : nullptr);
    }
    out += "\n\n";
    std::string worn;
    // Only the four armour slots count, so a player with weapons but no armour is still called
    // naked.
    for (const std::optional<Item>* piece : {&p.armor_head, &p.armor_chest, &p.armor_legs, &p.armor_hands})
        if (*piece) worn += "   " + (*piece)->name;
    out += worn.empty() ? "You fight [color=#ff4040]naked[/color]" : "You wear:" + worn;
    out += "\nWeight: " + std::string(kHeavy) + whole_text(p.get_total_weight()) + kEnd;
    out += "   Inflexibility: " + std::string(kHeavy) + whole_text(p.get_total_inflex()) + kEnd;
    const double bs = p.get_block_sides(), dodge = p.get_DEF();
    out += "\n\nArmor: " + num(p.get_ARM());
    out += "   Block: " + range(bs, p.get_block() * bs) + " {" + num(p.get_block_strength()) + "}";
    out += "   Dodge: " + range(dodge, dodge * p.get_DEF_sides());
    out += "   Speed: " + num(p.get_SPEED());
    return out;
}

std::string older_title(const Player& p) {
    // The name is escaped so that brackets in it are shown as text instead of being read as tags.
    return escape_markup(p.get_name()) + "[color=#bfbfbf] the[/color] " + p.get_race() + " " + p.get_class();
}

// ---- the panel -------------------------------------------------------------------------

OlderInventoryPanel::OlderInventoryPanel(OlderPanelDeps deps) : Node("UI_Inventory"), deps_(std::move(deps)) {
    size = {1024, 600};
    z = 50;
}

Button& OlderInventoryPanel::add_button(Node& parent, const std::string& button_type, const std::string& name, Rect r,
                                        size_t index) {
    auto& b = parent.add<Button>(name, "", r, Font{12, false});
    b.mouse_filter = MouseFilter::Stop;
    // The picture is inset by 4 on each side, 36 by 36 in a 44 button, and ignores the mouse so
    // that clicks reach the button below it.
    auto& icon = b.add<Sprite>("Sprite", "", Vec2{r.w - 8, r.h - 8});
    icon.position = {4, 4};
    icon.mouse_filter = MouseFilter::Ignore;
    // The handler keeps a node reference rather than `this`, and looks the panel up at each click,
    // so a click after the panel is gone does nothing. It also tests shown(), because a closed
    // panel's nodes still exist.
    NodeRef self = ref();
    b.on_pressed = [self, button_type, index] {
        if (auto* panel = self.as<OlderInventoryPanel>(); panel && panel->shown()) panel->press(button_type, index);
    };
    buttons.push_back(&b);
    return b;
}

void OlderInventoryPanel::initiate() {
    auto& back = add<Panel>("Background", Rect{112, 40, 800, 520}, Color{18, 18, 26, 255}, Color{90, 90, 110, 255});
    back.mouse_filter = MouseFilter::Stop;
    heading_ = &add<RichLabel>("Title", "", Vec2{700, 22}, Font{16, false});
    heading_->position = {132, 52};

    auto& close_b = add_button(*this, "inventory_close", "inventory_close", Rect{870, 48, 34, 30}, 0);
    close_b.label = "X";

    body_ = &add<Node>("Body");
    body_->position = {140, 90};
    body_->add<Panel>("Figure", Rect{76, 4, 84, 190}, Color{26, 26, 36, 255}, Color{50, 50, 66, 255})
        .mouse_filter = MouseFilter::Ignore;
    for (const SlotDef& d : kSlots) {
        auto& anchor = body_->add<Node>(d.anchor);
        anchor.position = d.at;
        add_button(anchor, d.type, d.type, Rect{0, 0, 44, 44}, 0);
        auto& caption = anchor.add<RichLabel>("Caption", "[center][color=#707070]" + std::string(d.caption) + "[/color][/center]",
                                              Vec2{84, 12}, Font{10, false});
        // Centres the caption under its button: 84 wide from -20 puts its middle at 22, half of
        // the button's 44.
        caption.position = {-20, 45};
    }

    auto& bag_label = add<RichLabel>("BagTitle", "[color=#9f6040]Bag[/color]", Vec2{60, 20});
    bag_label.position = {400, 86};
    auto& drop = add<Button>("Drop_Button", "Drop", Rect{450, 82, 70, 26}, Font{12, false});
    drop.mouse_filter = MouseFilter::Stop;
    NodeRef self = ref();
    drop.on_pressed = [self] {
        if (auto* panel = self.as<OlderInventoryPanel>(); panel && panel->shown()) panel->toggle_drop();
    };
    bag_ = &add<Node>("Bag");
    bag_->position = {400, 114};
    for (int i = 0; i < kOlderBagButtons; ++i) {
        // Row by row, four to a row, 44 wide with a gap of 4: button 6 is column 2, row 1, at (96,
        // 48).
        const float x = static_cast<float>(i % 4) * 48, y = static_cast<float>(i / 4) * 48;
        auto& b = add_button(*bag_, "bag_item", "Bag_" + std::to_string(i), Rect{x, y, 44, 44}, static_cast<size_t>(i));
        b.normal = kBagFace;
        b.hover = Color{255, 255, 255, 110};
        b.down = Color{255, 255, 255, 60};
        buttons_bag.push_back(&b);
    }

    text_ = &add<RichLabel>("decription", "", Vec2{740, 230}, Font{12, false});
    text_->position = {140, 310};
    // Must come last: closing switches the mouse filters of the buttons and panels built above, so
    // the panel starts unseen and lets clicks through.
    close();
}

// Closing only makes the panel transparent, so without this the unseen nodes would go on taking
// clicks meant for what lies below. `buttons` already includes the bag; the background and the
// drop button are not in it and are found by name.
void OlderInventoryPanel::set_pointer(bool take) {
    const MouseFilter f = take ? MouseFilter::Stop : MouseFilter::Ignore;
    for (Button* b : buttons) b->mouse_filter = f;
    if (Node* n = find_child("Background")) n->mouse_filter = f;
    if (Node* n = find_child("Drop_Button")) n->mouse_filter = f;
}

void OlderInventoryPanel::open() {
    drop_mode = false;
    shown_ = true;
    opacity = 1;
    set_pointer(true);
    redraw();
}

void OlderInventoryPanel::close() {
    drop_mode = false;
    shown_ = false;
    opacity = 0;
    set_pointer(false);
}

void OlderInventoryPanel::redraw() {
    Player* p = player();
    // Pictures are blanked before the player is looked up, so a missing player leaves empty
    // buttons. The texts then keep their last contents.
    for (Button* b : buttons)
        if (auto* s = b->find_as<Sprite>("Sprite")) {
            s->texture.clear();
            s->visible = false;
        }
    if (!p) return;
    // Relies on add_button having given the button its "Sprite" child; the result of the lookup is
    // not tested here.
    auto show = [](Button* b, const std::string& path) {
        auto* s = b->find_as<Sprite>("Sprite");
        s->texture = path;
        s->visible = !path.empty();
    };
    // Slot buttons are recognised by node name. The close and bag buttons name no slot and are
    // passed over.
    for (Button* b : buttons)
        if (const std::optional<Item>* slot = older_slot(*p, b->name); slot && *slot) show(b, (*slot)->sprite);
    for (size_t i = 0; i < buttons_bag.size(); ++i) show(buttons_bag[i], older_bag_icon(*p, i));
    const Color tint = drop_mode ? kRed : kWhite;
    for (Button* b : buttons_bag) b->modulate = tint;
    if (Node* d = find_child("Drop_Button")) d->modulate = tint;
    description_ = older_description(*p);
    title_ = older_title(*p);
    text_->set_text(description_);
    heading_->set_text(title_);
}

void OlderInventoryPanel::use_points(const std::string& stat) {
    if (Player* p = player()) older_use_points(*p, stat);
    redraw();
}

void OlderInventoryPanel::toggle_drop() {
    // The mode outlasts a drop, so several items can be laid down in a row; it ends with another
    // toggle or when the panel is opened or closed.
    drop_mode = !drop_mode;
    redraw();
}

void OlderInventoryPanel::press(const std::string& button_type, size_t index) {
    // Cleared first, so a press that does nothing cannot repeat the previous press's warning or
    // engine start.
    last_ = {};
    // There is no early return: closing still updates the player and the game below, and only the
    // redraw is skipped.
    if (button_type == "inventory_close") close();
    Player* p = player();
    if (p && button_type == "bag_item") {
        // The tile is asked for only in drop mode. Without a provider it is null, which the bag
        // rule answers with a refusal.
        Tile* tile = drop_mode && deps_.player_tile ? deps_.player_tile() : nullptr;
        last_ = older_bag_press(*p, index, drop_mode, tile);
    } else if (p && older_slot(*p, button_type)) {
        last_ = older_slot_press(*p, button_type);
    }
    if (!last_.refusal.empty() && deps_.console) deps_.console->warn(last_.refusal);
    if (last_.engine_count > 0 && deps_.start_engine) deps_.start_engine(last_.engine_count);
    if (p) p->update();
    if (deps_.update_game) deps_.update_game();
    // Updating the player closes the bag's gaps: the buttons must show the bag as it is now.
    if (shown_) redraw();
}

void OlderInventoryPanel::state(Json& out) const {
    Json j = Json::object();
    j["shown"] = shown_;
    j["drop_mode"] = drop_mode;
    // The texts are those of the last redraw that found a player, with the markup taken out for
    // plain comparison.
    j["title"] = strip_bbcode(title_);
    j["description"] = strip_bbcode(description_);
    Json bag = Json::array();
    // Reports the pictures on the buttons, not the player's bag, so it shows what was last drawn;
    // a hidden picture gives "".
    for (Button* b : buttons_bag) {
        const auto* s = b->find_as<Sprite>("Sprite");
        bag.push_back(s && s->visible ? s->texture : "");
    }
    j["bag"] = bag;
    out["older_inventory"] = j;
}

}  // namespace quelm
