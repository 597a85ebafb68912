#include "host/window/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstddef>

#include "platform/dyn_library.h"

namespace {

// giflib is opened at the first GIF written rather than linked: few sessions write one, and
// the program starts without it. The run-time name matches the header compiled against.
constexpr char k_gifLibrary[] = "libgif.so.7";

// The giflib calls the encoder makes.
struct TGiflib {
    decltype(&GifMakeMapObject) makeMapObject;
    decltype(&GifFreeMapObject) freeMapObject;
    decltype(&EGifOpen) open;
    decltype(&EGifSetGifVersion) setGifVersion;
    decltype(&EGifPutScreenDesc) putScreenDesc;
    decltype(&EGifPutImageDesc) putImageDesc;
    decltype(&EGifPutLine) putLine;
    decltype(&EGifCloseFile) closeFile;
};

bool Open(TGiflib& calls) {
    // Never closed: it stays for the next picture.
    void* library = DynOpen(k_gifLibrary);
    if (!library) return false;
    return DynBind(library, "GifMakeMapObject", calls.makeMapObject) &&
           DynBind(library, "GifFreeMapObject", calls.freeMapObject) &&
           DynBind(library, "EGifOpen", calls.open) &&
           DynBind(library, "EGifSetGifVersion", calls.setGifVersion) &&
           DynBind(library, "EGifPutScreenDesc", calls.putScreenDesc) &&
           DynBind(library, "EGifPutImageDesc", calls.putImageDesc) &&
           DynBind(library, "EGifPutLine", calls.putLine) &&
           DynBind(library, "EGifCloseFile", calls.closeFile);
}

// giflib hands the file out piece by piece; it goes into a buffer of our own so that a
// failure half-way leaves the caller's bytes untouched.
int Collect(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* file = static_cast<std::vector<uint8_t>*>(gif->UserData);
    file->insert(file->end(), bytes, bytes + length);
    return length;
}

// A colour table holds a power of two entries (at least two); the rest are black.
int TableSize(size_t colours) {
    int size = 2;
    while (static_cast<size_t>(size) < colours) size *= 2;
    return size;
}

bool Encode(const TGiflib& gl, const TGifPicture& picture, std::vector<uint8_t>& file) {
    const int size = TableSize(picture.palette.size());
    ColorMapObject* colours = gl.makeMapObject(size, nullptr);
    if (!colours) return false;
    for (int i = 0; i < size; ++i) {
        const uint32_t c = static_cast<size_t>(i) < picture.palette.size() ? picture.palette[i] : 0;
        colours->Colors[i] = GifColorType{static_cast<GifByteType>((c >> 16) & 0xFF),
                                          static_cast<GifByteType>((c >> 8) & 0xFF),
                                          static_cast<GifByteType>(c & 0xFF)};
    }
    int error = 0;
    GifFileType* gif = gl.open(&file, Collect, &error);
    if (!gif) {
        gl.freeMapObject(colours);
        return false;
    }
    gl.setGifVersion(gif, true);
    bool ok = gl.putScreenDesc(gif, picture.width, picture.height, colours->BitsPerPixel, 0,
                               colours) == GIF_OK &&
              gl.putImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    // giflib takes rows by a non-const pointer; it only reads them.
    std::vector<GifPixelType> row(static_cast<size_t>(picture.width));
    for (int y = 0; ok && y < picture.height; ++y) {
        const auto from = picture.indices.begin() + static_cast<ptrdiff_t>(y) * picture.width;
        std::copy(from, from + picture.width, row.begin());
        ok = gl.putLine(gif, row.data(), picture.width) == GIF_OK;
    }
    // The file is closed (and freed) either way; only a clean close ends it with its trailer.
    ok = gl.closeFile(gif, &error) == GIF_OK && ok;
    gl.freeMapObject(colours);
    return ok;
}

}  // namespace

TGifStatus GifEncode(const TGifPicture& picture, std::vector<uint8_t>& out) {
    if (picture.width < 1 || picture.height < 1 || picture.width > 0xFFFF ||
        picture.height > 0xFFFF)
        return TGifStatus::BadSize;
    const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    if (picture.indices.size() != count) return TGifStatus::BadSize;
    if (picture.palette.empty() || picture.palette.size() > 256) return TGifStatus::BadPalette;
    const auto limit = picture.palette.size();
    if (std::any_of(picture.indices.begin(), picture.indices.end(),
                    [limit](uint8_t index) { return index >= limit; }))
        return TGifStatus::BadIndex;
    const TGiflib* gl = DynCalls<TGiflib, Open>();
    if (!gl) return TGifStatus::NoEncoder;
    std::vector<uint8_t> file;
    if (!Encode(*gl, picture, file)) return TGifStatus::EncoderFailed;
    out.insert(out.end(), file.begin(), file.end());
    return TGifStatus::Ok;
}
