/*
 * Builds a skin picture in memory from back to front: backdrop, body, directional pad, bezel with
 * the bare screen, then the keys in table order. The layout supplies the main geometry and the key
 * table supplies the labels, legends and colour groups; only small offsets and corner radii are
 * fixed here. The painters share one QPainter, and each sets the pens, brushes and fonts it uses,
 * so none depends on what an earlier one left behind. The antialiasing hint is the exception: it
 * is switched around the screen step.
 */
#include "host/skin_art/skin_paint.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRadialGradient>

#include "host/skin_art/skin_key_table.h"
#include "host/skin_art/skin_layout.h"

namespace {

struct TKeyLook {
    QColor top, bottom, text;
};

const QColor k_backdrop(0x0B, 0x0D, 0x10);
const QColor k_bodyTop(0x34, 0x3C, 0x4B), k_bodyBottom(0x22, 0x28, 0x33),
    k_bodyEdge(0x55, 0x60, 0x74);
const QColor k_bezel(0x11, 0x14, 0x1A), k_bezelEdge(0x2A, 0x30, 0x3B);
// The skin test finds shift legends by colour, so a new shift colour must stay inside its
// thresholds and the alpha colour outside them.
const QColor k_shiftColour(0xF2, 0xB3, 0x3D), k_alphaColour(0x6E, 0xC1, 0xF0);
const QColor k_brand(0x8C, 0x96, 0xA8);

// Red is the lowest byte here, the reverse of QRgb: 0x2E1E12 becomes red 0x12, green 0x1E, blue
// 0x2E.
QColor FromBgr(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

TKeyLook LookOf(TSkinKeyGroup group) {
    switch (group) {
        case TSkinKeyGroup::Soft:
            return {QColor(0xD4, 0xD9, 0xE1), QColor(0xB4, 0xBB, 0xC6), Qt::black};
        case TSkinKeyGroup::App:
            return {QColor(0x46, 0x51, 0x65), QColor(0x36, 0x3F, 0x4F), QColor(0xE8, 0xEC, 0xF2)};
        case TSkinKeyGroup::Arrow:
            return {QColor(0x4E, 0x59, 0x6D), QColor(0x3A, 0x43, 0x54), QColor(0xE8, 0xEC, 0xF2)};
        case TSkinKeyGroup::Function:
            return {QColor(0x5A, 0x65, 0x79), QColor(0x48, 0x52, 0x64), Qt::white};
        case TSkinKeyGroup::Digit:
            return {QColor(0xF1, 0xF3, 0xF6), QColor(0xD3, 0xD8, 0xDF), QColor(0x1E, 0x25, 0x30)};
        case TSkinKeyGroup::Operator:
            return {QColor(0x39, 0xA3, 0x9D), QColor(0x2A, 0x84, 0x7F), Qt::white};
        case TSkinKeyGroup::Shift:
            // The cap is derived from the legend colour, so the shift key and the legends it
            // selects keep matching if that colour changes.
            return {k_shiftColour.lighter(110), k_shiftColour.darker(115),
                    QColor(0x2A, 0x1E, 0x05)};
        case TSkinKeyGroup::Alpha:
            return {k_alphaColour.lighter(110), k_alphaColour.darker(115),
                    QColor(0x06, 0x22, 0x33)};
        case TSkinKeyGroup::Cancel:
            return {QColor(0xD2, 0x55, 0x4C), QColor(0xA8, 0x3B, 0x34), Qt::white};
        case TSkinKeyGroup::Enter:
            return {QColor(0x2B, 0x86, 0x81), QColor(0x1D, 0x66, 0x62), Qt::white};
    }
    return {Qt::gray, Qt::darkGray, Qt::black};
}

// Passes width and height rather than Right() and Bottom(), which are inclusive and would lose a
// pixel each way.
QRectF ToQt(const TArtRect& r) { return QRectF(r.x, r.y, r.w, r.h); }

// The size is in pixels, not points, so the text does not grow or shrink with the resolution of
// the machine that draws it.
QFont Font(int pixels, bool bold) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void PaintBody(QPainter& p, const TSkinArtLayout& l) {
    QPolygon outline;
    for (const TArtPoint& pt : l.body) outline << QPoint(pt.x, pt.y);
    QLinearGradient shade(0, 0, 0, l.height);
    shade.setColorAt(0, k_bodyTop);
    shade.setColorAt(1, k_bodyBottom);
    p.setPen(QPen(k_bodyEdge, 2));
    p.setBrush(shade);
    p.drawPolygon(outline);
}

// The bezel, the bare screen in its background colour, the annunciator pictures in the
// strip (the window draws the live screen over all of it) and the name under the screen.
void PaintScreen(QPainter& p, const TSkinArtLayout& l) {
    p.setPen(QPen(k_bezelEdge, 2));
    p.setBrush(k_bezel);
    p.drawRoundedRect(ToQt(l.bezel), 14, 14);
    p.fillRect(ToQt(l.screen), FromBgr(k_skinScreenBack));
    const QColor lit = FromBgr(k_skinScreenFore);
    for (const TAnnunciatorArt& art : SkinArtAnnunciators()) {
        // Art and position are joined by bit; art without an indicator in this layout is not
        // drawn. The rectangle must be no larger than the art, at most 8 rows and no wider than a
        // row's string, because the loops index by its size.
        for (const TSkinArtIndicator& ind : l.indicators) {
            if (ind.bit != art.bit) continue;
            for (int y = 0; y < ind.rect.h; ++y)
                for (int x = 0; x < ind.rect.w; ++x)
                    if (art.rows[y][x] == '#')
                        p.fillRect(ind.rect.x + x, ind.rect.y + y, 1, 1, lit);
        }
    }
    p.setPen(k_brand);
    p.setFont(Font(11, true));
    const QRectF below(l.bezel.x, l.screen.y + l.screen.h, l.bezel.w,
                       l.bezel.y + l.bezel.h - l.screen.y - l.screen.h);
    p.drawText(below, Qt::AlignCenter, QStringLiteral("Q V   T A V R I N"));
}

void PaintDpad(QPainter& p, const TSkinArtLayout& l) {
    const QPointF c(l.dpadCentre.x, l.dpadCentre.y);
    const double r = l.dpadRadius;
    QRadialGradient ring(c, r + 6);
    ring.setColorAt(0.0, QColor(0x47, 0x52, 0x66));
    ring.setColorAt(1.0, QColor(0x2C, 0x33, 0x40));
    p.setPen(QPen(k_bodyEdge.darker(130), 2));
    p.setBrush(ring);
    p.drawEllipse(c, r + 4, r + 4);
    p.setBrush(QColor(0x2A, 0x31, 0x3D));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, r * 0.28, r * 0.28);
}

void PaintKeyCap(QPainter& p, const QRectF& r, const TKeyLook& look) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawRoundedRect(r.translated(0, 2), 7, 7);  // shadow under the key
    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    shade.setColorAt(0, look.top);
    shade.setColorAt(1, look.bottom);
    p.setBrush(shade);
    p.setPen(QPen(look.bottom.darker(125), 1));
    // Half a pixel inwards puts the one-pixel outline on whole pixels: a key at x 10, 40 wide,
    // gets its edges exactly in columns 10 and 49.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
}

