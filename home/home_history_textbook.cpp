// The registered textbook routine of the history.

#include "home/home_history_textbook.h"

namespace {
THomeTextbookFn s_textbook = nullptr;
}

void HomeRegisterTextbook(THomeTextbookFn fn) { s_textbook = fn; }
THomeTextbookFn HomeTextbook() { return s_textbook; }
