#pragma once
// The file that a write of a name replaces. A name that is a symbolic link is
// written through the link, which stays (the run folders that link one shared
// file all see what is written): the file its chain of links ends at is
// replaced, and made where the last link names a file that is not there yet.

#include <filesystem>
#include <string>

namespace common {

// `name` itself, or the name its chain of symbolic links ends at, which need
// not exist. Empty, with `error` set, when the links run round in a loop, or
// through more links than the system follows.
std::filesystem::path writtenFileOf(const std::filesystem::path& name, std::string& error);

}  // namespace common
