#pragma once
// The one transaction of an import or an update run: begun when made, rolled back when dropped without
// Commit (on every path an error takes), so that the run makes all its changes or none.
#include "platform/db/connection.h"

namespace importacion {

class Transaccion {
 public:
  explicit Transaccion(db::Connection& cn) : cn_(cn) { cn_.BeginTrans(); }
  ~Transaccion() {
    if (hecha_) return;
    try {
      cn_.RollbackTrans();
    } catch (...) {
    }
  }
  Transaccion(const Transaccion&) = delete;
  Transaccion& operator=(const Transaccion&) = delete;
  void Commit() {
    cn_.CommitTrans();
    hecha_ = true;
  }

 private:
  db::Connection& cn_;
  bool hecha_ = false;
};

}  // namespace importacion