void PaintKey(QPainter& p, const TSkinArtKey& key, const TArtRect& rect) {
    const QRectF r = ToQt(rect);
    const TKeyLook look = LookOf(key.group);
    const QString label = QString::fromUtf8(key.label);
    // Arrows get a bare glyph, so what was painted beneath stays visible. The early return also
    // skips legends.
    if (key.group == TSkinKeyGroup::Arrow) {
        p.setPen(look.text);
        p.setFont(Font(18, false));
        p.drawText(r, Qt::AlignCenter, label);
        return;
    }
    PaintKeyCap(p, r, look);
    if (!label.isEmpty()) {
        // Symbols large; words (and two capitals, as on ON and LN) smaller.
        const bool symbol = label.size() == 1 || (label.size() == 2 && !label[1].isUpper());
        const int pixels = symbol ? 19 : label.size() <= 4 ? 14 : 12;
        p.setPen(look.text);
        p.setFont(Font(pixels, key.group != TSkinKeyGroup::Digit || label.size() > 1));
        p.drawText(r, Qt::AlignCenter, label);
    }
    // Legends sit just above the key: shift on the left, alpha on the right.
    const QRectF above(r.x() + 2, r.y() - 17, r.width() - 4, 15);
    // For a key at y 200 this band covers 183 to 198, leaving a gap of two pixels.
    p.setFont(Font(11, true));
    p.setPen(k_shiftColour);
    p.drawText(above, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(key.shiftLegend));
    p.setPen(k_alphaColour);
    p.drawText(above, Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8(key.alphaLegend));
}

}  // namespace

QImage SkinArtPaint(const TSkinArtLayout& l) {
    // A new QImage holds undefined pixels, so the fill must come before painting.
    QImage image(l.width, l.height, QImage::Format_RGB32);
    image.fill(k_backdrop);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    PaintBody(p, l);
    PaintDpad(p, l);
    // The screen last but one: its pixels (annunciators included) must stay crisp.
    p.setRenderHint(QPainter::Antialiasing, false);
    PaintScreen(p, l);
    p.setRenderHint(QPainter::Antialiasing);
    // Rectangles are looked up by key code, not by table position, so each code must be a valid
    // index into the layout's array.
    for (const TSkinArtKey& key : SkinArtKeys()) PaintKey(p, key, l.keys[key.code]);
    // Painting must finish before the image is handed over, as p would otherwise still be active
    // during the return.
    p.end();
    return image;
}
