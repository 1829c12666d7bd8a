#pragma once
// What this build of the game is.
#include <string>

namespace quelm {

struct BuildInfo {
    std::string export_type = "desktop";
    std::string os_type;
    std::string version = "Version 1.4 the Hollow Bell";
    int version_number = 3;
#ifdef QUELM_DEVELOPER_TOOLS
    bool developer_tools = true;  // the creation screen's hidden controls
#else
    bool developer_tools = false;
#endif
    bool test_mode = false;  // developer shortcuts in play (the void test, window cheats)
};

}  // namespace quelm
