#pragma once
// File names that files hold as text. A file written on Windows names
// "Höhe.bdf" in its code page; read, the name is text in UTF-8. A copy from
// Windows that converts names gives the file that UTF-8 name, one that keeps
// the bytes gives it the code-page bytes: the name finds the file either way.

#include <filesystem>
#include <string>

namespace common {

// The file `name` (relative to `folder`, or absolute) stands for: the one of
// its UTF-8 name, else the one whose name holds its code-page bytes, else
// (neither is there) its UTF-8 name, which a message names.
std::filesystem::path namedFile(const std::filesystem::path& folder, const std::string& name);

}  // namespace common
