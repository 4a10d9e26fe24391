#pragma once
// Per-user program settings, in the manner of VB's GetSetting/SaveSetting: a value is found by
// application, section and key. The program keeps one: application "VORKAL", section "Contribuyente",
// key "NIbrutos" (the taxpayer active at the end of the last run).
#include <QString>

namespace sys {

inline const QString kSettingsApp = QStringLiteral("VORKAL");
inline const QString kSettingsSection = QStringLiteral("Contribuyente");
inline const QString kSettingsKeyNIbrutos = QStringLiteral("NIbrutos");

// The stored value, or `defaultValue` when there is none.
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// Stores the value and writes it out at once.
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);

// Keeps every setting in the given INI file from now on (tests give each run its own file); an empty
// path goes back to the user's own settings store.
void SetSettingsFile(const QString& iniPath);
// The INI file in use, empty when the user's own store is in use.
QString SettingsFile();

}  // namespace sys
