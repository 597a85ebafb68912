// qv_skin_gen: draws our calculator skins and writes them (picture and .skin text) into a
// folder, where the desktop window looks for skins beside its executable.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

#include "host/skin_art/skin_layout.h"
#include "host/skin_art/skin_paint.h"
#include "host/skin_art/skin_text.h"

namespace {

// Writes the picture first and the text second, so a false result can leave the picture, or part
// of the text, in the folder.
bool WriteSkin(const QDir& folder, const TSkinArtLayout& layout) {
    const QString name = QString::fromStdString(layout.name);
    if (!SkinArtPaint(layout).save(folder.filePath(name + ".bmp"), "BMP")) return false;
    QFile text(folder.filePath(name + ".skin"));
    const std::string content = SkinArtText(layout);
    // Truncating keeps the tail of a longer, older file from surviving. A short write counts as
    // failure, not only an error.
    return text.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           text.write(content.data(), static_cast<qint64>(content.size())) ==
               static_cast<qint64>(content.size());
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] is read only when it exists. Asking for help exits
    // with 0; no argument or two of them exit with 2.
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::printf(
            "usage: qv_skin_gen FOLDER\n"
            "Draws the calculator skins Tavrin and TavrinWide and writes Tavrin.bmp,\n"
            "Tavrin.skin, TavrinWide.bmp and TavrinWide.skin into FOLDER.\n");
        return argc == 2 ? 0 : 2;
    }
    // Only fonts are needed, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is constructed, so the variable must be set
    // before it, and painting text needs the object to exist.
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Missing parent folders are made too.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "qv_skin_gen: cannot make %s\n", argv[1]);
        return 1;
    }
    // The first failure ends the run, so the tall skin's files remain when the wide one fails.
    for (TSkinArtVariant variant : {TSkinArtVariant::Tall, TSkinArtVariant::Wide}) {
        const TSkinArtLayout layout = SkinArtLayout(variant);
        if (!WriteSkin(folder, layout)) {
            std::fprintf(stderr, "qv_skin_gen: cannot write %s\n", layout.name.c_str());
            return 1;
        }
    }
    return 0;
}
