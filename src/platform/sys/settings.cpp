// Settings over QSettings: the user's own store (INI format in the user's configuration folder,
// organisation and application both named after the program) or an INI file chosen by SetSettingsFile.
#include "platform/sys/settings.h"

#include <QSettings>

#include <memory>

namespace sys {
namespace {

QString& IniPath() {
  static QString path;
  return path;
}

// The store of an application, and the group its sections live under in that store.
std::unique_ptr<QSettings> Open(const QString& app, QString& groupPrefix) {
  if (!IniPath().isEmpty()) {
    // One file may hold several applications: each keeps its sections under its own name.
    groupPrefix = app + QLatin1Char('/');
    return std::make_unique<QSettings>(IniPath(), QSettings::IniFormat);
  }
  groupPrefix.clear();
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, app, app);
}

}  // namespace

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue) {
  QString prefix;
  const auto settings = Open(app, prefix);
  const QVariant value = settings->value(prefix + section + QLatin1Char('/') + key);
  return value.isValid() ? value.toString() : defaultValue;
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
  QString prefix;
  const auto settings = Open(app, prefix);
  settings->setValue(prefix + section + QLatin1Char('/') + key, value);
  settings->sync();
}

void SetSettingsFile(const QString& iniPath) { IniPath() = iniPath; }

QString SettingsFile() { return IniPath(); }

}  // namespace sys
