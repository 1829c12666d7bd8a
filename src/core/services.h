#pragma once
// Every service of the game lives in one Services object that the app creates and
// passes by reference. Nothing mutable is static, so a test builds a fresh one.
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/rng.h"

namespace quelm {

class DataTables;
class ToolSettings;
class StatePlayerSheet;
class StateWorld;
class Global;
class ProcessQueue;
class ProcessQueue2;
class ToolMessageCreator;
class ToolMagicMaker;
class ProcessFight;
class ProcessQueueNongame;
class SoundPlayer;
class IEvents;
class IScreens;
class ILevelScreen;
class IDisplay;
class IInvokes;
class IEffects;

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
    std::unique_ptr<ToolSettings> settings;
    std::unique_ptr<StatePlayerSheet> sheet;
    std::unique_ptr<StateWorld> world;
    std::unique_ptr<Global> global;
    std::unique_ptr<ToolMessageCreator> messages;
    std::unique_ptr<ProcessQueue> pq;
    std::unique_ptr<ProcessQueue2> pq2;
    std::unique_ptr<ToolMagicMaker> magic;
    std::unique_ptr<ProcessFight> fight;
    std::unique_ptr<ProcessQueueNongame> pq_nongame;

    // Installed by the app: the layers above core reached through interfaces core declares.
    IEvents* events = nullptr;       // the trait-rule routers
    IScreens* screens = nullptr;     // the root screen switcher
    ILevelScreen* game = nullptr;    // the current level screen; null outside a level
    IDisplay* display = nullptr;     // the in-game display layer
    IInvokes* invokes = nullptr;     // invocation charges
    SoundPlayer* sound = nullptr;    // may be null: silence
    IEffects* effects = nullptr;     // board animations and floating text; may be null
};

}  // namespace quelm
