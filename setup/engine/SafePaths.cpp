/*
 * Path checks on text and on the file system, built on QDir::cleanPath and on comparing canonical
 * paths. Folders are compared with a closing slash, so that one name cannot pass as the beginning
 * of another. The file system answers hold only for the moment of the call.
 */
#include "SafePaths.h"

#include <QDir>
#include <QFileInfo>

namespace qk::setup {

QString NormalFolder(const QString& folder) {
    QString clean = QDir::cleanPath(folder);
    if (!clean.endsWith(u'/')) clean += u'/';
    return clean;
}

QString WithoutSlash(const QString& folder) {
    if (folder.size() > 1 && folder.endsWith(u'/')) return folder.left(folder.size() - 1);
    return folder;
}

// Climbs to the deepest existing folder, resolves that and puts the rest back. If /a/link leads to
// /b and x does not exist, /a/link/x/y gives the rest "x/y/" and the result "/b/x/y/".
QString ResolvedFolder(const QString& folder) {
    QString existing = WithoutSlash(QDir::cleanPath(folder));
    QString rest;
    while (!QFileInfo(existing).exists() && existing != QStringLiteral("/")) {
        rest = QFileInfo(existing).fileName() + u'/' + rest;
        existing = QFileInfo(existing).absolutePath();
    }
    return NormalFolder(NormalFolder(QFileInfo(existing).canonicalFilePath()) + rest);
}

namespace {

// `upper` is `lower` or one of its parents.
bool AtOrAbove(const QString& upper, const QString& lower) {
    const QString u = WithoutSlash(QDir::cleanPath(upper)), l = WithoutSlash(QDir::cleanPath(lower));
    if (u == l || u == QStringLiteral("/")) return true;
    // The added slash keeps /home/an from counting as a parent of /home/ann.
    return l.startsWith(u + u'/');
}

}  // namespace

bool IsProtectedFolder(const SetupEnvironment& env, const QString& folder) {
    if (AtOrAbove(folder, env.home)) return true;
    for (const QString& system : env.systemFolders)
        if (AtOrAbove(folder, system)) return true;
    return false;
}

bool IsAcceptableInstallFolder(const SetupEnvironment& env, const QString& folder) {
    if (!folder.startsWith(u'/') || folder.contains(u'\n') || folder.contains(u'\r')) return false;
    // One trailing slash is allowed, since WithoutSlash takes it off before comparing.
    if (QDir::cleanPath(folder) != WithoutSlash(folder)) return false;  // no "..", "." or "//"
    return !IsProtectedFolder(env, folder);
}

bool LiesInside(const QString& folder, const QString& path, bool deep) {
    const QString f = NormalFolder(folder);
    if (QDir::cleanPath(path) != path || !path.startsWith(f) || path.size() == f.size()) return false;
    // For folder /opt/app and path /opt/app/a/b the remainder is "a/b"; its slash means a
    // subfolder, which only deep allows.
    return deep || !path.mid(f.size()).contains(u'/');
}

bool NoLinkOnTheWay(const QString& path) {
    // The deepest existing folder above the path must be reached without a link.
    QString folder = QFileInfo(path).absolutePath();
    while (!QFileInfo(folder).exists() && folder != QStringLiteral("/")) folder = QFileInfo(folder).absolutePath();
    return QFileInfo(folder).canonicalFilePath() == QDir::cleanPath(folder);
}

bool IsPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QChar(0));
}

bool IsUserDatabase(const QString& path) { return path.endsWith(QStringLiteral(".pwd"), Qt::CaseInsensitive); }

}  // namespace qk::setup
