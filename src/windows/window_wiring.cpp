#include "windows/window_wiring.h"

#include "board/player.h"
#include "core/data_tables.h"
#include "core/global.h"
#include "core/process_queue.h"
#include "core/services.h"
#include "core/settings.h"
#include "display/hud.h"
#include "windows/inventory_window.h"
#include "windows/powers_window.h"

namespace quelm {

namespace {

constexpr const char* kPowersHolder = "traits_window";

template <class W>
void close_all(Node& layer) {
    for (const auto& c : layer.children())
        if (auto* w = dynamic_cast<W*>(c.get()); w && !w->closed()) w->close();
}

// A window's way to another: no idle gate, since the open window is what holds it.
std::function<void(const std::string&)> opener(Services& s, DisplayShared& shared, Hud& hud) {
    NodeRef hud_ref = hud.ref();
    Services* sp = &s;
    DisplayShared* sh = &shared;
    return [sp, sh, hud_ref](const std::string& kind) {
        auto* h = hud_ref.as<Hud>();
        if (!h || !sh->windows) return;
        if (kind == "traits" && sp->global) sp->global->trait_glow = false;
        if (kind == "inventory" && sp->global) sp->global->inv_glow = false;
        if (sh->play_sound) sh->play_sound("Hover");
        sh->windows->open(kind, *h);
    };
}

std::function<Player*()> player_of(Services& s) {
    Services* sp = &s;
    const UnitRef who = sp->global && sp->global->player() ? sp->global->player()->self : UnitRef{};
    return [sp, who]() -> Player* { return sp->global ? dynamic_cast<Player*>(sp->global->get(who)) : nullptr; };
}

bool open_powers(Services& s, DisplayShared& shared, Hud& hud) {
    PowersDeps d;
    d.player = player_of(s);
    d.tables = s.tables.get();
    d.rng = s.global ? &s.global->rng() : nullptr;
    d.testmode = s.global && s.global->testmode;
    d.play_sound = shared.play_sound;
    d.open_window = opener(s, shared, hud);
    Services* sp = &s;
    d.gamepad_mode = [sp] { return sp->settings ? sp->settings->get_text("gamepad_mode") : std::string("none"); };
    NodeRef hud_ref = hud.ref();
    d.on_close = [sp, hud_ref] {
        if (auto* h = hud_ref.as<Hud>()) h->set_window("traits", {});
        if (sp->pq) sp->pq->unpause(kPowersHolder);
    };
    auto& w = hud.pause_layer().add<PowersWindow>(std::move(d));
    if (s.pq) s.pq->pause(kPowersHolder);
    hud.set_window("traits", w.ref());
    w.initiate();
    return true;
}

}  // namespace

void close_character_windows(Hud& hud) {
    Node& layer = hud.pause_layer();
    close_all<InventoryWindow>(layer);
    close_all<PowersWindow>(layer);
}

bool open_extra_window(const std::string& kind, Services& s, DisplayShared& shared, Hud& hud) {
    if (kind != "traits") return false;
    if (!s.global || !dynamic_cast<Player*>(s.global->player())) {
        s.console.warn("windows: no player unit; the " + kind + " window stays closed");
        return false;
    }
    close_character_windows(hud);
    return open_powers(s, shared, hud);
}

}  // namespace quelm
