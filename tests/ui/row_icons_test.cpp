// The row icons: the cells of the resource library's row icon bitmap when the
// library is loaded, the drawn icons when it is not.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "mainview/RowIcons.h"
#include "rsc/graphic_ids.h"
#include "ui_fixture.h"

namespace qk::test {
namespace {

// Draws the icon the model gives for the row into a 16 by 16 image, so that two icons can be
// compared pixel by pixel. The entry needs a row in the list first, so call ShowTab after adding
// it.
QImage IconOf(ui::CTreeList& list, uint32_t id) {
    QVariant icon = list.Model().data(list.Model().IndexOf(list.FindRow(id)), Qt::DecorationRole);
    return icon.value<QIcon>().pixmap(QSize(16, 16)).toImage();
}

// at() throws for an index past the end, so a short icon list fails the test instead of being read
// beyond its end.
QImage Cell(const std::vector<QPixmap>& icons, int index) { return icons.at(size_t(index)).toImage(); }

using RowIconTest = LibraryViewTest;

TEST_F(RowIconTest, RowsShowTheLibrarysPicturesPerKindAndQuickSlot) {
    uint32_t app = AddEntry(qk::kKindApp, 0, "Mail");
    uint32_t slotted = AddEntry(qk::kKindApp, 0, "Shell");
    // Slots count from 0, so slot 3 must show the cell kIconAppSlot + 3 below.
    m_db.AssignQuickSlot(slotted, 3, false);
    uint32_t web = AddEntry(qk::kKindWeb, 0, "Shop");
    uint32_t note = AddEntry(qk::kKindNote, 0, "Door code");

    const QString path = m_resources->ResourcePath(rsc::ResourceKind::kBitmap, qk::bitmap::kRowIcons);
    const std::vector<QPixmap> strip = ui::RowIconsFromStrip(path);
    const std::vector<QPixmap> drawn = ui::MakeDrawnRowIcons();
    // Fatal, because the cell lookups below need a full strip.
    ASSERT_EQ(strip.size(), 40u) << path.toStdString();

    struct Case {
        uint32_t kind, id;
        int index;
    };
    for (const Case& c : {Case{qk::kKindApp, app, ui::kIconApp}, Case{qk::kKindApp, slotted, ui::kIconAppSlot + 3},
                          Case{qk::kKindWeb, web, ui::kIconWeb}, Case{qk::kKindNote, note, ui::kIconNote}}) {
        ui::CTreeList& list = ShowTab(c.kind);
        QImage shown = IconOf(list, c.id);
        EXPECT_EQ(shown, Cell(strip, c.index)) << "row icon " << c.index;
        // Without this check the test would also pass if the strip and the drawn set held the same
        // picture.
        EXPECT_NE(shown, Cell(drawn, c.index)) << "row icon " << c.index << " is still the drawn one";
    }
    // Every icon the lists use has a picture; the quick-slot badge tells slots apart.
    for (uint32_t kind : {qk::kKindApp, qk::kKindWeb, qk::kKindNote}) {
        // From -1, an entry without a quick slot, through the nine slots 0 to 8.
        for (int slot = -1; slot < 9; ++slot) {
            int i = ui::RowIconIndex(kind, slot);
            QImage cell = Cell(strip, i);
            QImage empty(cell.size(), cell.format());
            // The pixels of a new QImage are undefined until it is filled.
            empty.fill(Qt::transparent);
            EXPECT_NE(cell, empty) << "cell " << i << " is empty";
            // Compares neighbours, slot 3 with slot 2 for instance; slot 0 has no slot before it.
            if (slot > 0) {
                EXPECT_NE(cell, Cell(strip, ui::RowIconIndex(kind, slot - 1))) << "cell " << i;
            }
        }
    }
}

// ViewAloneTest leaves m_viewResources null, so the view is built without a library.
TEST_F(ViewAloneTest, WithoutTheLibraryRowsShowTheDrawnIcons) {
    uint32_t app = AddEntry(qk::kKindApp, 0, "Mail");
    EXPECT_EQ(IconOf(ShowTab(qk::kKindApp), app), Cell(ui::MakeDrawnRowIcons(), ui::kIconApp));
}

TEST(RowIconStrip, UnreadablePicturesGiveNoIcons) {
    QTemporaryDir dir;
    // The file is closed when the lambda returns, so its bytes are written out before
    // RowIconsFromStrip opens the path.
    auto write = [&dir](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    EXPECT_TRUE(ui::RowIconsFromStrip(QString()).empty());
    EXPECT_TRUE(ui::RowIconsFromStrip(dir.filePath(QStringLiteral("missing.svg"))).empty());
    EXPECT_TRUE(ui::RowIconsFromStrip(write("junk.svg", "not a picture")).empty());
    // A strip must be one row of 16-pixel cells.
    auto strip = [&write](const char* name, int width, int height) {
        return write(name, QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%1" height="%2"/>)")
                               .arg(width)
                               .arg(height)
                               .toUtf8());
    };
    // A width of 64 would make four cells, but a height of 24 is not one row of 16. The next
    // strip, 32 by 16, gives 32 / 16 = 2 icons.
    EXPECT_TRUE(ui::RowIconsFromStrip(strip("tall.svg", 64, 24)).empty());
    EXPECT_EQ(ui::RowIconsFromStrip(strip("two.svg", 32, 16)).size(), 2u);
    // The view still gets a full icon list.
    EXPECT_EQ(ui::LoadRowIcons(nullptr).size(), 40u);
}

}  // namespace
}  // namespace qk::test
