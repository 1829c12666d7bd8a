/*
 * Passes screenshots to the installed function, or logs an error and returns false without one.
 */
#include "platform/headless/headless_backend.h"

namespace quelm {

bool HeadlessBackend::screenshot(SceneTree& tree, const std::string& path) {
    if (!shot_) {
        console_.error("screenshot: no off-screen renderer in this build");
        return false;
    }
    return shot_(tree, path);
}

}  // namespace quelm
