/*
 * Turns a resource kind and number into a Qt path by scanning the four compiled-in folders once
 * and keeping the result in a map. FindResourcePath rejects unknown kinds first; the first valid
 * request builds the map, and later ones only search it.
 */
#include "resources/resource_index.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QString>
#include <map>
#include <string>
#include <utility>

#include "rsc/graphic_ids.h"

namespace qk::rsc {

namespace {

const char* FolderOf(uint32_t kind) {
    switch (static_cast<ResourceKind>(kind)) {
    case ResourceKind::kMenu:
        return "menus";
    case ResourceKind::kIcon:
        return "icons";
    case ResourceKind::kBitmap:
        return "bitmaps";
    case ResourceKind::kCursor:
        return "cursors";
    }
    return nullptr;
}

using Index = std::map<std::pair<uint32_t, uint32_t>, std::string>;

// Built once from the compiled-in files, so that returned pointers stay valid
// for the library's lifetime. The file's extension says its format.
Index BuildIndex() {
    Index index;
    // This range must match the cases of FolderOf, which gives null for other kinds.
    for (uint32_t kind = 1; kind <= 4; ++kind) {
        const QString folder = QStringLiteral(":/rsc/") + QString::fromLatin1(FolderOf(kind));
        QDirIterator it(folder, QDir::Files);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            bool ok = false;
            const uint32_t id = file.completeBaseName().toUInt(&ok);
            // Non-numeric names are skipped; emplace keeps the first file when two share a number.
            if (ok) index.emplace(std::make_pair(kind, id), file.filePath().toStdString());
        }
    }
    return index;
}

}  // namespace

const char* FindResourcePath(uint32_t kind, uint32_t id) {
    if (!FolderOf(kind)) return nullptr;
    static const Index index = BuildIndex();
    auto it = index.find({kind, id});
    return it == index.end() ? nullptr : it->second.c_str();
}

}  // namespace qk::rsc
