#pragma once
// One transaction of the data environment's connection for the life of the object: begun when it is
// made, committed by Commit(), rolled back when it ends without a commit (an error thrown between the
// two). Transactions nest, so a save can hold one while a copy it calls holds its own.
#include "core/dataenvironment.h"

namespace core {

class Transaccion {
 public:
  Transaccion() : cn_(core::de().cn) {
    core::de().EnsureOpen();
    cn_.BeginTrans();
  }
  ~Transaccion() {
    if (abierta_) {
      try {
        cn_.RollbackTrans();
      } catch (...) {
        // The error that ended the work is the one reported.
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

}  // namespace core
