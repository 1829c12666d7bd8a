#pragma once
// What core needs of the layers above it. Core declares these; the app installs the
// implementations into Services at start-up. Each may be absent (null) in small tests.
namespace quelm {

// The trait-rule routers: one entry per game event.
class IEvents {
public:
    virtual ~IEvents() = default;
};

// The root screen switcher.
class IScreens {
public:
    virtual ~IScreens() = default;
};

// The current level screen.
class ILevelScreen {
public:
    virtual ~ILevelScreen() = default;
};

// The in-game display layer (pop-ups, glows).
class IDisplay {
public:
    virtual ~IDisplay() = default;
};

// Invocation charges.
class IInvokes {
public:
    virtual ~IInvokes() = default;
};

}  // namespace quelm
