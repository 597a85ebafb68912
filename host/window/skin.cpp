// The skin file reader: 8-bit text of keyword lines, walked once; the first malformed value
// ends the load with its error code.

#include "host/window/skin.h"

#include <QFile>
#include <QImageReader>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/window/skin_bmp.h"

namespace {

// The picture: an uncompressed 24-bit bitmap by the direct reader; other bitmaps and PNG by
// Qt's built-in reader of their kind, and other kinds the general way (which asks every
// image-format plugin about the file, opening each of them and the libraries behind them),
// unless only the direct reader may be used.
QImage ReadPicture(const QString& path, TSkinPictureReaders readers) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QImage();
    // peek leaves the read position at the start, so whichever reader follows sees the whole file.
    if (SkinIsPlainBmp(file.peek(k_skinBmpHeaderBytes))) {
        // Mapped rather than read: the file's pages are used where they lie, without a copy.
        const qint64 size = file.size();
        uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
        // Where the file cannot be mapped, its bytes are read into memory and decoded the same
        // way.
        QImage picture = mapped ? SkinDecodePlainBmp(reinterpret_cast<const char*>(mapped), size)
                                : SkinDecodePlainBmp(file.readAll());
        // The mapped bytes are gone after this, so the decoded picture must hold its own pixels by
        // now.
        if (mapped) file.unmap(mapped);
        if (!picture.isNull() || readers == TSkinPictureReaders::Direct) return picture;
        // readAll may have moved the position to the end; the Qt reader below needs the file from
        // its first byte.
        file.seek(0);
    } else if (readers == TSkinPictureReaders::Direct) {
        return QImage();
    }
    const QByteArray head = file.peek(8);
    // The kind is told by the leading bytes, not by the file's extension; eight bytes are enough
    // for the whole PNG signature.
    const char* format = head.startsWith("BM")                  ? "bmp"
                         : head.startsWith("\x89PNG\r\n\x1a\n") ? "png"
                                                                : nullptr;
    QImage picture;
    if (format) {
        QImageReader reader(&file, format);
        // Without this the reader could go on to ask the other plugins when the named format does
        // not fit.
        reader.setAutoDetectImageFormat(false);
        picture = reader.read();
    } else {
        picture = QImage(path);
    }
    // The picture is the largest thing the window holds: without transparency it is kept at
    // three bytes a pixel, which loses nothing of a 24-bit picture; painting converts what
    // it draws.
    if (!picture.hasAlphaChannel() && picture.depth() == 32)
        picture.convertTo(QImage::Format_RGB888);
    return picture;
}

