#include "platform/ui/application.h"

#include <QDir>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/db/renombres.h"
#include "platform/sys/bloqueo.h"
#include "platform/sys/error.h"
#include "platform/sys/restos.h"
#include "platform/ui/msgbox.h"

namespace ui {
namespace {

void LogMissed(QObject* receiver, QEvent* event, const QString& description) {
  qCritical("An error escaped a handler that is not guarded (receiver %s '%s', event %d): %s",
            receiver ? receiver->metaObject()->className() : "?",
            receiver ? qPrintable(receiver->objectName()) : "", event ? static_cast<int>(event->type()) : -1,
            qPrintable(description));
}

std::function<void()>& End() {
  static std::function<void()> end;
  return end;
}

}  // namespace

void SetEndProgram(std::function<void()> end) { End() = std::move(end); }

void EndProgram(int status) {
  if (End()) {
    End()();
    return;
  }
  std::fflush(nullptr);
  std::_Exit(status);
}

bool InstalarTraduccionesQt() {
  static QPointer<QTranslator> instalado;
  if (instalado) return true;
  auto* traductor = new QTranslator(QCoreApplication::instance());
  if (!traductor->load(QLocale(QLocale::Spanish, QLocale::Argentina), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(traductor)) {
    delete traductor;
    return false;
  }
  instalado = traductor;
  return true;
}

bool TomarCarpeta(sys::BloqueoCarpeta& bloqueo, const QString& carpeta) {
  QString rechazo;
  try {
    rechazo = bloqueo.Tomar(carpeta);
  } catch (const std::exception& e) {
    // The system out of resources in the middle of the taking: refused with its reason, never ended by
    // an exception no one catches.
    rechazo = sys::TextoDe(e);
  }
  if (rechazo.isEmpty() && bloqueo.Tomado()) {
    // From now on the program's folder is the one held, wherever it is moved (sys::CarpetaDelPrograma).
    sys::RegistrarBloqueoDelPrograma(&bloqueo);
    // Held: no other program of the system writes in the folder, so what one left there half written
    // is no one's now, but for a committed import's error file, which takes its name first. Done in the
    // folder held, by its path now: the given path may lead to another folder already.
    const QString tenida = bloqueo.Carpeta();
    const db::RenombresPendientes pendientes = db::TerminarRenombres(QDir(tenida).filePath(sys::kArchivoBase));
    sys::BorrarRestos(tenida, [&pendientes](const QString& nombre) { return pendientes.Conserva(nombre); });
    return true;
  }
  const int numero = bloqueo.NumeroError();
  MsgBox(rechazo, vbOKOnly | vbCritical,
         numero != 0 ? QStringLiteral("Error %1").arg(numero) : QStringLiteral("Atención"));
  return false;
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    LogMissed(receiver, event, sys::TextoDe(e));
    MsgBox(sys::TextoDe(e), vbOKOnly | vbCritical);
  }
  return false;
}

}  // namespace ui
