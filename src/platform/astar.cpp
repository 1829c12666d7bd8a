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
    const auto i = static_cast<size_t>(id);
    if (i >= slots()) {
        const size_t n = i + 1;
        x_.resize(n, 0.0);
        y_.resize(n, 0.0);
        weight_.resize(n, 1.0);
        entry_.resize(n, 1.0);
        present_.resize(n, 0);
        disabled_.resize(n, 0);
        joins_.resize(n);
        links_dirty_ = true;
    }
    const bool moved = present_[i] && (x_[i] != x || y_[i] != y);
    if (!present_[i]) {
        present_[i] = 1;
        disabled_[i] = 0;
        joins_[i] = Joins{};
        ++count_;
    }
    x_[i] = x;
    y_[i] = y;
    weight_[i] = weight;
    entry_[i] = disabled_[i] ? -1.0 : weight;
    min_weight_dirty_ = true;
    if (moved) measure_links(id);
    return true;
}

// A moved point's joins get their lengths anew, on both sides.
void AStarGraph::measure_links(int id) {
    const auto i = static_cast<size_t>(id);
    Joins& p = joins_[i];
    for (size_t k = 0; k < p.links.size(); ++k) {
        const auto o = static_cast<size_t>(p.links[k]);
        Joins& oj = joins_[o];
        const double d = distance(x_[o], y_[o], x_[i], y_[i]);
        p.lengths[k] = distance(x_[i], y_[i], x_[o], y_[o]);
        const auto at = std::lower_bound(oj.links.begin(), oj.links.end(), id) - oj.links.begin();
        oj.lengths[static_cast<size_t>(at)] = d;
    }
    links_dirty_ = true;
}

bool AStarGraph::has_point(int id) const {
    return id >= 0 && static_cast<size_t>(id) < slots() && present_[static_cast<size_t>(id)];
}

bool AStarGraph::remove_point(int id) {
    if (!has_point(id)) return false;
    const auto i = static_cast<size_t>(id);
    for (int other : joins_[i].links) {
        Joins& o = joins_[static_cast<size_t>(other)];
        const auto at = std::lower_bound(o.links.begin(), o.links.end(), id) - o.links.begin();
        o.links.erase(o.links.begin() + at);
        o.lengths.erase(o.lengths.begin() + at);
    }
    joins_[i] = Joins{};
    x_[i] = y_[i] = 0.0;
    weight_[i] = entry_[i] = 1.0;
    present_[i] = disabled_[i] = 0;
    --count_;
    min_weight_dirty_ = true;
    links_dirty_ = true;
    return true;
}

void AStarGraph::clear() {
    x_.clear();
    y_.clear();
    weight_.clear();
    entry_.clear();
    present_.clear();
    disabled_.clear();
    joins_.clear();
    count_ = 0;
    min_weight_ = 1;
    min_weight_dirty_ = false;
    links_dirty_ = true;
}

bool AStarGraph::connect_points(int a, int b) {
    if (a == b || !has_point(a) || !has_point(b)) return false;
    auto link = [this](int from, int to) {
        const auto f = static_cast<size_t>(from), t = static_cast<size_t>(to);
        Joins& p = joins_[f];
        auto it = std::lower_bound(p.links.begin(), p.links.end(), to);
        if (it != p.links.end() && *it == to) return;
        p.lengths.insert(p.lengths.begin() + (it - p.links.begin()), distance(x_[f], y_[f], x_[t], y_[t]));
        p.links.insert(it, to);
        links_dirty_ = true;
    };
    link(a, b);
    link(b, a);
    return true;
}

bool AStarGraph::disconnect_points(int a, int b) {
    if (!are_points_connected(a, b)) return false;
    auto unlink = [this](int from, int to) {
        Joins& p = joins_[static_cast<size_t>(from)];
        auto it = std::lower_bound(p.links.begin(), p.links.end(), to);
        if (it == p.links.end() || *it != to) return;
        p.lengths.erase(p.lengths.begin() + (it - p.links.begin()));
        p.links.erase(it);
    };
    unlink(a, b);
    unlink(b, a);
    links_dirty_ = true;
    return true;
}

bool AStarGraph::are_points_connected(int a, int b) const {
    if (!has_point(a) || !has_point(b)) return false;
    const auto& links = joins_[static_cast<size_t>(a)].links;
    return std::binary_search(links.begin(), links.end(), b);
}

bool AStarGraph::set_point_weight(int id, double weight) {
    if (!has_point(id) || !valid_weight(weight)) return false;
    const auto i = static_cast<size_t>(id);
    const double old = weight_[i];
    if (old != weight && !min_weight_dirty_) {
        // A lower weight is the new smallest at once; only raising the smallest needs a
        // look at every point.
        if (weight < min_weight_) min_weight_ = weight;
        else if (old == min_weight_) min_weight_dirty_ = true;
    }
    weight_[i] = weight;
    if (!disabled_[i]) entry_[i] = weight;
    return true;
}

double AStarGraph::get_point_weight(int id) const { return has_point(id) ? weight_[static_cast<size_t>(id)] : 0.0; }
double AStarGraph::get_point_x(int id) const { return has_point(id) ? x_[static_cast<size_t>(id)] : 0.0; }
double AStarGraph::get_point_y(int id) const { return has_point(id) ? y_[static_cast<size_t>(id)] : 0.0; }

