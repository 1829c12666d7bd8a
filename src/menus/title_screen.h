#pragma once
// The title screen ("first"): a poem, a random enemy picture, the version line and the
// ways out (Start, Graveyard, Feats, Credits, Quit, the options menu), plus two concealed
// controls that erase the saved character or all data.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/game_context.h"

namespace quelm {

class Button;
class RichLabel;
class IRunSnapshot;

// What the menu screens need of the app beyond the context. Every member may be unset.
struct MenuLinks {
    // Whether the root can build a screen of that label (the screen registry). Unset: only
    // the labels of the menus themselves ("first", "start", "verse", "credits", "game", "quit").
    std::function<bool(const std::string& label)> has_screen;
    // Opens the options menu in its "start" form on the given layer. Unset: no menu.
    std::function<void(Node& layer)> open_options_menu;
    // The live run for continuing a saved one; null: the creation screen's own restorer.
    IRunSnapshot* run = nullptr;
};

// Asks the root once per screen; refused quietly while a request runs or the menu is open.
class ScreenGate {
public:
    bool disabled = false;
    std::vector<std::string> requests;  // every label asked for (tests read it)
    // True when the request went out.
    bool request(GameContext& ctx, const MenuLinks& links, const std::string& label, bool menu_shown);
    static bool can_build(const MenuLinks& links, const std::string& label);
};

class TitleScreen : public Screen {
public:
    TitleScreen(GameContext& ctx, MenuLinks links);
    std::string label() const override { return "first"; }
    void state(Json& out) const override;
    void update(double dt) override;
    void input(InputEvent& ev) override;

    // The operations of the buttons and keys.
    bool start() { return go("start"); }
    bool go_graveyard() { return go("graveyard"); }
    bool go_feats() { return go("feats"); }
    bool go_credits() { return go("credits"); }
    bool quit() { return go("quit"); }
    bool show_menu();
    void reveal_hidden();
    bool erase_character();  // "SAVED CHARACTER ERASED" once written
    bool erase_all_data();   // "ALL DATA ERASED" once written

    bool scene_disabled() const { return gate_.disabled; }
    bool menu_shown() const { return menu_shown_; }
    const std::vector<std::string>& requests() const { return gate_.requests; }
    const std::string& poem() const { return poem_; }
    const std::string& picture() const { return picture_; }
    // The floating texts made so far (newest last).
    const std::vector<std::string>& popups() const { return popups_; }
    // The buttons the pad cursor walks, in grid order.
    std::vector<Button*> grid() const;

private:
    bool go(const std::string& label);
    void float_text(const std::string& text);

    GameContext& ctx_;
    MenuLinks links_;
    ScreenGate gate_;
    bool menu_shown_ = false;
    std::string poem_, picture_;
    std::vector<std::string> popups_;
    Node* menu_layer_ = nullptr;
};

class CreditsScreen : public Screen {
public:
    CreditsScreen(GameContext& ctx, MenuLinks links);
    std::string label() const override { return "credits"; }
    void input(InputEvent& ev) override;
    bool quit();
    const std::vector<std::string>& requests() const { return gate_.requests; }

private:
    GameContext& ctx_;
    MenuLinks links_;
    ScreenGate gate_;
};

std::unique_ptr<Screen> make_title_screen(GameContext& ctx);
std::unique_ptr<Screen> make_title_screen(GameContext& ctx, MenuLinks links);

}  // namespace quelm
