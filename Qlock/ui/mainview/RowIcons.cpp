/*
 * Turns an entry's kind and quick slot into an icon index and builds the pixmap list which that
 * index points into. The pixmaps are cut from a strip picture found through the resource library,
 * and if that yields none they are painted here under the same numbering. The index constants tie
 * the two halves together: the strip's cells and the painted icons must both follow them.
 */
#include "mainview/RowIcons.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "database/EntryKinds.h"
#include "resources/ResourceLibrary.h"
#include "rsc/graphic_ids.h"

namespace qk::ui {

int RowIconIndex(uint32_t kind, int quickSlot) {
    // A slot outside the range falls back to the plain icon. An application entry gives 12 for a
    // valid slot 2 and 5 for slot -1. The bases lie ten apart, so more than ten slots would run
    // into the next kind's icons.
    bool slot = quickSlot >= 0 && quickSlot < qk::kQuickSlotCount;
    switch (kind) {
    case qk::kKindApp:
        return slot ? kIconAppSlot + quickSlot : kIconApp;
    case qk::kKindWeb:
        return slot ? kIconWebSlot + quickSlot : kIconWeb;
    case qk::kKindNote:
        return slot ? kIconNoteSlot + quickSlot : kIconNote;
    default:
        return -1;
    }
}

namespace {

// Paints a coloured rounded square with the kind's letter. With a slot, the letter moves to the
// left 9 pixels and a yellow disc at the lower right shows the number, counted from 1: slot 0 is
// drawn as "1".
QPixmap KindIcon(QColor colour, QChar letter, int slot) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font = p.font();
    font.setPixelSize(slot >= 0 ? 9 : 11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    if (slot < 0) {
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(letter));
    } else {
        p.drawText(QRect(0, 0, 9, 16), Qt::AlignCenter, QString(letter));
        p.setBrush(QColor(255, 230, 80));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(7, 7, 9, 9));
        p.setPen(Qt::black);
        p.drawText(QRect(7, 7, 9, 9), Qt::AlignCenter, QString::number(slot + 1));
    }
    return pixmap;
}

}  // namespace

std::vector<QPixmap> LoadRowIcons(const ResourceLibrary* resources) {
    if (resources) {
        std::vector<QPixmap> icons =
            RowIconsFromStrip(resources->ResourcePath(rsc::ResourceKind::kBitmap, qk::bitmap::kRowIcons));
        if (!icons.empty()) return icons;
    }
    return MakeDrawnRowIcons();
}

std::vector<QPixmap> RowIconsFromStrip(const QString& path) {
    constexpr int size = qk::bitmap::kRowIconSize;
    if (path.isEmpty()) return {};
    QSvgRenderer renderer(path);
    const QSize strip = renderer.defaultSize();
    // The strip must be exactly one icon high and at least one wide. A strip that passes therefore
    // yields at least one icon, and LoadRowIcons can take an empty result as failure.
    if (!renderer.isValid() || strip.height() != size || strip.width() < size) return {};
    // Rendered at the screen's pixel ratio so that the icons stay sharp.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QImage image(strip * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before cells are copied out of the image.
        QPainter p(&image);
        renderer.render(&p);
    }
    std::vector<QPixmap> icons;
    // Cells are measured in device pixels: a size of 16 at ratio 1.5 gives 24. Setting the ratio
    // on each icon brings its logical size back to 16.
    const int cell = qRound(size * ratio);
    // The whole-number division drops an incomplete cell at the right end.
    for (int i = 0; i < strip.width() / size; ++i) {
        QPixmap icon = QPixmap::fromImage(image.copy(i * cell, 0, cell, cell));
        icon.setDevicePixelRatio(ratio);
        icons.push_back(icon);
    }
    return icons;
}

std::vector<QPixmap> MakeDrawnRowIcons() {
    // Forty places cover the highest range, which starts at 30. Indexes without an icon stay null
    // pixmaps, so the positions of the others hold.
    std::vector<QPixmap> icons(40);
    const QColor app(60, 110, 190), web(40, 150, 90), note(200, 140, 40);
    icons[kIconNote] = KindIcon(note, QLatin1Char('N'), -1);
    icons[kIconWeb] = KindIcon(web, QLatin1Char('W'), -1);
    icons[kIconApp] = KindIcon(app, QLatin1Char('A'), -1);
    for (int s = 0; s < qk::kQuickSlotCount; ++s) {
        icons[size_t(kIconAppSlot + s)] = KindIcon(app, QLatin1Char('A'), s);
        icons[size_t(kIconWebSlot + s)] = KindIcon(web, QLatin1Char('W'), s);
        icons[size_t(kIconNoteSlot + s)] = KindIcon(note, QLatin1Char('N'), s);
    }
    return icons;
}

}  // namespace qk::ui
