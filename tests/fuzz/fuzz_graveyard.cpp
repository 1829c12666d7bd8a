// The graveyard as the game reads it and adds to it: a graveyard of at most its entries,
// or none (the file set aside), never a crash.
#include "core/sheet.h"
#include "fuzz_support.h"
#include "menus/graveyard.h"
#include "menus/save_run.h"

using namespace quelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Services& s = fuzz::services();
    fuzz::clear_user_dir();
    fuzz::put_file(Graveyard::kFileName, data, size);
    Graveyard gy(s.console, fuzz::user_dir());
    std::optional<Json> g = gy.loadData();
    if (!g) return 0;
    if (!g->is_object() || Graveyard::keys(*g).size() > Graveyard::kMaxEntries) fuzz::fail("an unbounded graveyard");
    const Json entry = Graveyard::make_entry(LiveRun::sheet_fields(*s.sheet), 3);
    GraveAdd added = gy.add_entry(entry);
    if (added.result == GraveAddResult::Failed) fuzz::fail("a sound graveyard took no entry");
    std::optional<Json> again = gy.loadData();
    if (!again || Graveyard::keys(*again).size() > Graveyard::kMaxEntries) fuzz::fail("the graveyard grew past its bound");
    return 0;
}
