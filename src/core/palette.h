#pragma once
// Markup colours that several screens and the log share, named for what they mark.
namespace quelm::palette {

inline constexpr const char* kQuiet = "[color=#707070]";  // causes ("<- ..."), secondary notes
inline constexpr const char* kText = "[color=#c0c0c0]";   // ordinary text in the log and panels

}  // namespace quelm::palette
