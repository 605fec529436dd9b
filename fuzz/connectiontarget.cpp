// The database location given with --database or typed in the window: text to a target, and the
// target back to the texts the program shows and compares.
#include "platform/data/connectiontarget.h"

#include <QString>

#include <cstddef>
#include <cstdint>

using quorv::data::ConnectionTarget;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<ConnectionTarget> target = ConnectionTarget::parse(text, &error);
    if (target) {
        (void)target->displayName();
        ConnectionTarget::parse(target->toString(), &error);
    }
    return 0;
}
