#pragma once
// Constants and the references every part of the game reaches.
namespace quelm {

struct Services;

class Global {
public:
    explicit Global(Services& s) : s_(s) {}

private:
    Services& s_;
};

}  // namespace quelm
