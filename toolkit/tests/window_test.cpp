// The window tree: covering order, focus moves, default slots and flags.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/testing/headless_screen.h"
#include "toolkit/window.h"

namespace {

// Checks how windows are ordered, focused, hidden and sent keys, using small trees on a headless
// screen. Children walks the sibling list from the backmost to the frontmost, and the ordering
// tests compare that whole list. Windows that must die in mid-test are created with new, the
// others on the stack after their parent, so that they go first. Hooks set on single windows let a
// test count keys or refuse a focus change.
std::vector<Cbitmap*> Children(Cbitmap* parent) {
    std::vector<Cbitmap*> out;
    for (Cbitmap* c = parent->FirstChild(); c; c = c->NextSibling()) out.push_back(c);
    return out;
}

TEST(WindowTree, NewChildLiesBehindUntilPresented) {
    THeadlessScreen s;
    Cwindow host(&s.Desktop(), 0, 0, 50, 50);
    Cwindow a(&host, 0, 0, 10, 10), b(&host, 0, 0, 10, 10);
    auto* late = new Cwindow(&host, 0, 0, 10, 10);
    // Every new child is put at the head of the list, so the newest lies behind its older
    // siblings.
    EXPECT_EQ(Children(&host), (std::vector<Cbitmap*>{late, &b, &a}));
    // Presenting a window that is already shown changes nothing, so it has to be hidden first.
    late->Hide();
    late->Present();
    EXPECT_EQ(Children(&host), (std::vector<Cbitmap*>{&b, &a, late}));
    EXPECT_EQ(s.Desktop().Focus(), late);
    s.Desktop().SetFocus(&a);
    late->Present();  // already shown: neither order nor focus move
    EXPECT_EQ(s.Desktop().Focus(), &a);
    EXPECT_EQ(Children(&host).back(), late);
    delete late;
    EXPECT_EQ(host.ChildCount(), 2);
}

TEST(WindowTree, RestackAndInsertDepths) {
    auto root = Cbitmap::CbitmapRoot(10, 10);
    Cbitmap a(root.get(), 0, 0, 1, 1), b(root.get(), 0, 0, 1, 1), c(root.get(), 0, 0, 1, 1);
    // List: c, b, a (a frontmost).
    root->RestackChild(&c, 0);
    EXPECT_EQ(Children(root.get()), (std::vector<Cbitmap*>{&b, &a, &c}));
    // A depth equal to the child count still means the back, unlike the larger 99 below.
    root->RestackChild(&c, 3);
    EXPECT_EQ(Children(root.get()), (std::vector<Cbitmap*>{&c, &b, &a}));
    root->RestackChild(&c, 1);
    EXPECT_EQ(Children(root.get()), (std::vector<Cbitmap*>{&b, &c, &a}));
    root->RestackChild(&c, 99);  // beyond the count: the front
    EXPECT_EQ(Children(root.get()).back(), &c);
    Cbitmap other(nullptr, 0, 0, 2, 2);
    EXPECT_NE(other.Buffer(), nullptr);
    other.SetParent(root.get());  // backmost, no own buffer any more
    EXPECT_EQ(Children(root.get()).front(), &other);
    EXPECT_EQ(other.Buffer(), nullptr);
    // Without a parent to draw into, the bitmap needs a buffer of its own again.
    other.SetParent(nullptr);
    EXPECT_EQ(root->ChildCount(), 3);
    EXPECT_NE(other.Buffer(), nullptr);
}

TEST(WindowTree, DestroyedParentLeavesNoDanglingChild) {
    auto* parent = new Cwindow(nullptr, 0, 0, 10, 10);
    Cbitmap child(parent, 0, 0, 2, 2);
    // The child lives on the stack, so the parent may only unlink it; deleting it would free
    // memory that was never allocated.
    delete parent;
    EXPECT_EQ(child.Parent(), nullptr);
    child.SetPixel(0, 0, 7);  // no buffer behind it: nothing happens
    EXPECT_EQ(child.GetPixel(0, 0), -1);
}

TEST(WindowTree, HiddenWindowDrawsNothing) {
    THeadlessScreen s;
    Cwindow w(&s.Desktop(), 10, 10, 20, 20);
    Cwindow inner(&w, 2, 2, 5, 5);
    w.background = 7;
    inner.background = 4;
    w.Hide();
    s.Desktop().Repaint(true);
    // (12, 12) is inner's corner at 10 + 2, and (20, 20) belongs to w alone. Inner is not hidden
    // itself but must vanish with its parent.
    EXPECT_EQ(s.Desktop().GetPixel(12, 12), 0);
    EXPECT_EQ(s.Desktop().GetPixel(20, 20), 0);
    w.SetFlags(w.Flags() & ~Cbitmap::k_hidden);
    s.Desktop().Repaint(true);
    EXPECT_EQ(s.Desktop().ReadPixel(12, 12), 4);
    EXPECT_EQ(s.Desktop().ReadPixel(24, 24), 7);
}

TEST(WindowSlots, KeysReachTheParentOnlyWhenFlagged) {
    THeadlessScreen s;
    // Static, so that the lambda can reach it without a capture. It is reset below because its
    // value survives a repeated run of the test.
    static int parentKeys;
    parentKeys = 0;
    Cwindow parent(&s.Desktop(), 0, 0, 50, 50);
    parent.keyHook = [](Cwindow*, const TEvent&) { return ++parentKeys > 0; };
    Cwindow child(&parent, 0, 0, 10, 10);
    TEvent e;
    e.kind = k_eventKey;
    e.data = 30;
    EXPECT_FALSE(child.Dispatch(e));
    child.SetFlags(child.Flags() | Cwindow::k_keyToParent);
    EXPECT_TRUE(child.Dispatch(e));
    EXPECT_EQ(parentKeys, 1);
}

TEST(WindowSlots, HelpKeyOpensHelpOfTheFocusedWindow) {
    THeadlessScreen s;
    Cwindow parent(&s.Desktop(), 0, 0, 50, 50);
    Cwindow child(&parent, 0, 0, 10, 10);
    child.SetFlags(child.Flags() | Cwindow::k_keyToParent);
    child.SetHelpId(321);
    parent.SetHelpId(111);
    s.Desktop().SetFocus(&child);
    // The focused child's own id wins over the parent's 111, even though the child passes its keys
    // on.
    s.Press(64);
    EXPECT_EQ(s.LastHelpId(), 321);
    child.SetHelpId(k_helpInherit);
    // Inheriting is stored as a zero help word, and the help request then reports k_helpInherit
    // itself, not the parent's 111.
    EXPECT_EQ(child.helpWord, 0u);
    s.Press(64);
    EXPECT_EQ(s.LastHelpId(), k_helpInherit);
}

TEST(WindowSlots, DestroyingTheFocusedWindowClearsTheFocusAndBackLinks) {
    THeadlessScreen s;
    auto* first = new Cwindow(&s.Desktop(), 0, 0, 10, 10);
    Cwindow popup(&s.Desktop(), 0, 0, 10, 10);
    s.Desktop().SetFocus(first);
    popup.Hide();
    popup.Present();
    EXPECT_EQ(popup.previousFocus, first);
    delete first;
    // Without this clearing, popup would keep a pointer to a freed window as the place to return
    // the focus to.
    EXPECT_EQ(popup.previousFocus, nullptr);
    s.Desktop().SetFocus(&popup);
    auto* focused = new Cwindow(&s.Desktop(), 0, 0, 10, 10);
    s.Desktop().SetFocus(focused);
    delete focused;
    // The focus becomes null and does not fall back to popup, which held it before.
    EXPECT_EQ(s.Desktop().Focus(), nullptr);
}

TEST(WindowSlots, SetFlagBitsHidesThroughTheHideSlot) {
    THeadlessScreen s;
    Cwindow w(&s.Desktop(), 0, 0, 10, 10);
    s.Desktop().SetFocus(&w);
    // The zero ends the list. Bit i of the value stands for mask i, so 0x3 sets both flags.
    const uint32_t masks[] = {Cbitmap::k_hidden, Cwindow::k_keyToParent, 0};
    EXPECT_EQ(w.GetFlagBits(masks), 0u);
    w.SetFlagBits(masks, 0x3);
    EXPECT_TRUE(w.IsHidden());
    // Setting the bit alone would leave the focus here; losing it shows that the hide slot ran.
    EXPECT_EQ(s.Desktop().Focus(), nullptr);
    EXPECT_EQ(w.GetFlagBits(masks), 0x3u);
}

TEST(WindowSlots, FocusRefusedByTheOldWindowChangesNothing) {
    THeadlessScreen s;
    Cwindow stubborn(&s.Desktop(), 0, 0, 10, 10), other(&s.Desktop(), 0, 0, 10, 10);
    s.Desktop().SetFocus(&stubborn);
    s.Desktop().ShowCursor(1, 1, nullptr, false);
    int blink = s.Desktop().BlinkTimer();
    // Returning gaining accepts the focus when it arrives and refuses to give it up.
    stubborn.focusHook = [](Cwindow*, bool gaining) { return gaining; };
    EXPECT_FALSE(s.Desktop().SetFocus(&other));
    EXPECT_EQ(s.Desktop().Focus(), &stubborn);
    EXPECT_EQ(s.Desktop().BlinkTimer(), blink);
    // A running timer is never 0, so the comparison above was not between two stopped timers.
    EXPECT_NE(blink, 0);
}

TEST(WindowTree, PlacementRecordsReadTheParentLate) {
    THeadlessScreen s;
    // The record names no fixed window: its parent is looked up during this call, so the screen
    // must exist by then.
    Cwindow* form = Cwindow::CwindowFromRect(k_defaultFormRect, Cwindow::k_keyToParent);
    EXPECT_EQ(form->Parent(), &s.Desktop());
    EXPECT_EQ(form->Height(), 111);
    EXPECT_TRUE(form->Flags() & Cwindow::k_noTypedText);
    EXPECT_TRUE(form->Flags() & Cwindow::k_keyToParent);
    form->DestroyAndDelete();
    auto node = Cbitmap::CbitmapFromRect(k_defaultFormRect, 0);
    EXPECT_EQ(node->Width(), 256);
    EXPECT_EQ(node->Buffer(), nullptr);
}

TEST(WindowSlots, ImageWindowTakesTheImageSize) {
    THeadlessScreen s;
    auto img = Cbitmap::CbitmapRoot(4, 3);
    img->SetPixel(1, 1, 4);
    Cimage w(&s.Desktop(), 10, 10, 1, 1);
    // The 1 by 1 window grows to the image's 4 by 3.
    w.SetImage(img.get());
    EXPECT_EQ(w.Width(), 4);
    s.Desktop().Repaint(true);
    // Image pixel (1, 1) lands at 10 + 1 in both directions.
    EXPECT_EQ(s.Desktop().ReadPixel(11, 11), 4);
}

}  // namespace
