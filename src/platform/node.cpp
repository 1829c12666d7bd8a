#include "platform/node.h"

#include <algorithm>
#include <cmath>

namespace quelm {

namespace {
// A walk of the tree holds plain pointers to its nodes while their code runs: the nodes
// destroyed meanwhile are listed, and the walk skips every one listed since it began (a
// new node born where a listed one was is skipped too, as a node added during a walk is).
int g_walks = 0;
std::vector<const Node*>& deaths() {
    static std::vector<const Node*> log;
    return log;
}

class DeathWatch {
public:
    DeathWatch() : from_(deaths().size()) { ++g_walks; }
    ~DeathWatch() {
        if (--g_walks == 0) deaths().clear();
    }
    DeathWatch(const DeathWatch&) = delete;
    DeathWatch& operator=(const DeathWatch&) = delete;
    bool gone(const Node* n) const {
        const auto& log = deaths();
        return log.size() > from_ && std::find(log.begin() + long(from_), log.end(), n) != log.end();
    }

private:
    size_t from_;
};
}  // namespace

Node::Node(std::string n) : name(std::move(n)), cell_(std::make_shared<Node*>(this)) {}

Node::~Node() {
    *cell_ = nullptr;
    if (g_walks > 0) deaths().push_back(this);
}

void Node::set_tree(SceneTree* t) {
    tree_ = t;
    if (t && queued_free_) t->frees_queued_ = true;
    for (auto& c : children_) c->set_tree(t);
}

Node& Node::add_child(std::unique_ptr<Node> child) {
    Node& c = *child;
    c.parent_ = this;
    c.set_tree(tree_);
    children_.push_back(std::move(child));
    if (c.queued_below_) mark_queued_below();
    return c;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    out->set_tree(nullptr);
    return out;
}

Node* Node::find_child(std::string_view n) const {
    for (auto& c : children_)
        if (c->name == n) return c.get();
    return nullptr;
}

Node* Node::find_path(std::string_view path) const {
    const Node* cur = this;
    while (cur && !path.empty()) {
        size_t slash = path.find('/');
        cur = cur->find_child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(cur);
}

Node* Node::find_descendant(std::string_view n) const {
    for (auto& c : children_) {
        if (c->name == n) return c.get();
        if (Node* d = c->find_descendant(n)) return d;
    }
    return nullptr;
}

void Node::add_to_group(const std::string& group) {
    if (!is_in_group(group)) groups_.push_back(group);
}
void Node::remove_from_group(std::string_view group) {
    std::erase_if(groups_, [&](const std::string& g) { return g == group; });
}
bool Node::is_in_group(std::string_view group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

Vec2 Node::global_position() const {
    Vec2 p = position;
    for (const Node* n = parent_; n; n = n->parent_) p = p + n->position;
    return p;
}

bool Node::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible) return false;
    return true;
}

bool Node::can_process() const {
    if (!tree_ || !tree_->paused()) return true;
    for (const Node* n = this; n; n = n->parent_) {
        if (n->pause_mode == PauseMode::Process) return true;
        if (n->pause_mode == PauseMode::Stop) return false;
    }
    return false;
}

void Node::queue_free() {
    queued_free_ = true;
    mark_queued_below();
    if (tree_) tree_->frees_queued_ = true;
}

void Node::mark_queued_below() {
    for (Node* n = this; n; n = n->parent_) n->queued_below_ = true;
}

bool Node::is_going() const {
    for (const Node* n = this; n; n = n->parent_)
        if (n->queued_free_) return true;
    return false;
}

bool is_ancestor_of(const Node* ancestor, const Node* n) {
    for (; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

// ---------------------------------------------------------------------------------------

SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
    root_->set_tree(this);
    root_->pause_mode = PauseMode::Stop;
}

SceneTree::~SceneTree() = default;

namespace {
void collect_refs(Node* n, std::vector<NodeRef>& out) {
    out.push_back(n->ref());
    for (auto& c : n->children()) collect_refs(c.get(), out);
}

void collect_nodes(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (auto& c : n->children()) collect_nodes(c.get(), out);
}
}  // namespace

void SceneTree::update(double dt) {
    // A snapshot: nodes added during the frame start next frame, freed ones are skipped.
    std::vector<Node*> nodes;
    nodes.swap(update_nodes_);  // a nested update takes an empty list of its own
    nodes.clear();
    const DeathWatch watch;
    collect_nodes(root_.get(), nodes);
    for (Node* n : nodes)
        if (!watch.gone(n) && !going(n) && n->can_process()) n->update(dt);
    nodes.clear();
    if (nodes.capacity() > update_nodes_.capacity()) update_nodes_.swap(nodes);
}

void SceneTree::collect(Node* n, Vec2 origin, Color mod, std::optional<Rect> clip, int z, std::vector<Drawn>& out) {
    if (!n->visible || n->is_queued_for_deletion()) return;
    origin = origin + n->position;
    mod = mod * n->modulate.with_alpha(n->opacity);
    z += n->z;
    out.push_back({n, origin, mod, clip, z});
    if (n->clip_children) {
        Rect mine = n->rect().offset(origin);
        clip = clip ? clip->intersect(mine) : mine;
    }
    for (auto& c : n->children()) collect(c.get(), origin, mod, clip, z, out);
}

namespace {
template <class List>
void order_by_z(List& list) {
    const auto by_z = [](const auto& a, const auto& b) { return a.z < b.z; };
    // Most frames nothing is raised: the tree order already is the drawing order.
    if (!std::is_sorted(list.begin(), list.end(), by_z)) std::stable_sort(list.begin(), list.end(), by_z);
}
}  // namespace

void SceneTree::place(Node* n, int z, std::vector<Placed>& out) {
    // The nodes collect lists, in its order, with their z.
    if (!n->visible || n->is_queued_for_deletion()) return;
    z += n->z;
    out.push_back({n, z});
    for (auto& c : n->children()) place(c.get(), z, out);
}

std::vector<SceneTree::Drawn> SceneTree::draw_list() {
    std::vector<Drawn> list;
    collect(root_.get(), {}, kWhite, std::nullopt, 0, list);
    order_by_z(list);
    return list;
}

void SceneTree::draw(Canvas& canvas, Color clear) { draw_observed(canvas, nullptr, clear); }

void SceneTree::draw_observed(Canvas& canvas, const std::function<void(const Node&)>& before, Color clear) {
    canvas.begin_frame(clear);
    std::optional<Rect> current_clip;  // a canvas starts each frame unclipped
    for (const Drawn& d : draw_list()) {
        if (d.clip != current_clip) {
            canvas.set_clip_global(d.clip);
            current_clip = d.clip;
        }
        canvas.set_origin(d.origin);
        canvas.set_modulate(d.modulate);
        if (before) before(*d.node);
        d.node->draw(canvas);
    }
    if (current_clip) canvas.set_clip_global(std::nullopt);
    canvas.set_origin({});
    canvas.set_modulate(kWhite);
    canvas.end_frame();
}

namespace {

// The last modal of a draw list, and the top-most node of it under a point.
template <class DrawList>
Node* modal_in(const DrawList& list) {
    Node* top = nullptr;
    for (const auto& d : list)
        if (d.node->modal) top = d.node;
    return top;
}

template <class DrawList>
Node* hit_in(const DrawList& list, Vec2 p, Node* within) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Node* n = it->node;
        if (n->mouse_filter == MouseFilter::Ignore || !n->can_process()) continue;
        if (within && !is_ancestor_of(within, n)) continue;
        Rect r = n->rect().offset(it->origin);
        if (it->clip) r = r.intersect(*it->clip);
        if (r.contains(p)) return n;
    }
    return nullptr;
}

}  // namespace

