// libFuzzer entry for skin files: the input's first byte chooses the reader. Odd: the input is
// a skin's text, read against a folder that holds the picture "pic.bmp". Even: the input is
// a picture for the direct reader of plain bitmaps. A skin read whole answers its hit tests.

#include <stdlib.h>

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/window/skin.h"
#include "host/window/skin_bmp.h"

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qvskinfuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(qRgb(10, 20, 30));
        if (!picture.save(QString::fromStdString(pattern + "/pic.bmp"), "BMP")) std::abort();
        return pattern + "/";
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char* rest = reinterpret_cast<const char*>(data + 1);
    if (data[0] & 1) {
        TSkin skin;
        if (skin.Parse("fuzz", std::string(rest, size - 1), Folder(),
                       TSkinPictureReaders::Direct)) {
            for (int y = -1; y < 40; y += 7) {
                for (int x = -1; x < 50; x += 7) skin.HitTest(x, y);
            }
        }
    } else {
        const QImage image = SkinDecodePlainBmp(rest, qsizetype(size - 1));
        if (!image.isNull() && (image.width() <= 0 || image.height() <= 0)) std::abort();
    }
    return 0;
}
