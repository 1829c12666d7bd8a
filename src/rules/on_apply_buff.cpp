// Buff application: stacking of unique buffs, form replacement, caps, the line and the score.
#include "core/services.h"
#include "core/sheet.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"

namespace quelm {

// Brings a buff onto its target: check lets the trait gate refuse it, and truecheck then either
// adds its duration to a standing buff of the same name or stores it as a new entry. The trait
// rules run before durations are summed and capped, so they can still change the incoming amount.
// Score, pop-up and log line follow from the capped result. All of this works on a local copy, so
// the caller's buff stays as it was.
void EventApplyBuff::check(RuleKit& k, const Buff& buff) {
    Unit* target = k.get(buff.target);
    if (!target) return;
    if (k.traits) {
        BuffGateEvent gate{buff, *target};
        k.traits->run(k, gate);
        if (gate.refused) return;
    }
    truecheck(k, buff);
    if (buff.name == "Dream" && !k.enemies().empty()) k.recharge("dreaming");
}

void EventApplyBuff::add_score(RuleKit& k, const Buff& b) {
    if (!k.s.sheet) return;
    PlayerSheet& sh = *k.s.sheet;
    // Strictly greater, so a tie keeps the earlier label: with a best of 12, another 12 changes
    // nothing and 13 replaces it.
    if (b.duration > sh.score_int("highest_stack_effect")) {
        sh.score_data["highest_stack_effect"] = b.duration;
        sh.score_data["highest_stack_effect_label"] = b.color + b.name + "[/color]";
    }
}

std::string EventApplyBuff::message_buff(RuleKit& k, const Buff& b, double duration, std::string& color) {
    Unit* caster = k.get(b.source);
    Unit* target = k.get(b.target);
    const std::string named = b.color + b.name + "[/color]";
    const std::string dur = "[color=#9f9f50]" + number_text(duration) + "[/color] ";
    const std::string cname = caster ? caster->get_name_color() : std::string();
    const std::string tname = target ? target->get_name_color() : std::string();
    const bool cp = caster && k.is_player(*caster);
    const bool tp = target && k.is_player(*target);
    // The colour goes back through the reference: light grey when the player is caster or target,
    // darker grey for the rest.
    color = "[color=#c0c0c0]";
    if (cp && tp) return "You apply " + dur + named + " to yourself";
    if (cp) return "You apply " + dur + named + " to the " + tname;
    if (tp) return cname + " applies " + dur + named + " to you";
    color = "[color=#707070]";
    // The null test matters: without it, a missing caster and a missing target would compare equal
    // and read as one unit buffing itself.
    if (caster && caster == target) return cname + " applies " + dur + named + " to itself";
    return cname + " applies " + dur + named + " to the " + tname;
}

namespace {

void announce(RuleKit& k, const Buff& b, double duration, const std::string& msg) {
    k.sound("Effect");
    if (Unit* t = k.get(b.target)) k.popup(*t, b.name, b.color);
    std::string color;
    const std::string line = EventApplyBuff::message_buff(k, b, duration, color);
    k.log(color, line + RuleKit::cause(msg));
}

bool from_player(RuleKit& k, UnitRef r) {
    Unit* u = k.get(r);
    return u && k.is_player(*u);
}

}  // namespace

namespace {

// The buff-application rules of the traits of the buff's source, target and the player.
void buff_rules(RuleKit& k, Buff& entry, Buff& incoming, bool repeated, std::vector<std::string>& detail) {
    if (!k.traits) return;
    // For a new buff, entry and incoming are the same object, so adding them would count it twice:
    // 3 must stay 3, not become 6. A repeat of 3 on a standing 4 gives 7. This is the total before
    // the cap.
    const int64_t stacked = repeated ? entry.duration + incoming.duration : incoming.duration;
    BuffEvent e{entry, incoming, repeated, detail, k.get(incoming.source), k.get(incoming.target), stacked};
    k.traits->run(k, e);
}

}  // namespace

void EventApplyBuff::truecheck(RuleKit& k, const Buff& buff) {
    Unit* target = k.get(buff.target);
    if (!target) return;
    const int64_t cap = buff.name == "Protection" ? 1 : 1000000;
    auto cap_note = [cap] { return " (set to max " + std::to_string(cap) + ")"; };
    Buff copy = buff;  // only the copy is changed and stored
    const std::string cause = copy.msg.value_or("");
    std::string msg = cause;
    std::vector<std::string> detail{std::to_string(copy.duration)};
    std::string inherited;
    bool repeated = false;

    if (copy.unique && copy.duration > 0) {
        for (size_t i = 0; i < target->Buffs.size(); ++i) {
            Buff& entry = target->Buffs[i];
            if (entry.name == copy.name) {
                repeated = true;
                buff_rules(k, entry, copy, true, detail);
                Buff& e = target->Buffs[i];  // rows only queue, but keep the reference honest
                // Reads copy.duration after the rules ran, so their changes count: a standing 4
                // with an incoming 3 that a rule raised to 5 ends at 9.
                e.duration = whole(static_cast<double>(e.duration) + static_cast<double>(copy.duration));
                if (k.log_detail()) msg = RuleKit::detail(cause, detail);
                if (e.duration > cap) {
                    e.duration = cap;
                    msg += cap_note();
                }
                if (from_player(k, e.source)) add_score(k, e);
                copy.msg = msg;
                // Announces the stacks just added, not the new total, which is why the copy is
                // passed and not the entry.
                announce(k, copy, static_cast<double>(copy.duration), msg);
            } else if (copy.form && entry.form) {
                // A new form takes over the stacks of the one it replaces: 5 over a form with 3
                // starts at 8. The old entry's removal is queued, not done here, so the list keeps
                // its length while the loop runs.
                copy.duration = whole(static_cast<double>(copy.duration) + static_cast<double>(entry.duration));
                inherited += " (+" + std::to_string(entry.duration) + " stacks inherited from " + entry.name + ")";
                if (from_player(k, copy.source)) add_score(k, copy);
                k.push(k.remove(*target, entry, "transformation replaced"));
            }
        }
    }

    // Buffs that are not unique always come here, so the same name can stand in several entries. A
    // duration of zero or less adds nothing.
    if (!repeated && copy.duration > 0) {
        buff_rules(k, copy, copy, false, detail);
        if (k.log_detail()) msg = RuleKit::detail(cause, detail);
        // Joined only now because the detail text above replaces msg as a whole and would drop the
        // note.
        msg += inherited;
        if (copy.duration > cap) {
            copy.duration = cap;
            msg += cap_note();
        }
        copy.msg = msg;
        // Only a stored entry uses up an id; a repeat keeps the id of the entry it joined.
        copy.id = k.next_buff_id++;
        target->Buffs.push_back(copy);
        if (from_player(k, copy.source)) add_score(k, copy);
        announce(k, copy, static_cast<double>(copy.duration), msg);
        if (copy.form) k.animate(*target, "Transform");
    }

    if (k.is_player(*target) && copy.duration > 0 && k.ports.write_buffs) k.ports.write_buffs();
}

}  // namespace quelm