Node* SceneTree::top_modal() { return modal_in(draw_list()); }

Node* SceneTree::hit_test(Vec2 p, Node* within) { return hit_in(draw_list(), p, within); }

void SceneTree::set_hovered(Node* n) {
    Node* old = hovered_.get();
    if (old == n) return;
    hovered_ = n ? n->ref() : NodeRef{};
    if (old) old->mouse_exited();
    if (n && hovered_.get() == n) n->mouse_entered();
}

void SceneTree::scan_hover(Node* n, Vec2 origin, std::optional<Rect> clip, int z, Vec2 p, HoverScan& out) {
    // The same walk as collect: what collect would list, in the same order, without the list.
    if (!n->visible || n->is_queued_for_deletion()) return;
    origin = origin + n->position;
    z += n->z;
    const size_t order = out.seen++;
    // Later in drawing order is a higher z, or the same z later in the tree.
    if (n->modal && (!out.modal || z >= out.modal_z)) {
        out.modal = n;
        out.modal_z = z;
    }
    if (n->mouse_filter != MouseFilter::Ignore) {
        Rect r = n->rect().offset(origin);
        if (clip) r = r.intersect(*clip);
        if (r.contains(p) && n->can_process()) out.under.push_back({n, z, order});
    }
    if (n->clip_children) {
        Rect mine = n->rect().offset(origin);
        clip = clip ? clip->intersect(mine) : mine;
    }
    for (auto& c : n->children()) scan_hover(c.get(), origin, clip, z, p, out);
}

