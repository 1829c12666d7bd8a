#pragma once
// The weighted graph the level generator carves along. Entering a point costs the
// distance to it times its weight. Same method names and tie-breaking as the platform
// A* graph, so the generator can switch to that graph without changing a level:
//   the open point expanded next has the lower f, then the lower estimate, then the
//   lower id; a point keeps the first predecessor that reached it at its cost;
//   neighbours are visited in increasing id; the estimate is distance x smallest weight.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quelm {

class CarveGraph {
public:
    void clear();
    void add_point(int id, double x, double y, double weight);  // ids 0..n-1, added in order
    void connect_points(int a, int b);
    bool has_point(int id) const { return id >= 0 && static_cast<size_t>(id) < points_.size(); }
    int point_count() const { return static_cast<int>(points_.size()); }
    // The cheapest route, both ends included; [from] when from == to; empty when none.
    std::vector<int> get_id_path(int from, int to) const;

private:
    struct Point {
        double x = 0, y = 0, weight = 1;
        std::vector<int> links;  // sorted
    };
    double min_weight() const;

    std::vector<Point> points_;
    mutable double min_weight_ = 1;  // smallest weight, recomputed after weights change
    mutable bool min_weight_dirty_ = false;
};

}  // namespace quelm
