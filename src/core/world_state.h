#pragma once
// Where the run is: land, map tile, floor, day.
namespace quelm {

struct Services;

class StateWorld {
public:
    explicit StateWorld(Services& s) : s_(s) {}

private:
    Services& s_;
};

}  // namespace quelm
