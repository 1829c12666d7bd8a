#pragma once
// What the game told its views, as a test reads it: a recorder opens a reader on the
// outbox (so events are kept) and gathers every event; OutboxLines shows one kind of
// event as text lines ("Slash@2,1" for an animation on tile 2,1), read afresh on each use.
#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/outbox.h"

namespace quelm::test {

class OutboxRecorder {
public:
    explicit OutboxRecorder(Outbox& box) : box_(box), reader_(box) {}

    // Every event pushed since the recorder opened, oldest first.
    const std::vector<OutboxEvent>& events() const {
        for (OutboxEvent& e : box_.take()) seen_.push_back(std::move(e));
        return seen_;
    }
    size_t count(OutboxEvent::Kind kind, const std::string& name = "") const {
        size_t n = 0;
        for (const OutboxEvent& e : events()) n += e.kind == kind && (name.empty() || e.name == name);
        return n;
    }
    std::vector<std::string> names(OutboxEvent::Kind kind) const {
        std::vector<std::string> out;
        for (const OutboxEvent& e : events())
            if (e.kind == kind) out.push_back(e.name);
        return out;
    }
private:
    Outbox& box_;
    Outbox::Reader reader_;
    mutable std::vector<OutboxEvent> seen_;
};

// "name@column,row" of a picture in level pixels.
inline std::string picture_line(const OutboxEvent& e) {
    return e.name + "@" + std::to_string(int(e.at.x / 32)) + "," + std::to_string(int(e.at.y / 32));
}
// Colour and text of a floating text.
inline std::string floating_line(const OutboxEvent& e) { return e.color + e.name; }

class OutboxLines {
public:
    using Line = std::function<std::string(const OutboxEvent&)>;
    OutboxLines(const OutboxRecorder& rec, OutboxEvent::Kind kind, Line line)
        : source_([&rec]() -> const OutboxRecorder* { return &rec; }), kind_(kind), line_(std::move(line)) {}
    // A recorder a fixture makes once its game is up.
    OutboxLines(const std::unique_ptr<OutboxRecorder>& rec, OutboxEvent::Kind kind, Line line)
        : source_([&rec]() -> const OutboxRecorder* { return rec.get(); }), kind_(kind), line_(std::move(line)) {}

    const std::vector<std::string>& lines() const {
        const OutboxRecorder* rec = source_();
        if (!rec) return lines_;
        const std::vector<OutboxEvent>& ev = rec->events();
        for (; next_ < ev.size(); ++next_)
            if (ev[next_].kind == kind_) lines_.push_back(line_(ev[next_]));
        return lines_;
    }
    auto begin() const { return lines().begin(); }
    auto end() const { return lines().end(); }
    size_t size() const { return lines().size(); }
    bool empty() const { return lines().empty(); }
    const std::string& front() const { return lines().front(); }
    const std::string& back() const { return lines().back(); }
    const std::string& at(size_t i) const { return lines().at(i); }
    const std::string& operator[](size_t i) const { return lines()[i]; }
    // Forgets the lines so far; later events make new ones.
    void clear() const {
        lines();
        lines_.clear();
    }
    friend bool operator==(const OutboxLines& a, const std::vector<std::string>& b) { return a.lines() == b; }
    friend void PrintTo(const OutboxLines& l, std::ostream* os) {
        *os << "{";
        for (const std::string& s : l.lines()) *os << " \"" << s << "\"";
        *os << " }";
    }

private:
    std::function<const OutboxRecorder*()> source_;
    OutboxEvent::Kind kind_;
    Line line_;
    mutable size_t next_ = 0;
    mutable std::vector<std::string> lines_;
};

}  // namespace quelm::test
