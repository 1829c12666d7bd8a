#pragma once
// The effect primitives the action records call.
namespace quelm {

struct Services;

class ToolMagicMaker {
public:
    explicit ToolMagicMaker(Services& s) : s_(s) {}

private:
    Services& s_;
};

}  // namespace quelm
