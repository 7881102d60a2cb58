#pragma once

// A process that holds a secret (a server's password, typed or written in
// its address) keeps it out of core dumps: the system then writes no dump
// of it at all (Linux: not dumpable; elsewhere nothing is done).
namespace ProcessSecrets {

void keepOutOfDumps();
// Whether this process may be dumped.
bool dumpable();

}  // namespace ProcessSecrets
