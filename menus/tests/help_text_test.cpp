// The help texts read back from the generated table: its first and last strings and
// children lists, a topic with no strings, and strings holding escaped characters come
// out whole (expected values from menus/data/help_topics.txt).

#include "menus/help_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One topic as the table must give it back. A null text stands for a null result from HelpGetText,
// whereas a missing title or label is expected as an empty string.
struct TopicCase {
    int topic;
    const char16_t* title;
    const char16_t* treeLabel;
    const char16_t* text;  // null: no text
    std::vector<int> children;
};

// The order inside a children list counts, as the lists are compared whole. Topic 555 has a tree
// label that differs from its title, and topic 589 has no strings and no children.
const TopicCase k_cases[] = {
    {0,
     u"Help",
     u"Help",
     u"Press TREE to browse every topic, or KEYS and then a key to read what that key does.\n\n"
     u"The Help key always opens the topic of the screen, menu entry or command you are "
     u"looking at.",
     {604, 503, 228, 393, 502}},
    {401, u"STARTAPP", u"STARTAPP", u"Syntax: STARTAPP(\"name\")\nStarts the named app.", {}},
    {555,
     u"Note Catalog",
     u"Notes",
     u"The Note Catalog lists your notes. Choose one to edit it, or create, send and delete "
     u"notes.",
     {556}},
    {581,
     u"Negation",
     u"\u2212",
     u"Syntax: \u2212a\nSyntax: NEG(a)\nSyntax: a \u2212 b\nThe negative of a value. Between "
     u"two values it subtracts.",
     {}},
    {589, u"", u"", nullptr, {}},
    {604, u"No help available", u"No help available", u"There is no help topic for this item.", {}},
};

TEST(HelpText, TopicsReadBackWhole) {
    for (const TopicCase& c : k_cases) {
        EXPECT_EQ(std::u16string(HelpGetTitle(c.topic)), c.title) << c.topic;
        EXPECT_EQ(std::u16string(HelpGetTreeLabel(c.topic)), c.treeLabel) << c.topic;
        // Both languages are expected to give the same text.
        for (int language : {1, 4}) {
            // With no buffer passed, the call returns an allocated copy that the caller must free.
            // For a topic without text it returns null, which free accepts.
            char16_t* text = HelpGetText(c.topic, language, 0, nullptr);
            // Either both are null or neither is. The contents are compared only when there are
            // two texts to compare.
            EXPECT_EQ(text == nullptr, c.text == nullptr) << c.topic;
            if (text && c.text) EXPECT_EQ(std::u16string(text), c.text) << c.topic;
            std::free(text);
        }
        int count = -1;
        // The list belongs to the help table and is not freed. Its length comes back in count, and
        // a count of 0 gives an empty vector.
        const uint16_t* children = HelpChildren(c.topic, count);
        EXPECT_EQ(std::vector<int>(children, children + count), c.children) << c.topic;
    }
}

}  // namespace
