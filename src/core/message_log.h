#pragma once
// The message log and the hover description.
namespace quelm {

struct Services;

class ToolMessageCreator {
public:
    explicit ToolMessageCreator(Services& s) : s_(s) {}

private:
    Services& s_;
};

}  // namespace quelm
