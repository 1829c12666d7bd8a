#pragma once
// The character sheet of the run and its score record.
namespace quelm {

struct Services;

class StatePlayerSheet {
public:
    explicit StatePlayerSheet(Services& s) : s_(s) {}

private:
    Services& s_;
};

}  // namespace quelm
