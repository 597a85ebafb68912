// The Sequence app's Symbolic view: storing a part checks its sequence when it can be
// computed, the order marks follow the analysis, and the check toggle refuses an unusable one.
#include "apps/sequence/seq_symbolic.h"

#include "apps/sequence/seq_analysis.h"
#include "apps/sequence/tests/seq_fixture.h"
#include "editors/eq_list.h"
#include "language/parse.h"

using namespace sequence_test;

namespace {

class SeqSymbolic : public SequenceHome {
protected:
    CEQList* Open() {
        EXPECT_TRUE(SysOpenAppView(0, nullptr));
        m_screen.RunUntilIdle();
        return EqlFocusedList();
    }
    // Stores the text into the cell as the list does with an accepted edit.
    bool Store(CEQList* list, int row, int column, const char16_t* text) {
        TQVObj* value = ParseText(text, nullptr, false, nullptr, nullptr);
        ObjAddRef(value);
        const bool ok = list->Source()->columns[column]->store(list, row, column, value);
        ObjRelease(value);
        return ok;
    }
    std::u16string Mark(CEQList* list, int row) {
        return list->Source()->columns[3]->labelTextFn(list, row, 3);
    }
};

TEST_F(SeqSymbolic, StoringChecksAComputableSequenceAndMarksItsOrder) {
    CEQList* list = Open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Mark(list, 0), u"\u2261");  // nothing defined: order 2
    ASSERT_TRUE(Store(list, 0, 11, u"U1(N-1)*2"));
    // Order 1 without U(1): not computable, so not checked.
    EXPECT_EQ(Mark(list, 0), u"=");
    EXPECT_EQ(SeqBlockChecked(Block()), 0u);
    ASSERT_TRUE(Store(list, 0, 1, u"3"));
    EXPECT_EQ(SeqBlockChecked(Block()), 1u);
    EXPECT_EQ(Answer(u"U1(4)"), "24");
    ASSERT_TRUE(Store(list, 1, 11, u"N^3"));
    EXPECT_EQ(Mark(list, 1), u"_");
    EXPECT_EQ(SeqBlockChecked(Block()), 3u);
}

TEST_F(SeqSymbolic, TheCheckToggleRefusesAnUnusableSequence) {
    Answer(u"U1:=\"U1(N-1)+1\"");  // no U(1)
    Answer(u"U2:=\"N\"");
    CEQList* list = Open();
    ASSERT_NE(list, nullptr);
    list->Source()->toggleCheck(list, 0, 2);
    EXPECT_EQ(SeqBlockChecked(Block()), 0u);
    list->Source()->toggleCheck(list, 1, 2);
    EXPECT_EQ(SeqBlockChecked(Block()), 2u);
    list->Source()->toggleCheck(list, 1, 2);
    EXPECT_EQ(SeqBlockChecked(Block()), 0u);
}

TEST_F(SeqSymbolic, DeletingAPartAnalysesAgain) {
    Answer(u"U1:={\"U1(N-1)+1\",1}");
    Answer(u"CHECK(1)");
    CEQList* list = Open();
    ASSERT_NE(list, nullptr);
    list->Source()->columns[1]->clear(list, 0, 1);
    EXPECT_EQ(SeqState(App(), 0) & k_seqUsable, 0);
    EXPECT_EQ(SeqBlockChecked(Block()), 0u);
    EXPECT_EQ(Answer(u"U1(3)"), "ER: No definition in Symbolic view");
}

}  // namespace
