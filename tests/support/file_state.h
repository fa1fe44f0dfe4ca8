// What tests of file writing look at and arrange: a file's bytes, mode and
// owner, the names left in a directory, and a child that has given up root.
#pragma once

#include <sys/types.h>

#include <set>
#include <string>

namespace orvo::testing {

// The ordinary user the writing tests act as when run by root.
constexpr uid_t kOrdinaryUser = 65534;

std::string ReadBytes(const std::string& path);
// Writes text to path, owned by the ordinary user, with the given mode.
void WriteOwned(const std::string& path, const std::string& text, mode_t mode);
mode_t ModeOf(const std::string& path);
std::set<std::string> Names(const std::string& dir);
// In a forked child run by root: drops every group and becomes the ordinary
// user. False when that failed; true at once for anyone else.
bool BecomeOrdinaryUser();
// The size of the regular file the process writes into dir, -1 while it has
// none open there.
long long OpenOutputSize(pid_t pid, const std::string& dir);
// Sends SIGTERM to the child once it has begun writing into dir (or after 20
// seconds) and reaps it; its wait status.
int TerminateOnceWriting(pid_t pid, const std::string& dir);

}  // namespace orvo::testing
