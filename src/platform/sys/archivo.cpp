#include "platform/sys/archivo.h"

#include <QDir>
#include <QSaveFile>

namespace sys {

namespace {
qint64 discoLlenoTras = -1;
}

void testing::DiscoLlenoTras(qint64 bytes) { discoLlenoTras = bytes; }

ArchivoSalida::ArchivoSalida(const QString& ruta) : ruta_(ruta) {}

// Destroying an uncommitted save file removes its temporary file: the chosen name is not touched.
ArchivoSalida::~ArchivoSalida() = default;

void ArchivoSalida::Fallar(const QString& paso) {
  Fallar(paso, archivo_ ? archivo_->error() : QFileDevice::OpenError, archivo_ ? archivo_->errorString() : QString());
}

void ArchivoSalida::Fallar(const QString& paso, int error, const QString& razon) {
  const QString nativa = QDir::toNativeSeparators(ruta_);
  archivo_.reset();  // drops the temporary file
  if (error == QFileDevice::OpenError || error == QFileDevice::PermissionsError) {
    throw ErrorArchivo(ErrorArchivo::kAcceso,
                       QStringLiteral("Error de acceso a la ruta o al archivo %1: %2").arg(nativa, razon));
  }
  const int numero = error == QFileDevice::ResourceError ? ErrorArchivo::kDiscoLleno
                     : error == QFileDevice::RenameError ? ErrorArchivo::kAcceso
                                                         : ErrorArchivo::kEscritura;
  const QString que = numero == ErrorArchivo::kDiscoLleno ? QStringLiteral("Disco lleno") : paso;
  throw ErrorArchivo(numero, QStringLiteral("%1: no se pudo grabar el archivo %2 (%3).\r\n"
                                            "No se grabó nada: si el archivo ya existía, quedó como estaba.")
                                 .arg(que, nativa, razon.isEmpty() ? QStringLiteral("sin detalle") : razon));
}

void ArchivoSalida::Open() {
  archivo_ = std::make_unique<QSaveFile>(ruta_);
  // Unbuffered: the pieces are gathered here (pendiente_) and every write reaches the system at once,
  // so that a write cut short is seen and written again, and the system's reason for a failure (a full
  // disk) is what the error says. Qt's own buffer would be flushed by commit() without telling of a
  // failure, and a flush cut short gives no reason.
  if (!archivo_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) Fallar(QStringLiteral("Error al crear el archivo"));
}

void ArchivoSalida::Write(const QByteArray& bytes) {
  if (!archivo_) Fallar(QStringLiteral("Error de escritura"));
  pendiente_ += bytes;
  if (pendiente_.size() >= kBloque) Vaciar();
}

void ArchivoSalida::Vaciar() {
  qint64 hasta = pendiente_.size();
  const bool lleno = discoLlenoTras >= 0 && escritos_ + hasta > discoLlenoTras;
  if (lleno) hasta = qMax<qint64>(0, discoLlenoTras - escritos_);
  // A write may take only part of the bytes (the disk fills half way): the rest is written again, which
  // then fails with the system's reason.
  qint64 escritos = 0;
  while (escritos < hasta) {
    const qint64 n = archivo_->write(pendiente_.constData() + escritos, hasta - escritos);
    if (n <= 0) Fallar(QStringLiteral("Error de escritura"));
    escritos += n;
  }
  escritos_ += escritos;
  pendiente_.clear();
  if (lleno) {
    Fallar(QStringLiteral("Error de escritura"), QFileDevice::ResourceError,
           QStringLiteral("No queda espacio en el dispositivo"));
  }
}

void ArchivoSalida::Completar() {
  if (!archivo_) Fallar(QStringLiteral("Error de escritura"));
  Vaciar();
  // Nothing is left in a buffer of Qt's (the file is unbuffered); an error of the device is checked
  // all the same before the temporary file takes the chosen name.
  if (!archivo_->flush() || archivo_->error() != QFileDevice::NoError) Fallar(QStringLiteral("Error de escritura"));
}

void ArchivoSalida::Commit() {
  Completar();
  if (!archivo_->commit()) Fallar(QStringLiteral("Error al reemplazar el archivo"));
  archivo_.reset();
}

void EscribirArchivo(const QString& ruta, const QByteArray& contenido) {
  ArchivoSalida archivo(ruta);
  archivo.Open();
  archivo.Write(contenido);
  archivo.Commit();
}

}  // namespace sys
