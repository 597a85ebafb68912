// The registered sources of the statistics plots.
#include "apps/stat_plots/stat_plot_source.h"

namespace {

// Keeps one source per app in a function-local static. Setting copies the struct, and the getters
// return references to that copy, whose routines stay null until one is registered.
TStat1VarPlotSource& OneVar() {
    static TStat1VarPlotSource s;
    return s;
}

TStat2VarPlotSource& TwoVar() {
    static TStat2VarPlotSource s;
    return s;
}

}  // namespace

void StatPlotsSet1VarSource(const TStat1VarPlotSource& source) { OneVar() = source; }
void StatPlotsSet2VarSource(const TStat2VarPlotSource& source) { TwoVar() = source; }
const TStat1VarPlotSource& StatPlots1VarSource() { return OneVar(); }
const TStat2VarPlotSource& StatPlots2VarSource() { return TwoVar(); }
