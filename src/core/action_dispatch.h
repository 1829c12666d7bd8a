#pragma once
// Dispatch of action records: `check` runs one record by its name, `clean` drops the
// records that can no longer apply before every engine step.
#include <deque>
#include <string>
#include <vector>

#include "core/action.h"

namespace quelm {

struct Services;

class ActionDispatch {
public:
    // Gives the record an empty cause when it has none, then runs the handler of its
    // name. A name without a handler does nothing (one console line per name).
    static void check(Services& s, Action action);
    // The same for a record the caller holds and gives up (the engine's step).
    static void run(Services& s, Action& action);
    // The filtered effect queue, newest first, order kept.
    static std::deque<Action> clean(Services& s, std::deque<Action> queue);
    // The same filter in place. `queue` must not be the engine's own effect queue: what the
    // dropped records' checks push lands there, and is moved to the front of `queue`.
    static void sift(Services& s, std::deque<Action>& queue);
    // Every name check knows.
    static std::vector<std::string> names();
};

}  // namespace quelm
