#pragma once
// The keys the list screens (graveyard, feats) share: Escape, and pad Y in full pad mode,
// leave; Tab without Alt or Shift, and pad B in full pad mode, step to the next entry,
// again every 15 frames while Tab stays held.
#include <functional>

#include "platform/input.h"

namespace quelm {

class ListKeys {
public:
    static constexpr int kRepeat = 15;

    std::function<void()> quit, next;

    // Once a frame; while `accepts` is false the hold starts again.
    void frame(const InputState& in, bool accepts);
    // A pressed action; true when it was one of these keys.
    bool input(const InputEvent& ev, const InputState& in, bool full_pad);
    int hold() const { return hold_; }

private:
    int hold_ = 0;
};

}  // namespace quelm
