#pragma once
// What every screen of the game is built with, and the base of every screen.
// The app owns these objects; screens hold the context by reference for their life.
#include <functional>
#include <utility>
#include <map>
#include <memory>
#include <string>

#include "core/handles.h"
#include "platform/json_util.h"
#include "platform/node.h"

namespace quelm {

struct Services;
class Continent;
class SoundDirector;
class UnitWorld;
class SaveLoad;
class LiveRun;
class Graveyard;
class BoardCues;
class LevelScreen;

// A screen: one is current at a time, under the root's screen layer.
class Screen : public Node {
public:
    // The root's label for this screen ("first", "game", ...).
    virtual std::string label() const = 0;
    // Adds what the player sees to the scripted-play `state` object.
    virtual void state(Json& /*out*/) const {}
    // True when nothing moves and the game waits for the player (scripted `idle`).
    virtual bool waiting_for_player() const { return true; }
};

struct GameContext;
using ScreenBuilder = std::function<std::unique_ptr<Screen>(GameContext&)>;

struct GameContext {
    Services& s;
    SceneTree& tree;
    Continent& continent;   // the world map: survives every screen change
    SoundDirector& sound;   // named sounds (once per short period) and music
    Node& overlay;          // above every screen: transitions, menu pop-ups
    UnitWorld& units;       // what the player and the other units reach of the game
    std::string res_dir;    // folder with Pev_Sprite/ and Sounds/ (may lack them)
    bool headless = false;
    // The run's files, owned by the app (null in small tests).
    SaveLoad* save = nullptr;
    LiveRun* live_run = nullptr;
    Graveyard* graveyard = nullptr;
    // Adds the in-game display over a new level screen; true when it shows the messages
    // itself (the level's plain log panel then hides). Unset: the plain panel only.
    std::function<bool(LevelScreen& level)> decorate_level;
    // Extra contributions to `state` from services that outlive screens (HUD, modals).
    std::vector<std::function<void(Json&)>> state_extras;
    // The level screen on show takes the board's events of the outbox; null: none is.
    BoardCues* board = nullptr;
    // A fixture's unit ids (scripted play names units by them), empty outside fixtures.
    std::vector<std::pair<UnitRef, std::string>> fixture_units;
};

// Label -> builder. The app registers the screens of every layer here.
class ScreenRegistry {
public:
    void add(const std::string& label, ScreenBuilder b) { builders_[label] = std::move(b); }
    bool has(const std::string& label) const { return builders_.count(label) > 0; }
    std::unique_ptr<Screen> build(const std::string& label, GameContext& ctx) const {
        auto it = builders_.find(label);
        return it == builders_.end() ? nullptr : it->second(ctx);
    }

private:
    std::map<std::string, ScreenBuilder> builders_;
};

}  // namespace quelm
