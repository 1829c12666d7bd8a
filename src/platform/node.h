#pragma once
// The retained node tree every screen is made of. Parents own their children; a node is
// freed with queue_free() at the end of the frame, never in the middle of dispatch, and
// NodeRef handles turn null once their node is gone.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/geom.h"
#include "platform/input.h"

namespace quelm {

class Node;
class SceneTree;

// Whether pointer events reach a node and whether they go on to the nodes below it.
enum class MouseFilter { Stop, Pass, Ignore };
// Inherit: as the parent (the root stops); Stop: halts while the tree is paused; Process: always runs.
enum class PauseMode { Inherit, Stop, Process };

class NodeRef {
public:
    NodeRef() = default;
    Node* get() const { return cell_ ? *cell_ : nullptr; }
    template <class T>
    T* as() const { return dynamic_cast<T*>(get()); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const NodeRef& o) const { return get() == o.get(); }

private:
    friend class Node;
    explicit NodeRef(std::shared_ptr<Node*> cell) : cell_(std::move(cell)) {}
    std::shared_ptr<Node*> cell_;
};

class Node {
public:
    explicit Node(std::string name = "");
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Layout and look. Position is relative to the parent; z orders siblings and adds up
    // down the tree (a higher z draws later and gets input first).
    std::string name;
    Vec2 position{};
    Vec2 size{};
    int z = 0;
    bool visible = true;
    Color modulate = kWhite;  // tint, inherited by the children
    float opacity = 1;        // inherited by the children
    MouseFilter mouse_filter = MouseFilter::Ignore;
    PauseMode pause_mode = PauseMode::Inherit;
    bool modal = false;          // while shown, input goes here first; pointer input goes nowhere else
    bool clip_children = false;  // children are clipped to this node's rectangle

    // Children.
    Node& add_child(std::unique_ptr<Node> child);
    template <class T, class... A>
    T& add(A&&... args) {
        return static_cast<T&>(add_child(std::make_unique<T>(std::forward<A>(args)...)));
    }
    // Detaches at once and hands ownership back. Inside callbacks use queue_free() instead.
    std::unique_ptr<Node> remove_child(Node* child);
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* parent() const { return parent_; }
    SceneTree* tree() const { return tree_; }
    Node* find_child(std::string_view name) const;         // a direct child
    Node* find_path(std::string_view path) const;          // "Panel/Button_Close"
    Node* find_descendant(std::string_view name) const;    // depth first
    template <class T>
    T* find_as(std::string_view path) const { return dynamic_cast<T*>(find_path(path)); }

    // Groups ("tile", "effect"): string tags looked up through the tree.
    void add_to_group(const std::string& group);
    void remove_from_group(std::string_view group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return groups_; }

    Rect rect() const { return {0, 0, size.x, size.y}; }
    Vec2 global_position() const;
    Rect global_rect() const { return rect().offset(global_position()); }
    bool is_visible_in_tree() const;
    bool can_process() const;  // false while the tree is paused, unless PauseMode::Process

    void queue_free();
    bool is_queued_for_deletion() const { return queued_free_; }
    // Queued itself or under a queued ancestor: it takes no more part in the frame.
    bool is_going() const;
    NodeRef ref() const { return NodeRef(cell_); }

    // Per-frame behaviour.
    virtual void update(double dt) { (void)dt; }
    virtual void draw(Canvas& canvas) { (void)canvas; }
    // Mark the event consumed (ev.consume()) to keep it from the nodes below.
    virtual void input(InputEvent& ev) { (void)ev; }
    // The pointer (real or virtual) entered or left this node.
    virtual void mouse_entered() {}
    virtual void mouse_exited() {}
    // The virtual pointer can focus this node and press it.
    virtual bool focusable() const { return false; }
    virtual void activate() {}
    // True while something moves (a tween, an animation): the loop keeps drawing.
    virtual bool is_animating() const { return false; }
    // Seconds until this node next needs a frame (a running timer); none when never.
    virtual std::optional<double> next_deadline() const { return std::nullopt; }

private:
    friend class SceneTree;
    void set_tree(SceneTree* t);

    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::string> groups_;
    Node* parent_ = nullptr;
    SceneTree* tree_ = nullptr;
    bool queued_free_ = false;
    // This node or one under it was queued since its last flush: the flush looks only here.
    bool queued_below_ = false;
    void mark_queued_below();
    std::shared_ptr<Node*> cell_;
};

// The pointer the gamepad (and, when asked, the keyboard) moves over focusable nodes.
struct VirtualPointer {
    bool enabled = true;        // the d-pad moves it and "gamepad_a" presses
    bool keyboard_nav = false;  // the arrows and "enter" do the same
    NodeRef focus;
};

class SceneTree {
public:
    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node& root() { return *root_; }

