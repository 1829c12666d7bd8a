#pragma once
// The unit-type list: one row per ally kind and enemy kind on the level (allies first),
// and one detail panel for the row pressed: the kind's picture, name and tags, its
// description, its attack, recovery chance and resistances, and a strip of trait buttons
// whose descriptions show in a focus area. While the panel is open the list holds the
// input (board keys, clicks and the display layer's buttons do nothing).
//
//   auto& list = hud.add<UnitList>(services, hooks);  // "UI_Enemies"
//   list.initiate();                                  // whenever the level's kind lists change
#include <functional>
#include <string>
#include <vector>

#include "core/records.h"
#include "platform/json_util.h"
#include "platform/widgets.h"

namespace quelm {

struct Services;
class UnitList;

// The panel's texts.
std::string unit_panel_description(const UnitType& kind);  // name, tags, description
std::string unit_panel_attack(const UnitType& kind);       // attack, recovery chance, resistances
// The focus text of a trait: name, unit description, the referenced buff, and for
// "Amplification" the kind's amplification.
std::string unit_trait_focus(Services& s, const std::string& title, const UnitType& info_other);

struct UnitListHooks {
    // The level's kinds; unset or null: none.
    std::function<const std::vector<UnitType>*()> ally_types, enemy_types;
    std::function<void(const std::string&)> play_sound;
};

// A trait of the open panel's strip.
class UnitTraitButton : public Button {
public:
    static constexpr float kStep = 32;
    UnitTraitButton(UnitList& list, const Trait& trait, UnitType info_other, Vec2 pos);
    std::string type = "trait";
    Trait trait;
    UnitType info_other;  // a copy of the kind the panel shows

    void mouse_entered() override;
    void mouse_exited() override;

private:
    UnitList& list_;
};

// One kind's row: its picture on a dark green (ally) or dark red (enemy) ground, and the
// open and close areas, one of them shown at a time.
class UnitInfoRow : public Node {
public:
    static constexpr float kHeight = 32;
    UnitInfoRow(UnitList& list, UnitType kind, bool ally, Vec2 pos);

    UnitType object_info;
    bool ally;
    bool is_open = false;

    void open();  // only while the turn engine is not running
    void close();
    void close_display();
    Button& open_area() { return *open_; }
    Button& close_area() { return *close_; }

private:
    UnitList& list_;
    Button* open_ = nullptr;
    Button* close_ = nullptr;
};

class UnitList : public Node {
public:
    UnitList(Services& s, UnitListHooks hooks = {});

    Services& s;
    UnitListHooks hooks;
    bool is_open = false;
    std::string focused_button = "none", hovered_button = "none";
    float y_new = 0;

    // Rebuilds the rows from the level's lists and leaves the panel closed.
    void initiate();
    using Node::update;  // the frame step stays beside the list's own
    void update() {}
    void open(UnitInfoRow& clicked);
    void close();
    void load_info(const UnitType& kind);
    void create_trait_buttons(const UnitType& kind);
    void highlight_focused();

    std::vector<UnitInfoRow*> rows() const;
    std::vector<UnitTraitButton*> trait_buttons() const;
    Node& display() { return *display_; }
    const Node& display() const { return *display_; }
    void sound(const std::string& name) const;

    // "unit_list": open, the rows, and the panel's texts and traits while it is open.
    Json state() const;

    void input(InputEvent& ev) override;

private:
    // The rows on show are the ones a rebuild from these lists would make.
    bool rows_stand_for(const std::vector<UnitType>* allies, const std::vector<UnitType>* enemies) const;
    std::vector<NodeRef> rows_, traits_;
    Node* display_ = nullptr;
    Panel* background_ = nullptr;
    Sprite* sprite_ = nullptr;
    RichLabel* description_ = nullptr;
    RichLabel* description2_ = nullptr;
    Node* strip_ = nullptr;
    Panel* select_ = nullptr;
    Node* offscreen_ = nullptr;
    Sprite* focus_sprite_ = nullptr;
    RichLabel* focus_text_ = nullptr;
};

}  // namespace quelm