void SceneTree::refresh_hover() {
    // Once a frame at least: one walk of the tree finds the modal and the nodes under the
    // pointer; the top-most of those in the modal is hovered, as a hit test of the drawing
    // order would find it. Nothing runs any node's code before set_hovered.
    HoverScan& scan = hover_scan_;
    scan.modal = nullptr;
    scan.modal_z = 0;
    scan.seen = 0;
    scan.under.clear();
    scan_hover(root_.get(), {}, std::nullopt, 0, input_.pointer(), scan);
    const Under* top = nullptr;
    for (const Under& u : scan.under) {
        if (scan.modal && !is_ancestor_of(scan.modal, u.node)) continue;
        if (!top || u.z > top->z || (u.z == top->z && u.order > top->order)) top = &u;
    }
    set_hovered(top ? top->node : nullptr);
}

void SceneTree::dispatch(InputEvent& ev) {
    input_.observe(ev);
    // Routing needs only the drawn nodes in drawing order: no origins, tints or clips.
    std::vector<Placed> list;
    list.swap(placed_);  // a dispatch from inside a node's input takes lists of its own
    std::vector<Node*> order;
    order.swap(route_);
    const auto place_all = [&] {
        list.clear();
        place(root_.get(), 0, list);
        order_by_z(list);
    };
    place_all();
    Node* modal = modal_in(list);
    if (ev.is_pointer()) {
        const NodeRef before = hovered_;
        refresh_hover();
        // The pad continues from wherever the mouse left off.
        if (Node* h = hovered_.get(); h && h->focusable()) pointer_.focus = hovered_;
        // A new hover ran the nodes' enter and exit code, which may change the tree.
        if (hovered_.get() != before.get()) place_all();
    }

    // Top-most first: the modal's own nodes, then (for non-pointer events) everything else.
    // No node's code ran since the list was made: from here on, the ones destroyed are skipped.
    const DeathWatch watch;
    order.clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!modal || is_ancestor_of(modal, it->node)) order.push_back(it->node);
    if (modal && !ev.is_pointer())
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (!is_ancestor_of(modal, it->node)) order.push_back(it->node);
    for (Node* n : order) {
        if (watch.gone(n) || going(n) || !n->can_process()) continue;
        if (ev.is_pointer() && n->mouse_filter == MouseFilter::Ignore) continue;
        n->input(ev);
        if (ev.consumed) break;
        // A Stop node under the pointer keeps pointer events from what lies below it.
        if (ev.is_pointer() && n->mouse_filter == MouseFilter::Stop && n->global_rect().contains(ev.pos)) {
            ev.consume();
            break;
        }
    }
    list.clear();
    if (list.capacity() > placed_.capacity()) placed_.swap(list);
    order.clear();
    if (order.capacity() > route_.capacity()) route_.swap(order);
    if (ev.consumed || !pointer_.enabled || !ev.pressed) return;

    // The virtual pointer takes what nobody wanted.
    static constexpr struct {
        const char* pad;
        const char* key;
        Vec2 dir;
    } kDirs[] = {{"gamepad_up", "up", {0, -1}},
                 {"gamepad_down", "down", {0, 1}},
                 {"gamepad_left", "left", {-1, 0}},
                 {"gamepad_right", "right", {1, 0}}};
    for (const auto& d : kDirs) {
        if (ev.action == d.pad || (pointer_.keyboard_nav && ev.action == d.key)) {
            if (move_focus(d.dir)) ev.consume();
            return;
        }
    }
    if (ev.action == "gamepad_a" || (pointer_.keyboard_nav && ev.action == "enter")) {
        Node* f = pointer_.focus.get();
        if (f && f->is_visible_in_tree() && !f->is_going() && f->focusable() &&
            (!modal || is_ancestor_of(modal, f))) {
            f->activate();
            ev.consume();
        }
    }
}

