/*
 * Builds a column of clickable rows, one per unit kind the hooks report, and a modal panel
 * describing the kind whose row is open. initiate() lays the rows or keeps matching ones; a row's
 * open() then resets the list, opens the panel and loads the kind, which creates its trait
 * buttons. Those buttons write focused_button and hovered_button, titles with "none" for no
 * choice, and highlight_focused() turns both into the frame and the text. Rows and buttons are
 * held as NodeRefs and filtered on reading, because freed nodes may linger.
 */
#include "display/unit_list.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "display/board_view.h"
#include "core/cycles.h"
#include "core/data_tables.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/text.h"
#include "display/hover.h"
#include "display/modal_nav.h"

namespace quelm {

namespace {
constexpr Vec2 kRowsAt{984, 150};

// The kind's picture, or without art the same token the board draws for that side.
class KindToken : public Sprite {
public:
    KindToken(std::string texture, bool ally, std::string glyph)
        : Sprite("Sprite", std::move(texture), Vec2{32, 32}), ally_(ally), glyph_(std::move(glyph)) {}
    void draw(Canvas& c) override {
        // Checked at each draw, so the choice between picture and token follows whether the canvas
        // has the texture.
        if (c.texture_exists(texture)) return Sprite::draw(c);
        draw_unit_token(c, {16, 16}, 12, ally_ ? TokenSide::Ally : TokenSide::Enemy, glyph_);
    }

private:
    bool ally_;
    std::string glyph_;
};

std::string initial_of(const UnitType& kind) {
    // Markup is stripped first so that a letter inside a tag is not taken as the initial. The cast
    // to unsigned char is needed because std::isalnum is undefined for negative values. A name
    // without letters or digits gives "?".
    for (char ch : strip_bbcode(kind.name))
        if (std::isalnum(static_cast<unsigned char>(ch))) return std::string(1, static_cast<char>(std::toupper(ch)));
    return "?";
}
constexpr Rect kPanel{88, 44, 512, 388};
// Fixes the order of the resistance lines. A resistance whose key is not listed here does not
// appear in the panel.
constexpr const char* kDamageOrder[] = {"slash", "blunt",   "pierce", "fire",   "ice",  "poison",
                                        "lightning", "death", "psychic", "astral", "blood"};

// A button without fill or border that shows only as a faint white wash when hovered or pressed,
// so what lies under it stays visible.
Button& clear_area(Node& parent, const char* name, Rect r) {
    auto& b = parent.add<Button>(name, "", r);
    b.normal = {0, 0, 0, 0};
    b.hover = {255, 255, 255, 40};
    b.down = {255, 255, 255, 70};
    b.border = {0, 0, 0, 0};
    return b;
}
}  // namespace

std::string unit_panel_description(const UnitType& kind) {
    std::string out = "[color=#c0c0c0]" + kind.name_color + "     ";
    std::vector<std::string> written;
    for (const std::string& tag : kind.tags) {
        // Skips the "none" placeholder and repeated tags while keeping first-seen order: fire,
        // none, undead, fire is written as fire undead.
        if (tag == "none" || std::find(written.begin(), written.end(), tag) != written.end()) continue;
        written.push_back(tag);
        out += " " + tag;
    }
    out += "\n\n[color=#c0c0c0]" + kind.description + "[/color]";
    return out;
}

std::string unit_panel_attack(const UnitType& kind) {
    std::string dmg = translate::damage_type(kind.dmgtype);
    // A damage type without a translation is shown by its raw key.
    if (dmg.empty()) dmg = kind.dmgtype;
    std::string out = "\n\n[color=#c0c0c0]Attacks with " + dmg + " damage";
    // Exactly 1 reads as melee; every other value is printed as a range.
    if (kind.range_attack != 1) out += " at [color=#ffff50]" + fmt_num(kind.range_attack) + " range[/color]";
    else out += " in [color=#ffff50]melee[/color]";
    // The kind's size field is the number printed as the recovery chance.
    out += "\n\nHas a [color=#ffff50]" + fmt_num(kind.size) + "%[/color]" +
           " chance to [color=#9010cf]recover[/color] from harmful effects on game turn\n";
    for (const char* k : kDamageOrder) {
        auto it = kind.resist.find(k);
        // A resistance of zero is treated like an absent one, while a negative one still gets its
        // line.
        if (it == kind.resist.end() || it->second == 0) continue;
        std::string name = translate::damage_type(k);
        if (name.empty()) name = k;
        out += "\n" + translate::damage_type_to_color(k) + "Resist [/color]" + name +
               translate::value_to_color(it->second) + " " + fmt_num(it->second) + "%[/color]";
    }
    return out;
}

// Returns an empty string without tables or for an unknown title. A trait whose reference is not
// "none" also gets that buff's text if the table has the buff.
std::string unit_trait_focus(Services& s, const std::string& title, const UnitType& info_other) {
    const Trait* t = s.tables ? s.tables->generic_trait(title) : nullptr;
    if (!t) return "";
    std::string out = "[color=#c0c0c0]" + t->Name + "\n\n\n" + t->Description_Unit;
    if (t->reference != "none")
        if (const Buff* b = s.tables->buff(t->reference))
            out += "\n\n" + b->color + b->name + ": [/color]" + b->description;
    // This one trait gets extra text computed from the kind itself, which is why the buttons carry
    // info_other.
    if (title == "Amplification") out += CycleRules::write_amplification(info_other);
    return out;
}

// UnitTraitButton

UnitTraitButton::UnitTraitButton(UnitList& list, const Trait& t, UnitType info, Vec2 pos)
    : Button("Button_Bag", "", Rect{pos.x, pos.y, 30, 30}), trait(t), info_other(std::move(info)), list_(list) {
    icon = trait.sprite;
    on_pressed = [this] {
        // A press moves the lasting choice; hovering changes only hovered_button, so the frame
        // stays on the pressed trait.
        list_.focused_button = trait.title;
        list_.highlight_focused();
    };
}

void UnitTraitButton::mouse_entered() {
    Button::mouse_entered();
    list_.sound("Hover");
    list_.hovered_button = trait.title;
    list_.highlight_focused();
}

void UnitTraitButton::mouse_exited() {
    Button::mouse_exited();
    // Back to "none", which highlight_focused() replaces with the focused title, so the text
    // returns to the pressed trait.
    list_.hovered_button = "none";
    list_.highlight_focused();
}

// UnitInfoRow

UnitInfoRow::UnitInfoRow(UnitList& list, UnitType kind, bool is_ally, Vec2 pos)
    : Node("Button_Info"), object_info(std::move(kind)), ally(is_ally), list_(list) {
    position = pos;
    size = {32, kHeight};
    const Color ground = ally ? Color{0, 26, 0, 255} : Color{26, 0, 0, 255};
    // The ground ignores the mouse so that it takes no clicks meant for the buttons over it.
    add<Panel>("Background", Rect{0, 0, 32, 32}, ground, Color{0, 0, 0, 0}).mouse_filter = MouseFilter::Ignore;
    add<KindToken>(object_info.sprite, ally, initial_of(object_info));
    // Both buttons cover the same square. open() and close() swap visibility and mouse filter
    // together, so one of the two takes clicks at a time.
    open_ = &clear_area(*this, "Button_Open", Rect{0, 0, 32, 32});
    close_ = &clear_area(*this, "Button_Close", Rect{0, 0, 32, 32});
    close_->border = {255, 220, 80, 255};
    open_->on_pressed = [this] { open(); };
    close_->on_pressed = [this] { close_display(); };
    open_->on_enter = close_->on_enter = [this] { list_.sound("Hover"); };
    // Sets the starting state, with the open button active, and needs both button pointers
    // assigned above.
    close();
}

void UnitInfoRow::open() {
    // Rows cannot be opened while the engine is ACTIVE; a panel already open is not affected by
    // this check.
    if (list_.s.engine && list_.s.engine->ACTIVE) return;
    is_open = true;
    // The order matters: close() drops the previous kind's traits and focus, open() shows the
    // panel and closes the other rows, and load_info() then creates the new traits. A close()
    // after load_info() would remove them again.
    list_.close();
    list_.open(*this);
    list_.load_info(object_info);
    close_->visible = true;
    close_->mouse_filter = MouseFilter::Stop;
    open_->visible = false;
    open_->mouse_filter = MouseFilter::Ignore;
}

void UnitInfoRow::close() {
    is_open = false;
    close_->visible = false;
    close_->mouse_filter = MouseFilter::Ignore;
    open_->visible = true;
    open_->mouse_filter = MouseFilter::Stop;
}

void UnitInfoRow::close_display() {
    // The list's close() leaves the rows' own flags alone, so the row has to reset itself as well.
    list_.close();
    close();
}

// UnitList

UnitList::UnitList(Services& services, UnitListHooks h) : Node("UI_Enemies"), s(services), hooks(std::move(h)) {
    auto& d = add<Node>("Display");
    display_ = &d;
    d.position = kPanel.pos();
    d.size = {kPanel.w, kPanel.h};
    d.z = 5;
    background_ = &d.add<Panel>("Background", Rect{0, 0, kPanel.w, kPanel.h}, Color{14, 14, 20, 255});
    sprite_ = &d.add<Sprite>("Sprite", "", Vec2{64, 64});
    sprite_->position = {12, 12};
    description_ = &d.add<RichLabel>("decription", "", Vec2{420, 110}, Font{12, false});
    description_->position = {84, 12};
    description2_ = &d.add<RichLabel>("decription2", "", Vec2{488, 150}, Font{12, false});
    description2_->position = {12, 110};
    strip_ = &d.add<Node>("Buttons");
    strip_->position = {12, 262};
    strip_->size = {488, 32};
    select_ = &strip_->add<Panel>("Select", Rect{0, 0, 32, 32}, Color{0, 0, 0, 0}, Color{255, 220, 80, 255});
    select_->border_width = 2;
    select_->mouse_filter = MouseFilter::Ignore;
    select_->z = 1;
    // Only a position marker: highlight_focused() parks the selection frame here when no trait is
    // focused.
    offscreen_ = &strip_->add<Node>("offscreen");
    offscreen_->position = {-4000, -4000};
    focus_sprite_ = &d.add<Sprite>("Sprite_Focus", "", Vec2{32, 32});
    focus_sprite_->position = {12, 302};
    focus_text_ = &d.add<RichLabel>("decription_focus", "", Vec2{444, 80}, Font{12, false});
    focus_text_->position = {56, 302};
    // Sees every click while the panel holds the pointer, before the panel's background
    // keeps it from the list: the right button closes the panel anywhere.
    struct RightClose : Node {
        explicit RightClose(UnitList& l) : Node("RightClose"), list(l) { mouse_filter = MouseFilter::Pass; }
        UnitList& list;
        void input(InputEvent& ev) override {
            // Only button events are handed on. UnitList::input() leaves a left click unconsumed,
            // so it can still reach the trait buttons.
            if (ev.kind == InputEvent::Kind::MouseButton) list.input(ev);
        }
    };
    add<RightClose>(*this).z = 1000;
    // Sets the first row's height and the closed state, so the panel stays hidden until a row
    // opens it.
    y_new = kRowsAt.y;
    close();
}

void UnitList::sound(const std::string& name) const {
    if (hooks.play_sound) hooks.play_sound(name);
}

namespace {

// Every field of a kind and the very JSON it reads, so a row made from one kind shows what a
// row made from the other would.
bool same_kind(const UnitType& a, const UnitType& b) {
    // std::tie compares through references without copying the fields. A field added to UnitType
    // must be added here too, or a row showing its old value would be kept.
    auto fields = [](const UnitType& k) {
        return std::tie(k.title, k.name, k.name_color, k.description, k.rumor, k.tier, k.tier_special, k.lvl, k.hp,
                        k.speed, k.arm, k.size, k.range_attack, k.speedmin, k.boss, k.summoned, k.speech, k.map_hidden,
                        k.dmgtype, k.proj_art, k.sprite, k.sprite_corpse, k.taunt, k.speechtype, k.dodge, k.deflect,
                        k.accuracy, k.damage, k.quant, k.abilities, k.tags, k.cycle, k.phrase, k.intro, k.resist);
    };
    return a.raw.identity() == b.raw.identity() && fields(a) == fields(b);
}

bool holds(const Node& row, const NodeRef& r) {
    const Node* n = r.get();
    // A reference whose node is gone yields null and counts as not held.
    return n && is_ancestor_of(&row, n);
}

}  // namespace

bool UnitList::rows_stand_for(const std::vector<UnitType>* allies, const std::vector<UnitType>* enemies) const {
    // A null list counts as empty. The equal count checked next also keeps the rows_ index below
    // within bounds.
    const size_t count = (allies ? allies->size() : 0) + (enemies ? enemies->size() : 0);
    if (rows_.size() != count) return false;
    SceneTree* t = tree();
    size_t i = 0;
    float y = kRowsAt.y;
    auto match = [&](const std::vector<UnitType>* kinds, bool ally) {
        if (!kinds) return true;
        for (const UnitType& k : *kinds) {
            // The index and y run on from allies to enemies, the order in which initiate() lays
            // rows. A row that was freed fails the null check and forces a rebuild.
            auto* row = rows_[i++].as<UnitInfoRow>();
            if (!row || row->parent() != this || row->is_going() || row->ally != ally ||
                row->position != Vec2{kRowsAt.x, y} || !same_kind(row->object_info, k))
                return false;
            // Under the pointer or the pad's focus, or pressed: a new row would take none of it.
            for (const Button* b : {&row->open_area(), &row->close_area()})
                if (b->hovered() || b->is_down()) return false;
            if (t && (holds(*row, t->hovered()) || holds(*row, t->pointer().focus))) return false;
            // Repeats the additions initiate() makes from the same start, so the exact comparison
            // of float positions holds for untouched rows.
            y += UnitInfoRow::kHeight;
        }
        return true;
    };
    return match(allies, true) && match(enemies, false);
}

void UnitList::initiate() {
    const std::vector<UnitType>* allies = hooks.ally_types ? hooks.ally_types() : nullptr;
    const std::vector<UnitType>* enemies = hooks.enemy_types ? hooks.enemy_types() : nullptr;
    // A summon of a kind already listed asks again: rows that stand for the very same kinds,
    // untouched by the pointer, are the rows a rebuild would make, in the same place.
    if (rows_stand_for(allies, enemies)) {
        // Kept rows must end up as a rebuild would leave them: panel hidden, every row closed, and
        // y_new just below the last row.
        close();
        for (UnitInfoRow* r : rows()) r->close();
        y_new = kRowsAt.y + UnitInfoRow::kHeight * static_cast<float>(rows_.size());
        return;
    }
    // The old rows are only queued for deletion, so their references are dropped at once and
    // rows() skips nodes on their way out.
    for (const NodeRef& r : rows_)
        if (Node* n = r.get()) n->queue_free();
    rows_.clear();
    close();
    y_new = kRowsAt.y;
    auto lay = [this](const std::vector<UnitType>* kinds, bool ally) {
        if (!kinds) return;
        for (const UnitType& k : *kinds) {
            rows_.push_back(add<UnitInfoRow>(*this, k, ally, Vec2{kRowsAt.x, y_new}).ref());
            // y_new carries over between the two calls below, so the enemies start right under the
            // last ally.
            y_new += UnitInfoRow::kHeight;
        }
    };
    lay(allies, true);
    lay(enemies, false);
}

void UnitList::open(UnitInfoRow& clicked) {
    is_open = true;
    modal = true;
    mouse_filter = MouseFilter::Pass;
    display_->visible = true;
    // Stops clicks on the panel from reaching what lies behind it; close() sets it back to Ignore
    // so the hidden panel blocks nothing.
    background_->mouse_filter = MouseFilter::Stop;
    for (UnitInfoRow* r : rows())
        if (r != &clicked) r->close();
}

// Hides the panel and frees the trait buttons but does not touch the rows, which callers close
// themselves. hovered_button keeps its value until create_trait_buttons() sets it again.
void UnitList::close() {
    is_open = false;
    modal = false;
    mouse_filter = MouseFilter::Ignore;
    display_->visible = false;
    background_->mouse_filter = MouseFilter::Ignore;
    for (const NodeRef& r : traits_)
        if (Node* n = r.get()) n->queue_free();
    traits_.clear();
    focused_button = "none";
}

void UnitList::load_info(const UnitType& kind) {
    sprite_->texture = kind.sprite;
    description_->set_text(unit_panel_description(kind));
    description2_->set_text(unit_panel_attack(kind));
    create_trait_buttons(kind);
}

// Shows the kind's known traits from left to right, kStep apart. For the abilities none, A, B,
// with A and B in the table, A sits at x 0 and B at kStep, and A becomes the first choice; skipped
// entries leave no gap.
void UnitList::create_trait_buttons(const UnitType& kind) {
    for (const NodeRef& r : traits_)
        if (Node* n = r.get()) n->queue_free();
    traits_.clear();
    float x = 0;
    std::string first = "none";
    for (const std::string& title : kind.abilities) {
        if (title == "none") continue;
        const Trait* t = s.tables ? s.tables->generic_trait(title) : nullptr;
        if (!t) continue;  // a kind naming a trait the table lacks shows the rest
        if (first == "none") first = t->title;
        traits_.push_back(strip_->add<UnitTraitButton>(*this, *t, kind, Vec2{x, 0}).ref());
        x += UnitTraitButton::kStep;
    }
    // Both names start on the first trait, so its text shows before the pointer touches anything.
    // If no trait was found both are "none" and the focus area is emptied.
    focused_button = hovered_button = first;
    highlight_focused();
}

// The frame follows focused_button and the text follows hovered_button. With A pressed and the
// pointer over B, the frame stays on A while the text describes B; when the pointer leaves, the
// text returns to A.
void UnitList::highlight_focused() {
    if (hovered_button == "none") hovered_button = focused_button;
    if (focused_button == "none") {
        select_->position = offscreen_->position;
        focus_sprite_->texture.clear();
        focus_sprite_->visible = false;
        focus_text_->set_text("");
    } else {
        // The frame is 32 wide and the button 30, so shifting it by one pixel centres it.
        for (UnitTraitButton* b : trait_buttons())
            if (b->trait.title == focused_button) select_->position = b->position - Vec2{1, 1};
    }
    for (UnitTraitButton* b : trait_buttons())
        if (b->trait.title == hovered_button) {
            focus_sprite_->texture = b->trait.sprite;
            focus_sprite_->visible = true;
            focus_text_->set_text(unit_trait_focus(s, b->trait.title, b->info_other));
        }
}

std::vector<UnitInfoRow*> UnitList::rows() const {
    std::vector<UnitInfoRow*> out;
    for (const NodeRef& r : rows_)
        if (auto* n = r.as<UnitInfoRow>(); n && !n->is_going()) out.push_back(n);
    return out;
}

std::vector<UnitTraitButton*> UnitList::trait_buttons() const {
    std::vector<UnitTraitButton*> out;
    for (const NodeRef& r : traits_)
        if (auto* n = r.as<UnitTraitButton>(); n && !n->is_going()) out.push_back(n);
    return out;
}

void UnitList::input(InputEvent& ev) {
    if (!is_open) return;
    // Key repeats do not close the panel; a repeated or released escape falls through and is
    // consumed at the end.
    if (ev.pressed && !ev.echo && (ev.action == "escape" || ev.action == "mouse_right")) {
        // The open row's close_display() closes the list too and clears is_open, so the check
        // below acts only when no open row was found.
        for (UnitInfoRow* r : rows())
            if (r->is_open) r->close_display();
        if (is_open) close();  // a row freed under an open panel
        ev.consume();
        return;
    }
    // Pointer events stay unconsumed so that the buttons inside the panel can receive them.
    if (ev.is_pointer()) return;
    modal_navigate(*this, ev);
    // The panel holds the keys: the board and the display layer see none while it is up.
    ev.consume();
}

Json UnitList::state() const {
    Json list = Json::array();
    for (const UnitInfoRow* r : rows())
        list.push_back({{"title", r->object_info.title},
                        {"side", r->ally ? "ally" : "enemy"},
                        {"open", r->is_open},
                        {"pos", {r->position.x, r->position.y}}});
    Json out = {{"open", is_open}, {"rows", list}};
    // The labels keep their last text after the panel closes, so it is reported only while the
    // panel is open.
    if (is_open) {
        Json traits = Json::array();
        for (const UnitTraitButton* b : trait_buttons()) traits.push_back(b->trait.title);
        out["description"] = description_->text();
        out["description2"] = description2_->text();
        out["traits"] = traits;
        out["focused"] = focused_button;
        out["focus_text"] = focus_text_->text();
    }
    return out;
}

}  // namespace quelm
