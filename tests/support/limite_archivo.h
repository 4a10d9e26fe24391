#pragma once
// A file-size limit for the test process, as a full disk looks to a writer: while a LimiteArchivo lives,
// no file of the process grows past the given size (a write that would is cut short, or fails with
// EFBIG), and the signal such a write would raise is ignored. Set it just around the write under test:
// the test's own database is a file of the process too.
#include <csignal>
#include <sys/resource.h>

namespace testsupport {

class LimiteArchivo {
 public:
  explicit LimiteArchivo(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &antes_);
    senal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = antes_;
    limite.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limite) == 0;
  }
  ~LimiteArchivo() {
    setrlimit(RLIMIT_FSIZE, &antes_);
    std::signal(SIGXFSZ, senal_);
  }
  LimiteArchivo(const LimiteArchivo&) = delete;
  LimiteArchivo& operator=(const LimiteArchivo&) = delete;
  bool Ok() const { return ok_; }

 private:
  rlimit antes_{};
  void (*senal_)(int) = nullptr;
  bool ok_ = false;
};

}  // namespace testsupport
