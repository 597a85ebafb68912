// libFuzzer entry for the view-state chunks of calc.settings: every decoder takes any bytes
// without reading past them.

#include <cstdint>

#include "system/view_state_chunks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TViewIdentity identity;
    SysViewStateIdentity(size, data, identity);
    std::int32_t selected = 0;
    SysRestoreChooserState(size, data, selected);
    TNumViewChunk num;
    SysDecodeNumViewState(size, data, num);
    TViewSnapshot snapshot;
    ViewSnapshotDecode(size, data, snapshot);
    return 0;
}
