#include "bench/bid64_runtime.h"

#include "decimal/dec_text.h"

namespace bid64bench {
namespace {

volatile int g_angleOffset = 0;
// The words the Home screen builds for standard mode with '.' as the point.
volatile uint32_t g_chars = DecFormatChars(u'.', 0, u'E', u' ');
volatile uint32_t g_layout = 0x000C1010u;
volatile uint32_t g_flags = k_decFmtStandard | k_decFmtNoLeadingZero;
volatile char g_point = '.';
volatile char g_grouping = 0;

}  // namespace

int AngleMode(int requested) { return requested + g_angleOffset; }

void HomeFormatOptions(uint32_t& chars, uint32_t& layout, uint32_t& flags) {
    chars = g_chars;
    layout = g_layout;
    flags = g_flags;
}

void ParseOptions(char& point, char& grouping) {
    point = g_point;
    grouping = g_grouping;
}

}  // namespace bid64bench
