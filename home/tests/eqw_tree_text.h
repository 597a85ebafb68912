// Test helper: a box tree written as Kind"text"(children...) for comparing shapes.
#pragma once

#include <string>
#include <vector>

#include "home/eqw_box.h"

// Walks the tree with its own stack, so a deep tree does not use up the call stack.
inline std::string EqwTreeText(const TEqBox* root) {
    std::string out;
    // Items: a box to write, or a literal piece of punctuation.
    struct Item {
        // A set piece wins over the box. With both null the item stands for a missing child and is
        // written as "null".
        const TEqBox* box;
        const char* piece;
    };
    std::vector<Item> stack{{root, nullptr}};
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        if (it.piece) {
            out += it.piece;
            continue;
        }
        if (!it.box) {
            out += "null";
            continue;
        }
        std::u16string name(it.box->kind->name);
        out.append(name.begin(), name.end());
        // Numbers and strings show their quotes even when empty, so an empty operand stays visible
        // in a comparison.
        if (!it.box->text.empty() || it.box->Kind() == k_eqNumber || it.box->Kind() == k_eqString) {
            out += it.box->quoted ? "'\"" : "'";
            for (char16_t c : it.box->text) {
                if (c < 0x80) {
                    out += static_cast<char>(c);
                } else {
                    char buf[12];
                    // Other characters are written as hex codes, for example U+221A as <221A>,
                    // which keeps the result plain ASCII.
                    snprintf(buf, sizeof buf, "<%04X>", static_cast<unsigned>(c));
                    out += buf;
                }
            }
            out += it.box->quoted ? "\"'" : "'";
        }
        if (it.box->children.empty()) continue;
        // Pushed in reverse of the reading order: for two children the pops give "(", first, ",",
        // second, ")".
        stack.push_back({nullptr, ")"});
        for (size_t i = it.box->children.size(); i-- > 0;) {
            stack.push_back({it.box->children[i], nullptr});
            if (i > 0) stack.push_back({nullptr, ","});
        }
        stack.push_back({nullptr, "("});
    }
    return out;
}