bool AStarGraph::set_point_disabled(int id, bool disabled) {
    if (!has_point(id)) return false;
    const auto i = static_cast<size_t>(id);
    disabled_[i] = disabled ? 1 : 0;
    entry_[i] = disabled ? -1.0 : weight_[i];
    return true;
}

bool AStarGraph::is_point_disabled(int id) const { return has_point(id) && disabled_[static_cast<size_t>(id)]; }

std::vector<int> AStarGraph::point_ids() const {
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(count_));
    for (size_t i = 0; i < slots(); ++i)
        if (present_[i]) ids.push_back(static_cast<int>(i));
    return ids;
}

std::vector<int> AStarGraph::connections(int id) const {
    return has_point(id) ? joins_[static_cast<size_t>(id)].links : std::vector<int>{};
}

double AStarGraph::min_weight() const {
    if (min_weight_dirty_) {
        double m = -1;
        for (size_t i = 0; i < slots(); ++i)
            if (present_[i] && (m < 0 || weight_[i] < m)) m = weight_[i];
        min_weight_ = m < 0 ? 1.0 : m;
        min_weight_dirty_ = false;
    }
    return min_weight_;
}

void AStarGraph::lay_out_links() const {
    const size_t n = slots();
    first_.assign(n + 1, 0);
    links_.clear();
    for (size_t i = 0; i < n; ++i) {
        first_[i] = static_cast<uint32_t>(links_.size());
        const Joins& j = joins_[i];
        for (size_t k = 0; k < j.links.size(); ++k) links_.push_back({j.links[k], j.lengths[k]});
    }
    first_[n] = static_cast<uint32_t>(links_.size());
    links_dirty_ = false;
}

// Heap order: true when `a` should come out after `b`.
bool AStarGraph::worse(const OpenEntry& a, const OpenEntry& b) {
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.id > b.id;
}

std::vector<int> AStarGraph::get_id_path(int from, int to) const { return search<false>(from, to, nullptr); }

std::vector<int> AStarGraph::get_id_path(int from, int to, std::vector<uint64_t>& read) const {
    read.assign((slots() + 63) / 64, 0);
    return search<true>(from, to, read.data());
}

template <bool kMark>
std::vector<int> AStarGraph::search(int from, int to, uint64_t* read) const {
    auto mark = [read](int id) {
        if constexpr (kMark) read[static_cast<size_t>(id) >> 6] |= uint64_t{1} << (id & 63);
    };
    if (!has_point(from) || !has_point(to)) return {};
    mark(from);
    mark(to);
    if (from == to) return {from};
    if (disabled_[static_cast<size_t>(to)]) return {};

    if (links_dirty_) lay_out_links();
    const size_t n = slots();
    if (nodes_.size() < n) nodes_.resize(n);
    if (search_stamp_ >= 0xFFFFFFF0u) {  // about to wrap: forget every old stamp
        for (Node& node : nodes_) node.stamp = 0;
        search_stamp_ = 0;
    }
    search_stamp_ += 2;
    const uint32_t open_stamp = search_stamp_, closed_stamp = search_stamp_ + 1;
    const double hw = min_weight();
    const double gx = x_[static_cast<size_t>(to)], gy = y_[static_cast<size_t>(to)];
    const double* xs = x_.data();
    const double* ys = y_.data();
    const double* entry = entry_.data();
    const uint32_t* first = first_.data();
    const Link* links = links_.data();
    Node* nodes = nodes_.data();

    // A closure rather than a function pointer, so the heap's comparisons are inlined.
    const auto by_order = [](const OpenEntry& a, const OpenEntry& b) { return worse(a, b); };
    open_.clear();
    const auto s = static_cast<size_t>(from);
    const double h0 = distance(xs[s], ys[s], gx, gy) * hw;
    nodes[s] = {open_stamp, -1, 0.0, h0};
    open_.push_back({h0, h0, from});

    bool found = false;
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), by_order);
        const int top = open_.back().id;
        open_.pop_back();
        const auto cur = static_cast<size_t>(top);
        if (nodes[cur].stamp == closed_stamp) continue;  // a stale entry for a point already settled
        nodes[cur].stamp = closed_stamp;
        if (top == to) {
            found = true;
            break;
        }
        const double base = nodes[cur].cost;
        for (uint32_t li = first[cur], end = first[cur + 1]; li < end; ++li) {
            const int next = links[li].to;
            const auto ni = static_cast<size_t>(next);
            mark(next);
            const double w = entry[ni];
            if (w < 0.0) continue;  // disabled
            const double g = base + links[li].length * w;
            Node& node = nodes[ni];
            double h;
            if (node.stamp == open_stamp) {
                if (g >= node.cost) continue;
                h = node.h;
            } else if (node.stamp == closed_stamp) {
                continue;
            } else {
                node.stamp = open_stamp;
                h = distance(xs[ni], ys[ni], gx, gy) * hw;
                node.h = h;
            }
            node.cost = g;
            node.parent = top;
            open_.push_back({g + h, h, next});
            std::push_heap(open_.begin(), open_.end(), by_order);
        }
    }
    if (!found) return {};

    size_t len = 0;
    for (int at = to; at != -1; at = nodes[static_cast<size_t>(at)].parent) ++len;
    std::vector<int> path(len);
    for (int at = to; at != -1; at = nodes[static_cast<size_t>(at)].parent) path[--len] = at;
    return path;
}

}  // namespace quelm
