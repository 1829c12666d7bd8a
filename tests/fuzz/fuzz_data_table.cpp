// A data table as the game loads it: the first byte picks the table, the rest is its file.
// The whole data set loads with every problem named, never a crash. The other tables are empty
// objects, so each input costs the parsing and checks of its own table only: the same loader and
// cross-table checks, which then find no neighbour to lean on. The replayed corpus and the suite's
// data tests cover tables beside full neighbours.
#include <filesystem>
#include <fstream>

#include "core/data_tables.h"
#include "fuzz_support.h"
#include "menus/poems.h"

namespace fs = std::filesystem;
using namespace quelm;

namespace {
const char* kTables[] = {"Table_Traits.json",  "Table_TraitsGeneric.json", "Table_Buffs.json",  "Table_Weapons.json",
                         "Table_Armor.json",   "Table_Enemies.json",       "Table_Allies.json", "Table_InfoButtons.json",
                         "Table_Races.json",   "Table_Classes.json",       "Table_Gods.json",   "Table_Invokes.json",
                         "Table_Tilesets.json", "Table_Feats.json",        "Table_Lore.json",   "Table_Verses.json",
                         "Table_Poems.json",   "Default_Settings.json"};
constexpr size_t kCount = sizeof kTables / sizeof kTables[0];

void write_file(const fs::path& file, const char* bytes, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes, static_cast<std::streamsize>(size));
}

// A data set of empty tables in the scratch folder, once.
std::string data_dir() {
    static const std::string dir = [] {
        const std::string d = fuzz::user_dir() + "-data";
        fs::create_directories(d);
        for (const char* table : kTables) write_file(fs::path(d) / table, "{}", 2);
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Services& s = fuzz::services();
    const std::string dir = data_dir();
    const std::string table = kTables[data[0] % kCount];
    const fs::path file = fs::path(dir) / table;
    write_file(file, reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> problems;
    if (table == "Table_Poems.json") PoemWords::load(file.string(), problems);
    else problems = s.tables->load(dir);
    for (const std::string& p : problems)
        if (p.empty()) fuzz::fail("a problem without its words");
    write_file(file, "{}", 2);
    return 0;
}
