// The side states of a statistics app's instances (columns, expression slots, prepared
// records), each bound to the data block it was made for: a replaced block gets a new state.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "system/sys_apps.h"

// The data block for reading or writing; null without one or when it is shorter than `size`.
std::uint8_t* StatAppBlock(TAppInstance* app, bool write, std::uint32_t size);

// `TState` holds `block`, the block it belongs to.
template <class TState>
class TStatStateRegistry {
public:
    // The state of `block`, the instance's present block, made anew and given its starting
    // expressions by `seed` when there is none yet or the block was replaced.
    TState* Current(TAppInstance* app, const std::uint8_t* block, void (*seed)(TState&)) {
        if (!block) return nullptr;
        std::unique_ptr<TState>& slot = m_states[app];
        if (!slot || slot->block != block) {
            slot = std::make_unique<TState>();
            slot->block = block;
            seed(*slot);
        }
        return slot.get();
    }
    // An empty state for the instance's block (loading).
    TState* Fresh(TAppInstance* app) {
        if (!app || !app->m_data) return nullptr;
        std::unique_ptr<TState>& slot = m_states[app];
        slot = std::make_unique<TState>();
        slot->block = app->m_data.get();
        return slot.get();
    }
    void Drop(TAppInstance* app) { m_states.erase(app); }

private:
    std::map<const TAppInstance*, std::unique_ptr<TState>> m_states;
};
