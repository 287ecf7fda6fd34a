/*
 * Merges a fixed list of switched-off settings into the profile's Preferences file: the present
 * JSON is read into one object, SetOff changes the listed paths in it, and the whole object is
 * written back.
 */
#include "ProfilePreferences.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace qk::ie {

namespace {

// Sets dotted `path` (e.g. "autofill.profile_enabled") to false inside `root`.
void SetOff(QJsonObject& root, const QString& path) {
    const int dot = path.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        root.insert(path, false);
        return;
    }
    // For "autofill.enabled" this takes the "autofill" object, sets "enabled" in it and keeps its
    // other members. The child is a copy, so it has to be inserted again; a missing or non-object
    // value starts as an empty object.
    const QString head = path.left(dot);
    QJsonObject child = root.value(head).toObject();
    SetOff(child, path.mid(dot + 1));
    root.insert(head, child);
}

constexpr const char* kOffSettings[] = {
    "credentials_enable_service",  // offering to save passwords
    "credentials_enable_autosignin",
    "profile.password_manager_enabled",  // older browsers' name of the same
    "autofill.profile_enabled",          // addresses and the history of typed field values
    "autofill.credit_card_enabled",
    "autofill.enabled",  // older browsers' switch for both
};

}  // namespace

bool WriteSafeProfilePreferences(const std::string& profileDir, std::string& error) {
    const QString folder = QString::fromStdString(profileDir) + QStringLiteral("/Default");
    if (!QDir().mkpath(folder)) {
        error = "cannot make " + folder.toStdString();
        return false;
    }
    const QString path = folder + QStringLiteral("/Preferences");
    QJsonObject root;
    QFile existing(path);
    // A missing file, or one without a JSON object, leaves root empty, and the settings below
    // become its whole content.
    if (existing.open(QIODevice::ReadOnly)) root = QJsonDocument::fromJson(existing.readAll()).object();
    existing.close();
    for (const char* setting : kOffSettings) SetOff(root, QString::fromLatin1(setting));
    QSaveFile out(path);
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QSaveFile replaces the old file only at commit, so a failed write leaves the earlier
    // preferences as they were.
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(root).toJson(QJsonDocument::Compact)) < 0 ||
        !out.commit()) {
        error = "cannot write " + path.toStdString();
        return false;
    }
    return true;
}

}  // namespace qk::ie
