#pragma once
// Load-time checks of the data tables. Every problem names file, record key and field:
// "Table_Enemies.json: rat: deflect: needs at least 3 numbers".
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quelm {

class DataTables;
struct Services;

// Appends every problem of the loaded tables to `problems`.
void validate_tables(const DataTables& t, std::vector<std::string>& problems);

// `quelm --check-data [DIR]`: loads and checks DIR, prints every problem, returns 1 if
// there is one and 0 otherwise. `more` checks the tables later layers read.
using MoreDataChecks = std::function<void(const std::string& dir, std::vector<std::string>& problems)>;
int run_check_data(const std::string& dir, std::ostream& out, const MoreDataChecks& more = {});
// The quiet, headless services a data check reads DIR with (its user folder is never written).
std::unique_ptr<Services> check_services(const std::string& dir);

}  // namespace quelm
