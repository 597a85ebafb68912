// The Views menu.

#include "menus/views_menu.h"

#include "menus/catalog_sources.h"
#include "system/sys_app_program.h"
#include "system/sys_apps.h"
#include "system/sys_program.h"
#include "system/sys_views.h"
#include "toolkit/choose.h"
#include "toolkit/toolkit_links.h"

namespace {

// Lists the extra views of the current app and starts the chosen one. The rows come from the app
// program's exported functions or, if it has none that count, from the descriptor's views past the
// built-in ones. ViewRows and ViewAccept make this choice separately and must make it alike,
// because a row's value is an index into whichever list was used. CatOpenViewsMenu checks both
// sources before it opens a box.
constexpr std::uint32_t k_textViews = 661;
// The descriptor's views before this index are not listed, so one with 8 views adds rows for 6 and
// 7.
constexpr int k_builtInViews = 6;

TCatDynamicMenu s_menu;

// The titled functions of the app program, name and title.
std::vector<TProgramExport> ProgramViews(TAppInstance* app) {
    // Holds copies, so the result does not depend on the program's own list. No app or no program
    // gives an empty list.
    std::vector<TProgramExport> views;
    TProgram* program = app ? SysAppProgram(app) : nullptr;
    if (!program) return views;
    for (const TProgramExport& e : program->Exports())
        if (e.m_kind == 0) views.push_back(e);
    return views;
}

const TAppDescriptor* Descriptor(TAppInstance* app) {
    return app ? app->m_header.m_descriptor : nullptr;
}

void ViewRows(int, int, std::vector<TCatRow>& out) {
    TAppInstance* app = SysCurrentApp();
    std::vector<TProgramExport> views = ProgramViews(app);
    // One program view is enough to replace the descriptor's views; the two are never mixed. A
    // function without a title is listed by its name.
    if (!views.empty()) {
        for (std::size_t i = 0; i < views.size(); ++i)
            out.push_back({views[i].m_second.empty() ? views[i].m_name : views[i].m_second,
                           k_helpInherit, int(i)});
        return;
    }
    const TAppDescriptor* d = Descriptor(app);
    // The value is the index in m_views, not the row's position: the first row carries 6.
    for (int v = k_builtInViews; d && v < d->m_viewCount; ++v)
        out.push_back({SysExpandAppTitle(d->m_views[v].m_titleId), int(d->m_views[v].m_helpId), v});
}

void ViewAccept(CChoose* box, int index, int, int) {
    const TCatRow* row = s_menu.Row(0, index, 0, 0);
    if (!row) return;
    // Read before the box is deleted, and the box is gone before the view starts. From here on
    // only this number is used.
    int view = row->m_value;
    delete box;
    TAppInstance* app = SysCurrentApp();
    // Fetched anew, since the list made for the rows was not kept. The range test below guards
    // against a list that is now shorter.
    std::vector<TProgramExport> views = ProgramViews(app);
    if (!views.empty()) {
        if (view >= 0 && view < int(views.size()))
            SysAppHasFunction(app, views[std::size_t(view)].m_name.c_str(), true);
        return;
    }
    const TAppDescriptor* d = Descriptor(app);
    if (d && view < d->m_viewCount) SysSetView(&d->m_views[view]);
}

}  // namespace

bool CatOpenViewsMenu() {
    TAppInstance* app = SysCurrentApp();
    const TAppDescriptor* d = Descriptor(app);
    // Six views are not enough, as those are the ones left out; with a seventh, or one program
    // view, the menu opens.
    if ((!d || d->m_viewCount <= k_builtInViews) && ProgramViews(app).empty()) {
        TkBeep();
        return false;
    }
    s_menu.messageId = k_textViews;
    s_menu.m_levels = 1;
    s_menu.m_rows[0] = ViewRows;
    s_menu.m_accept = ViewAccept;
    s_menu.Prepare();
    return CChoose::Create(&s_menu) != nullptr;
}
