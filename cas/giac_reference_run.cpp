// The yardstick context: a fresh giac context in giac's plain (Xcas) mode with giac's own
// float digits. Its values never leave this file.

#include "cas/giac_reference_run.h"

#include <giac/giac.h>

#include <ostream>

// Keeps one private giac context together with the last prepared expression and the last value.
// Define and Prepare both parse through ParseText; Define evaluates at once, while Prepare stores
// the expression so that Run can evaluate it repeatedly without parsing again. Definitions stay in
// the context, so they must come before the Run that uses them. Define and Run share m_result,
// which ResultText prints.
struct CGiacReferenceRun::TImpl {
    giac::context m_context;
    giac::gen m_prepared;
    giac::gen m_result;
    std::ostream m_quiet{nullptr};
};

CGiacReferenceRun::CGiacReferenceRun() : m_impl(new TImpl) {
    giac::logptr(&m_impl->m_quiet, &m_impl->m_context);
    giac::calc_mode(0, &m_impl->m_context);
}

CGiacReferenceRun::~CGiacReferenceRun() { delete m_impl; }

namespace {

bool ParseText(const char* text, giac::context* ctx, giac::gen& out, std::string* error) {
    try {
        // Reset first, because a line number left by an earlier failed parse would make this text
        // look wrong too.
        giac::first_error_line(0, ctx);
        out = giac::gen(std::string(text), ctx);
        if (giac::first_error_line(ctx) > 0) {
            if (error) *error = "giac could not parse: " + std::string(text);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace

bool CGiacReferenceRun::Define(const char* text, std::string* error) {
    giac::gen parsed;
    if (!ParseText(text, &m_impl->m_context, parsed, error)) return false;
    try {
        m_impl->m_result = giac::eval(parsed, 1, &m_impl->m_context);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

bool CGiacReferenceRun::Prepare(const char* text, std::string* error) {
    return ParseText(text, &m_impl->m_context, m_impl->m_prepared, error);
}

bool CGiacReferenceRun::Run() {
    try {
        // The assignment happens only after eval returns, so when giac throws, ResultText still
        // prints the earlier value.
        m_impl->m_result = giac::eval(m_impl->m_prepared, 1, &m_impl->m_context);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string CGiacReferenceRun::ResultText() const {
    return m_impl->m_result.print(&m_impl->m_context);
}
