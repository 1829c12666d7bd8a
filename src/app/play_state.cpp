/*
 * Adds to a state object that the screens have already written to. add_play_state takes figures
 * from the services and the current level, and finds the two views it needs by searching the node
 * tree; the helpers above it each turn one object into JSON or do that search. Parts with no
 * source at the moment, such as a level or a status bar, have their keys left out rather than
 * written empty.
 */
#include "app/play_state.h"

#include "display/game_context.h"
#include "board/player.h"
#include "display/sound_director.h"
#include "display/status_bars.h"
#include "display/world_map_view.h"
#include "core/current_level.h"
#include "core/effect_primitives.h"
#include "core/level.h"
#include "core/services.h"
#include "core/turn_engine.h"
#include "core/sheet.h"
#include "platform/widgets.h"

namespace quelm {

namespace {

// An empty slot becomes JSON null, so the key is still there.
Json item_title(const std::optional<Item>& it) { return it ? Json(it->title) : Json(); }

Json sheet_json(const PlayerSheet& s) {
    Json bag = Json::array();
    for (const Item& it : s.bag) bag.push_back(it.title);
    return {{"name", s.title_name},
            {"race", s.title_race},
            {"class", s.title_class},
            {"god", json_str(s.God, "name", "")},
            {"level", s.level},
            {"xp", s.xp},
            {"xp_needed", s.xp_needed},
            {"STR", s.STR},
            {"DEX", s.DEX},
            {"WIL", s.WIL},
            {"SPEED", s.SPEED},
            {"HP", s.HP},
            {"HP_max", s.HP_max},
            {"POINTS", s.POINTS},
            {"POINTS_TRAITS", s.POINTS_TRAITS},
            {"equipped",
             {{"weapon_main", item_title(s.weapon_main)},
              {"weapon_off", item_title(s.weapon_off)},
              {"armor_head", item_title(s.armor_head)},
              {"armor_chest", item_title(s.armor_chest)},
              {"armor_hands", item_title(s.armor_hands)},
              {"armor_legs", item_title(s.armor_legs)}}},
            {"bag", bag}};
}

Json figures_json(const Unit& u) {
    Json resist = Json::object();
    for (const char* t : kDamageTypes) resist[t] = u.get_resist(t);
    // The player works out its own minimum speed; other units take it from their kind, and 0
    // stands where the kind gives none.
    double speed_min = 0;
    if (const auto* p = as_player(&u)) speed_min = p->get_SPEED_min();
    else if (const UnitType* k = u.type(); k && k->speedmin) speed_min = *k->speedmin;
    return {{"speed", u.get_SPEED()}, {"speed_min", speed_min}, {"dodge", u.get_DEF_total()},
            {"armour", u.get_ARM()},  {"block", u.get_block_chance()}, {"resist", resist}};
}

Json buffs_json(const Unit& u) {
    Json out = Json::array();
    for (const Buff& b : u.Buffs) out.push_back({{"name", b.name}, {"title", b.title}, {"duration", b.duration}});
    return out;
}

// Depth first, a node before its children. A node on its way out is passed over, but its children
// are still searched.
template <class T>
const T* find_node(const Node& n) {
    if (const auto* t = dynamic_cast<const T*>(&n); t && !n.is_going()) return t;
    for (const auto& c : n.children())
        if (const T* t = find_node<T>(*c)) return t;
    return nullptr;
}

}  // namespace

void add_play_state(const GameContext& ctx, Json& out) {
    Services& s = ctx.s;
    out["score_data"] = s.sheet->score_data;
    // On a level the player unit holds the live figures; the sheet has them back later.
    PlayerSheet live = *s.sheet;
    const Unit* pu = s.current ? s.current->player() : nullptr;
    // write_to fills a copy, so asking for the state leaves the run's sheet as it was.
    if (const auto* p = as_player(pu)) p->write_to(live);
    out["sheet"] = sheet_json(live);

    if (Level* lv = s.current ? s.current->level() : nullptr) {
        if (pu && out.contains("player") && out["player"].is_object()) {
            out["player"]["figures"] = figures_json(*pu);
            out["player"]["buffs"] = buffs_json(*pu);
        }
        // The level screen lists units by tile; each gets its figures by the same tile.
        if (auto it = out.find("units"); it != out.end() && it->is_array())
            for (Json& u : *it) {
                // A missing coordinate reads as -1, which is off the board. The player is skipped
                // because its figures go under "player" above.
                const Unit* r = lv->resident(lv->tile_ref(static_cast<int>(json_int(u, "x", -1)), static_cast<int>(json_int(u, "y", -1))));
                if (!r || r->is_player()) continue;
                u["figures"] = figures_json(*r);
                u["buffs"] = buffs_json(*r);
            }
        Json rows = Json::array();
        // The outer list is by row, so a reader finds tile x,y at tilesets[y][x].
        for (int y = 0; y < kLevelHeight; ++y) {
            Json row = Json::array();
            for (int x = 0; x < kLevelWidth; ++x) row.push_back(lv->tile(x, y)->tileset);
            rows.push_back(row);
        }
        out["tilesets"] = rows;
    }
    if (const auto* bars = find_node<StatusBars>(ctx.tree.root()))
        out["status_bars"] = {{"life", bars->life}, {"glory", bars->glory}, {"turn", bars->turn_label}};
    // The date joins a "world" object that was written before; it does not create one.
    if (const auto* map = find_node<WorldMapView>(ctx.tree.root()); map && out.contains("world") && out["world"].is_object())
        out["world"]["date"] = map->date_area().text();
    out["music"] = ctx.sound.current_music();
    if (s.engine) out["engine"] = {{"active", s.engine->ACTIVE}, {"paused", s.engine->PAUSED()}};
}

}  // namespace quelm
