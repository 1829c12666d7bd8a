#pragma once
// The data tables, loaded once at start-up and read-only afterwards.
#include <string>
#include <vector>

namespace quelm {

struct Services;

class DataTables {
public:
    explicit DataTables(Services& s) : s_(s) {}
    // Loads and validates every table of `data_dir`; returns every problem found
    // ("FILE: KEY: FIELD: what is wrong"), empty when the data is sound.
    std::vector<std::string> load(const std::string& data_dir);

private:
    Services& s_;
};

}  // namespace quelm
