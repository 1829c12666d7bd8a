/*
 * Gives the fuzz targets their scratch folder, their input file and one shared set of services.
 * The folder is made on the first call of user_dir(), and both the file helpers and the services
 * build on it. The services live as long as the process, so state that one input changes in them
 * is still there for the next.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/data_tables.h"
#include "core/settings.h"

namespace fs = std::filesystem;

namespace quelm::fuzz {

std::string user_dir() {
    // Kept for the whole process: the clean-up at exit runs after static strings are gone.
    static const std::string* const dir = [] {
        // An unset and an empty variable count the same: both fall through to /dev/shm, then to
        // the system's temporary folder.
        const char* given = std::getenv("QUELM_FUZZ_SCRATCH");
        const fs::path base = given && *given ? fs::path(given)
                              : fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                             : fs::temp_directory_path();
        // The process id keeps targets that run at the same time out of each other's files.
        auto* d = new std::string((base / ("quelm-fuzz-" + std::to_string(::getpid()))).string());
        fs::create_directories(*d);
        // Removes the sibling "-data" folder too, which the data table target fills. abort() skips
        // exit handlers, so after fail() both folders stay on disk.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(*dir, ec);
            fs::remove_all(*dir + "-data", ec);
        });
        return d;
    }();
    return *dir;
}

void clear_user_dir() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(user_dir(), ec)) fs::remove_all(e.path(), ec);
}

// Truncates an existing file, so nothing of a longer earlier input remains; a size of 0 leaves an
// empty file.
void put_file(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream out(fs::path(user_dir()) / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

Services& services() {
    static std::unique_ptr<Services> s = [] {
        ServicesConfig cfg;
        cfg.data_dir = std::string(QUELM_SOURCE_DIR) + "/data";
        cfg.res_dir = cfg.data_dir;
        cfg.user_dir = user_dir();
        cfg.seed = 7;
        cfg.headless = true;
        auto out = std::make_unique<Services>(cfg);
        out->console.set_echo(false);
        // load() returns the list of problems, so an empty list means success.
        if (!out->tables->load(cfg.data_dir).empty()) fail("the shipped data does not load");
        return out;
    }();
    return *s;
}

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace quelm::fuzz
