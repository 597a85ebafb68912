// CDebWindow: the program debugger's window, shown before each statement of a program run
// with DEBUG: the running function, the statement about to run, the next statement of its
// block and up to 16 watched "name: value" pairs; soft keys Skip, Step, Vars, Stop, Cont
// (down acts as Skip, right as Step).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/window.h"

struct TEvalStack;
struct TEvalDebugView;

// The offset in characters of the n-th name of a packed list (zero-terminated names one
// after the other), and whether the first n names hold `name` (exact comparison).
std::size_t EditDebugNamesOffset(const char16_t* list, int n);
bool EditDebugNamesContain(const char16_t* list, int n, const char16_t* name);

class CDebWindow : public Cwindow {
public:
    CDebWindow(Cbitmap* parent, int x, int y, int w, int h, TEvalStack* stack);
    ~CDebWindow() override;

    void Fill(const TEvalDebugView& view);
    void Paint() override;
    bool OnKey(const TEvent& event) override;

    // The soft keys' actions; each but Vars ends the wait.
    void Skip();
    void Step();
    void Stop();
    void Continue();

    TEvalStack* Stack() const { return m_stack; }
    volatile std::uint8_t* DoneFlag() { return &m_done; }
    bool Stopped() const { return m_stop; }
    int WatchedCount() const { return m_count; }
    const std::u16string& Statement() const { return m_statement; }
    const std::u16string& Block() const { return m_block; }
    const std::u16string& Function() const { return m_function; }
    const char16_t* Names() const { return m_names.c_str(); }
    // A watched variable's value text; null for one that is not drawn (an error, or an
    // object that has no value text).
    const char16_t* ValueText(int n) const;

private:
    std::u16string m_statement, m_block, m_function;
    std::u16string m_names;  // packed
    std::u16string m_values[16];
    bool m_hasValue[16] = {};
    int m_count = 0;
    TEvalStack* m_stack;
    volatile std::uint8_t m_done = 0;
    bool m_stop = false;
};

// The debugger that the evaluator calls before each statement while stepping: shows the
// window over the current view, runs the event pump until a soft key decides, and answers
// whether the run stops. Without a desktop or an event pump the run goes on.
bool DebRunStep(TEvalStack* stack, const TEvalDebugView& view);
// The window shown at the moment, or null.
CDebWindow* DebCurrentWindow();
