// The help viewer: the topic of the focused window in a read-only text editor, the topic
// tree (TREE) and the topic of a pressed key (KEYS).
#pragma once

#include <cstdint>
#include <vector>

#include "home/text_editor.h"
#include "toolkit/window.h"

namespace help {

class CHelp : public Cwindow {
public:
    // Opens the viewer on a topic (the one open viewer is closed first).
    static CHelp* Open(int topic);
    // Deletes the open viewer, if any.
    static void CloseActive();
    static CHelp* Active();
    ~CHelp() override;

    bool CopyText(char16_t* buffer, int size) override;
    void Paint() override;
    bool OnKey(const TEvent& event) override;

    void OpenTopic(int topic);
    void ShowTree(bool keysMode);
    // The tree's display order from the root, by the current collapsed flags.
    std::vector<int> DisplayOrder() const;
    void TreeKey(int code);
    void KeysModeKey(int code);

    int Topic() const { return m_topic; }
    int TopicBeforeTree() const { return m_before; }
    bool KeysMode() const { return m_keysMode; }
    bool TreeShown() const { return m_editor == nullptr; }
    bool Collapsed(int topic) const { return m_nodes.empty() || m_nodes[topic].collapsed; }
    int ShownLanguage() const { return m_language; }
    Ctext* Editor() const { return m_editor; }
    int FirstShown() const { return m_firstShown; }

private:
    struct TNode {
        bool collapsed = true;
        int depth = 0;
        int parent = -1;
    };

    CHelp();
    void BuildTree();
    void ExpandPathTo(int topic);
    void DeleteEditor();
    int LinesThatFit() const;
    void KeepCurrentShown();
    // Takes the tree or KEYS bar off again.
    void PopTreeBar();

    std::vector<TNode> m_nodes;
    int m_topic = 0;
    int m_firstShown = 0;
    int m_lastShown = 0;
    int m_before = 0;
    bool m_keysMode = false;
    bool m_treeBar = false;  // the tree or KEYS bar is pushed
    Ctext* m_editor = nullptr;
    TEditRecord m_record;
    int m_language = 0;
};

// The topic that KEYS mode opens for a key code (app view keys through the current app).
int HelpTopicForKey(int code);

}  // namespace help
