// The input and output report lengths of a HID interface from its report descriptor, as
// the link writes and reads them: the largest report of each kind plus its id byte.
#pragma once

#include <cstddef>
#include <cstdint>

struct THidReportLengths {
    std::size_t input = 0;   // 0: the descriptor has no input report
    std::size_t output = 0;
    bool numbered = false;  // reports carry ids (input reports then start with theirs)
};

// Walks the short items of the descriptor (long items are skipped); a truncated item ends
// the walk. A report longer than 16 KiB, which no bound device can have, gives no lengths
// (as an unreadable descriptor does). Report ids make every report one byte longer; without
// ids hidapi still puts a 0 in front of output reports, so the output length also counts one
// byte.
THidReportLengths HidReportLengths(const std::uint8_t* descriptor, std::size_t size);
