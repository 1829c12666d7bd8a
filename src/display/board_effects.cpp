/*
 * Draws the short-lived and lasting effects over the board and plays their sounds. Outbox events
 * enter through show, which turns each handled kind into nodes under one layer owned by the parent
 * node; BoardEffects keeps only references, so it looks each node up again before use. Two clocks
 * drive the rest: the layer's update tends persistent effects every frame, and the game_turn event
 * ages the static ones. Nodes are freed through queue_free, so a node can still be found while it
 * is on its way out, and the code checks is_going for that. The free functions at the end serve
 * screens without a BoardEffects.
 */
#include "display/board_effects.h"

#include <algorithm>
#include <unordered_map>

#include "core/current_level.h"
#include "core/level.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/unit.h"

namespace quelm {

namespace {

// The layer over the board; it lets its maker tend the persistent effects each frame.
class EffectsLayer : public Node {
public:
    EffectsLayer() : Node("Effects") {}
    BoardEffects* owner = nullptr;
    void update(double) override {
        // The owner is null once BoardEffects is destroyed, while the layer may still wait to be
        // freed.
        if (owner) owner->sync_persistent();
    }
};

bool names_animation(const std::string& a) { return !a.empty() && a != "none"; }

// Outside the board the sound goes out with the game's own cues.
void play_sound(Services& s, const std::string& animation) {
    const std::string& sound = effect_sound(animation);
    if (!sound.empty() && s.outbox) s.outbox->sound(sound);
}

double fps_for(const Services& s) {
    const bool short_anim = s.settings && s.settings->get_bool(SettingFlag::short_animation);
    // Twice the frame rate halves the playing time of the same number of frames.
    return EffectAnimated::kFps * (short_anim ? 2 : 1);
}

Vec2 drift(Services& s) {
    const auto dx = s.cosmetic.randi_range(-BoardEffects::kDrift, BoardEffects::kDrift);
    // Vertical drift is zero or negative, so text starts level with its point or above it, never
    // below.
    const auto dy = s.cosmetic.randi_range(-3 * BoardEffects::kDrift, 0);
    return {float(dx), float(dy)};
}

}  // namespace

const std::string& effect_sound(const std::string& animation) {
    static const std::unordered_map<std::string, std::string> kTable = [] {
        std::unordered_map<std::string, std::string> t;
        for (const char* same : {"Zap", "Flame", "Blunt", "Pierce", "Slash", "Summon", "PoisonHit", "Heal", "Click",
                                 "Invoke", "Psychic", "Ice"})
            t[same] = same;
        for (const char* n : {"AFlame", "Curse", "Wind"}) t[n] = "Flame";
        t["Bash"] = "Blunt";
        t["Transform"] = "Summon";
        t["Blood"] = "PoisonHit";
        for (const char* n : {"YuPoison", "Bastral"}) t[n] = "Ice";
        t["Power"] = "Heal";
        for (const char* n : {"Astral", "ZapLight", "Purge"}) t[n] = "Zap";
        t["PsychicDark"] = "Psychic";
        t["Dodge"] = "Miss";
        for (const char* n : {"Block", "Shrug"}) t[n] = "Hit";
        for (const char* god : {"Phoenix", "Ikshana", "Ashem", "Ninhurs", "Humbaba", "Mehtar", "Dumuzi", "Hadad",
                                "Eresh", "Dorok", "Tengri", "Azhdaha", "Formus", "Eris", "Pallas", "Oros", "Fawdaa",
                                "Mardok", "Yu", "Dudar", "Agara", "Takhal", "Angra", "Apophis"})
            t[god] = "Invoke";
        return t;
    }();
    // The function returns a reference, so the answer for an unknown name has to outlive the call.
    static const std::string kNone;
    auto it = kTable.find(animation);
    return it == kTable.end() ? kNone : it->second;
}

std::string effect_sheet(const std::string& animation) { return "Pev_Sprite/Effects/" + animation + ".png"; }

// ---- EffectAnimated

EffectAnimated::EffectAnimated(const std::string& animation, double fps) : Node("EffectAnimated") {
    size = {float(kTilePixels), float(kTilePixels)};
    // With an empty name or "none" there is no sprite; initiate and the release code test for
    // that, because such an effect never gets a finish callback.
    if (!names_animation(animation)) return;
    chosen_sprite = animation;
    sprite_ = &add<AnimatedSprite>(animation, effect_sheet(animation), size, kFrames, fps, false);
    sprite_->visible = false;
    sprite_->stop();
    // Every finish comes here, whatever the name: a temporary effect never outlives it.
    sprite_->on_finished = [this] { finished(); };
}

void EffectAnimated::initiate() {
    if (!sprite_) {
        expire();  // nothing to play, so nothing would ever finish
        return;
    }
    sprite_->visible = true;
    sprite_->play();
}

void EffectAnimated::expire() {
    if (temp) queue_free();
}

void EffectAnimated::finished() {
    // A temporary effect is queued for freeing here, while a persistent one passes through expire
    // untouched and starts again. Changing temp during a round therefore takes effect at the end
    // of that round.
    expire();
    if (!temp && sprite_) sprite_->play();  // a persistent one repeats
}

// ---- Effect

Effect::Effect(const std::string& tex, int d) : Sprite("Effect", tex, {float(kTilePixels), float(kTilePixels)}), duration(d) {
    add_to_group("effect");
}

void Effect::release() {
    // A projectile can be released by its tween and by a game turn; the second call must do
    // nothing.
    if (released_) return;
    released_ = true;
    flying = false;
    queue_free();
}

// ---- TextPopup

TextPopup::TextPopup(std::string markup) : RichLabel("Text_Popup", std::move(markup), {128, 20}, Font{12, false}) {
    wrap = false;
    opacity = 1;
}

void TextPopup::make_speech() {
    speech = true;
    count_max = kSpeechLife;
    // Adds to z instead of setting it, so a second call on the same popup would raise it again.
    z += kSpeechLayers;
    font = Font{16, false};
}

void TextPopup::update(double) {
    if (is_going()) return;
    ++count;
    // Fades by updates, not by seconds: with count_max at 40, the tenth update leaves opacity at
    // 0.75 and the fortieth frees the popup.
    opacity = std::max(0.f, 1.f - float(double(count) / double(count_max)));
    if (count >= count_max) queue_free();
}

// ---- TileFlash

TileFlash::TileFlash() : Node("TileFlash") { size = {float(kTilePixels), float(kTilePixels)}; }

void TileFlash::update(double dt) {
    // Unlike the text popups, the flash fades by elapsed time, so its length does not depend on
    // the frame rate.
    t_ += dt;
    opacity = float(std::max(0.0, 1.0 - t_ / kSecs));
    if (t_ >= kSecs) queue_free();
}

void TileFlash::draw(Canvas& canvas) { canvas.fill_rect(rect(), kWhite.with_alpha(0.6f)); }

// ---- BoardEffects

BoardEffects::BoardEffects(Services& s, Node& parent) : s_(s) {
    auto& layer = parent.add<EffectsLayer>();
    layer.owner = this;
    layer.position = {kOffsetX, kOffsetY};
    layer.z = kLayerZ;
    layer_ = layer.ref();
}

BoardEffects::~BoardEffects() {
    // The parent owns the layer and may have freed it already, in which case the reference yields
    // nothing. Otherwise the back pointer is cut first, since queue_free leaves the node in place
    // for the moment.
    if (auto* layer = layer_.as<EffectsLayer>()) {
        layer->owner = nullptr;
        layer->queue_free();
    }
}

double BoardEffects::animation_fps() const { return fps_for(s_); }

bool BoardEffects::floating_text_on() const { return !s_.settings || s_.settings->get_bool(SettingFlag::floating_text); }

// Shifts each axis on its own by up to spread either way, drawing from the cosmetic random source.
Vec2 BoardEffects::jittered(EffectPos p, int spread) {
    const auto dx = s_.cosmetic.randi_range(-spread, spread);
    const auto dy = s_.cosmetic.randi_range(-spread, spread);
    return {float(p.x + double(dx)), float(p.y + double(dy))};
}

void BoardEffects::show(const OutboxEvent& e) {
    using K = OutboxEvent::Kind;
    // The event's name field changes its meaning with the kind: an animation, a projectile's
    // sprite or the text to show.
    switch (e.kind) {
        case K::animation: create_effect_animated(e.at, e.name); break;
        // A unit's own animations (bonuses, forms, the god's answer) are not played on the
        // board yet: what a run sounds like stays as it was.
        case K::unit_animation: break;
        case K::persistent: create_effect_animated_persist(e.unit, e.at, e.name); break;
        case K::release: release_persistent(e.unit, e.name); break;
        case K::projectile: effect_proj(e.name, e.at, e.to, e.rotation); break;
        case K::floating_text: spawn_text_popup(e.at, e.name, e.color); break;
        case K::speech: spawn_speech_popup(e.at, e.name, e.color); break;
        case K::flash_tile: flash_tile(e.tile); break;
        case K::game_turn: age_effects(); break;
        default: break;
    }
}

EffectAnimated* BoardEffects::make_animated(Node& into, Vec2 at, const std::string& animation) {
    // The sound depends on the name alone and starts before the node is made, even if the effect
    // turns out to have no sprite.
    if (const std::string& sound = effect_sound(animation); !sound.empty() && play_sound) play_sound(sound);
    auto& e = into.add<EffectAnimated>(animation, animation_fps());
    e.position = at;
    return &e;
}

void BoardEffects::create_effect_animated(EffectPos pos, const std::string& animation) {
    Node* layer = layer_.get();
    if (!layer) return;
    make_animated(*layer, jittered(pos, kJitter), animation)->initiate();
}

EffectAnimated* BoardEffects::create_effect_animated_spread(EffectPos pos, const std::string& animation) {
    Node* layer = layer_.get();
    if (!layer) return nullptr;
    EffectAnimated* e = make_animated(*layer, jittered(pos, kSpreadJitter), animation);
    e->initiate();
    return e;
}

EffectAnimated* BoardEffects::find_persistent(UnitRef unit, const std::string& animation) const {
    for (const NodeRef& r : persistent_) {
        auto* e = r.as<EffectAnimated>();
        // Does not look at temp, so an effect that was released but is still playing is found too;
        // one already queued for freeing is not.
        if (e && !e->is_going() && e->unit == unit && e->effect_name == animation) return e;
    }
    return nullptr;
}

void BoardEffects::create_effect_animated_persist(UnitRef unit, EffectPos pos, const std::string& animation) {
    Node* layer = layer_.get();
    if (!layer) return;
    // The buff ticks ask again every game turn; the unit keeps the one it has, even one
    // released but still finishing its last round.
    if (EffectAnimated* shown = find_persistent(unit, animation)) {
        // Takes back a release, so the running animation repeats again instead of ending, and
        // neither a second node nor a second sound is made.
        shown->temp = false;
        return;
    }
    prune();
    const Vec2 at = jittered(pos, kJitter);
    EffectAnimated* e = make_animated(*layer, at, animation);
    e->temp = false;
    e->effect_name = animation;
    e->unit = unit;
    // Keeps the random offset so that sync_persistent can move the effect without a jump. With
    // pos.x at 100 and at.x at 103 the offset is 3; when the unit's tile moves to 132, the effect
    // goes to 135.
    e->jitter = {at.x - float(pos.x), at.y - float(pos.y)};
    e->initiate();
    persistent_.push_back(e->ref());
}

void BoardEffects::release_persistent(UnitRef unit, const std::string& animation) {
    for (const NodeRef& r : persistent_) {
        auto* e = r.as<EffectAnimated>();
        if (!e || e->unit != unit || e->effect_name != animation) continue;
        e->temp = true;  // frees at its next finish
        // Without a sprite no finish will come, so the effect is expired at once.
        if (!e->sprite()) e->expire();
    }
}

void BoardEffects::sync_persistent() {
    Level* level = s_.current ? s_.current->level() : nullptr;
    for (const NodeRef& r : persistent_) {
        auto* e = r.as<EffectAnimated>();
        // An effect already released plays out where it stands and no longer follows its unit.
        if (!e || e->is_going() || e->temp) continue;
        Unit* u = level ? level->get(e->unit) : nullptr;
        // Being found in the level is not enough: the unit must still be among the allies or the
        // enemies.
        const bool alive = u && (level->in_allies(e->unit) || level->in_enemies(e->unit));
        const bool listed = alive && std::any_of(u->Effects.begin(), u->Effects.end(), [&](const UnitEffect& x) {
                                return x.effect_name == e->effect_name;
                            });
        // Catches effects whose buff or unit is gone even when no release event came for them.
        if (!listed) {
            e->temp = true;
            if (!e->sprite()) e->expire();
            continue;
        }
        // A unit without a tile leaves its effect at the last position.
        if (u->residence) {
            const EffectPos p = tile_position(u->residence);
            e->position = {float(p.x) + e->jitter.x, float(p.y) + e->jitter.y};
        }
    }
}

Effect* BoardEffects::create_effect(EffectPos pos, int duration, const std::string& sprite) {
    Node* layer = layer_.get();
    if (!layer) return nullptr;
    prune();
    auto& e = layer->add<Effect>(sprite, duration);
    e.position = {float(pos.x), float(pos.y)};
    statics_.push_back(e.ref());
    return &e;
}

void BoardEffects::effect_proj(const std::string& sprite, EffectPos start, EffectPos end, double rotation) {
    // Duration 1 lasts through one game_turn event, which lowers it to 0, and is released by the
    // next, unless the flight ends earlier.
    Effect* e = create_effect(start, 1, sprite);
    if (!e) return;
    e->position = jittered(start, kJitter);
    e->rotation_deg = float(rotation);
    e->flying = true;
    // The tween lives under the projectile, so whichever ends first (the flight or the
    // game turn) frees both, through the projectile's single release.
    auto& tw = e->add<Tween>("Flight");
    tw.position(e->ref(), jittered(end, kJitter), kProjectileSecs);
    // Holds a reference instead of a pointer, so the callback finds nothing if the projectile is
    // already gone.
    tw.on_finished = [ref = e->ref()] {
        if (auto* p = ref.as<Effect>()) p->release();
    };
}

void BoardEffects::age_effects() {
    // release only queues the node and leaves the list alone, so the loop can run over it; prune
    // drops the entries afterwards.
    for (const NodeRef& r : statics_) {
        auto* e = r.as<Effect>();
        if (!e || e->released()) continue;
        if (e->duration < 1) e->release();
        else e->duration -= 1;
    }
    prune();
}

TextPopup* BoardEffects::make_popup(EffectPos at, const std::string& text, const std::string& color) {
    Node* layer = layer_.get();
    if (!layer) return nullptr;
    const Vec2 d = drift(s_);
    auto& p = layer->add<TextPopup>(color + text + "[/color]");
    p.position = {float(at.x) + d.x, float(at.y) + d.y};
    // Drops the oldest text at the limit, so the record stays bounded when nobody calls
    // take_floating.
    if (floating_.size() >= kFloatingKept) floating_.pop_front();
    floating_.push_back(p.text());
    return &p;
}

void BoardEffects::spawn_text_popup(EffectPos at, const std::string& text, const std::string& color) {
    if (!floating_text_on()) return;
    make_popup(at, text, color);
}

TextPopup* BoardEffects::spawn_speech_popup(EffectPos at, const std::string& text, const std::string& color) {
    // Speech skips the floating-text setting that spawn_text_popup obeys, so it shows even with
    // that setting off.
    TextPopup* p = make_popup(at, text, color);
    if (p) p->make_speech();
    return p;
}

void BoardEffects::flash_tile(TileRef tile) {
    Node* layer = layer_.get();
    if (!layer || tile.is_none()) return;
    const EffectPos p = tile_position(tile);
    auto& f = layer->add<TileFlash>();
    f.position = {float(p.x), float(p.y)};
}

std::vector<std::string> BoardEffects::take_floating() {
    std::vector<std::string> out(floating_.begin(), floating_.end());
    // Clearing here means each text is handed out once.
    floating_.clear();
    return out;
}

namespace {
int count_live(const Node& n) {
    int c = 0;
    // Counts descendants at every depth, so an effect's sprite counts as well as the effect; a
    // node queued for freeing is left out with everything below it.
    for (const auto& k : n.children())
        if (!k->is_queued_for_deletion()) c += 1 + count_live(*k);
    return c;
}
}  // namespace

int BoardEffects::live_nodes() const {
    const Node* layer = layer_.get();
    return layer ? count_live(*layer) : 0;
}

int BoardEffects::live_persistent() const {
    int c = 0;
    for (const NodeRef& r : persistent_)
        if (Node* n = r.get(); n && !n->is_going()) ++c;
    return c;
}

void BoardEffects::prune() {
    // An empty reference has to be tested first, because get is dereferenced right after.
    auto gone = [](const NodeRef& r) { return !r || r.get()->is_going(); };
    std::erase_if(statics_, gone);
    std::erase_if(persistent_, gone);
}

// ---- outside the board

EffectAnimated* create_effect_animated_ui_context(Services& s, Node& context, Vec2 pos, const std::string& animation) {
    // No BoardEffects is at hand here, so the sound goes through the outbox instead of the
    // play_sound callback.
    play_sound(s, animation);
    auto& e = context.add<EffectAnimated>(animation, fps_for(s));
    e.position = {pos.x + 16, pos.y + 16};
    e.z = 2000;
    e.initiate();
    return &e;
}

TextPopup* spawn_text_popup_context(Services& s, Node& context, Vec2 pos, const std::string& text,
                                    const std::string& color) {
    // Drifts like a board popup, but does not check the floating-text setting and is not recorded
    // for take_floating.
    const Vec2 d = drift(s);
    auto& p = context.add<TextPopup>(color + text + "[/color]");
    p.position = {pos.x + d.x, pos.y + d.y};
    return &p;
}

}  // namespace quelm
