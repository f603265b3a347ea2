#include "common/written_file.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace common {

namespace {

// As many as the system follows in one path before it gives up.
constexpr std::size_t linksFollowed = 40;

// What the relative link `link` names: `next` read from the link's folder.
// Its folder is named as the system finds it, so that what is told names
// the file's own folder rather than the way through the link.
std::filesystem::path besideLink(const std::filesystem::path& link, const std::filesystem::path& next)
{
    const std::filesystem::path joined = link.parent_path() / next;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(joined.parent_path(), ec);
    return ec || folder.empty() ? joined : folder / joined.filename();
}

}  // namespace

std::filesystem::path writtenFileOf(const std::filesystem::path& name, std::string& error)
{
    std::filesystem::path file = name;
    // Each link by device and inode, which its names through other folders share.
    std::vector<std::pair<dev_t, ino_t>> followed;
    for (;;) {
        struct stat st {};
        // Not there (the file to make), not a link, or not to be looked at:
        // the write itself tells what stands in its way.
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return file;
        const std::pair<dev_t, ino_t> link{st.st_dev, st.st_ino};
        if (std::find(followed.begin(), followed.end(), link) != followed.end()) {
            error = "Cannot write \"" + name.string()
                    + "\": it is a symbolic link whose links run round in a loop and never reach a file.";
            return {};
        }
        if (followed.size() == linksFollowed) {
            error = "Cannot write \"" + name.string() + "\": it is a symbolic link whose chain has too many links, "
                    "more than the " + std::to_string(linksFollowed)
                    + " the system follows; let the link name its file more directly.";
            return {};
        }
        followed.push_back(link);
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(file, ec);
        if (ec)
            return file;
        file = next.is_absolute() ? next : besideLink(file, next);
    }
}

}  // namespace common
