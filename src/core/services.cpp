/*
 * Creates the services in a fixed order, handing many of them this same object. A constructor that
 * reaches for another service can find only those assigned above it, so moving a line may expose
 * an unset pointer.
 */
#include "core/services.h"

#include "core/engine_wiring.h"
#include "core/data_tables.h"
#include "core/fight.h"
#include "core/build_info.h"
#include "core/current_level.h"
#include "core/ui_state.h"
#include "core/effect_primitives.h"
#include "core/message_log.h"
#include "core/menu_popup_queue.h"
#include "core/outbox.h"
#include "core/turn_engine.h"
#include "core/turn_scheduler.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/world_state.h"

namespace quelm {

// A zero seed means one from the clock. The cosmetic seed derives from rng's, so rng must be
// declared before cosmetic.
Services::Services(const ServicesConfig& cfg)
    : config(cfg), rng(cfg.seed ? cfg.seed : clock_seed()), cosmetic(rng.seed() ^ 0xc05e7ULL) {
    tables = std::make_unique<DataTables>(*this);
    settings = std::make_unique<SettingsProfile>(*this);
    sheet = std::make_unique<PlayerSheet>(*this);
    world = std::make_unique<WorldState>(*this);
    current = std::make_unique<CurrentLevel>(*this);
    ui = std::make_unique<UiState>();
    outbox = std::make_unique<Outbox>();
    build_info = std::make_unique<BuildInfo>();
    messages = std::make_unique<MessageLog>(*this);
    engine = std::make_unique<TurnEngine>(*this);
    scheduler = std::make_unique<TurnScheduler>(*this);
    magic = std::make_unique<EffectPrimitives>(*this);
    install_engine_hooks(*this);
    // A plain pointer: replacing magic later would leave this hook dangling unless it is set
    // again.
    engine->hooks.magic = magic.get();
    fight = std::make_unique<FightResolver>(*this);
    menu_popups = std::make_unique<MenuPopupQueue>(*this);
}

Services::~Services() = default;

}  // namespace quelm
