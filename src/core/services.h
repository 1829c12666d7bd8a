#pragma once
// Every service of the game lives in one Services object that the app creates and
// passes by reference. Nothing mutable is static, so a test builds a fresh one.
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/rng.h"

namespace quelm {

class DataTables;
class SettingsProfile;
class PlayerSheet;
class WorldState;
class CurrentLevel;
struct UiState;
struct BuildInfo;
class TurnEngine;
class TurnScheduler;
class MessageLog;
class EffectPrimitives;
class FightResolver;
class MenuPopupQueue;
class SoundPlayer;
class IEvents;
class IScreens;
class ILevelScreen;
class IDisplay;
class IInvokes;
class Outbox;
class StatTable;

struct ServicesConfig {
    std::string data_dir;  // folder holding the Table_*.json files
    std::string user_dir;  // folder for settings, saved run and graveyard
    std::string res_dir;   // folder holding Pev_Sprite/ and Sounds/ (may lack them)
    uint64_t seed = 0;     // 0: from the clock
    bool headless = false;
};

struct Services {
    explicit Services(const ServicesConfig& cfg);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    ServicesConfig config;
    Console console;
    Rng rng;       // the shared game generator; local generators derive from it
    Rng cosmetic;  // drift, jitter, variants: never the game's stream

    std::unique_ptr<DataTables> tables;
    std::unique_ptr<SettingsProfile> settings;
    std::unique_ptr<PlayerSheet> sheet;
    std::unique_ptr<WorldState> world;
    std::unique_ptr<CurrentLevel> current;  // the level being played and its player
    std::unique_ptr<UiState> ui;            // selections and flags the screens share
    std::unique_ptr<BuildInfo> build_info;
    std::unique_ptr<MessageLog> messages;
    std::unique_ptr<TurnEngine> engine;
    std::unique_ptr<TurnScheduler> scheduler;
    std::unique_ptr<EffectPrimitives> magic;
    std::unique_ptr<FightResolver> fight;
    std::unique_ptr<MenuPopupQueue> menu_popups;
    std::unique_ptr<Outbox> outbox;  // what happened, for the views to show

    // Installed by the app: the layers above core reached through interfaces core declares.
    IEvents* events = nullptr;       // the trait-rule routers
    IScreens* screens = nullptr;     // the root screen switcher
    ILevelScreen* game = nullptr;    // the current level screen; null outside a level
    IDisplay* display = nullptr;     // the in-game display layer
    IInvokes* invokes = nullptr;     // invocation charges
    SoundPlayer* sound = nullptr;    // may be null: silence
    const StatTable* stat_table = nullptr;  // the trait entries' stat modifiers; null: none
};

}  // namespace quelm