    void set_paused(bool p) { paused_ = p; }
    bool paused() const { return paused_; }

    // One frame: update every node that may process (timers and tweens step here).
    void update(double dt);
    // Draws visible nodes in z order (ties keep tree order).
    void draw(Canvas& canvas, Color clear = kBlack);
    // The same, telling `before` which node draws next (the layout check names them).
    void draw_observed(Canvas& canvas, const std::function<void(const Node&)>& before, Color clear = kBlack);
    // Routes one event: the held state, hover, then the top-most open modal, then the
    // rest, top-most first, until a node consumes it; then the virtual pointer.
    void dispatch(InputEvent& ev);
    // Frees the nodes queued for deletion (the end of the frame).
    void flush_frees();
    // Recomputes which node is under the pointer (after the tree changed).
    void refresh_hover();

    std::vector<Node*> nodes_in_group(std::string_view group);
    Node* top_modal();
    bool is_animating();
    std::optional<double> next_deadline();

    InputState& input() { return input_; }
    VirtualPointer& pointer() { return pointer_; }
    NodeRef hovered() const { return hovered_; }
    // Moves the virtual pointer to a node (or in a direction); enter/exit follow.
    void focus(Node* n);
    bool move_focus(Vec2 dir);

private:
    struct Drawn {
        Node* node;
        Vec2 origin;
        Color modulate;
        std::optional<Rect> clip;
        int z;
    };
    // A node under the point, with its place in drawing order (z, then tree order).
    struct Under {
        Node* node;
        int z;
        size_t order;
    };
    // What one walk of the drawn nodes finds for the hover: the top-most modal and every
    // node that takes the pointer under `p`.
    struct HoverScan {
        Node* modal = nullptr;
        int modal_z = 0;
        size_t seen = 0;
        std::vector<Under> under;
    };
    // A drawn node and its z, without what drawing needs: what input is routed by.
    struct Placed {
        Node* node;
        int z;
    };
    void collect(Node* n, Vec2 origin, Color mod, std::optional<Rect> clip, int z, std::vector<Drawn>& out);
    void place(Node* n, int z, std::vector<Placed>& out);
    void scan_hover(Node* n, Vec2 origin, std::optional<Rect> clip, int z, Vec2 p, HoverScan& out);
    std::vector<Drawn> draw_list();
    Node* hit_test(Vec2 p, Node* within);
    void set_hovered(Node* n);
    static bool flush_in(Node* n);
    // Queued itself or under a queued node: asked of every node each frame, answered at
    // once while nothing of this tree is queued.
    bool going(const Node* n) const { return (frees_queued_ || n->tree_ != this || root_->queued_free_) && n->is_going(); }

    friend class Node;
    std::unique_ptr<Node> root_;
    InputState input_;
    VirtualPointer pointer_;
    NodeRef hovered_;
    bool paused_ = false;
    bool frees_queued_ = false;  // a node of the tree was queued for deletion since the last flush
    // The frame's snapshot and the input's routing lists, their room kept between calls
    // (a nested call takes empty ones of its own).
    std::vector<Node*> update_nodes_;
    std::vector<Placed> placed_;
    std::vector<Node*> route_;
    HoverScan hover_scan_;
};

bool is_ancestor_of(const Node* ancestor, const Node* n);

}  // namespace quelm
