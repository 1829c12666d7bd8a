#include "core/services.h"

#include "core/core_wiring.h"
#include "core/data_tables.h"
#include "core/fight.h"
#include "core/global.h"
#include "core/magic_maker.h"
#include "core/message_log.h"
#include "core/popup_queue.h"
#include "core/process_queue.h"
#include "core/process_queue2.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/world_state.h"

namespace quelm {

Services::Services(const ServicesConfig& cfg)
    : config(cfg), rng(cfg.seed ? cfg.seed : clock_seed()), cosmetic(rng.seed() ^ 0xc05e7ULL) {
    tables = std::make_unique<DataTables>(*this);
    settings = std::make_unique<ToolSettings>(*this);
    sheet = std::make_unique<StatePlayerSheet>(*this);
    world = std::make_unique<StateWorld>(*this);
    global = std::make_unique<Global>(*this);
    messages = std::make_unique<ToolMessageCreator>(*this);
    pq = std::make_unique<ProcessQueue>(*this);
    pq2 = std::make_unique<ProcessQueue2>(*this);
    magic = std::make_unique<ToolMagicMaker>(*this);
    install_core_hooks(*this);
    pq->hooks.magic = magic.get();
    fight = std::make_unique<ProcessFight>(*this);
    pq_nongame = std::make_unique<ProcessQueueNongame>(*this);
}

Services::~Services() = default;

}  // namespace quelm
