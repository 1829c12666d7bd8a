#pragma once
// One square of the world map: its place kind and pools (what the level generator reads
// on entering it) and its saved form in the run's "world_tiles" list.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/records.h"
#include "platform/json_util.h"

namespace quelm {

struct TileWorldData {
    std::string type = "none";  // place kind, a tileset key
    int64_t tier = 1;           // 1..11
    int64_t floors = 3;
    bool danger = false;        // a forbidden place
    std::string sprite;         // map icon, recomputed at every creation
};

struct TileWorld {
    int id = 0;
    int x = 1, y = 1;      // column and row, from 1
    int px = 0, py = 0;    // position on the map element
    TileWorldData data;
    std::vector<Item> items;
    std::vector<UnitType> enemies;
    std::optional<UnitType> boss;
    std::string Name;
    bool is_tower = false;
    bool explored = false;

    bool is_water() const { return data.type == "ocean" || data.type == "void"; }
    // The saved record (every enemy and item as its full JSON record).
    Json to_json() const;
};

// Each map tile's saved text, kept while the tile is provably as it was: its own fields
// and, per record it holds, the title and the very JSON it shares (the copy kept here
// shares it too, so a write to it goes to a JSON of its own and no longer matches).
// A tile written anew takes its records' texts from the same kind of memory: many tiles
// hold the same table records.
class TileTextCache {
public:
    struct Text {
        std::string body;     // as the saved run's writing lays it out inside "world_tiles"
        bool finite = true;   // no number JSON text cannot hold
    };
    const Text& text(const TileWorld& t);
    size_t rebuilt() const { return rebuilt_; }  // how many texts were written anew

private:
    struct Entry {
        TileWorld kept;  // the tile as its text was written
        Text text;
        std::string records;        // its items, enemies and boss as they sit inside `text`
        bool records_finite = true;
    };
    // A record's own text (dumped alone) by the JSON it shares, its title and, for an
    // enemy kind, its hidden mark (-1 for an item).
    struct RecordKey {
        const Json* json;
        std::string title;
        int hidden;
        bool operator==(const RecordKey&) const = default;
    };
    struct RecordKeyHash {
        size_t operator()(const RecordKey& k) const;
    };
    struct RecordText {
        SharedJson kept;  // holds the JSON, so no other record is ever given its address
        Text text;
    };
    static bool same(const TileWorld& kept, const TileWorld& t);
    // The same place holding the same records (what the records' part of the text reads).
    static bool same_held(const TileWorld& kept, const TileWorld& t);
    template <class Rec>
    const Text& record_text(const Rec& r);
    // The tile's text; its records' part written anew only when `records_too`.
    void write(const TileWorld& t, Entry& e, bool records_too);
    std::vector<Entry> entries_;
    size_t next_ = 0;  // where the next tile is looked for first: tiles come in map order
    std::unordered_map<RecordKey, RecordText, RecordKeyHash> records_;
    size_t rebuilt_ = 0;
};

// The records the map draws from: the enemy table, the armour and weapon tables and the
// tilesets, each in file order. Filled from the data tables at start (or by a test).
struct WorldCatalog {
    std::vector<UnitType> enemies;
    std::vector<Item> armors, weapons;
    std::vector<Tileset> tilesets;

    const Tileset* tileset(const std::string& key) const;
    const UnitType* enemy(const std::string& title) const;
    const Item* item(const std::string& title) const;  // weapons, then armour
    // Copies (map_hidden false) of non-summoned kinds whose boss flag is `boss` and whose
    // tier or special tier is `tier`.
    std::vector<UnitType> enemies_of_tier(int64_t tier, bool boss) const;
    // Copies of non-summoned kinds of tier 1..`tier`, bosses included.
    std::vector<UnitType> enemies_for_dust(int64_t tier) const;
    // The armour of that rarity in table order, then the weapons.
    std::vector<Item> item_pool(int rarity) const;
};

// A resource path that may be handed to the canvas: relative, inside the resource folder.
bool safe_resource_path(const std::string& path);

// The JSON of a record as it goes into a save: its `raw` with the fields the map changes.
Json enemy_record_json(const UnitType& u);
Json item_record_json(const Item& it);

}  // namespace quelm
