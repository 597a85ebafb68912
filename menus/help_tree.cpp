// The help viewer's topic tree: its nodes, the display order, and its keys.

#include <algorithm>

#include "menus/help_text.h"
#include "menus/help_viewer.h"
#include "toolkit/font.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit_links.h"

namespace help {

// Keeps one node per topic, indexed by topic number, and derives from the collapsed flags the list
// of visible rows that movement and scrolling work on. BuildTree must run before the other methods
// index the nodes. TreeKey changes the current topic or the flags, then KeepCurrentShown adjusts
// the scroll position and the tree is repainted. DisplayOrder is computed afresh on each call, so
// an order taken before a flag changes can be out of date.
void CHelp::BuildTree() {
    m_nodes.assign(k_helpTopicCount, TNode{});
    // Breadth first from the root with an explicit queue: no recursion over the tree.
    std::vector<int> queue{0};
    std::vector<bool> seen(k_helpTopicCount, false);
    seen[0] = true;
    // The loop goes by index because the queue grows while it is being walked.
    for (size_t i = 0; i < queue.size(); ++i) {
        int t = queue[i];
        int count = 0;
        const uint16_t* children = HelpChildren(t, count);
        for (int c = 0; c < count; ++c) {
            int child = children[c];
            // A topic listed under several parents stays with the first one found, and a cycle
            // ends here. Topics not reached from the root keep parent -1.
            if (child >= k_helpTopicCount || seen[child]) continue;
            seen[child] = true;
            m_nodes[child].parent = t;
            m_nodes[child].depth = m_nodes[t].depth + 1;
            queue.push_back(child);
        }
    }
    ExpandPathTo(m_topic);
}

void CHelp::ExpandPathTo(int topic) {
    // Only the ancestors open; the topic's own flag stays as it is. The root's parent of -1 ends
    // the walk.
    for (int t = m_nodes[topic].parent; t >= 0; t = m_nodes[t].parent) m_nodes[t].collapsed = false;
}

std::vector<int> CHelp::DisplayOrder() const {
    std::vector<int> order;
    if (m_nodes.empty()) return order;
    std::vector<int> stack{0};
    while (!stack.empty()) {
        int t = stack.back();
        stack.pop_back();
        order.push_back(t);
        if (m_nodes[t].collapsed) continue;
        int count = 0;
        const uint16_t* children = HelpChildren(t, count);
        // Children are pushed last to first, so they come off the stack in tree order. For
        // children 5, 6, 7 the topic 5 is popped first, and its whole open subtree is listed
        // before 6. The parent test keeps a topic listed under several parents to one row.
        for (int c = count - 1; c >= 0; --c)
            if (children[c] < k_helpTopicCount && m_nodes[children[c]].parent == t)
                stack.push_back(children[c]);
    }
    return order;
}

int CHelp::LinesThatFit() const {
    int lh = GfxGetFont(0).lineHeight;
    // The top 14 pixels belong to the caption. A height of 114 with a line height of 10 gives 10
    // lines, and the minimum of 1 keeps the paging sums usable.
    return std::max((m_height - 14) / lh, 1);
}

void CHelp::KeepCurrentShown() {
    std::vector<int> order = DisplayOrder();
    auto at = [&](int t) {
        return static_cast<int>(std::find(order.begin(), order.end(), t) - order.begin());
    };
    int cur = at(m_topic);
    // A position equal to the size means the topic is not in the order, for instance under a
    // collapsed ancestor; the scroll position then stays.
    if (cur >= static_cast<int>(order.size())) return;
    int first = at(m_firstShown);
    if (first >= static_cast<int>(order.size()) || cur < first) first = cur;
    // Scrolls just far enough: with 10 lines, first row 0 and current row 12, the first row
    // becomes 3 and the current one is the last shown.
    if (cur >= first + LinesThatFit()) first = cur - LinesThatFit() + 1;
    m_firstShown = order[std::max(first, 0)];
}

void CHelp::TreeKey(int code) {
    std::vector<int> order = DisplayOrder();
    auto at = [&](int t) {
        return static_cast<int>(std::find(order.begin(), order.end(), t) - order.begin());
    };
    int cur = at(m_topic);
    int n = static_cast<int>(order.size());
    int count = 0;
    switch (code) {
        case 9:
            if (cur > 0) m_topic = order[cur - 1];
            break;
        case 15:
            if (cur + 1 < n) m_topic = order[cur + 1];
            break;
        case 10:
            HelpChildren(m_topic, count);
            if (count > 0) {
                m_nodes[m_topic].collapsed = false;
                // The old position still holds because opening a topic only adds rows after it, so
                // the next row in the new order is its first child.
                m_topic = DisplayOrder()[at(m_topic) + 1];
            }
            break;
        case 14:
            if (m_nodes[m_topic].parent >= 0) {
                m_topic = m_nodes[m_topic].parent;
                // The parent is collapsed as it becomes current, which hides the topic just left
                // and its siblings.
                m_nodes[m_topic].collapsed = true;
            }
            break;
        case 60:
        case 65:
        case 116:
            m_topic = 0;
            break;
        case 61:
        case 112: {
            // Everything below the current topic opens (an explicit stack, no recursion).
            std::vector<int> stack{m_topic};
            while (!stack.empty()) {
                int t = stack.back();
                stack.pop_back();
                m_nodes[t].collapsed = false;
                int c = 0;
                const uint16_t* children = HelpChildren(t, c);
                for (int i = 0; i < c; ++i)
                    if (children[i] < k_helpTopicCount && m_nodes[children[i]].parent == t)
                        stack.push_back(children[i]);
            }
            break;
        }
        case 66:
            m_topic = k_helpNoTopic;
            m_nodes[0].collapsed = false;
            break;
        case 111: {
            int first = at(m_firstShown);
            // Goes to the first shown row, or a page further up if already there. With 10 lines
            // and first row 20, row 25 goes to 20 and row 20 goes to 10.
            int target = cur > first ? first : std::max(cur - LinesThatFit(), 0);
            if (target < n) m_topic = order[target];
            break;
        }
        case 117: {
            int first = at(m_firstShown);
            int last = std::min(first + LinesThatFit() - 1, n - 1);
            // The counterpart downwards: with 10 lines and first row 20, row 25 goes to 29 and row
            // 29 goes to 39, limited to the last row.
            int target = cur < last ? last : std::min(cur + LinesThatFit(), n - 1);
            if (target >= 0) m_topic = order[target];
            break;
        }
        case 46:
        case 50:
            // Returns at once because OpenTopic replaces the tree with the editor and repaints by
            // itself.
            OpenTopic(m_topic);
            return;
        default:
            TkBeep();
            return;
    }
    KeepCurrentShown();
    Repaint(true);
}

}  // namespace help