void SceneTree::focus(Node* n) {
    pointer_.focus = n ? n->ref() : NodeRef{};
    if (!n) return;
    input_.set_pointer(n->global_rect().center());
    set_hovered(n);
}

bool SceneTree::move_focus(Vec2 dir) {
    Node* modal = top_modal();
    std::vector<Node*> candidates;
    for (const Drawn& d : draw_list())
        if (d.node->focusable() && d.node->can_process() && (!modal || is_ancestor_of(modal, d.node)))
            candidates.push_back(d.node);
    if (candidates.empty()) return false;
    Node* cur = pointer_.focus.get();
    if (!cur || std::find(candidates.begin(), candidates.end(), cur) == candidates.end()) {
        // Nothing focused yet: start at the top-left one.
        Node* best = *std::min_element(candidates.begin(), candidates.end(), [](Node* a, Node* b) {
            Vec2 pa = a->global_rect().center(), pb = b->global_rect().center();
            return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
        });
        focus(best);
        return true;
    }
    Vec2 from = cur->global_rect().center();
    Node* best = nullptr;
    float best_score = 0;
    for (Node* c : candidates) {
        if (c == cur) continue;
        Vec2 d = c->global_rect().center() - from;
        float along = d.x * dir.x + d.y * dir.y;
        if (along <= 0.5f) continue;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        float score = along + 2 * across;
        if (!best || score < best_score) {
            best = c;
            best_score = score;
        }
    }
    if (!best) return false;
    focus(best);
    return true;
}

bool SceneTree::flush_in(Node* n) {
    // Only the branches that hold a queued node are walked, in the tree's order; a node
    // queued while its branch is flushed marks the branch again for the next flush.
    n->queued_below_ = false;
    bool any = false;
    auto& kids = n->children_;
    for (size_t i = 0; i < kids.size();) {
        if (kids[i]->is_queued_for_deletion()) {
            // Out of the vector first, so it is consistent while the destructors run.
            std::unique_ptr<Node> gone = std::move(kids[i]);
            kids.erase(kids.begin() + long(i));
            gone.reset();
            any = true;
        } else {
            if (kids[i]->queued_below_) any |= flush_in(kids[i].get());
            ++i;
        }
    }
    return any;
}

void SceneTree::flush_frees() {
    // Most frames free nothing: no walk then.
    if (!frees_queued_) return;
    frees_queued_ = false;
    if (flush_in(root_.get())) refresh_hover();
}

std::vector<Node*> SceneTree::nodes_in_group(std::string_view group) {
    std::vector<Node*> out;
    std::vector<NodeRef> refs;
    collect_refs(root_.get(), refs);
    for (auto& r : refs)
        if (Node* n = r.get(); n && !n->is_going() && n->is_in_group(group)) out.push_back(n);
    return out;
}

bool SceneTree::is_animating() {
    std::vector<NodeRef> refs;
    collect_refs(root_.get(), refs);
    for (auto& r : refs)
        if (Node* n = r.get(); n && n->can_process() && !n->is_going() && n->is_animating()) return true;
    return false;
}

std::optional<double> SceneTree::next_deadline() {
    std::optional<double> best;
    std::vector<NodeRef> refs;
    collect_refs(root_.get(), refs);
    for (auto& r : refs) {
        Node* n = r.get();
        if (!n || !n->can_process() || n->is_going()) continue;
        if (auto d = n->next_deadline(); d && (!best || *d < *best)) best = d;
    }
    return best;
}

}  // namespace quelm
