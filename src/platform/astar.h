#pragma once
// A weighted A* graph over points. Stepping onto a point costs the straight-line
// distance to it times that point's weight; a route is the cheapest such chain.
//
// Ids are small non-negative integers (a tile's index in a list); storage is flat
// vectors indexed by id. The joins are kept per point for editing and copied into one
// contiguous table (every point's joins in a row) on the first search after they
// change; the search reuses its scratch buffers, so a route call allocates nothing but
// the returned list once the graph has been searched once. On a small graph each goal's
// distances to every point are worked out once and kept until a point moves.
//
// Tie-breaking, so equal-cost routes come out the same on every machine:
//   the open point expanded next has the lower f (cost so far + estimate), then the
//   lower estimate h (the one nearer the goal), then the lower id;
//   a point keeps the first predecessor that reached it at its cost (only a strictly
//   cheaper way replaces it); neighbours are visited in increasing id.
// The estimate is the distance times the smallest weight in the graph, so routes stay
// the cheapest even with weights below 1.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quelm {

class AStarGraph {
public:
    // The largest id accepted (ids index flat vectors).
    static constexpr int kMaxId = (1 << 20) - 1;

    // Adds a point, or moves and re-weights an existing one (its joins stay).
    // False for an id outside 0..kMaxId or a weight that is negative or not finite.
    bool add_point(int id, double x, double y, double weight = 1.0);
    // Removes a point and all its joins; false when there is no such point.
    bool remove_point(int id);
    bool has_point(int id) const;
    void clear();

    // Joins two distinct existing points both ways (joining twice is harmless).
    bool connect_points(int a, int b);
    bool disconnect_points(int a, int b);
    // Room for `n` joins of a point, so joining it grows no list (a build that knows its counts).
    void reserve_joins(int id, std::size_t n);
    bool are_points_connected(int a, int b) const;

    // False when there is no such point or the weight is negative or not finite.
    bool set_point_weight(int id, double weight);
    // 0 for a point that does not exist.
    double get_point_weight(int id) const;
    double get_point_x(int id) const;
    double get_point_y(int id) const;

    // A disabled point is never stepped onto; a route may still start from it.
    bool set_point_disabled(int id, bool disabled);
    bool is_point_disabled(int id) const;

    int point_count() const { return count_; }
    // Every point's id, increasing.
    std::vector<int> point_ids() const;
    // The ids a point is joined to, increasing (empty for no such point).
    std::vector<int> connections(int id) const;

    // The cheapest route from `from` to `to` as ids, both ends included. [from] when
    // from == to; empty when either point is missing or no route exists.
    std::vector<int> get_id_path(int from, int to) const;
    // The same route; `read` also gets a bit for every point whose weight or state the
    // search looked at (a bitset by id, 64 ids a word). A search over the same joins and
    // positions gives the same route as long as none of those points and the smallest
    // weight changed, whatever else did.
    std::vector<int> get_id_path(int from, int to, std::vector<uint64_t>& read) const;
    // The smallest weight of any point (1 for an empty graph): what the estimate scales by.
    double lowest_weight() const { return min_weight(); }

    // What one search went through: enough to tell, after some weights changed, whether a
    // search between the same ends would take the very same steps (`search_holds`).
    struct SearchRecord {
        int from = -1, to = -1;
        bool found = false;
        double scale = 1;               // the estimate's weight (lowest_weight) it ran with
        std::vector<uint64_t> read;     // points whose weight or state it looked at, as bits
        std::vector<uint64_t> settled;  // points it took out of the open set, as bits
        std::vector<double> costs;      // each settled point's cost, in increasing id
        double last_f = 0, last_h = 0;  // the latest key taken out, in heap order
        int last_id = -1;
    };
    std::vector<int> get_id_path(int from, int to, SearchRecord& record) const;
    // Whether a search between the record's ends on the graph as it now stands takes the very
    // steps it recorded (so gives the same route and the same record), given that the points
    // in `changed` (bits by id) are the only ones whose entry changed since, from `before[id]`
    // to `after[id]` (an entry is the weight, or negative for a disabled point), and that the
    // joins, positions and lowest weight did not. Conservative: false may be a route that holds.
    bool search_holds(const SearchRecord& record, const std::vector<uint64_t>& changed,
                      const std::vector<double>& before, const std::vector<double>& after) const;

private:
    struct Joins {
        std::vector<int> links;       // sorted ids
        std::vector<double> lengths;  // distance to each of `links`, kept with them
    };
    struct Link {
        int to;
        double length;
    };
    struct OpenEntry {
        double f, h;
        int id;
    };
    // A point's search state; valid for the current search only when `stamp` is its open
    // or closed stamp.
    struct Node {
        uint32_t stamp = 0;
        int parent = -1;
        double cost = 0, h = 0;
        uint32_t slot = 0;  // where an open point's entry sits in the heap
    };
    static bool worse(const OpenEntry& a, const OpenEntry& b);
    double min_weight() const;
    template <bool kMark>
    std::vector<int> search(int from, int to, uint64_t* read, SearchRecord* record) const;
    bool point_holds(const SearchRecord& record, int id, double before, double after) const;
    void measure_links(int id);
    void lay_out_links() const;
    std::size_t slots() const { return x_.size(); }

    // Indexed by id, as long as the largest id ever added (until clear).
    std::vector<double> x_, y_, weight_;
    std::vector<double> entry_;  // what stepping onto the point weighs; negative: disabled
    std::vector<uint8_t> present_, disabled_;
    std::vector<Joins> joins_;
    int count_ = 0;

    // Smallest weight, kept up as weights change and recomputed when it may have risen.
    mutable double min_weight_ = 1;
    mutable bool min_weight_dirty_ = false;
    mutable int min_weight_count_ = 0;  // points of the smallest weight

    // Every point's joins in a row: point i's are links_[first_[i] .. first_[i + 1]).
    mutable std::vector<uint32_t> first_;
    mutable std::vector<Link> links_;
    mutable bool links_dirty_ = true;

    // Each goal's distance to every point (what the estimate scales), worked out on the
    // first search toward it and kept while no point moves; only for small graphs.
    static constexpr std::size_t kMaxRowSlots = 256;
    const double* goal_row(int to) const;
    mutable std::vector<double> goal_rows_;   // slots() rows of slots() distances
    mutable std::vector<uint8_t> goal_row_ok_;
    mutable bool rows_dirty_ = true;

    // Search scratch, reused between calls: a point was reached in this search when its
    // stamp is search_stamp_, and settled when it is search_stamp_ + 1.
    mutable std::vector<Node> nodes_;
    mutable std::vector<OpenEntry> open_;
    mutable uint32_t search_stamp_ = 0;
};

}  // namespace quelm
