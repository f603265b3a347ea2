#pragma once
// Users and groups that a test run by the superuser plays in forked children
// (no account needs them): a file's owner, and another member of its group,
// as two users of a team sharing a folder.

#include <vector>

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

namespace testing_support {

constexpr uid_t owner = 47101;
constexpr gid_t ownersGroup = 47102;
constexpr uid_t member = 47103;  // of ownersGroup too
constexpr gid_t membersGroup = 47104;

// In a child: from here on the process is `user` of `group`, and of `more`.
inline bool become(uid_t user, gid_t group, const std::vector<gid_t>& more)
{
    return ::setgroups(more.size(), more.data()) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0;
}

// In a child: the owner, then the member, of the team `ownersGroup`.
inline bool becomeOwner() { return become(owner, ownersGroup, {ownersGroup}); }
inline bool becomeMember() { return become(member, membersGroup, {membersGroup, ownersGroup}); }

}  // namespace testing_support
