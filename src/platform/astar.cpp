#include "platform/astar.h"

#include <algorithm>
#include <bit>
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
        rows_dirty_ = true;
    }
    const bool moved = present_[i] && (x_[i] != x || y_[i] != y);
    if (!present_[i]) {
        present_[i] = 1;
        disabled_[i] = 0;
        joins_[i] = Joins{};
        ++count_;
    }
    if (x_[i] != x || y_[i] != y) rows_dirty_ = true;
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
    if (x_[i] != 0.0 || y_[i] != 0.0) rows_dirty_ = true;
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
    rows_dirty_ = true;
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

void AStarGraph::reserve_joins(int id, size_t n) {
    if (!has_point(id)) return;
    Joins& j = joins_[static_cast<size_t>(id)];
    j.links.reserve(n);
    j.lengths.reserve(n);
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
        // A lower weight is the new smallest at once; only raising the last point of the
        // smallest weight needs a look at every point.
        if (weight < min_weight_) {
            min_weight_ = weight;
            min_weight_count_ = 1;
        } else if (weight == min_weight_) {
            ++min_weight_count_;
        } else if (old == min_weight_ && --min_weight_count_ == 0) {
            min_weight_dirty_ = true;
        }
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
        int count = 0;
        for (size_t i = 0; i < slots(); ++i) {
            if (!present_[i]) continue;
            if (m < 0 || weight_[i] < m) {
                m = weight_[i];
                count = 0;
            }
            count += weight_[i] == m;
        }
        min_weight_ = m < 0 ? 1.0 : m;
        min_weight_count_ = count;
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

const double* AStarGraph::goal_row(int to) const {
    const size_t n = slots();
    if (n > kMaxRowSlots) return nullptr;
    if (rows_dirty_ || goal_row_ok_.size() != n) {
        goal_rows_.resize(n * n);
        goal_row_ok_.assign(n, 0);
        rows_dirty_ = false;
    }
    const auto g = static_cast<size_t>(to);
    double* row = goal_rows_.data() + g * n;
    if (!goal_row_ok_[g]) {
        for (size_t i = 0; i < n; ++i) row[i] = distance(x_[i], y_[i], x_[g], y_[g]);
        goal_row_ok_[g] = 1;
    }
    return row;
}

// Heap order: true when `a` should come out after `b`.
bool AStarGraph::worse(const OpenEntry& a, const OpenEntry& b) {
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.id > b.id;
}

std::vector<int> AStarGraph::get_id_path(int from, int to) const { return search<false>(from, to, nullptr, nullptr); }

std::vector<int> AStarGraph::get_id_path(int from, int to, std::vector<uint64_t>& read) const {
    read.assign((slots() + 63) / 64, 0);
    return search<true>(from, to, read.data(), nullptr);
}

std::vector<int> AStarGraph::get_id_path(int from, int to, SearchRecord& record) const {
    const size_t words = (slots() + 63) / 64;
    record.from = from;
    record.to = to;
    record.found = false;
    record.scale = min_weight();
    record.read.assign(words, 0);
    record.settled.assign(words, 0);
    record.costs.clear();
    record.last_f = record.last_h = 0;
    record.last_id = -1;
    std::vector<int> route = search<true>(from, to, record.read.data(), &record);
    record.found = !route.empty();
    return route;
}

template <bool kMark>
std::vector<int> AStarGraph::search(int from, int to, uint64_t* read, SearchRecord* record) const {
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

    // The open points in a binary heap, best first, each point at most once: a cheaper way
    // to an open point lowers its entry in place. Entries that compare equal are the same
    // point, so the points come out in the very order a heap of every way found would give.
    std::vector<OpenEntry>& heap = open_;
    auto sift_up = [&](size_t i, OpenEntry e) {
        while (i > 0) {
            const size_t up = (i - 1) / 2;
            if (!worse(heap[up], e)) break;
            heap[i] = heap[up];
            nodes[static_cast<size_t>(heap[i].id)].slot = static_cast<uint32_t>(i);
            i = up;
        }
        heap[i] = e;
        nodes[static_cast<size_t>(e.id)].slot = static_cast<uint32_t>(i);
    };
    auto pop = [&] {
        const int id = heap[0].id;
        const OpenEntry last = heap.back();
        heap.pop_back();
        const size_t count = heap.size();
        if (count == 0) return id;
        size_t i = 0;
        for (;;) {
            size_t c = 2 * i + 1;
            if (c >= count) break;
            if (c + 1 < count && worse(heap[c], heap[c + 1])) ++c;
            if (!worse(last, heap[c])) break;
            heap[i] = heap[c];
            nodes[static_cast<size_t>(heap[i].id)].slot = static_cast<uint32_t>(i);
            i = c;
        }
        heap[i] = last;
        nodes[static_cast<size_t>(last.id)].slot = static_cast<uint32_t>(i);
        return id;
    };
    // The same distances as worked out in place, from a row when there is one.
    const double* row = goal_row(to);
    auto estimate = [&](size_t i) { return (row ? row[i] : distance(xs[i], ys[i], gx, gy)) * hw; };
    heap.clear();
    const auto s = static_cast<size_t>(from);
    const double h0 = estimate(s);
    nodes[s] = {open_stamp, -1, 0.0, h0, 0};
    heap.push_back({h0, h0, from});

    bool found = false;
    size_t settled_count = 0;
    OpenEntry last{0, 0, -1};
    while (!heap.empty()) {
        if (record && (last.id < 0 || worse(heap[0], last))) last = heap[0];
        const int top = pop();
        const auto cur = static_cast<size_t>(top);
        nodes[cur].stamp = closed_stamp;
        ++settled_count;
        if (top == to) {
            found = true;
            break;
        }
        const double base = nodes[cur].cost;
        for (uint32_t li = first[cur], end = first[cur + 1]; li < end; ++li) {
            const int next = links[li].to;
            const auto ni = static_cast<size_t>(next);
            mark(next);
            Node& node = nodes[ni];
            if (node.stamp == closed_stamp) continue;
            const double w = entry[ni];
            if (w < 0.0) continue;  // disabled
            const double g = base + links[li].length * w;
            if (node.stamp == open_stamp) {
                if (g >= node.cost) continue;
                node.cost = g;
                node.parent = top;
                sift_up(node.slot, {g + node.h, node.h, next});
            } else {
                const double h = estimate(ni);
                node = {open_stamp, top, g, h, 0};
                heap.push_back({g + h, h, next});
                sift_up(heap.size() - 1, heap.back());
            }
        }
    }
    if (record) {
        // Keys taken out need not rise (rounding), so the latest in heap order is kept.
        record->last_f = last.f;
        record->last_h = last.h;
        record->last_id = last.id;
        uint64_t* settled = record->settled.data();
        record->costs.reserve(settled_count);
        for (size_t i = 0; i < n; ++i)
            if (nodes[i].stamp == closed_stamp) {
                settled[i >> 6] |= uint64_t{1} << (i & 63);
                record->costs.push_back(nodes[i].cost);
            }
    }
    if (!found) return {};

    size_t len = 0;
    for (int at = to; at != -1; at = nodes[static_cast<size_t>(at)].parent) ++len;
    std::vector<int> path(len);
    for (int at = to; at != -1; at = nodes[static_cast<size_t>(at)].parent) path[--len] = at;
    return path;
}

// Why a record can outlive a change. The search takes out the open point of the least key
// (f, h, id) each time (the heap holds each point once, so it is the least of the open set,
// keys being distinct by id), relaxes its joins in a fixed order, and lowers a point's cost
// only on a strict improvement. Let every changed point be one the search read but never took
// out, nor the goal (`from` aside: its entry is never used, it is taken out first). Then the new search
// takes out the same points in the same order with the same costs and predecessors, by
// induction on the points taken out:
// - A changed point never relaxes a join (it is never taken out), so each other point is
//   offered the very costs it was offered before, in the same order.
// - A heavier (or newly disabled) point: rounding is monotone, so every cost offered to it is
//   no lower than before, its key at each step no lower, and it was beaten then by the point
//   taken out; it is beaten now too (or never enters the open set).
// - A lighter (or newly enabled) point: its new cost is the least of what the settled points
//   around it offer (their costs are unchanged, by the induction); when that key still comes
//   after the latest key the search took out, it never comes first while the search runs.
//   This needs the search to have ended at the goal: one that ran out of open points would
//   now go on to the lighter point.
// Any changed point the search took out may change the route (a lighter one plainly; a
// heavier one moves the costs of everything it led to), so the record is given up.
bool AStarGraph::search_holds(const SearchRecord& r, const std::vector<uint64_t>& changed,
                              const std::vector<double>& before, const std::vector<double>& after) const {
    if (r.from == r.to) return true;  // [from] or nothing, whatever the weights
    for (size_t w = 0; w < r.read.size() && w < changed.size(); ++w)
        for (uint64_t bits = r.read[w] & changed[w]; bits; bits &= bits - 1) {
            const int id = static_cast<int>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
            if (!point_holds(r, id, before[static_cast<size_t>(id)], after[static_cast<size_t>(id)])) return false;
        }
    return true;
}

bool AStarGraph::point_holds(const SearchRecord& r, int id, double before, double after) const {
    if (id == r.from) return true;
    if (id == r.to) return false;  // taken out when reached; when disabled, nothing is searched
    const auto i = static_cast<size_t>(id);
    if ((r.settled[i >> 6] >> (i & 63)) & 1u) return false;
    const bool was_off = before < 0.0, is_off = after < 0.0;
    if (is_off || (!was_off && after >= before)) return true;  // heavier, or no way onto it now
    if (!r.found || !has_point(id) || !has_point(r.to)) return false;
    if (links_dirty_) lay_out_links();
    // The least cost the settled points around it offer, worked out as the search does.
    double g = -1;
    const uint32_t* first = first_.data();
    const Link* links = links_.data();
    for (uint32_t li = first[i], end = first[i + 1]; li < end; ++li) {
        const auto o = static_cast<size_t>(links[li].to);
        if (!((r.settled[o >> 6] >> (o & 63)) & 1u)) continue;
        // Its cost: settled points before it in id order give its place in `costs`.
        size_t at = 0;
        for (size_t w = 0; w < (o >> 6); ++w) at += static_cast<size_t>(std::popcount(r.settled[w]));
        at += static_cast<size_t>(std::popcount(r.settled[o >> 6] & ((uint64_t{1} << (o & 63)) - 1)));
        // The length as the search reads it: from the settled point's row.
        double length = -1;
        for (uint32_t lj = first[o], oend = first[o + 1]; lj < oend; ++lj)
            if (links[lj].to == id) length = links[lj].length;
        if (length < 0) return false;
        const double offer = r.costs[at] + length * after;
        if (g < 0 || offer < g) g = offer;
    }
    if (g < 0) return true;  // nothing settled reaches it: it never enters the open set
    const double h = distance(x_[i], y_[i], x_[static_cast<size_t>(r.to)], y_[static_cast<size_t>(r.to)]) * r.scale;
    return worse({g + h, h, id}, {r.last_f, r.last_h, r.last_id});
}

}  // namespace quelm
