#pragma once
// The world map as the player sees it over the path landing: the map tiles with their
// icons (or fallback art), the current-tile marker, the enter and swap buttons, the place
// picture, the description and date areas, the preview buttons and the line from the
// swap button to the enter button. The level screen adds one as a child; it reads and
// drives the run's Continent, and is hidden and inert whenever the map is paused or
// another screen than its own is current.
#include <string>
#include <vector>

#include "board/continent.h"
#include "display/game_context.h"
#include "platform/widgets.h"

namespace quelm {

// Brings the map's view of the run up to date from the services (world state, settings,
// root screen, the player). True when anything changed (the map was then refreshed).
bool sync_map_run(GameContext& ctx);

// Enters the selected map tile with its consequences: the player slides there, the hover
// clears, the run state starts the place and the level is rebuilt ("new_level").
EnterResult enter_selected(GameContext& ctx);
// The pad or keyboard on the path ("enter" enters, any other command cycles).
EnterResult map_command(GameContext& ctx, const std::string& command);
// An enemy preview press: opens the bestiary at that kind. Needs a living player and the
// map's own screen; false (nothing done) otherwise.
bool press_map_preview(GameContext& ctx, size_t index);

// The "world" part of the scripted-play state: land, column, row, floor, day, current,
// selected and explored (map tile ids).
void world_state_json(const GameContext& ctx, Json& out);

// Counts consecutive frames of a condition; open from the nth on.
class FrameGate {
public:
    explicit FrameGate(int from) : from_(from) {}
    bool step(bool condition) {
        count_ = condition ? count_ + 1 : 0;
        return open();
    }
    bool open() const { return count_ >= from_; }
    int count() const { return count_; }

private:
    int from_, count_ = 0;
};

// One map tile's active button (normal or explored).
class MapTileButton : public Button {
public:
    MapTileButton(GameContext& ctx, int id);
    int id() const { return id_; }
    TileView view;  // as last refreshed
    void draw(Canvas& canvas) override;

private:
    GameContext& ctx_;
    int id_;
};

class PreviewButton : public Button {
public:
    PreviewButton(GameContext& ctx, size_t index, const PreviewView& v, Vec2 at);
    size_t index() const { return index_; }
    PreviewView view;
    void draw(Canvas& canvas) override;

private:
    GameContext& ctx_;
    size_t index_;
};

class WorldMapView : public Node {
public:
    static constexpr float kMapX = 88, kMapY = 0;  // where the map's tiles are laid
    static constexpr int kConnectorFrom = 50;      // frames before the swap-enter line shows

    // `owner_label`: the screen this view belongs to.
    explicit WorldMapView(GameContext& ctx, std::string owner_label = "game");

    // Syncs the run and the nodes (also done every frame).
    void refresh();
    void update(double dt) override;
    void draw(Canvas& canvas) override;

    // The parts, for the screen's button grid and for tests.
    MapTileButton* tile_button(int id) const;
    const std::vector<MapTileButton*>& tile_buttons() const { return tiles_; }
    std::vector<PreviewButton*> preview_buttons() const;
    Button& enter_button() const { return *enter_; }
    Button& swap_button() const { return *swap_; }
    RichLabel& description_area() const { return *desc_; }
    RichLabel& description_area2() const { return *desc2_; }
    RichLabel& date_area() const { return *date_; }
    Sprite& place_picture() const { return *picture_; }
    bool active() const { return active_; }
    bool connector_shown() const { return connector_.open(); }
    int connector_frames() const { return connector_.count(); }

private:
    bool own_screen() const;
    void sync_tiles();
    void sync_previews();

    GameContext& ctx_;
    std::string owner_;
    std::vector<MapTileButton*> tiles_;
    Node* preview_anchor_ = nullptr;
    std::string preview_sig_;
    Button* enter_ = nullptr;
    Button* swap_ = nullptr;
    RichLabel *desc_ = nullptr, *desc2_ = nullptr, *date_ = nullptr;
    Sprite* picture_ = nullptr;
    bool active_ = false;
    FrameGate connector_{kConnectorFrom};
};

}  // namespace quelm
