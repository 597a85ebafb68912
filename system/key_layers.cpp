// The key-layer state machine and the annunciator bits.

#include "system/key_layers.h"

#include "platform/hal_keys.h"

namespace {

// Turns physical key codes into layered ones from a small state and the keys held down. Shift and
// alpha presses only change the state; another physical key takes its layer from it and then uses
// up whatever is not locked. The annunciator bits are worked out from the same state on request.
TKeyLayerState s_state;

// View keys, delete, ON and ENTER: they have a shifted layer but no alpha one.
bool HasNoAlphaLayer(int code) {
    switch (code) {
        case 6:
        case 7:
        case 8:
        case 11:
        case 12:
        case 13:
        case k_keyDelete:
        case k_keyOn:
        case k_keyEnter:
            return true;
        default:
            return false;
    }
}

bool IsArrow(int code) {
    return code == k_keyUp || code == k_keyRight || code == k_keyLeft || code == k_keyDown;
}

// Alpha pressed: one-shot alpha, lock, unlock, and with shift pending the
// lower-case variants.
void PressAlpha(TKeyLayerState& s) {
    // With shift pending, alpha flips the case of a lock, or turns one-shot alpha into a
    // lower-case lock.
    if (s.m_shiftPending) {
        s.m_shiftPending = false;
        if (s.m_alphaLocked) {
            s.m_lowerCase = !s.m_lowerCase;
        } else if (s.m_alphaOn) {
            s.m_alphaLocked = true;
            s.m_lowerCase = true;
        } else {
            // The next key takes the shifted-alpha layer: one lower-case letter.
            s.m_alphaOn = true;
            s.m_shiftPending = true;
        }
        return;
    }
    // Lower case left from an earlier lock must not carry over into a fresh alpha.
    if (!s.m_alphaOn) s.m_lowerCase = false;
    if (s.m_alphaOn) {
        // Without shift, repeated presses go from off to one-shot, to locked, to off.
        if (s.m_alphaLocked) {
            s.m_alphaLocked = false;
            s.m_alphaOn = false;
        } else {
            s.m_alphaLocked = true;
        }
    } else {
        s.m_alphaOn = true;
    }
}

int LayeredCode(const TKeyLayerState& s, int code, TKeysHeld held) {
    if (code > k_keyLastPhysical) return code;
    const bool shift = held.m_shift || s.m_shiftPending;
    if (HasNoAlphaLayer(code)) return shift ? code + k_keyShiftLayer : code;
    // Without the lock both layers add up: key 21 with shift and alpha gives 21 + 51 + 102 = 174.
    if (!s.m_alphaLocked) {
        if (shift) code += k_keyShiftLayer;
        if (held.m_alpha || s.m_alphaOn) code += k_keyAlphaLayer;
        return code;
    }
    // Arrows keep moving the cursor while alpha is locked.
    if (IsArrow(code)) return shift ? code + k_keyShiftLayer : code;
    code += k_keyAlphaLayer;
    // Shift inverts the locked case: in lower case key 21 gives 174, with shift 123.
    if (s.m_lowerCase != shift) code += k_keyShiftLayer;
    return code;
}

}  // namespace

TKeyLayerResult SysApplyKeyLayers(TKeyLayerState& state, int code, TKeysHeld held) {
    if (code == k_keyAlpha) {
        PressAlpha(state);
        return {true, true, code};
    }
    if (code == k_keyShift) {
        // A second press cancels the first.
        state.m_shiftPending = !state.m_shiftPending;
        return {true, true, code};
    }
    if (code == k_keyShowTerminal) return {false, false, code};
    const bool wasShown = state.m_shiftPending || state.m_alphaOn;
    // Must come before the state is cleared, or the key would lose its layer.
    const int layered = LayeredCode(state, code, held);
    state.m_shiftPending = false;
    // One-shot alpha ends with this key; a lock stays on.
    state.m_alphaOn = state.m_alphaLocked;
    return {false, wasShown != (state.m_shiftPending || state.m_alphaOn), layered};
}

std::uint32_t SysKeyAnnunciators(const TKeyLayerState& state) {
    std::uint32_t bits = state.m_shiftPending ? k_annunciatorShift : 0;
    if (state.m_alphaOn) {
        // A pending shift inverts the case shown, as it will for the next letter.
        bits |= state.m_lowerCase != state.m_shiftPending ? k_annunciatorLowerAlpha
                                                          : k_annunciatorAlpha;
    }
    return bits;
}

TKeyLayerState& SysKeyLayerState() { return s_state; }

TKeyLayerResult SysPreprocessKeyCode(int code) {
    return SysApplyKeyLayers(s_state, code, {HalIsKeyDown(k_keyShift), HalIsKeyDown(k_keyAlpha)});
}

void SysAlphaOff() {
    // A pending shift is left as it is.
    s_state.m_alphaOn = false;
    s_state.m_alphaLocked = false;
    s_state.m_lowerCase = false;
}
