// The skin: a text file beside the program that names a picture of the calculator and says
// where its screen, keys, annunciator pictures and outline are. TSkin reads one and answers
// the hit tests of the mouse, PC keys and typed characters; no widget is involved.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One key of the skin: the calculator key code, its rectangle in picture pixels (edges
// included, left <= right, top <= bottom), up to ten PC key codes (Windows virtual-key
// numbers, -1 none) and the typed character that presses it (0 none).
struct TSkinKey {
    static constexpr int k_pcKeys = 10;
    int32_t code = -1;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::array<int32_t, k_pcKeys> pcKeys{};
    char16_t label = 0;
};

// A key's region on the picture control: a rectangle drawn with rounded corners whose
// ellipses are 6 wide and 12 high.
struct TSkinRegion {
    bool valid = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// What a hit test finds: the region (invalid when nothing) and the key code (-1 none).
struct TSkinHit {
    TSkinRegion region;
    int code = -1;
};

struct TSkinRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
};

// A piece of a two-piece keypad: its rectangle on the picture and the offsets of the hit test.
struct TSkinPiece {
    TSkinRect rect;
    int32_t offsetX = 0, offsetY = 0;
};

struct TSkinPoint {
    int32_t x = 0, y = 0;
};

// A poly=/POLY= table, read and kept.
struct TSkinPolygon {
    bool upper = false;  // POLY=
    int32_t index = 0;
    std::vector<int32_t> numbers;
};

// Load errors (shown as "Error while loading skin (%d)"); there are no codes 4 and 5.
enum : int {
    k_skinOk = 0,
    k_skinNoMemoryName = 1,
    k_skinSizeWidth = 2,
    k_skinSizeHeight = 3,
    k_skinScreenX = 6,
    k_skinScreenY = 7,
    k_skinScreenWidth = 8,
    k_skinScreenHeight = 9,
    k_skinScreenFore = 10,
    k_skinScreenBack = 11,
    k_skinMRight = 12,
    k_skinMMiddle = 13,
    k_skinNoMemoryKeys = 14,
    k_skinNoKeys = 15,
    k_skinKeyLabelOrCode = 16,
    k_skinKeyLeft = 17,
    k_skinKeyTop = 18,
    k_skinKeyRight = 19,
    k_skinKeyBottom = 20,
    k_skinKeyPcCode = 21,
    k_skinKeyPcListOrSuffix = 22,
    k_skinKeySuffixSecond = 23,
    k_skinNoMemoryBorder = 24,
    k_skinBorderX = 25,
    k_skinBorderY = 26,
    k_skinPicture = 27,
    k_skinUnusedFirst = 28,
    k_skinUnusedSecond = 29,
    k_skinPoly = 30,
    k_skinPolyUpper = 31,
    k_skinMatrix = 32,
    k_skinNotFound = 33,  // also: a line that starts with an unknown keyword
    k_skinIndic = 34,
    k_skinMaximized = 35,
};

// Which readers may decode the picture: every one, or only the direct reader of plain
// bitmaps (for a load on a thread that may run before the application object exists).
enum class TSkinPictureReaders { Any, Direct };

// Annunciator pictures: one per bit of the desktop's 32-bit annunciator word.
inline constexpr int k_skinIndicators = 32;

class TSkin {
public:
    TSkin() = default;

    // The empty skin.
    void Init();
    // Reads "<program folder><name>.skin" (the first skin found when that file does not
    // exist) and its picture. False on failure, with the error code set; a parse error
    // leaves the skin empty, a missing or unreadable file leaves the previous skin.
    bool Load(const std::string& name, TSkinPictureReaders readers = TSkinPictureReaders::Any);
    // Parses a skin's text as Load does once the file is read (the picture is looked for in
    // `folder`). Tests use it directly.
    bool Parse(const std::string& name, const std::string& text, const std::string& folder,
               TSkinPictureReaders readers = TSkinPictureReaders::Any);
    void Reset();

    // The key under a point of the picture control (the maximized layout's offsets applied).
    TSkinHit HitTest(int px, int py) const;
    // A key's region on the picture control.
    TSkinHit KeyRegion(const TSkinKey& key) const;
    // The first key (file order) that lists the PC key; with the modifier, code + 1000.
    TSkinHit FindByPcKey(int code, bool modifier) const;
    // The first key whose label is the character.
    TSkinHit FindByChar(char16_t character) const;

    // Read access for the window and the screen.
    int Error() const { return m_error; }
    const std::string& Name() const { return m_name; }
    const std::string& PicturePath() const { return m_picturePath; }
    const QImage& Picture() const { return m_picture; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const TSkinRect& Screen() const { return m_screen; }
    const std::vector<TSkinPoint>& Border() const { return m_border; }
    uint32_t ScreenFore() const { return m_fore; }
    uint32_t ScreenBack() const { return m_back; }
    int RightButtonKey() const { return m_rightKey; }
    int MiddleButtonKey() const { return m_middleKey; }
    const std::vector<TSkinKey>& Keys() const { return m_keys; }
    const std::vector<TSkinPolygon>& Polygons() const { return m_polygons; }
    int CaptureWidth() const { return m_matrix[0]; }
    int CaptureHeight() const { return m_matrix[1]; }
    int StripHeight() const { return m_matrix[3]; }
    bool HasMatrix() const { return m_hasMatrix; }
    const TSkinRect& Indicator(int bit) const { return m_indicators[size_t(bit)]; }
    const TSkinRect& Maximized() const { return m_maximized; }
    const TSkinPiece& Piece(int i) const { return m_pieces[size_t(i)]; }
    bool TwoPiece() const { return m_twoPiece; }
    bool MaximizedActive() const { return m_maximizedActive; }
    void SetMaximizedActive(bool on) { m_maximizedActive = on; }

private:
    friend class TSkinParser;

    int m_error = 0;
    std::string m_name;
    std::string m_picturePath;
    QImage m_picture;
    int32_t m_width = 0, m_height = 0;
    TSkinRect m_screen;
    int32_t m_unused[2] = {0, 0};  // SCREEN=
    std::vector<TSkinPoint> m_border;
    uint32_t m_fore = 0, m_back = 0;
    int32_t m_rightKey = -1, m_middleKey = -1;
    std::vector<TSkinKey> m_keys;
    std::vector<TSkinPolygon> m_polygons;
    int32_t m_matrix[4] = {0, 0, 0, 0};
    bool m_hasMatrix = false;
    std::array<TSkinRect, k_skinIndicators> m_indicators{};
    TSkinRect m_maximized;
    TSkinPiece m_pieces[2];
    bool m_twoPiece = false;
    bool m_maximizedActive = false;
};

// The program folder (the running executable's folder, with its trailing '/'); tests set
// another one.
std::string SkinProgramFolder();
void SkinSetProgramFolder(const std::string& folder);

// Calls back with (full path, file name) for each "*.skin" file of the program folder, in
// the file system's order, until the callback returns true.
using TSkinFileCallback = bool (*)(const std::string& path, const std::string& file, void* user);
void SkinEnumerateFiles(TSkinFileCallback callback, void* user);
// The skin names (file names without ".skin") in enumeration order.
std::vector<std::string> SkinListNames();
