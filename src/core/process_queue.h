#pragma once
// The turn engine: the unit-action queue, the effect queue and the engine step.
namespace quelm {

struct Services;

class ProcessQueue {
public:
    explicit ProcessQueue(Services& s) : s_(s) {}

private:
    Services& s_;
};

}  // namespace quelm
