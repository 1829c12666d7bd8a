#pragma once
// Every cheapest route out of one point of an AStarGraph in one sweep, for a graph whose
// weights stay put while many routes leave the same few points (carving a floor).
//
// A route is handed out only where the graph's own search must return the very same one:
// at every step of it the cheapest way in beats every other way in by a clear margin, so
// no tie-breaking and no rounding can pick another. Elsewhere the caller asks the graph.
#include <cstdint>
#include <vector>

#include "platform/astar.h"

namespace quelm {

// A graph's joins and their lengths in one table, read once while the joins stay.
struct RouteJoins {
    std::vector<uint32_t> first;  // point i's joins: to/length[first[i] .. first[i + 1])
    std::vector<int> to;
    std::vector<double> length;
    void read(const AStarGraph& g);
};

class RouteTree {
public:
    // Sweeps `g` (joins as read into `joins`, weights and disabled points as they are now)
    // from `from`.
    void grow(const AStarGraph& g, const RouteJoins& joins, int from);
    int from() const { return from_; }
    // The route to `to`, both ends included (empty when none exists), when it is certain to
    // be the graph's own; false (and `out` untouched) otherwise.
    bool route_to(int to, std::vector<int>& out) const;

private:
    int from_ = -1;
    std::vector<int> parent_;      // -1: the start, or not reached
    std::vector<double> cost_;
    std::vector<uint8_t> reached_;
    std::vector<uint8_t> certain_;  // the whole way from the start is certain
    // Sweep scratch, kept between sweeps.
    struct Open {
        double cost;
        int id;
    };
    std::vector<double> entry_, second_;
    std::vector<int> order_;
    std::vector<Open> heap_;
};

}  // namespace quelm
