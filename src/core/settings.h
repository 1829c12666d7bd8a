#pragma once
// The settings profile: filled from the defaults, applied, saved on every change.
namespace quelm {

struct Services;

class ToolSettings {
public:
    explicit ToolSettings(Services& s) : s_(s) {}

private:
    Services& s_;
};

}  // namespace quelm
