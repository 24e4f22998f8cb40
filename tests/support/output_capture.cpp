// Standard output redirected to a temporary file.
#include "support/output_capture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

OutputCapture::OutputCapture() {
  char name[] = "/tmp/brax3d-output-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) throw std::runtime_error("cannot capture the output");
  path_ = name;
  // Text buffered before the capture goes to the old output first; otherwise it would land in the
  // file.
  std::fflush(stdout);
  saved_fd_ = dup(STDOUT_FILENO);
  dup2(fd, STDOUT_FILENO);
  close(fd);
}

OutputCapture::~OutputCapture() {
  // What is still buffered belongs to the capture, so it is written out before the descriptor is
  // put back.
  std::fflush(stdout);
  dup2(saved_fd_, STDOUT_FILENO);
  close(saved_fd_);
  std::remove(path_.c_str());
}

std::string OutputCapture::text() const {
  std::fflush(stdout);
  std::ifstream in(path_, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
