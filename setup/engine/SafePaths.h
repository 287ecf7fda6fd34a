#pragma once
// The checks every path passes before the engine creates or deletes anything:
// an installation log is outside input, so a name read from it must stay
// inside the installation, the menu or the desktop folder; no symbolic link
// is followed; no folder at or above HOME or a system folder is touched.

#include <QString>

#include "SetupEnvironment.h"

namespace qk::setup {

// The folder cleaned and ending in "/".
QString NormalFolder(const QString& folder);
// The folder without its trailing "/" ("/" stays "/").
QString WithoutSlash(const QString& folder);

// The folder with every existing part resolved (no link left), ending in "/".
QString ResolvedFolder(const QString& folder);

// A system folder, HOME, the root or a folder above one of them.
bool IsProtectedFolder(const SetupEnvironment& env, const QString& folder);
// An absolute, clean folder that may hold an installation of its own.
bool IsAcceptableInstallFolder(const SetupEnvironment& env, const QString& folder);
// `path` lies inside `folder` (both clean, absolute), at any depth when `deep`.
bool LiesInside(const QString& folder, const QString& path, bool deep);
// Each existing folder on the way to `path` is what its name says (no symbolic link).
bool NoLinkOnTheWay(const QString& path);
// A plain file name: no folder part, not "." or "..".
bool IsPlainName(const QString& name);
// The user's databases are never deleted.
bool IsUserDatabase(const QString& path);

}  // namespace qk::setup
