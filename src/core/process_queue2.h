#pragma once
// Speed ticks and the search for the next actor.
namespace quelm {

struct Services;

class ProcessQueue2 {
public:
    explicit ProcessQueue2(Services& s) : s_(s) {}

private:
    Services& s_;
};

}  // namespace quelm
