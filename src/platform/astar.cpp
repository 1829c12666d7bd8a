#include "platform/astar.h"

#include <algorithm>
#include <cmath>

namespace quelm {

namespace {
bool valid_weight(double w) { return std::isfinite(w) && w >= 0.0; }

double distance(double ax, double ay, double bx, double by) {
    const double dx = ax - bx, dy = ay - by;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

bool AStarGraph::add_point(int id, double x, double y, double weight) {
    if (id < 0 || id > kMaxId || !valid_weight(weight) || !std::isfinite(x) || !std::isfinite(y)) return false;
    if (static_cast<size_t>(id) >= points_.size()) points_.resize(static_cast<size_t>(id) + 1);
    Point& p = points_[static_cast<size_t>(id)];
    const bool moved = p.present && (p.x != x || p.y != y);
    if (!p.present) {
        p.present = true;
        p.disabled = false;
        p.links.clear();
        p.lengths.clear();
        ++count_;
    }
    p.x = x;
    p.y = y;
    p.weight = weight;
    min_weight_dirty_ = true;
    if (moved) measure_links(id);
    return true;
}

// A moved point's joins get their lengths anew, on both sides.
void AStarGraph::measure_links(int id) {
    Point& p = points_[static_cast<size_t>(id)];
    for (size_t i = 0; i < p.links.size(); ++i) {
        Point& o = points_[static_cast<size_t>(p.links[i])];
        const double d = distance(o.x, o.y, p.x, p.y);
        p.lengths[i] = distance(p.x, p.y, o.x, o.y);
        const auto at = std::lower_bound(o.links.begin(), o.links.end(), id) - o.links.begin();
        o.lengths[static_cast<size_t>(at)] = d;
    }
}

bool AStarGraph::has_point(int id) const {
    return id >= 0 && static_cast<size_t>(id) < points_.size() && points_[static_cast<size_t>(id)].present;
}

bool AStarGraph::remove_point(int id) {
    if (!has_point(id)) return false;
    Point& p = points_[static_cast<size_t>(id)];
    for (int other : p.links) {
        Point& o = points_[static_cast<size_t>(other)];
        const auto at = std::lower_bound(o.links.begin(), o.links.end(), id) - o.links.begin();
        o.links.erase(o.links.begin() + at);
        o.lengths.erase(o.lengths.begin() + at);
    }
    p = Point{};
    --count_;
    min_weight_dirty_ = true;
    return true;
}

void AStarGraph::clear() {
    points_.clear();
    count_ = 0;
    min_weight_ = 1;
    min_weight_dirty_ = false;
}

bool AStarGraph::connect_points(int a, int b) {
    if (a == b || !has_point(a) || !has_point(b)) return false;
    auto link = [this](int from, int to) {
        Point& p = points_[static_cast<size_t>(from)];
        const Point& o = points_[static_cast<size_t>(to)];
        auto it = std::lower_bound(p.links.begin(), p.links.end(), to);
        if (it != p.links.end() && *it == to) return;
        p.lengths.insert(p.lengths.begin() + (it - p.links.begin()), distance(p.x, p.y, o.x, o.y));
        p.links.insert(it, to);
    };
    link(a, b);
    link(b, a);
    return true;
}

bool AStarGraph::disconnect_points(int a, int b) {
    if (!are_points_connected(a, b)) return false;
    auto unlink = [this](int from, int to) {
        Point& p = points_[static_cast<size_t>(from)];
        auto it = std::lower_bound(p.links.begin(), p.links.end(), to);
        if (it == p.links.end() || *it != to) return;
        p.lengths.erase(p.lengths.begin() + (it - p.links.begin()));
        p.links.erase(it);
    };
    unlink(a, b);
    unlink(b, a);
    return true;
}

bool AStarGraph::are_points_connected(int a, int b) const {
    if (!has_point(a) || !has_point(b)) return false;
    const auto& links = points_[static_cast<size_t>(a)].links;
    return std::binary_search(links.begin(), links.end(), b);
}

bool AStarGraph::set_point_weight(int id, double weight) {
    if (!has_point(id) || !valid_weight(weight)) return false;
    double& w = points_[static_cast<size_t>(id)].weight;
    if (w != weight) min_weight_dirty_ = true;
    w = weight;
    return true;
}

double AStarGraph::get_point_weight(int id) const {
    return has_point(id) ? points_[static_cast<size_t>(id)].weight : 0.0;
}
double AStarGraph::get_point_x(int id) const { return has_point(id) ? points_[static_cast<size_t>(id)].x : 0.0; }
double AStarGraph::get_point_y(int id) const { return has_point(id) ? points_[static_cast<size_t>(id)].y : 0.0; }

bool AStarGraph::set_point_disabled(int id, bool disabled) {
    if (!has_point(id)) return false;
    points_[static_cast<size_t>(id)].disabled = disabled;
    return true;
}

bool AStarGraph::is_point_disabled(int id) const {
    return has_point(id) && points_[static_cast<size_t>(id)].disabled;
}

std::vector<int> AStarGraph::point_ids() const {
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(count_));
    for (size_t i = 0; i < points_.size(); ++i)
        if (points_[i].present) ids.push_back(static_cast<int>(i));
    return ids;
}

std::vector<int> AStarGraph::connections(int id) const {
    return has_point(id) ? points_[static_cast<size_t>(id)].links : std::vector<int>{};
}

double AStarGraph::min_weight() const {
    if (min_weight_dirty_) {
        double m = -1;
        for (const Point& p : points_)
            if (p.present && (m < 0 || p.weight < m)) m = p.weight;
        min_weight_ = m < 0 ? 1.0 : m;
        min_weight_dirty_ = false;
    }
    return min_weight_;
}

// Heap order: true when `a` should come out after `b`.
bool AStarGraph::worse(const OpenEntry& a, const OpenEntry& b) {
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.id > b.id;
}

std::vector<int> AStarGraph::get_id_path(int from, int to) const { return search(from, to, nullptr); }

std::vector<int> AStarGraph::get_id_path(int from, int to, std::vector<uint64_t>& read) const {
    read.assign((points_.size() + 63) / 64, 0);
    return search(from, to, &read);
}

std::vector<int> AStarGraph::search(int from, int to, std::vector<uint64_t>* read) const {
    auto mark = [read](int id) {
        if (read) (*read)[static_cast<size_t>(id) >> 6] |= uint64_t{1} << (id & 63);
    };
    if (!has_point(from) || !has_point(to)) return {};
    mark(from);
    mark(to);
    if (from == to) return {from};
    if (points_[static_cast<size_t>(to)].disabled) return {};

    const size_t n = points_.size();
    if (stamp_.size() < n) {
        stamp_.resize(n, 0);
        cost_.resize(n, 0.0);
        parent_.resize(n, -1);
        closed_.resize(n, 0);
    }
    if (++search_stamp_ == 0) {  // wrapped: forget every old stamp
        std::fill(stamp_.begin(), stamp_.end(), 0u);
        search_stamp_ = 1;
    }
    const uint32_t stamp = search_stamp_;
    const double hw = min_weight();
    const Point& goal = points_[static_cast<size_t>(to)];
    auto estimate = [&](const Point& p) { return distance(p.x, p.y, goal.x, goal.y) * hw; };

    // A closure rather than a function pointer, so the heap's comparisons are inlined.
    const auto by_order = [](const OpenEntry& a, const OpenEntry& b) { return worse(a, b); };
    open_.clear();
    const auto s = static_cast<size_t>(from);
    stamp_[s] = stamp;
    cost_[s] = 0.0;
    parent_[s] = -1;
    closed_[s] = 0;
    const double h0 = estimate(points_[s]);
    open_.push_back({h0, h0, from});

    bool found = false;
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), by_order);
        const OpenEntry top = open_.back();
        open_.pop_back();
        const auto cur = static_cast<size_t>(top.id);
        if (closed_[cur]) continue;  // a stale entry for a point already settled
        closed_[cur] = 1;
        if (top.id == to) {
            found = true;
            break;
        }
        const Point& cp = points_[cur];
        const double base = cost_[cur];
        for (size_t li = 0; li < cp.links.size(); ++li) {
            const int next = cp.links[li];
            const auto ni = static_cast<size_t>(next);
            const Point& np = points_[ni];
            mark(next);
            if (np.disabled) continue;
            const double g = base + cp.lengths[li] * np.weight;
            if (stamp_[ni] != stamp) {
                stamp_[ni] = stamp;
                closed_[ni] = 0;
            } else if (closed_[ni] || g >= cost_[ni]) {
                continue;
            }
            cost_[ni] = g;
            parent_[ni] = top.id;
            const double h = estimate(np);
            open_.push_back({g + h, h, next});
            std::push_heap(open_.begin(), open_.end(), by_order);
        }
    }
    if (!found) return {};

    size_t len = 0;
    for (int at = to; at != -1; at = parent_[static_cast<size_t>(at)]) ++len;
    std::vector<int> path(len);
    for (int at = to; at != -1; at = parent_[static_cast<size_t>(at)]) path[--len] = at;
    return path;
}

}  // namespace quelm
