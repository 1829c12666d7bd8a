#pragma once
// The god's invocations: their charges, gained and lost by named game events, and the
// recital of one. Invocations keeps no state of its own: it works on the invocations of
// the current player unit (or, between levels, on the character sheet's).
//
//   auto invokes = install_invokes(services);   // the app keeps it; services.invokes points at it
//   services.invokes->recharge("kill");         // every rule that raises a label
//   invokes->cast(*invokes->find("meditate"), "meditate");  // the caller has spent the charge
//   services.engine->run_queue();                   // and then starts the engine
#include <memory>
#include <string>
#include <vector>

#include "core/interfaces.h"
#include "core/records.h"

namespace quelm {

struct Services;
class Unit;
class Player;

class Invocations : public IInvokes {
public:
    explicit Invocations(Services& s) : s_(s) {}
    Invocations(const Invocations&) = delete;
    Invocations& operator=(const Invocations&) = delete;

    // IInvokes.
    // Invocations whose recharge label is `label` gain their use_gain (none once the
    // player's death is final).
    void recharge(const std::string& label) override;
    // Invocations whose lose label is `label` lose one charge.
    void lose_charge(const std::string& label) override;
    // Every invocation loses one charge, `msg` shown as the cause (a "Horror" kill).
    void force_lose_charge(const std::string& msg) override;
    // Recites the invocation under `key`; `label` is its title. Spends nothing.
    void cast(const std::string& key, const std::string& label) override;

    void recharge_if_alive(const std::string& label);
    // The invocation under `invoke_key` loses one charge, `msg` shown as the cause.
    void force_lose_charge(const std::string& invoke_key, const std::string& msg);

    // The flat recharges of the trait rules.
    void uhrata();
    void zealot_recharge();
    void acolyte_recharge();
    void alhaja_recharge();
    void liturgist_recharge();
    void morlock_recharge();

    // The recital: the line, the god's animation, the invocation rules, then the effect.
    void cast(Invoke& invoke, const std::string& label);
    // The invocation's own effect alone; false when no effect has that key.
    bool run_effect(const std::string& key);

    // The invocations worked on: the player unit's, else the sheet's; null without either.
    std::vector<Invoke>* invokes();
    Invoke* find(const std::string& key);
    Unit* player_unit() const;  // the current player unit, any kind
    Player* player() const;     // the same, when it is the game's player unit
    double player_level() const;
    bool player_dead() const;   // dead or gone
    bool really_dead() const;   // the death is final

    Services& services() { return s_; }

private:
    void flat(bool any_level, double amount, const std::string& word);
    void log(const std::string& color, const std::string& text);
    Services& s_;
};

// The invocation keys that have an effect, in the order of the dispatch.
const std::vector<std::string>& invoke_effect_keys();
// Runs the effect of `key` for the current player unit; false when `key` has none.
bool run_invoke_effect(Invocations& invokes, const std::string& key);

// Makes the service and points services.invokes at it; the caller owns it and must keep
// it alive as long as the services (or reset services.invokes first).
std::unique_ptr<Invocations> install_invokes(Services& s);

}  // namespace quelm
