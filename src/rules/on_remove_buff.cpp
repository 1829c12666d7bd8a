// Explicit removal of one buff entry, matched by identity, with its line.
#include <algorithm>

#include "core/unit.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"

namespace quelm {

bool EventRemoveBuff::check(RuleKit& k, Unit& unit, const Buff& buff, const std::string& msg) {
    auto it = std::find_if(unit.Buffs.begin(), unit.Buffs.end(),
                           [&](const Buff& b) { return b.id == buff.id && b.name == buff.name; });
    // A stale record changes nothing and says nothing: a removal is logged only when it happened.
    if (it == unit.Buffs.end()) return false;
    const Buff gone = *it;
    unit.Buffs.erase(it);
    k.animate(unit, "Purge");
    std::string line;
    if (k.is_player(unit)) {
        if (k.ports.write_buffs) k.ports.write_buffs();
        line = "You [color=#c05050]remove[/color] " + gone.color + gone.name + "[/color] from yourself";
    } else {
        line = unit.get_name_color() + " [color=#c05050]removes[/color] " + gone.color + gone.name +
               "[/color] from itself";
    }
    k.log("[color=#c0c0c0]", line + RuleKit::cause(msg));
    return true;
}

}  // namespace quelm
