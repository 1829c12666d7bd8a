// The learning rules: life, summons, attribute bursts, a weapon change or a buff, once
// per power learned or levelled and once per prestige class granted; each is the learned
// trait's hook (traits/).
#include "board/player.h"
#include "core/services.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"

namespace quelm {

void EventLearn::check(RuleKit& k, const std::string& title, const std::string& name) {
    Unit* p = k.player();
    if (!p || !k.traits) return;
    // Queued records carry the player's own record's name; the caller's is the fallback.
    LearnEvent e{*p, {}};
    const Held held = k.held(*p, title);
    Trait learned = held ? *held.trait : Trait{};
    if (!held) learned.Name = name;
    e.learned.emplace(title, std::move(learned));
    k.traits->run(k, e);
}

}  // namespace quelm
