// The root screen switcher's order of clearing, and the menu pop-up queue.
#include <gtest/gtest.h>

#include "core/menu_popup_queue.h"
#include "core/root.h"
#include "test_engine_support.h"
#include "core/ui_state.h"

namespace quelm::testing {
namespace {

// Test double for the screen factory that turns its calls into strings, so a test can compare the
// whole order at once. reset_buttons looks at the shared services at the moment it is called,
// because once new_screen has returned the state no longer tells what was cleared first.
struct RecordingFactory : IScreenFactory {
    Services& s;
    std::vector<std::string> calls;
    explicit RecordingFactory(Services& sv) : s(sv) {}
    void start_transition(const std::string& l) override { calls.push_back("transition " + l); }
    void reset_buttons() override {
        // By the time the grid is reset the engine and the hover are already clear.
        bool clear = s.engine->queue.empty() && s.engine->queue_effects.empty() && s.ui->hover.type == "none";
        calls.push_back(clear ? "reset_buttons after clearing" : "reset_buttons too early");
    }
    void free_current() override { calls.push_back("free"); }
    void build(const std::string& l) override { calls.push_back("build " + l); }
    void quit() override { calls.push_back("quit"); }
};

// The creation screen: its pop-up registers itself while it fills, as the real one does.
struct Host : IMenuPopupHost {
    std::vector<std::string> shown;
    MenuPopupQueue* q = nullptr;
    uint64_t next_id = 1;
    // The opening is reported from inside spawn_popup, while the queue is still in its own
    // process_check. Ids count up from 1, so the first pop-up is closed with popup_closed(1) and
    // the second with popup_closed(2). With q left null the pop-up is recorded in shown, but the
    // queue is not told that it opened.
    void spawn_popup(const Json& data, const std::string& type) override {
        shown.push_back(type + " " + data.value("name", std::string()));
        if (q) q->popup_opened(next_id++);
    }
};

TEST(Root, NewScreenClearsInOrderThenBuilds) {
    EngineWorld w;
    RecordingFactory f(w.s);
    Root root(w.s, f);
    QueueEntry e;
    e.kind = "none";
    w.s.engine->queue.push_back(e);
    Action a;
    a.name = "add_message";
    w.s.engine->add_effect(a);
    // No unit has been added to the level; the ref just makes the list non-empty, so that the
    // check for an empty list means something.
    w.s.scheduler->active_units.push_back(UnitRef{1, 0, 1});
    w.s.ui->hover.set(Json::object(), "order");
    Host host;
    w.s.ui->start_menu = &host;

    root.new_screen("game");
    // The second switch shows the labels moving along: game becomes the last scene and score the
    // current one.
    root.new_screen("score");
    EXPECT_EQ(root.last_scene_label, "game");
    EXPECT_EQ(root.current_screen_label, "score");
    EXPECT_TRUE(w.s.scheduler->active_units.empty());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(w.s.ui->hover.info));
    EXPECT_EQ(w.s.game, nullptr) << "the level screen is being freed";
    EXPECT_EQ(w.s.ui->start_menu, nullptr);
    std::vector<std::string> want{"reset_buttons after clearing", "free", "build game",
                                  "reset_buttons after clearing", "free", "build score"};
    EXPECT_EQ(f.calls, want);
}

TEST(Root, UnknownLabelsAreRefusedAndQuitEnds) {
    EngineWorld w;
    RecordingFactory f(w.s);
    Root root(w.s, f);
    // The count is taken before the refusals, so warnings from setting up the world do not matter.
    int warns = w.s.console.warn_count();
    root.new_screen("../etc");
    root.transition("nowhere");
    EXPECT_EQ(w.s.console.warn_count(), warns + 2);
    EXPECT_TRUE(f.calls.empty());
    // A refused label leaves the screen state as it was; first is the label the root starts with.
    EXPECT_EQ(root.current_screen_label, "first");
    root.transition("credits");
    root.new_screen("quit");
    EXPECT_EQ(f.calls.front(), "transition credits");
    EXPECT_EQ(f.calls.back(), "quit");
}

TEST(Root, OverlayNotificationsFlip) {
    EngineWorld w;
    RecordingFactory f(w.s);
    Root root(w.s, f);
    root.pause_for_overlay();
    EXPECT_TRUE(root.paused);
    root.pause_for_overlay();
    EXPECT_FALSE(root.paused);
}

TEST(PopupQueue, UnlocksShowOneAtATimeInOrder) {
    EngineWorld w;
    // EngineWorld installs a level screen, and the queue holds its pop-ups back while there is
    // one.
    w.s.game = nullptr;
    Host host;
    w.s.ui->start_menu = &host;
    auto& q = *w.s.menu_popups;
    host.q = &q;
    for (const char* n : {"Stran", "Amir", "Ashem"}) q.queue.push_back({"unlock", Json{{"name", n}}});
    q.process_check();
    EXPECT_EQ(host.shown, std::vector<std::string>{"unlock Stran"});
    for (int i = 0; i < 3; ++i) q.process_check();  // stays while the pop-up is open
    EXPECT_EQ(host.shown.size(), 1u);
    EXPECT_TRUE(q.paused);
    q.popup_closed(1);
    // A close takes two checks to show the next entry: this one lifts the pause, the following one
    // spawns Amir.
    q.process_check();  // this frame notices the close
    EXPECT_FALSE(q.paused);
    q.process_check();
    EXPECT_EQ(host.shown.size(), 2u);
    q.popup_closed(2);
    q.process_check();
    q.process_check();
    EXPECT_EQ(host.shown, (std::vector<std::string>{"unlock Stran", "unlock Amir", "unlock Ashem"}));
}

TEST(PopupQueue, WaitsWhileALevelRunsOrNoCreationScreen) {
    EngineWorld w;  // a level screen exists
    Host host;
    w.s.ui->start_menu = &host;
    auto& q = *w.s.menu_popups;
    q.queue.push_back({"unlock", Json{{"name", "Ashem"}}});
    q.process_check();
    EXPECT_TRUE(host.shown.empty());
    w.s.game = nullptr;
    w.s.ui->start_menu = nullptr;
    q.process_check();
    // The entry stays queued when there is no host to show it, so it can still appear once the
    // creation screen is back.
    EXPECT_EQ(q.queue.size(), 1u);
    w.s.ui->start_menu = &host;
    q.process_check();
    EXPECT_EQ(host.shown.size(), 1u);
}

}  // namespace
}  // namespace quelm::testing
