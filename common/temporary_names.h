#pragma once
// The names of the temporary files a writer makes beside its target,
// ".<name>.<pid>@<host>.XXXXXX": hidden, and saying which process of which
// machine made them, so that one a killed writer left can be told from one
// still being written, by a user and by the next writer.

#include <filesystem>
#include <string>

namespace common {

// The mkstemp pattern of this process's temporary files for `target`, in the
// target's folder.
std::string temporaryPattern(const std::filesystem::path& target);

// Removes the temporary files of `target` that a process of this machine
// left when it died before it finished (killed, crashed): those named by
// temporaryPattern for a process that is gone, regular files of this user.
// Nothing else is touched: not another machine's (in a shared folder its
// process cannot be seen from here), not a live process's, not a name of
// another form. A process of another pid namespace on this machine is not
// seen either: call it only under a lock that every writer of `target`
// holds while it writes.
void removeOrphanedTemporaries(const std::filesystem::path& target);

}  // namespace common