// The keywords in their order of trial (matched exactly, case counts).
enum TKeyword {
    k_kwPicture,
    k_kwSize,
    k_kwUnused,
    k_kwBorder,
    k_kwScreen,
    k_kwFore,
    k_kwBack,
    k_kwKey,
    k_kwMRight,
    k_kwMMiddle,
    k_kwPoly,
    k_kwPolyUpper,
    k_kwMatrix,
    k_kwIndic,
    k_kwMaximized,
    k_kwMaximized1,
    k_kwMaximized2,
    k_kwCount
};
// Indexed by TKeyword, so both lists must keep the same order. Each word includes its closing '=',
// so none is the beginning of another: "screen=" cannot match "screenfore=".
constexpr const char* k_keywords[k_kwCount] = {
    "picture=",    "size=",  "SCREEN=",    "border=",     "screen=",    "screenfore=",
    "screenback=", "key=",   "mright=",    "mmiddle=",    "poly=",      "POLY=",
    "MATRIX=",     "indic=", "MAXIMIZED=", "MAXIMIZED1=", "MAXIMIZED2="};

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
// The cast matters where char is signed: bytes from 0x80 up would be negative there and count as
// blanks.
bool IsBelowBang(char c) { return static_cast<unsigned char>(c) < '!'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Walks one skin text into a skin; each routine returns 0 or the error code.
class TSkinParser {
public:
    // Text and folder are held by reference, so both must outlive the parser.
    TSkinParser(TSkin& skin, const std::string& text, const std::string& folder,
                TSkinPictureReaders readers)
        : m_skin(skin), m_text(text), m_folder(folder), m_readers(readers) {}

    // Between values it skips blanks, line ends and '#' lines; anything else must begin a keyword.
    // A value that leaves something behind therefore fails on the next round: in "screen=1,2,3,4
    // 5" the 5 matches no keyword and gives k_skinNotFound. A keyword need not start a line.
    int Run() {
        const size_t n = m_text.size();
        while (m_pos < n) {
            char c = m_text[m_pos];
            if (IsBelowBang(c)) {
                ++m_pos;
                continue;
            }
            if (c == '#') {
                size_t lf = m_text.find('\n', m_pos);
                m_pos = lf == std::string::npos ? n : lf + 1;
                continue;
            }
            int keyword = MatchKeyword();
            if (keyword < 0) return k_skinNotFound;
            if (int error = Value(keyword)) return error;
        }
        // Reaching the end is not enough: a skin without a single key line is refused.
        return m_skin.m_keys.empty() ? k_skinNoKeys : k_skinOk;
    }

private:
    // Moves past the keyword only on a match, leaving the position at the first character of its
    // value. Near the end of the text compare looks at what remains, so a cut-off word simply does
    // not match.
    int MatchKeyword() {
        for (int k = 0; k < k_kwCount; ++k) {
            std::string_view word(k_keywords[k]);
            if (m_text.compare(m_pos, word.size(), word) == 0) {
                m_pos += word.size();
                return k;
            }
        }
        return -1;
    }

    // Past the end it answers with a line end, so callers that test for a sign, comma or bracket
    // need no bounds check of their own.
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\n'; }
    bool AtLineEnd() const { return m_pos >= m_text.size() || IsLineEnd(m_text[m_pos]); }

    // Blanks: characters below '!' but the line ends.
    void SkipBlanks() {
        while (m_pos < m_text.size() && IsBelowBang(m_text[m_pos]) && !IsLineEnd(m_text[m_pos]))
            ++m_pos;
    }

    // A number: blanks, an optional sign (either sign negates), at least one digit; then
    // blanks, one optional comma and blanks. `comma` tells whether that comma was there.
    bool Number(int32_t& out, bool hex = false, bool* comma = nullptr, bool* sign = nullptr) {
        // From " 12 , 7" it takes 12, reports the comma and stops at the 7. As the comma is
        // optional, "1 2" reads like "1,2", but "1,,2" fails at the second comma, where a digit is
        // due. Line ends are not crossed. Without digits `out` keeps its value, though blanks and
        // a sign are already consumed.
        SkipBlanks();
        bool negate = false;
        if (Peek() == '+' || Peek() == '-') {
            negate = true;
            ++m_pos;
        }
        if (sign) *sign = negate;
        uint32_t value = 0;
        int digits = 0;
        for (; m_pos < m_text.size(); ++m_pos, ++digits) {
            int d = hex ? HexValue(m_text[m_pos])
                        : (m_text[m_pos] >= '0' && m_text[m_pos] <= '9' ? m_text[m_pos] - '0' : -1);
            if (d < 0) break;
            value = value * (hex ? 16u : 10u) + uint32_t(d);  // 32-bit, wrapping
        }
        if (digits == 0) return false;
        // Negated as unsigned, where wrapping is defined; a signed negation of the lowest value
        // would overflow.
        out = static_cast<int32_t>(negate ? 0u - value : value);
        SkipBlanks();
        bool sawComma = Peek() == ',';
        if (sawComma) {
            ++m_pos;
            SkipBlanks();
        }
        if (comma) *comma = sawComma;
        return true;
    }

    // Reads `count` numbers; the i-th missing one gives errors[i] (or errors[0] for all).
    int Numbers(int32_t* out, int count, const int* errors, bool oneError = false) {
        // Numbers read before a missing one are already stored. Most callers therefore read into a
        // local array and copy it on success; for those that write into the skin directly, Parse
        // resets the skin on any error.
        for (int i = 0; i < count; ++i)
            if (!Number(out[i])) return oneError ? errors[0] : errors[i];
        return 0;
    }

    // Called with the position just after the '='. A repeated keyword replaces the earlier value,
    // except that key and polygon lines add to their lists and indicator lines replace only the
    // entry with their number.
    int Value(int keyword) {
        TSkin& s = m_skin;
        switch (keyword) {
            case k_kwPicture:
                return Picture();
            case k_kwSize: {
                static constexpr int e[] = {k_skinSizeWidth, k_skinSizeHeight};
                int32_t v[2];
                if (int error = Numbers(v, 2, e)) return error;
                s.m_width = v[0];
                s.m_height = v[1];
                return 0;
            }
            case k_kwUnused: {
                static constexpr int e[] = {k_skinUnusedFirst, k_skinUnusedSecond};
                return Numbers(s.m_unused, 2, e);
            }
            case k_kwBorder:
                return BorderLine();
            case k_kwScreen: {
                static constexpr int e[] = {k_skinScreenX, k_skinScreenY, k_skinScreenWidth,
                                            k_skinScreenHeight};
                int32_t v[4];
                if (int error = Numbers(v, 4, e)) return error;
                s.m_screen = {v[0], v[1], v[2], v[3]};
                return 0;
            }
            // Both colours are read as hexadecimal digits without a prefix: in "0x10" the number
            // would end at the x.
            case k_kwFore: {
                int32_t v;
                if (!Number(v, true)) return k_skinScreenFore;
                s.m_fore = uint32_t(v);
                return 0;
            }
            case k_kwBack: {
                int32_t v;
                if (!Number(v, true)) return k_skinScreenBack;
                s.m_back = uint32_t(v);
                return 0;
            }
            case k_kwKey:
                return KeyLine();
            case k_kwMRight:
                return Number(s.m_rightKey) ? 0 : k_skinMRight;
            case k_kwMMiddle:
                return Number(s.m_middleKey) ? 0 : k_skinMMiddle;
            case k_kwPoly:
                return PolyLine(false) ? 0 : k_skinPoly;
            case k_kwPolyUpper:
                return PolyLine(true) ? 0 : k_skinPolyUpper;
            case k_kwMatrix: {
                // The table has a single entry, so the call must pass oneError; otherwise a
                // missing second number would index past its end.
                static constexpr int e[] = {k_skinMatrix};
                if (int error = Numbers(s.m_matrix, 4, e, true)) return error;
                s.m_hasMatrix = true;
                return 0;
            }
            case k_kwIndic: {
                static constexpr int e[] = {k_skinIndic};
                int32_t v[5];
                if (int error = Numbers(v, 5, e, true)) return error;
                // Bits outside the 32-bit annunciator word have no picture to stand for.
                if (v[0] >= 0 && v[0] < k_skinIndicators)
                    s.m_indicators[size_t(v[0])] = {v[1], v[2], v[3], v[4]};
                return 0;
            }
            case k_kwMaximized: {
                static constexpr int e[] = {k_skinMaximized};
                int32_t v[4];
                if (int error = Numbers(v, 4, e, true)) return error;
                s.m_maximized = {v[0], v[1], v[2], v[3]};
                return 0;
            }
            case k_kwMaximized1:
            case k_kwMaximized2: {
                // One case serves both lines, and the keyword picks the piece: MAXIMIZED1= fills
                // entry 0, MAXIMIZED2= entry 1. The first four numbers make the rectangle, the
                // last two are stored beside it.
                static constexpr int e[] = {k_skinMaximized};
                int32_t v[6];
                if (int error = Numbers(v, 6, e, true)) return error;
                s.m_pieces[keyword == k_kwMaximized1 ? 0 : 1] = {
                    {v[0], v[1], v[2], v[3]}, v[4], v[5]};
                s.m_twoPiece = true;
                return 0;
            }
            default:
                return k_skinNotFound;
        }
    }

    // The rest of the line up to the first character below a blank, spaces allowed.
    int Picture() {
        // Nothing is trimmed: spaces after the '=' or at the end of the line become part of the
        // name, and so does a '#'. A tab or a line end stops it.
        size_t start = m_pos;
        while (m_pos < m_text.size() && static_cast<unsigned char>(m_text[m_pos]) >= ' ') ++m_pos;
        std::string file = m_text.substr(start, m_pos - start);
        m_skin.m_picturePath = m_folder + file;
        QImage picture;
        // An empty name would leave the folder itself as the path; it is not read, and the null
        // picture gives the same error as an unreadable file.
        if (!file.empty())
            picture = ReadPicture(QString::fromStdString(m_skin.m_picturePath), m_readers);
        if (picture.isNull()) return k_skinPicture;
        m_skin.m_picture = picture;
        return 0;
    }

    // Takes pairs up to the end of the line: "border=0,0,10,0" gives two points, and an odd count
    // fails with k_skinBorderY. The points are gathered apart and replace the skin's border only
    // when the whole line is good.
    int BorderLine() {
        std::vector<TSkinPoint> points;
        for (;;) {
            SkipBlanks();
            if (AtLineEnd()) break;
            TSkinPoint p;
            if (!Number(p.x)) return k_skinBorderX;
            if (!Number(p.y)) return k_skinBorderY;
            points.push_back(p);
        }
        m_skin.m_border = std::move(points);
        return 0;
    }

    // `"A",65,40,10,10,30{13,65}` gives label 'A', code 65, left 10, top 10, right 40, bottom 30
    // and two PC keys, 13 and 65. Label, PC key list and suffix may each be left out.
    int KeyLine() {
        TSkinKey key;
        // -1 marks the slots the list leaves unused.
        key.pcKeys.fill(-1);
        SkipBlanks();
        if (Peek() == '"') {
            // A label is exactly one byte between quotes and a comma, four characters in all. The
            // subtraction cannot wrap, because Peek has just found a quote inside the text.
            if (m_text.size() - m_pos < 4) return k_skinKeyLabelOrCode;
            unsigned char c = static_cast<unsigned char>(m_text[m_pos + 1]);
            if (c == 0 || m_text[m_pos + 2] != '"' || m_text[m_pos + 3] != ',')
                return k_skinKeyLabelOrCode;
            // The byte becomes the UTF-16 unit of the same number, so the label is read as
            // Latin-1.
            key.label = char16_t(c);
            m_pos += 4;
        }
        static constexpr int e[] = {k_skinKeyLabelOrCode, k_skinKeyLeft, k_skinKeyTop,
                                    k_skinKeyRight, k_skinKeyBottom};
        int32_t v[5];
        bool comma = false;
        for (int i = 0; i < 5; ++i)
            if (!Number(v[i], false, &comma)) return e[i];
        key.code = v[0];
        // The two corners may come in either order; sorting them keeps left <= right and top <=
        // bottom.
        key.left = std::min(v[1], v[3]);
        key.right = std::max(v[1], v[3]);
        key.top = std::min(v[2], v[4]);
        key.bottom = std::max(v[2], v[4]);
        if (Peek() == '{') {
            ++m_pos;
            if (int error = PcKeys(key)) return error;
            SkipBlanks();
            // From here `comma` speaks of the one after the '}', no longer of the one after the
            // fifth number. Only a comma opens the suffix, and one with nothing behind it is
            // accepted.
            comma = Peek() == ',';
            if (comma) ++m_pos;
        }
        // The suffix: a comma and two numbers on the line, read and without effect.
        SkipBlanks();
        if (comma && !AtLineEnd()) {
            int32_t unused;
            if (!Number(unused)) return k_skinKeyPcListOrSuffix;
            if (!Number(unused)) return k_skinKeySuffixSecond;
        }
        m_skin.m_keys.push_back(key);
        return 0;
    }

    // The closing bracket is tested before the count, so a list that fills each of the k_pcKeys
    // slots can still end; one number more is an error. The list must close on its own line.
    int PcKeys(TSkinKey& key) {
        for (int count = 0;; ++count) {
            SkipBlanks();
            if (Peek() == '}') {
                ++m_pos;
                return 0;
            }
            if (AtLineEnd() || count == TSkinKey::k_pcKeys) return k_skinKeyPcListOrSuffix;
            if (!Number(key.pcKeys[size_t(count)])) return k_skinKeyPcCode;
        }
    }

    // Whitespace of every kind, line ends included (inside polygon groups).
    void SkipSpace() {
        while (m_pos < m_text.size() && IsBelowBang(m_text[m_pos])) ++m_pos;
    }

    // The sign of the index picks the form. A signed index is followed by exactly six numbers on
    // the same line; an unsigned one by bracketed groups of pairs that may run over several lines.
    // "poly=3{1,2}{3,4}" stores 1, 2, 3, 4: the groups' bounds are not kept.
    bool PolyLine(bool upper) {
        TSkinPolygon poly;
        poly.upper = upper;
        // Asked of Number separately, because the value alone cannot tell "-0" from "0".
        bool sign = false;
        if (!Number(poly.index, false, nullptr, &sign)) return false;
        if (sign) {
            poly.numbers.resize(6);
            for (int32_t& n : poly.numbers)
                if (!Number(n)) return false;
        } else {
            for (;;) {
                // The search for another group may cross line ends; when none follows, the
                // position goes back to the end of the last one.
                size_t mark = m_pos;
                SkipSpace();
                if (Peek() != '{' || m_pos >= m_text.size()) {
                    m_pos = mark;
                    break;
                }
                ++m_pos;
                for (;;) {
                    SkipSpace();
                    if (m_pos >= m_text.size()) return false;
                    if (Peek() == '}') {
                        ++m_pos;
                        break;
                    }
                    int32_t x, y;
                    if (!Number(x)) return false;
                    // Number stops at a line end, so this is what lets a pair be split over two
                    // lines.
                    SkipSpace();
                    if (!Number(y)) return false;
                    poly.numbers.push_back(x);
                    poly.numbers.push_back(y);
                }
            }
        }
        m_skin.m_polygons.push_back(std::move(poly));
        return true;
    }

    TSkin& m_skin;
    const std::string& m_text;
    const std::string& m_folder;
    TSkinPictureReaders m_readers;
    size_t m_pos = 0;
};

void TSkin::Init() { Reset(); }

// Assigning a fresh skin returns each member to its initial value, so a new member needs no line
// here.
void TSkin::Reset() { *this = TSkin(); }

// The old skin is dropped before reading starts, so a failed parse leaves an empty skin with its
// error code, not the previous one.
bool TSkin::Parse(const std::string& name, const std::string& text, const std::string& folder,
                  TSkinPictureReaders readers) {
    Reset();
    m_name = name;
    m_twoPiece = false;
    int error = TSkinParser(*this, text, folder, readers).Run();
    if (error != k_skinOk) {
        Reset();
        // Set after Reset, which would clear the code.
        m_error = error;
        return false;
    }
    m_keys.shrink_to_fit();
    m_error = 0;
    return true;
}

// Falls back to a skin file found in the program folder when the name is empty or has no file.
// Until Parse runs nothing but m_error can change, so a failure before that keeps the skin already
// loaded.
bool TSkin::Load(const std::string& name, TSkinPictureReaders readers) {
    namespace fs = std::filesystem;
    const std::string folder = SkinProgramFolder();
    std::string chosen = name;
    std::string path = folder + name + ".skin";
    // Passing an error code keeps is_regular_file from throwing, so a path that cannot be examined
    // counts as missing.
    std::error_code ec;
    if (name.empty() || !fs::is_regular_file(path, ec)) {
        struct First {
            std::string path, file;
        } first;
        SkinEnumerateFiles(
            [](const std::string& p, const std::string& f, void* user) {
                *static_cast<First*>(user) = {p, f};
                return true;
            },
            &first);
        if (first.path.empty()) {
            m_error = k_skinNotFound;
            return false;
        }
        path = first.path;
        // Cuts the five characters of ".skin": "plain.skin" becomes "plain".
        chosen = first.file.substr(0, first.file.size() - 5);
    }
    // Binary mode hands over the line ends unchanged; the parser accepts '\r' and '\n' itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    // Only a real read error counts here. An empty file goes on to Parse as empty text and ends
    // there with k_skinNoKeys.
    if (in.bad()) return false;
    return Parse(chosen, text.str(), folder, readers);
}
