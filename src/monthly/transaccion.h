#pragma once
// One transaction on a connection for the life of the object: begun when it is made, committed by
// Commit(), rolled back when it ends uncommitted (an error on the way out of a multi-statement write).
#include "platform/db/connection.h"

namespace monthly {

class Transaccion {
 public:
  explicit Transaccion(db::Connection& cn) : cn_(cn) { cn_.BeginTrans(); }
  ~Transaccion() {
    if (abierta_) {
      try {
        cn_.RollbackTrans();
      } catch (...) {
        // The error that ended the write is the one the user sees.
      }
    }
  }
  Transaccion(const Transaccion&) = delete;
  Transaccion& operator=(const Transaccion&) = delete;

  void Commit() {
    cn_.CommitTrans();
    abierta_ = false;
  }

 private:
  db::Connection& cn_;
  bool abierta_ = true;
};

}  // namespace monthly
