#pragma once

namespace quorv::data {

// Without TZ in the environment the C library looks at /etc/localtime again on every local-time
// conversion (a system call each), and a year of meetings holds a great many dates. Naming the
// file in TZ makes it read once. The price: a change of the system's zone while the program runs
// is seen at the next start. Call first thing in main(), before any thread starts.
void readLocalTimeZoneOnce();

} // namespace quorv::data
