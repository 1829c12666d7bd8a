/*
 * Finds the user folder and reads, writes, compares and sets aside the files in it. A save goes
 * through atomic_write, which fills a temp file named after the process and renames it over the
 * target; sweep_stale_temp_files later takes that name apart to find temp files whose process is
 * gone. A load goes through read_user_json, which reads and parses the text and hands a bad file
 * to set_file_aside. Failures come back as false, nullopt or a status rather than as exceptions,
 * and the writing and set-aside functions also report them on the Console.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quelm {

std::string resolve_user_dir(const std::string& from_args) {
    if (!from_args.empty()) return from_args;
    // A variable that is set but empty counts as unset, so the search goes on to the next one.
    if (const char* d = std::getenv("QUELM_USER_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return join_path(x, "quelm");
    if (const char* h = std::getenv("HOME"); h && *h) return join_path(join_path(h, ".local/share"), "quelm");
    // With no usable variable the folder is relative to the current working directory.
    return "quelm-data";
}

bool ensure_dir(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories also returns false when the folder already exists, so the answer comes
    // from looking at the result.
    return fs::is_directory(dir, ec);
}

ScratchDir::ScratchDir(const std::string& prefix) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return;
    std::string tmpl = (base / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so tmpl holds the real name afterwards.
    // path_ is set only on success, which keeps the destructor from removing a folder this object
    // did not make.
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
}

ScratchDir::~ScratchDir() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string join_path(const std::string& a, const std::string& b) {
    // An empty folder adds no slash, since "/name" would point at the root instead of the current
    // folder.
    if (a.empty()) return b;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> read_text_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    struct stat st {};
    // One read into a buffer of the file's size; a file that grows meanwhile is still read whole.
    const size_t expected = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0;
    size_t done = 0;
    // The spare byte leaves room for the read that finds the end: a 100-byte file gets 101 bytes,
    // the first read can fill 100 and the next returns 0 without the buffer doubling. Files that
    // report no size start at 4096.
    out.resize(expected > 0 ? expected + 1 : 4096);
    for (;;) {
        // A read into zero bytes of room returns 0 and would pass for the end of the file, so a
        // full buffer grows first.
        if (done == out.size()) out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A read that fails part-way (a folder, a device) keeps what came before it.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(done);
    return out;
}

bool file_holds(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // A regular file of another size is answered without reading it; anything else is settled by
    // its content.
    bool same = !(::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) != text.size());
    char piece[1 << 16];
    size_t done = 0;
    while (same) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) same = false;
        if (n <= 0) break;
        const auto got = static_cast<size_t>(n);
        // The loop goes on only while all bytes so far matched, so done is at most text.size() and
        // the subtraction cannot wrap.
        same = got <= text.size() - done && std::memcmp(piece, text.data() + done, got) == 0;
        done += got;
    }
    ::close(fd);
    // The length test catches a file that ended before the text did.
    return same && done == text.size();
}

bool atomic_write(const std::string& path, const std::string& text, Console& con) {
    const fs::path target(path);
    if (target.has_parent_path()) ensure_dir(target.parent_path().string());
    // The temp file sits beside the target because rename cannot cross file systems.
    const std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    // A temp file left by an earlier crash goes first; the new one is created fresh and
    // never through a link, so the write lands in this folder and nowhere else.
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        con.error("Could not write " + path + " (cannot create a temporary file)");
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) { ok = false; break; }
        done += static_cast<size_t>(n);
    }
    // The data is flushed before the rename; otherwise a crash could leave the final name on a
    // file whose content never reached the disk.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        std::remove(tmp.c_str());
        con.error("Could not write " + path);
        return false;
    }
    // Make the rename itself durable.
    if (target.has_parent_path()) {
        int dfd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) { ::fsync(dfd); ::close(dfd); }
    }
    return true;
}

std::optional<std::string> set_file_aside(const std::string& path, const std::string& tag, Console& con) {
    for (int n = 1; n < 10000; ++n) {
        std::string dest = path + "." + tag + "-" + std::to_string(n);
        // link() refuses an existing name, so an earlier set-aside file is never replaced.
        if (::link(path.c_str(), dest.c_str()) == 0) {
            // For a moment both names lead to the same file. If the old name cannot be removed,
            // the new one is dropped again and the file stays where it was.
            if (::unlink(path.c_str()) != 0) {
                con.error("Could not set " + path + " aside: " + std::strerror(errno));
                ::unlink(dest.c_str());
                return std::nullopt;
            }
            return dest;
        }
        if (errno == EEXIST) continue;
        // No hard links here (some file systems): rename to a name seen free.
        std::error_code ec;
        // symlink_status looks at the name itself, so a dangling link also counts as taken.
        if (fs::exists(fs::symlink_status(dest, ec))) continue;
        fs::rename(path, dest, ec);
        if (ec) {
            con.error("Could not set " + path + " aside: " + ec.message());
            return std::nullopt;
        }
        return dest;
    }
    con.error("Could not set " + path + " aside: no free name");
    return std::nullopt;
}

std::optional<std::string> copy_file_aside(const std::string& path, const std::string& tag, Console& con) {
    // The text is read before any name is claimed, so an unreadable source leaves no empty copy
    // behind.
    auto text = read_text_file(path);
    if (!text) {
        con.error("Could not copy " + path + " aside: it cannot be read");
        return std::nullopt;
    }
    for (int n = 1; n < 10000; ++n) {
        const std::string dest = path + "." + tag + "-" + std::to_string(n);
        // O_EXCL claims a free name; an earlier copy is never replaced.
        int fd = ::open(dest.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            con.error("Could not copy " + path + " aside: " + std::strerror(errno));
            return std::nullopt;
        }
        size_t done = 0;
        bool ok = true;
        while (done < text->size()) {
            ssize_t w = ::write(fd, text->data() + done, text->size() - done);
            if (w <= 0) { ok = false; break; }
            done += static_cast<size_t>(w);
        }
        // The copy counts only once flushed and closed without error; a partial one is removed
        // below.
        if (ok && ::fsync(fd) != 0) ok = false;
        if (::close(fd) != 0) ok = false;
        if (!ok) {
            ::unlink(dest.c_str());
            con.error("Could not copy " + path + " aside");
            return std::nullopt;
        }
        return dest;
    }
    con.error("Could not copy " + path + " aside: no free name");
    return std::nullopt;
}

int sweep_stale_temp_files(const std::string& dir, Console& con) {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const size_t mark = name.rfind(".tmp-");
        // The mark is five characters long: in "save.json.tmp-4711" it starts at 9 and the digits
        // at 14. Names with nothing before or after it are left alone.
        if (mark == std::string::npos || mark == 0 || mark + 5 >= name.size()) continue;
        const std::string digits = name.substr(mark + 5);
        // Nine digits at most keep the number within the range of stol and a 32-bit pid_t.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // A game still running under that number may be writing it right now.
        if (pid != ::getpid() && pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM)) continue;
        std::error_code status_ec;
        // The status is that of the entry itself, so a symbolic link is skipped even when it leads
        // to a regular file.
        if (!fs::is_regular_file(fs::symlink_status(it->path(), status_ec))) continue;
        if (::unlink(it->path().c_str()) == 0) {
            con.warn("Removed " + it->path().string() + ", left by a write that never finished");
            ++removed;
        }
    }
    return removed;
}

UserJson read_user_json(const std::string& path, Console& con) {
    UserJson out;
    // A folder or other non-regular file at this path also reads as Absent and is not moved.
    if (!file_exists(path)) return out;
    std::error_code size_ec;
    const auto bytes = fs::file_size(path, size_ec);
    std::optional<std::string> text;
    JsonParse p;
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (!size_ec && bytes > kMaxUserFileBytes) {
        p.error = path + ": " + std::to_string(bytes) + " bytes, more than a file of the game ever holds";
    } else {
        text = read_text_file(path);
        if (text) p = parse_json(*text, path);
        else p.error = path + ": unreadable";
    }
    if (text && p.value) {
        out.status = ReadStatus::Ok;
        out.value = std::move(*p.value);
        return out;
    }
    out.status = ReadStatus::Corrupt;
    con.warn(p.error);
    // If the move fails, the status is still Corrupt but set_aside stays empty and the file
    // remains at its path.
    if (auto dest = set_file_aside(path, "corrupt", con)) {
        out.set_aside = *dest;
        con.warn(path + " is corrupt; kept as " + *dest + ", using defaults");
    }
    return out;
}

bool is_safe_relative_path(const std::string& relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string::npos) return false;
    if (relative.find('\0') != std::string::npos) return false;
    // Whole parts are compared, so "a/../b" is refused while "a..b/c" passes.
    for (const auto& part : fs::path(relative)) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace quelm
