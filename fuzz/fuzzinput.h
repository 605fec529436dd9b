#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

namespace quorv::fuzz {

// The readers under test open files by path, as the program does: the input is written to a file
// in a folder of this process's own (under TMPDIR), replaced by each input. Stops the process when
// the file cannot be written, since nothing would be tested.
QString inputFile(const uint8_t *data, size_t size, const QString &name);

} // namespace quorv::fuzz
