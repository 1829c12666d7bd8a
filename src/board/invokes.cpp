/*
 * Finds the invocations in force, moves their charges up and down, and carries out a recital.
 * Almost every method starts from invokes(), which picks the live list of the player or the sheet,
 * and then filters it by label and required level. Charges are raised first and capped afterwards,
 * and a loss stops at zero. A recital goes from cast through the event rules to run_effect, which
 * hands over to the effect table; the engine must be started afterwards by the caller.
 */
#include "board/invokes.h"

#include <algorithm>

#include "board/player.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/message_log.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/text.h"
#include "core/palette.h"

namespace quelm {

namespace {


// Markup is stripped so that the name takes the quiet colour of its log line.
std::string plain(const std::string& name) { return textstrip::strip_bbcode(name); }

// Charges never go below nothing, whatever fraction a gain left behind.
void take_one(Invoke& v) { v.use = std::max(0.0, v.use - 1.0); }

}  // namespace

// Who holds the invocations

Unit* Invocations::player_unit() const { return s_.current ? s_.current->player() : nullptr; }

Player* Invocations::player() const { return as_player(player_unit()); }

std::vector<Invoke>* Invocations::invokes() {
    // The sheet is also the fallback when the current unit is not a Player. The pointer leads to
    // the live list, so it should be fetched anew and not kept across a change of level.
    if (Player* p = player()) return &p->invokes;
    return s_.sheet ? &s_.sheet->invokes : nullptr;
}

Invoke* Invocations::find(const std::string& key) {
    // The title is the key, and the first match wins. The pointer goes stale if the list is
    // resized.
    if (std::vector<Invoke>* list = invokes())
        for (Invoke& v : *list)
            if (v.title == key) return &v;
    return nullptr;
}

double Invocations::player_level() const {
    if (Player* p = player()) return p->level;
    return s_.sheet ? s_.sheet->level : 0;
}

bool Invocations::player_dead() const {
    Unit* u = player_unit();
    // A missing player counts as dead here, while really_dead answers false for one; recharge can
    // therefore still reach the sheet's invocations.
    return !u || u->is_dead();
}

bool Invocations::really_dead() const {
    Player* p = player();
    return p && p->really_dead;
}

void Invocations::log(const std::string& color, const std::string& text) {
    if (s_.messages) s_.messages->add_message(color, text);
}

// Charges

void Invocations::recharge(const std::string& label) {
    if (!really_dead()) recharge_if_alive(label);
}

void Invocations::recharge_if_alive(const std::string& label) {
    std::vector<Invoke>* list = invokes();
    if (!list) return;
    const double lvl = player_level();
    for (Invoke& v : *list) {
        if (v.use_recharge_type != label || v.level_required > lvl) continue;
        // The log shows the full gain even when the cap cuts it: 2 of 3 with a gain of 2 logs +2
        // and ends at 3. The cap stands outside this test, so a value already above the maximum is
        // brought down too.
        if (v.use < v.use_max) {
            v.use += v.use_gain;
            log(palette::kQuiet, plain(v.name) + " +" + whole_text(v.use_gain) + "  " + palette::kQuiet + label + "[/color]");
        }
        if (v.use > v.use_max) v.use = v.use_max;
    }
}

void Invocations::lose_charge(const std::string& label) {
    std::vector<Invoke>* list = invokes();
    if (!list) return;
    const double lvl = player_level();
    for (Invoke& v : *list) {
        // A fraction still counts as something to lose: 0.5 is logged as -1 and ends at 0.
        if (v.use_lose != label || v.level_required > lvl || !(v.use > 0)) continue;
        log(palette::kQuiet, plain(v.name) + " -1  " + palette::kQuiet + label + "[/color]");
        take_one(v);
    }
}

void Invocations::force_lose_charge(const std::string& invoke_key, const std::string& msg) {
    Invoke* v = find(invoke_key);
    if (!v || v->level_required > player_level() || !(v->use > 0)) return;
    log(palette::kQuiet, plain(v->name) + " -1  " + palette::kQuiet + plain(msg) + "[/color]");
    take_one(*v);
}

void Invocations::force_lose_charge(const std::string& msg) {
    std::vector<Invoke>* list = invokes();
    if (!list) return;
    // Titles are collected first and each is looked up again, so no reference into the list is
    // held while charges change.
    std::vector<std::string> keys;
    for (const Invoke& v : *list) keys.push_back(v.title);
    for (const std::string& k : keys) force_lose_charge(k, msg);
}

void Invocations::flat(bool any_level, double amount, const std::string& word) {
    std::vector<Invoke>* list = invokes();
    if (!list) return;
    const double lvl = player_level();
    for (Invoke& v : *list) {
        // With any_level set, only invocations that require exactly level 1 qualify, and the
        // player's level is ignored; otherwise all up to that level do.
        const bool qualifies = any_level ? v.level_required == 1 : v.level_required <= lvl;
        if (!qualifies) continue;
        if (v.use < v.use_max) {
            v.use += amount;
            log(palette::kQuiet, plain(v.name) + " +" + fmt_num(amount) + "  " + word);
        }
        if (v.use > v.use_max) v.use = v.use_max;
    }
}

// Uhrata reaches the first invocations only, whatever the Glory level.
void Invocations::uhrata() { flat(true, 1, "[color=#707070]Uhrata[/color]"); }
void Invocations::zealot_recharge() { flat(false, 3, "[color=#707070]Zealot[/color]"); }
void Invocations::acolyte_recharge() { flat(false, 1, "[color=#707070]Acolyte[/color]"); }
void Invocations::alhaja_recharge() { flat(false, 1, "[color=#a090b0]Aistihdar[/color]"); }
void Invocations::liturgist_recharge() { flat(false, 1, "[color=#8050f0]Liturgist[/color]"); }
void Invocations::morlock_recharge() { flat(false, 1, "[color=#70c0c0]Med-Mora[/color]"); }

// Casting

void Invocations::cast(const std::string& key, const std::string& label) {
    Invoke* v = find(key);
    if (!v) {
        s_.console.warn("invokes: no invocation '" + key + "' to recite");
        return;
    }
    cast(*v, label);
}

// Neither checks nor spends a charge, so the caller must have done both.
void Invocations::cast(Invoke& invoke, const std::string& label) {
    log("[color=#c0c0c0]", "[color=#ffff50]You[/color] recite the " + invoke.name);
    if (Player* p = player()) {
        const std::string anim = json_str(p->god, "title", "");
        if (!anim.empty()) s_.outbox->unit_animation(p->self, anim);
    }
    // The invocation rules charge whatever feeds on this recital and push the traits'
    // records before the effect's own, so the effect's run first.
    if (s_.events) s_.events->invoke(label);
    else recharge(label);
    // The effect is chosen by label and not by the invocation's title, so the two must agree. A
    // false result is ignored, and an unknown label passes without a warning.
    run_effect(label);
}

bool Invocations::run_effect(const std::string& key) { return run_invoke_effect(*this, key); }

std::unique_ptr<Invocations> install_invokes(Services& s) {
    auto t = std::make_unique<Invocations>(s);
    // services.invokes holds a bare pointer; dropping the returned owner would leave it dangling.
    s.invokes = t.get();
    return t;
}

}  // namespace quelm
