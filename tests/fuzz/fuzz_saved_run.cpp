// The saved run as the creation screen reads it and continues it: it is continued, or it
// is refused with its problem named (and set aside), never a crash.
#include "board/continent.h"
#include "board/world_catalog.h"
#include "core/sheet.h"
#include "fuzz_support.h"
#include "menus/save_run.h"

using namespace quelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Services& s = fuzz::services();
    fuzz::clear_user_dir();
    fuzz::put_file(SaveLoad::kFileName, data, size);
    SaveLoad file(s.console, fuzz::user_dir());
    LoadedRun loaded = file.load_for_continue();
    if (loaded.status != SaveStatus::Ok) {
        if (loaded.status != SaveStatus::None && loaded.problem.empty()) fuzz::fail("a refusal without its problem");
        return 0;
    }
    static Continent map(s.console, make_world_catalog(*s.tables));
    LiveRun run(s, map);
    if (file.continue_run(run, loaded.record)) {
        const PlayerSheet& sh = *s.sheet;
        if (sh.title_name.size() > kMaxNameBytes || sh.bag.size() > kMaxSheetBag) fuzz::fail("an unbounded sheet");
        for (const auto& [title, t] : sh.abilities)
            if (!(t.Level >= 0 && t.Level <= kMaxTraitLevel)) fuzz::fail("an unbounded trait level");
        // What a continued run shows first: its sheet written back.
        (void)LiveRun::sheet_fields(sh);
    }
    map.delete_tiles();
    return 0;
}
