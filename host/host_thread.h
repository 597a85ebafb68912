// The calculator thread: its start-up in the fixed order (objects, system start-up, saved
// view, keys pressed meanwhile, due timers) and then the event pump for the rest of the
// program's life. The window (or a headless driver) supplies the calculator's objects.
#pragma once

#include <cstddef>
#include <cstdint>

struct THostStartup {
    // Creates and publishes the timer list, event queue, desktop and system object (and the
    // link's objects) on the calculator thread, with the global mutex held.
    void (*build)(void* user) = nullptr;
    void* user = nullptr;
    // Null for the program's life; a driver that must end sets the byte and wakes the pump.
    volatile uint8_t* stop = nullptr;
};

// The calculator thread's stack: the algebra system recurses deeply.
inline constexpr std::size_t k_calculatorStackBytes = 16u << 20;

// Starts the calculator thread; false when the thread could not be made. `startup` must
// outlive the thread.
bool HostStartCalculatorThread(const THostStartup& startup);
// Waits for a calculator thread whose pump was given a stop byte to end.
void HostJoinCalculatorThread();
// True once the start-up has reached the pump (the crash handling's two phases).
bool HostPumpStarted();

// The interactive commands' hooks on this host's pump and key wait.
void HostInstallInteractive();

// The calculator thread's body, for a caller that runs it on a thread of its own.
void HostCalculatorThread(const THostStartup& startup);
