#pragma once

#include <string>

namespace morvane::testkit {

// The tests' own network: the test process moves into a network namespace and a mount namespace of
// its own, where the loopback interface is up beside one that leads nowhere (192.0.2.1), and
// /etc/resolv.conf names a name server on 127.0.0.1. A listener of the test's on 127.0.0.1 then hears every name the
// web engine looks up and every packet it sends, to whatever address, and nothing the test does reaches the machine's
// own network. Call from main() while the process has one thread only. Nothing of the machine's own
// changes: the mounts stay the namespace's.
void enterTestNetwork();

// Why the tests have no network of their own ("" when they have): the system made no namespace
// for them, as where an ordinary user may make no user namespace. An ordinary user's tests run as
// the root of a user namespace of their own, as with `unshare -rn`.
const std::string& testNetworkMissing();

} // namespace morvane::testkit
