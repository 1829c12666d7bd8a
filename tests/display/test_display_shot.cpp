// The HUD, the message area and a pop-up drawn off-screen: a picture with something in it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <set>

#include "core/message_log.h"
#include "core/sheet.h"
#include "display/hud.h"
#include "display_fixture.h"
#include "platform/sdl/sdl_platform.h"

namespace quelm {
namespace {

class DisplayShot : public DisplayTest {};

TEST_F(DisplayShot, HudLogAndPopupDrawSomething) {
    auto sdl = SdlContext::create(false, services().console);
    // This check has to come before sdl is dereferenced below; a machine without SDL skips the
    // test instead of failing it.
    if (!sdl) GTEST_SKIP() << "no SDL here";
    auto shoot = make_offscreen_screenshotter(*sdl, QUELM_SOURCE_DIR, services().console);
    SceneTree tree;
    InGameDisplay shared(services());
    services().sheet->title_name = "Io";
    services().sheet->God = Json{{"name", "Ashem"}, {"sprite", "Pev_Sprite/Gods/Ashem.png"}};
    auto& hud = tree.root().add<Hud>(shared);
    hud.initiate();
    for (const char* line : {"A game turn passes...", "[color=#ff5050]The ghoul bites you for 4", "You feel stronger"})
        services().messages->add_message("[color=#c0c0c0]", line);
    Item axe;
    axe.name = "[color=#ffff50]Axe of Dawn[/color]";
    axe.rumor = "It hums softly";
    shared.spawn_display_item(axe);
    tree.update(1.0 / 60);
    // The process id in the name keeps test runs going on at the same time from overwriting each
    // other's picture.
    const std::string path = (std::filesystem::temp_directory_path() / ("quelm_display_shot_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(shoot(tree, path));
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr);
    // Converting to four bytes per pixel lets the loop read each pixel as one uint32_t, whatever
    // format the file was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    ASSERT_NE(rgba, nullptr);
    std::set<uint32_t> colours;
    auto* px = static_cast<uint32_t*>(rgba->pixels);
    // Every seventh pixel is enough, and the loop stops early at 64 colours because the check only
    // needs more than 8. A picture of one flat colour would give 1.
    for (int i = 0; i < rgba->w * rgba->h && colours.size() < 64; i += 7) colours.insert(px[i]);
    SDL_FreeSurface(rgba);
    EXPECT_GT(colours.size(), 8u) << "the picture is blank";
    // Locals are destroyed in reverse order, so shared goes before tree. Taking the Hud out here
    // keeps it from outliving the InGameDisplay it was built with.
    tree.root().remove_child(&hud);
}

}  // namespace
}  // namespace quelm
